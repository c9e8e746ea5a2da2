#include "consulta.h"

#include <QElapsedTimer>
#include <QTimer>

#include "dataset/query.h"

namespace kolvar::consulta {

ConsultaProcessos::ConsultaProcessos(Query* consulta, QObject* parent) : QObject(parent), m_query(consulta) {}

void ConsultaProcessos::DefinirParte(int linhas, int ms)
{
    m_linhasParte = std::max(1, linhas);
    m_msParte = std::max(0, ms);
}

bool ConsultaProcessos::PropriaAberta() const
{
    return m_query && m_query->active() && m_query->openSerial() == m_abertura;
}

bool ConsultaProcessos::EmAndamento() const
{
    return m_ativa && PropriaAberta() && m_query->fetching();
}

void ConsultaProcessos::Executar(const Comando& comando)
{
    m_ativa = false;
    m_duracoes.clear();
    if (!m_query)
        return;
    m_query->close();
    if (comando.tipo != Comando::Tipo::Executar) {
        emit Concluida();
        return;
    }
    m_query->sql().clear();
    for (const QString& linha : comando.linhas)
        m_query->sql() << linha;
    for (const auto& [nome, valor] : comando.parametros)
        m_query->setParam(nome, valor);
    m_query->openIncremental();
    m_abertura = m_query->openSerial();
    m_ativa = true;
    LerParte();
    // A search without rows shows an empty grid.
    if (PropriaAberta() && !m_query->fetching() && m_query->isEmpty())
        m_query->close();
}

void ConsultaProcessos::LerParte()
{
    m_agendada = false;
    if (!m_ativa)
        return;
    if (!PropriaAberta() || !m_query->fetching()) {
        // Done, or the query now belongs to someone else: stop here.
        m_ativa = false;
        emit Concluida();
        return;
    }
    QElapsedTimer relogio;
    relogio.start();
    try {
        m_query->fetchMore(m_linhasParte, m_msParte);
    } catch (...) {
        m_ativa = false;
        if (PropriaAberta())
            m_query->close();
        emit Concluida();
        throw;
    }
    m_duracoes.push_back(double(relogio.nsecsElapsed()) / 1e6);
    if (m_query->fetching()) {
        Agendar();
    } else {
        m_ativa = false;
        emit Concluida();
    }
}

void ConsultaProcessos::Agendar()
{
    if (m_agendada)
        return;
    m_agendada = true;
    // After whatever the event loop has waiting (painting, the clerk's keys).
    QTimer::singleShot(0, this, [this] {
        if (m_protecao) {
            m_protecao([this] { LerParte(); });
            return;
        }
        try {
            LerParte();
        } catch (...) {
            // Nobody to tell: the search has stopped, the grid keeps the rows
            // already read.
        }
    });
}

void ConsultaProcessos::LerTudo()
{
    while (EmAndamento()) {
        m_agendada = false;
        LerParte();
    }
    m_agendada = false;
}

}  // namespace kolvar::consulta
