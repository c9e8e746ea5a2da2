#include "savepoint.h"

#include <atomic>

#include "client_p.h"
#include "connection.h"
#include "transaction.h"

using namespace Firebird;

namespace kolvar::fb {

using detail::Status;

namespace {

std::atomic<unsigned> g_next{0};

void run(Transaction& t, const QByteArray& sql)
{
    if (!t.active())
        throw Error(QStringLiteral("Transaction is not active (savepoint)"));
    Status st;
    try {
        t.connection()->handle()->execute(&st, t.handle(), 0, sql.constData(), 3, nullptr, nullptr, nullptr,
                                          nullptr);
    } catch (const FbException& e) {
        detail::rethrow(e);
    }
}

}  // namespace

Savepoint::Savepoint(Transaction& transaction)
    : m_transaction(transaction), m_name("KOLVAR_SP_" + QByteArray::number(++g_next))
{
    run(m_transaction, "SAVEPOINT " + m_name);
    m_pending = true;
}

Savepoint::~Savepoint()
{
    rollback();
}

void Savepoint::release()
{
    if (!m_pending)
        return;
    m_pending = false;
    run(m_transaction, "RELEASE SAVEPOINT " + m_name + " ONLY");
}

void Savepoint::rollback() noexcept
{
    if (!m_pending)
        return;
    m_pending = false;
    try {
        run(m_transaction, "ROLLBACK TO SAVEPOINT " + m_name);
        run(m_transaction, "RELEASE SAVEPOINT " + m_name + " ONLY");
    } catch (...) {
        // The transaction or its connection is gone, and its work with it.
    }
}

Savepoints::Savepoints(std::initializer_list<Transaction*> transactions)
    : Savepoints(std::vector<Transaction*>(transactions))
{
}

Savepoints::Savepoints(const std::vector<Transaction*>& transactions)
{
    try {
        for (Transaction* t : transactions)
            m_marks.push_back(std::make_unique<Savepoint>(*t));
    } catch (...) {
        rollback();
        throw;
    }
}

Savepoints::~Savepoints()
{
    rollback();
}

void Savepoints::release()
{
    for (auto& m : m_marks)
        m->release();
}

void Savepoints::rollback() noexcept
{
    // The last one set goes back first.
    for (auto it = m_marks.rbegin(); it != m_marks.rend(); ++it)
        (*it)->rollback();
}

}  // namespace kolvar::fb
