#pragma once
// Today's date on the office's clock, for the acts that date what they write
// (a receipt's posting and row, a cheque's default date).
//
// QDate::currentDate() converts the clock to local time through the C
// library; without TZ in the environment glibc looks at /etc/localtime on each
// such conversion (a system call), several times in one receipt. hoje() works
// the local date out once and keeps the instants where that local day begins
// and ends: while the clock stays between them, and TZ is what it was, the
// date is the same; the first call past either end, or with another TZ, works
// it out again. So midnight, a clock set back, a daylight-saving day or a
// changed TZ give the date QDate::currentDate() gives. A zone file replaced
// under a running program (TZ unset) is seen within a minute.
#include <QDate>
#include <QtGlobal>

#include "kolvar_core_export.h"

namespace kolvar::relogio {

// The local date of instants on the clock (milliseconds since the epoch, UTC),
// remembered with the bounds of its day. One per thread in hoje(); tests feed
// it instants of their own.
class KOLVAR_CORE_EXPORT DiaLocal {
public:
    QDate em(qint64 msecsUtc);
    // How long a worked-out day is trusted without looking at the zone again.
    static constexpr qint64 kConfianca = 60 * 1000;

private:
    bool mesmaZona() const;
    void lembrarZona();

    QDate m_dia;
    qint64 m_inicio = 0;      // the day's first millisecond
    qint64 m_fim = -1;        // the next day's first millisecond
    qint64 m_conferido = 0;   // when the bounds were worked out
    // TZ when they were: set or not, and its text (a longer one is never
    // taken as the same).
    bool m_comTz = false;
    char m_tz[120] = {};
};

// The local date now: QDate::currentDate() without its zone lookup on every call.
KOLVAR_CORE_EXPORT QDate hoje();

}  // namespace kolvar::relogio
