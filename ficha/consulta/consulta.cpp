#include "consulta.h"

#include <QTimer>

#include "dataset/query.h"

namespace kolvar::consulta {

ConsultaProcessos::ConsultaProcessos(Query* consulta, QObject* parent)
    : QObject(parent), m_query(consulta), m_proximaParte(new QTimer(this))
{
    // The next part comes after whatever the event loop has waiting
    // (painting, the clerk's keys); one part at a time is ever waiting.
    m_proximaParte->setSingleShot(true);
    m_proximaParte->setInterval(0);
    connect(m_proximaParte, &QTimer::timeout, this, [this] {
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
    m_proximaParte->stop();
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
    m_proximaParte->stop();
    if (!m_ativa)
        return;
    if (!PropriaAberta() || !m_query->fetching()) {
        // Done, or the query now belongs to someone else: stop here.
        m_ativa = false;
        emit Concluida();
        return;
    }
    try {
        m_query->fetchMore(m_linhasParte, m_msParte);
    } catch (...) {
        m_ativa = false;
        if (PropriaAberta())
            m_query->close();
        emit Concluida();
        throw;
    }
    if (m_query->fetching()) {
        Agendar();
    } else {
        m_ativa = false;
        emit Concluida();
    }
}

void ConsultaProcessos::Agendar()
{
    m_proximaParte->start();
}

}  // namespace kolvar::consulta
