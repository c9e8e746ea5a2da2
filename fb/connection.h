#pragma once
// One attachment to a Firebird database.
//
// The database name is used as given: a plain path opens the file with the
// embedded engine in this process; "host:path", "host/port:path" or
// "inet://host:port/path" reach a server. Parameters are "name=value" texts:
//   user_name=SYSDBA   password=...   lc_ctype=WIN1252   sql_role_name=...
//   force_write=0 or 1 (synchronous writes; a database keeps it once created)
// A parameter that is absent is simply not set. Whatever lc_ctype says, text
// crosses this layer as Windows-1252 bytes (see cp1252.h).
//
// The connection keeps the list of datasets/cursors open on it, so that a data
// module can close "every dataset open on this connection" before it goes, and
// it caches prepared statements per (transaction, statement text).
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include <QString>
#include <QStringList>

#include "error.h"
#include "kolvar_fb_export.h"

namespace Firebird { class IAttachment; }

namespace kolvar::fb {

class Transaction;
class StatementCache;

// Anything that stays open on a connection (a query's result, a cursor) and
// must be closed before the connection goes.
class KOLVAR_FB_EXPORT OpenOnConnection {
public:
    virtual ~OpenOnConnection() = default;
    // Closes without throwing.
    virtual void closeOnConnection() = 0;
};

class KOLVAR_FB_EXPORT Connection {
public:
    Connection();
    explicit Connection(const QString& databaseName, const QStringList& params = {});
    // Closes every registered dataset, rolls back active transactions, detaches. Never throws.
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setDatabaseName(const QString& name);
    QString databaseName() const { return m_databaseName; }
    void setParams(const QStringList& params);
    QStringList params() const { return m_params; }
    // Kept for the data modules' settings; there is never a login dialog.
    void setLoginPrompt(bool) {}

    // Throws Error (with Firebird's message and codes) when the attachment fails.
    // Connecting an already connected connection does nothing.
    void connect();
    // Closes registered datasets, rolls back every transaction still active on
    // this connection, frees cached statements and detaches. Never throws.
    void disconnect();
    bool connected() const { return m_attachment != nullptr; }
    // The error to raise when work is asked of a connection that is not
    // connected: names the database and why the last connect failed.
    Error notConnectedError() const;

    // Closes every dataset/cursor registered as open on this connection,
    // whichever module owns it.
    void closeDataSets();
    void registerOpen(OpenOnConnection* item);
    void unregisterOpen(OpenOnConnection* item);
    int openCount() const { return int(m_open.size()); }

    // The next value of a generator ("select gen_id(NAME, increment) from
    // rdb$database"). Runs in `transaction` when given, otherwise in a short
    // transaction of its own (generators ignore transactions anyway).
    // The name must be a plain identifier; anything else throws.
    int64_t generatorValue(const QString& generatorName, int64_t increment = 1,
                           Transaction* transaction = nullptr);

    // Low-level access for the rest of the layer.
    Firebird::IAttachment* handle() const { return m_attachment; }
    StatementCache& statementCache() { return *m_cache; }
    // Prepared statements held in the cache (for tests and the benchmark).
    int preparedStatementCount() const;
    void registerTransaction(Transaction* t);
    void unregisterTransaction(Transaction* t);

private:
    QString m_databaseName;
    QStringList m_params;
    Firebird::IAttachment* m_attachment = nullptr;
    QString m_lastConnectError;
    std::vector<OpenOnConnection*> m_open;
    std::vector<Transaction*> m_transactions;
    std::unique_ptr<StatementCache> m_cache;
    // Statement text per (generator name as given, increment), names checked.
    std::map<std::pair<QString, int64_t>, QByteArray> m_generatorSql;
};

}  // namespace kolvar::fb
