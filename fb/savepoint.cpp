#include "savepoint.h"

#include <mutex>
#include <vector>

#include "error.h"
#include "connection.h"
#include "statement.h"
#include "transaction.h"

namespace kolvar::fb {

namespace {

// Names of the savepoints alive anywhere in the process: a name is free again
// once its savepoint is released or rolled back, so the same few texts come
// back and run as statements prepared once (a money act sets several marks).
std::mutex g_namesLock;
std::vector<bool> g_namesInUse;

QByteArray takeName()
{
    std::lock_guard<std::mutex> lock(g_namesLock);
    size_t i = 0;
    while (i < g_namesInUse.size() && g_namesInUse[i])
        ++i;
    if (i == g_namesInUse.size())
        g_namesInUse.push_back(true);
    else
        g_namesInUse[i] = true;
    return "KOLVAR_SP_" + QByteArray::number(qulonglong(i + 1));
}

void freeName(const QByteArray& name) noexcept
{
    const size_t i = size_t(name.mid(int(sizeof "KOLVAR_SP_") - 1).toULongLong()) - 1;
    std::lock_guard<std::mutex> lock(g_namesLock);
    if (i < g_namesInUse.size())
        g_namesInUse[i] = false;
}

void run(Transaction& t, const QByteArray& sql)
{
    if (!t.active())
        throw Error(QStringLiteral("Transaction is not active (savepoint)"));
    // A few names serve every mark: each text is kept by the transaction.
    t.statement(sql.constData()).execute();
}

}  // namespace

Savepoint::Savepoint(Transaction& transaction)
    : m_transaction(transaction), m_name(takeName())
{
    try {
        run(m_transaction, "SAVEPOINT " + m_name);
    } catch (...) {
        freeName(m_name);
        throw;
    }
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
    struct Free {
        const QByteArray& name;
        ~Free() { freeName(name); }
    } free{m_name};
    run(m_transaction, "RELEASE SAVEPOINT " + m_name + " ONLY");
}

void Savepoint::rollback() noexcept
{
    if (!m_pending)
        return;
    m_pending = false;
    struct Free {
        const QByteArray& name;
        ~Free() { freeName(name); }
    } free{m_name};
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
