/*
 * Builds transaction parameter blocks from parameter texts, starts and ends Firebird transactions
 * on a connection, and keeps statements that are reused within a transaction. A transaction
 * registers with its connection when given one and unregisters when it changes connection or is
 * destroyed. Statements with an open cursor register themselves here, and every commit, rollback,
 * abandon or leaveInLimbo first closes them through cursorDied(). The retaining forms skip that
 * step, so their cursors stay usable. Kept statements are found by address or by text and handed
 * back closed, with no parameter bound.
 */
#include "transaction.h"

#include <algorithm>
#include <cstring>

#include "client_p.h"
#include "connection.h"
#include "statement.h"

using namespace Firebird;

namespace kolvar::fb {

using detail::Status;

// Each entry is trimmed and lower-cased, then added as its tag in the order given, so {" NOWAIT",
// "read"} gives the nowait tag and then the read tag. Empty entries and read_consistency add
// nothing; any other unknown name throws Error. The builder is disposed on every path.
std::vector<unsigned char> transactionParameterBlock(const QStringList& params)
{
    struct Tag {
        const char* name;
        unsigned char tag;
    };
    static const Tag kTags[] = {
        {"read_committed", isc_tpb_read_committed},
        {"rec_version", isc_tpb_rec_version},
        {"no_rec_version", isc_tpb_no_rec_version},
        {"nowait", isc_tpb_nowait},
        {"wait", isc_tpb_wait},
        {"write", isc_tpb_write},
        {"read", isc_tpb_read},
        {"concurrency", isc_tpb_concurrency},
        {"consistency", isc_tpb_consistency},
        {"ignore_limbo", isc_tpb_ignore_limbo},
    };
    Status st;
    IXpbBuilder* tpb = nullptr;
    try {
        tpb = detail::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        for (const QString& p : params) {
            const QString name = p.trimmed().toLower();
            if (name.isEmpty() || name == QLatin1String("read_consistency"))
                continue;  // Firebird 4 only: read_committed with rec_version is the same here
            const auto it = std::find_if(std::begin(kTags), std::end(kTags),
                                         [&](const Tag& t) { return name == QLatin1String(t.name); });
            if (it == std::end(kTags))
                throw Error(QStringLiteral("Unknown transaction parameter \"%1\"").arg(p));
            tpb->insertTag(&st, it->tag);
        }
        const unsigned char* b = tpb->getBuffer(&st);
        std::vector<unsigned char> out(b, b + tpb->getBufferLength(&st));
        tpb->dispose();
        return out;
    } catch (const FbException& e) {
        if (tpb)
            tpb->dispose();
        detail::rethrow(e);
    } catch (...) {
        if (tpb)
            tpb->dispose();
        throw;
    }
}

const QStringList& systemTransactionParams()
{
    static const QStringList params{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                    QStringLiteral("nowait")};
    return params;
}

Transaction::Transaction(Connection* connection, const QStringList& params) : m_params(params)
{
    setConnection(connection);
}

Transaction::~Transaction()
{
    // Kept statements are destroyed first, while the handle and the connection are still there.
    m_statements.clear();
    abandon();
    if (m_connection)
        m_connection->unregisterTransaction(this);
}

void Transaction::setConnection(Connection* connection)
{
    // Giving the same connection again is a no-op, even while active.
    if (connection == m_connection)
        return;
    if (active())
        throw Error(QStringLiteral("Cannot change the connection of an active transaction"));
    if (m_connection)
        m_connection->unregisterTransaction(this);
    // Kept statements were made on the old connection, so they are dropped.
    m_statements.clear();
    m_connection = connection;
    if (m_connection)
        m_connection->registerTransaction(this);
}

void Transaction::setParams(const QStringList& params) { m_params = params; }

// Statements are held by unique_ptr, so the returned reference stays valid as m_statements grows,
// until the transaction is destroyed or changes connection.
Statement& Transaction::statement(const char* text)
{
    const auto handBack = [](Kept& k) -> Statement& {
        k.statement->close();
        k.statement->clearParams();
        return *k.statement;
    };
    // The same address as last time, and still the same text there (a buffer
    // may since hold another): one comparison, not one per kept text.
    for (Kept& k : m_statements)
        if (k.address == text && std::strcmp(k.text.constData(), text) == 0)
            return handBack(k);
    // The address did not match: comparing by content finds a text passed from another buffer, and
    // the address is recorded for the next call.
    const QByteArrayView wanted(text);
    for (Kept& k : m_statements) {
        if (k.text == wanted) {
            k.address = text;
            return handBack(k);
        }
    }
    auto st = std::make_unique<Statement>(m_connection, this);
    st->sql().setText(QString::fromUtf8(text));
    // The text is copied, so a buffer reused later cannot change what is kept.
    m_statements.push_back({text, QByteArray(text), std::move(st)});
    return *m_statements.back().statement;
}

void Transaction::start()
{
    if (!m_connection)
        throw Error(QStringLiteral("Sem conexão com o banco de dados."));
    if (!m_connection->connected())
        throw m_connection->notConnectedError();
    if (active())
        throw Error(QStringLiteral("Transaction is already active"));
    const std::vector<unsigned char> tpb = transactionParameterBlock(m_params);
    Status st;
    try {
        // On failure m_handle stays null, so active() is false.
        m_handle = m_connection->handle()->startTransaction(&st, unsigned(tpb.size()), tpb.data());
    } catch (const FbException& e) {
        m_handle = nullptr;
        detail::rethrow(e);
    }
}

void Transaction::ensureActive(const char* what) const
{
    if (!active())
        throw Error(QStringLiteral("Transaction is not active (%1)").arg(QLatin1String(what)));
}

void Transaction::commit()
{
    ensureActive("commit");
    // Cursors are closed before the attempt, so after a failed commit the transaction is still
    // active but its cursors are gone.
    closeCursors();
    Status st;
    try {
        m_handle->commit(&st);  // releases the interface on success
        m_handle = nullptr;
    } catch (const FbException& e) {
        detail::rethrow(e);
    }
}

void Transaction::rollback()
{
    ensureActive("rollback");
    closeCursors();
    Status st;
    try {
        m_handle->rollback(&st);
        m_handle = nullptr;
    } catch (const FbException& e) {
        // The server may have ended it already (lost connection): it is gone either way.
        m_handle->release();
        m_handle = nullptr;
        detail::rethrow(e);
    }
}

void Transaction::commitRetaining()
{
    ensureActive("commit retaining");
    Status st;
    try {
        // No closeCursors() here: a retaining commit keeps the cursors open.
        m_handle->commitRetaining(&st);
    } catch (const FbException& e) {
        detail::rethrow(e);
    }
}

void Transaction::rollbackRetaining()
{
    ensureActive("rollback retaining");
    Status st;
    try {
        m_handle->rollbackRetaining(&st);
    } catch (const FbException& e) {
        detail::rethrow(e);
    }
}

int64_t Transaction::id() const
{
    ensureActive("id");
    const unsigned char items[] = {isc_info_tra_id};
    unsigned char buffer[32] = {};
    Status st;
    try {
        m_handle->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
    } catch (const FbException& e) {
        detail::rethrow(e);
    }
    if (buffer[0] != isc_info_tra_id)
        throw Error(QStringLiteral("The transaction number is not available"));
    // The item byte is followed by a two-byte length, low byte first, capped at 8. The value bytes
    // are read last to first, so buffer[3] is the lowest: length 2 with bytes 0x10, 0x27 gives
    // 0x2710 = 10000.
    const int length = std::min(8, buffer[1] | (buffer[2] << 8));  // little-endian, as the engine writes it
    int64_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | buffer[3 + i];
    return value;
}

void Transaction::prepare(const QByteArray& description)
{
    ensureActive("prepare");
    Status st;
    try {
        m_handle->prepare(&st, unsigned(description.size()),
                          reinterpret_cast<const unsigned char*>(description.constData()));
    } catch (const FbException& e) {
        detail::rethrow(e);
    }
}

void Transaction::leaveInLimbo() noexcept
{
    if (!m_handle)
        return;
    closeCursors();
    Status st;
    try {
        // disconnect() lets go of the handle without committing or rolling back; if it fails, the
        // interface is released anyway.
        m_handle->disconnect(&st);
    } catch (const FbException&) {
        m_handle->release();
    }
    m_handle = nullptr;
}

void Transaction::abandon() noexcept
{
    if (!m_handle)
        return;
    closeCursors();
    Status st;
    try {
        // Errors are swallowed: the handle is released and the object becomes inactive either way.
        m_handle->rollback(&st);
    } catch (const FbException&) {
        m_handle->release();
    }
    m_handle = nullptr;
}

void Transaction::registerCursor(Statement* s)
{
    // A statement is listed at most once, however often it registers.
    if (std::find(m_cursors.begin(), m_cursors.end(), s) == m_cursors.end())
        m_cursors.push_back(s);
}

void Transaction::unregisterCursor(Statement* s)
{
    m_cursors.erase(std::remove(m_cursors.begin(), m_cursors.end(), s), m_cursors.end());
}

void Transaction::closeCursors() noexcept
{
    // The loop walks a copy, so changes to m_cursors during cursorDied() cannot disturb it; the
    // list is emptied afterwards in any case.
    const std::vector<Statement*> open = m_cursors;
    for (Statement* s : open)
        s->cursorDied();
    m_cursors.clear();
}

}  // namespace kolvar::fb
