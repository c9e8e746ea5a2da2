/*
 * Sets a named savepoint in a transaction when constructed, then either releases it or rolls back
 * to it and releases it; the destructor rolls back one that was neither. Each command runs as its
 * own statement on the transaction.
 */
#include "pontosalvo.h"

#include "fb/statement.h"
#include "fb/transaction.h"

namespace kolvar::formaspgto {

namespace {
int g_proximo = 0;
}

PontoSalvo::PontoSalvo(fb::Transaction& transacao)
    : m_transacao(transacao), m_nome(QStringLiteral("FORMASPGTO_%1").arg(++g_proximo))
{
    executar(QStringLiteral("SAVEPOINT ") + m_nome);
}

PontoSalvo::~PontoSalvo()
{
    if (!m_ativo)
        return;
    try {
        rollback();
    } catch (...) {
    }
}

void PontoSalvo::release()
{
    if (!m_ativo)
        return;
    // The flag is cleared before the command runs, so a failing release is not followed by a
    // rollback in the destructor.
    m_ativo = false;
    executar(QStringLiteral("RELEASE SAVEPOINT ") + m_nome + QStringLiteral(" ONLY"));
}

void PontoSalvo::rollback()
{
    if (!m_ativo)
        return;
    m_ativo = false;
    executar(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_nome);
    // After the rollback the savepoint itself still exists, so it is released; ONLY releases just
    // this one.
    executar(QStringLiteral("RELEASE SAVEPOINT ") + m_nome + QStringLiteral(" ONLY"));
}

void PontoSalvo::executar(const QString& sql)
{
    fb::Statement st(m_transacao.connection(), &m_transacao);
    st.sql() << sql;
    st.execute();
}

}  // namespace kolvar::formaspgto
