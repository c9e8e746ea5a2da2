#include "relogio.h"

#include <cstdlib>
#include <cstring>

#include <QDateTime>

namespace kolvar::relogio {

bool DiaLocal::mesmaZona() const
{
    const char* tz = std::getenv("TZ");
    if (!tz)
        return !m_comTz;
    return m_comTz && std::strncmp(tz, m_tz, sizeof m_tz) == 0 && m_tz[sizeof m_tz - 1] == 0;
}

void DiaLocal::lembrarZona()
{
    const char* tz = std::getenv("TZ");
    m_comTz = tz != nullptr;
    if (!tz) {
        m_tz[0] = 0;
        return;
    }
    std::strncpy(m_tz, tz, sizeof m_tz);  // a longer text leaves the last byte set: never the same
}

QDate DiaLocal::em(qint64 agora)
{
    if (agora >= m_inicio && agora < m_fim && agora >= m_conferido && agora - m_conferido < kConfianca
        && mesmaZona())
        return m_dia;
    lembrarZona();
    m_dia = QDateTime::fromMSecsSinceEpoch(agora).date();
    // startOfDay() knows a day that begins at 01:00 (a daylight-saving change
    // at midnight) and one that is 23 or 25 hours long.
    m_inicio = m_dia.startOfDay().toMSecsSinceEpoch();
    m_fim = m_dia.addDays(1).startOfDay().toMSecsSinceEpoch();
    m_conferido = agora;
    if (!(agora >= m_inicio && agora < m_fim)) {
        // A zone the day's bounds cannot be worked out in: no bounds, so the
        // next call looks again.
        m_inicio = 0;
        m_fim = -1;
    }
    return m_dia;
}

namespace {
// Trivially destructible: a thread-local object with a destructor would keep
// this library loaded until its thread ends.
thread_local DiaLocal diaDoThread;
}  // namespace

QDate hoje()
{
    return diaDoThread.em(QDateTime::currentMSecsSinceEpoch());
}

}  // namespace kolvar::relogio
