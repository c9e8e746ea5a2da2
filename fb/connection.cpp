/*
 * Manages one attachment and the objects that depend on it. connect() builds the DPB, attaches
 * through the shared provider and records the error text of a failed attempt, which
 * notConnectedError() later appends. Datasets and transactions register themselves here as raw
 * pointers. disconnect() closes the datasets, calls abandon() on each transaction and clears the
 * statement cache, all before detaching. generatorValue() caches checked statement text per name
 * and step, then runs it on a transaction's cached statement or on a Statement of its own.
 */
#include "connection.h"

#include <algorithm>
#include <QRegularExpression>

#include "client_p.h"
#include "statement.h"
#include "statement_p.h"
#include "transaction.h"

using namespace Firebird;

namespace kolvar::fb {

using detail::Status;

Connection::Connection() : m_cache(std::make_unique<StatementCache>()) {}

Connection::Connection(const QString& databaseName, const QStringList& params)
    : m_databaseName(databaseName), m_params(params), m_cache(std::make_unique<StatementCache>())
{
}

Connection::~Connection()
{
    // Disconnect first, while the registered transactions still point here. Afterwards each one's
    // back pointer is set to null, so none refers to this object once it is destroyed.
    disconnect();
    for (Transaction* t : m_transactions)
        t->m_connection = nullptr;
}

int Connection::preparedStatementCount() const { return m_cache->size(); }

void Connection::setDatabaseName(const QString& name) { m_databaseName = name; }

void Connection::setParams(const QStringList& params) { m_params = params; }

void Connection::connect()
{
    // An existing attachment is kept as it is, and m_lastConnectError is left untouched.
    if (m_attachment)
        return;
    const std::vector<unsigned char> dpb = detail::buildDpb(m_databaseName, m_params, false);
    // constData() points into this byte array, so it must live until attachDatabase returns.
    const QByteArray name = m_databaseName.toLocal8Bit();
    Status st;
    try {
        m_attachment = detail::provider()->attachDatabase(&st, name.constData(), unsigned(dpb.size()), dpb.data());
        // A successful attach drops the stale reason, so notConnectedError() no longer reports it.
        m_lastConnectError.clear();
    } catch (const FbException& e) {
        m_attachment = nullptr;
        // rethrow() raises the failure as Error. Catching it here lets the message be recorded,
        // and the bare throw then passes on the same Error object.
        try {
            detail::rethrow(e);
        } catch (const Error& error) {
            m_lastConnectError = error.message();
            throw;
        }
    }
}

namespace {

// A database name as a message shows it: a name read from a configuration
// file can be any length (a whole file on one line), and a message that
// echoes all of it helps nobody.
QString shownName(const QString& name)
{
    constexpr int kLongest = 200;
    if (name.size() <= kLongest)
        return name;
    // A 500-character name shows its first 160 characters, then "… (500 caracteres)".
    return QStringLiteral("%1… (%2 caracteres)").arg(name.left(kLongest - 40)).arg(name.size());
}

}  // namespace

Error Connection::notConnectedError() const
{
    QString text = QStringLiteral("Sem conexão com o banco de dados \"%1\".").arg(shownName(m_databaseName));
    // Empty after a successful connect, or when connect() was never called, so then the text names
    // only the database.
    if (!m_lastConnectError.isEmpty())
        text += QLatin1Char('\n') + m_lastConnectError;
    return Error(text);
}

void Connection::disconnect()
{
    if (!m_attachment)
        return;
    // Datasets, transactions and cached statements are all dealt with while m_attachment is still
    // valid. Detach comes last.
    closeDataSets();
    for (Transaction* t : m_transactions)
        t->abandon();
    m_cache->clear();
    Status st;
    try {
        m_attachment->detach(&st);
    } catch (const FbException&) {
        // A lost connection cannot be detached cleanly; drop our reference.
        m_attachment->release();
    }
    // Nulled on both paths, so connected() turns false and a later connect() attaches again.
    m_attachment = nullptr;
}

void Connection::closeDataSets()
{
    // Closing unregisters, so work on a copy; anything registered meanwhile
    // stays for the next call.
    const std::vector<OpenOnConnection*> open = m_open;
    // An item already unregistered by an earlier item's close is skipped rather than closed twice.
    for (OpenOnConnection* item : open)
        if (std::find(m_open.begin(), m_open.end(), item) != m_open.end())
            item->closeOnConnection();
}

void Connection::registerOpen(OpenOnConnection* item)
{
    // A second registration of the same item adds nothing, so closeDataSets() closes it once.
    if (std::find(m_open.begin(), m_open.end(), item) == m_open.end())
        m_open.push_back(item);
}

void Connection::unregisterOpen(OpenOnConnection* item)
{
    // Removes every entry equal to item; an item that is not registered is a no-op.
    m_open.erase(std::remove(m_open.begin(), m_open.end(), item), m_open.end());
}

void Connection::registerTransaction(Transaction* t)
{
    if (std::find(m_transactions.begin(), m_transactions.end(), t) == m_transactions.end())
        m_transactions.push_back(t);
}

void Connection::unregisterTransaction(Transaction* t)
{
    m_transactions.erase(std::remove(m_transactions.begin(), m_transactions.end(), t), m_transactions.end());
    // Also drops the cached statements kept for that transaction.
    m_cache->forget(t);
}

int64_t Connection::generatorValue(const QString& generatorName, int64_t increment, Transaction* transaction)
{
    // The text for a name and step is worked out once: the screens draw codes
    // from the same few generators over and over.
    const auto key = std::make_pair(generatorName, increment);
    // The key uses the name as given, so "gen_a" and "GEN_A" get separate entries holding the same
    // text.
    auto known = m_generatorSql.find(key);
    if (known == m_generatorSql.end()) {
        // The name must start with a letter and contain only letters, digits, '_' or '$'. It is
        // pasted into the text, so "GEN_X; drop" is refused here.
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
        if (!identifier.match(generatorName).hasMatch())
            throw Error(QStringLiteral("Invalid generator name \"%1\"").arg(generatorName));
        // ("gen_cli", 1) is stored as "select gen_id(GEN_CLI, 1) from rdb$database". Latin-1 holds
        // it because the checked name is ASCII.
        known = m_generatorSql
                    .emplace(key, QStringLiteral("select gen_id(%1, %2) from rdb$database")
                                      .arg(generatorName.toUpper())
                                      .arg(increment)
                                      .toLatin1())
                    .first;
    }

    // Opens the statement, reads column 0 of its first row as a 64-bit integer and closes it. A
    // result with no row throws.
    const auto draw = [&](Statement& st) {
        st.open();
        if (!st.fetch())
            throw Error(QStringLiteral("Generator %1 returned no value").arg(generatorName));
        const int64_t value = st.value(0).toInt64();
        st.close();
        return value;
    };
    // An active transaction of this same connection reuses that transaction's cached statement for
    // the text.
    if (transaction && transaction->active() && transaction->connection() == this)
        return draw(transaction->statement(known->second.constData()));
    std::unique_ptr<Transaction> own;
    // With no transaction, or an inactive one, a short transaction is started with
    // systemTransactionParams(). If draw() throws, unique_ptr destroys it without committing.
    if (!transaction || !transaction->active()) {
        own = std::make_unique<Transaction>(this, systemTransactionParams());
        own->start();
        transaction = own.get();
    }
    // This path builds a fresh Statement and fills it with the cached text.
    Statement st(this, transaction);
    st.sql().add(QString::fromLatin1(known->second));
    const int64_t value = draw(st);
    if (own)
        own->commit();
    return value;
}

}  // namespace kolvar::fb
