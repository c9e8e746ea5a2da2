#include "savepoint.h"

#include <deque>
#include <mutex>
#include <vector>

#include "error.h"
#include "connection.h"
#include "statement.h"
#include "transaction.h"

namespace kolvar::fb {

// The statements of one savepoint name.
struct SavepointTexts {
    size_t index;
    QByteArray name;      // KOLVAR_SP_n
    QByteArray set;       // SAVEPOINT ...
    QByteArray release;   // RELEASE SAVEPOINT ... ONLY
    QByteArray rollback;  // ROLLBACK TO SAVEPOINT ...
};

namespace {

// Names of the savepoints alive anywhere in the process: a name is free again
// once its savepoint is released or rolled back, so the same few texts come
// back and run as statements prepared once (a money act sets several marks).
// The texts of each name are made once and kept for the life of the process
// (a deque does not move them), so a transaction finds the statement it keeps
// for one by its address.
std::mutex g_namesLock;
std::vector<bool> g_namesInUse;
std::deque<SavepointTexts> g_texts;

const SavepointTexts* takeName()
{
    std::lock_guard<std::mutex> lock(g_namesLock);
    size_t i = 0;
    while (i < g_namesInUse.size() && g_namesInUse[i])
        ++i;
    if (i == g_namesInUse.size()) {
        const QByteArray name = "KOLVAR_SP_" + QByteArray::number(qulonglong(i + 1));
        g_texts.push_back({i, name, "SAVEPOINT " + name, "RELEASE SAVEPOINT " + name + " ONLY",
                           "ROLLBACK TO SAVEPOINT " + name});
        g_namesInUse.push_back(true);
    } else {
        g_namesInUse[i] = true;
    }
    return &g_texts[i];
}

void freeName(const SavepointTexts* texts) noexcept
{
    std::lock_guard<std::mutex> lock(g_namesLock);
    g_namesInUse[texts->index] = false;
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
    : m_transaction(transaction), m_texts(takeName())
{
    try {
        run(m_transaction, m_texts->set);
    } catch (...) {
        freeName(m_texts);
        throw;
    }
    m_pending = true;
}

Savepoint::~Savepoint()
{
    rollback();
}

const QByteArray& Savepoint::name() const { return m_texts->name; }

void Savepoint::release()
{
    if (!m_pending)
        return;
    m_pending = false;
    struct Free {
        const SavepointTexts* texts;
        ~Free() { freeName(texts); }
    } free{m_texts};
    run(m_transaction, m_texts->release);
}

void Savepoint::rollback() noexcept
{
    if (!m_pending)
        return;
    m_pending = false;
    struct Free {
        const SavepointTexts* texts;
        ~Free() { freeName(texts); }
    } free{m_texts};
    try {
        run(m_transaction, m_texts->rollback);
        run(m_transaction, m_texts->release);
    } catch (...) {
        // The transaction or its connection is gone, and its work with it.
    }
}

Savepoints::Savepoints(std::initializer_list<Transaction*> transactions)
{
    mark(transactions.begin(), transactions.end());
}

Savepoints::Savepoints(const std::vector<Transaction*>& transactions)
{
    mark(transactions.data(), transactions.data() + transactions.size());
}

void Savepoints::mark(Transaction* const* first, Transaction* const* last)
{
    m_marks.reserve(size_t(last - first));
    try {
        for (; first != last; ++first)
            m_marks.push_back(std::make_unique<Savepoint>(**first));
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
