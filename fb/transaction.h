#pragma once
// A transaction on one connection. Parameters are the texts the data modules
// use; they become a TPB in one place (transaction.cpp):
//   read_committed, rec_version, no_rec_version, nowait, wait, write, read,
//   concurrency, consistency, read_consistency (ignored on Firebird 3),
//   ignore_limbo (reads pass over row versions of transactions in limbo)
// No parameters means Firebird's default (concurrency, wait, write).
//
// RAII: the destructor rolls back a transaction that is still active and never
// throws. commit()/rollback() end it (cursors opened in it are closed first,
// they would be dead anyway); the retaining forms keep it active and keep open
// cursors usable.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include <QByteArray>
#include <QStringList>

#include "kolvar_fb_export.h"

namespace Firebird { class ITransaction; }

namespace kolvar::fb {

class Connection;
class Statement;

class KOLVAR_FB_EXPORT Transaction {
public:
    explicit Transaction(Connection* connection = nullptr, const QStringList& params = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Only while inactive.
    void setConnection(Connection* connection);
    Connection* connection() const { return m_connection; }
    void setParams(const QStringList& params);
    QStringList params() const { return m_params; }

    // Throws Error: not connected, already active, unknown parameter, or Firebird's error.
    void start();
    // Throws Error when the commit fails; the transaction then stays active
    // (roll it back or retry).
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();
    bool active() const { return m_handle != nullptr; }

    // The engine's number of the transaction now running (a retaining commit
    // or rollback goes on in a new one). Throws Error when not active.
    int64_t id() const;
    // First phase of a commit that spans several transactions (see
    // atomic_commit.h): the work is made durable but not yet visible, the
    // database's commit triggers run, and the description is stored with it
    // in RDB$TRANSACTIONS. Afterwards only commitRetaining()/rollback
    // (retaining or not) may follow. Throws Error; the transaction is then
    // still active and not prepared.
    void prepare(const QByteArray& description);
    // Lets go of a prepared transaction without deciding it, and this object
    // is inactive. The engine keeps it with its attachment until that detaches
    // (or dies); from then on it is in limbo for the resolver (atomic_commit.h).
    // Never throws.
    void leaveInLimbo() noexcept;

    // Rolls back without throwing (used when the connection goes away).
    void abandon() noexcept;

    // A statement of this transaction kept for an act that runs it again and
    // again (the posting writer's lookups and writes): made from `text` the
    // first time it is asked for and found again by the text itself, so it is
    // parsed and prepared once and its names are placed once; bind by
    // position (Statement::setParam(int, ...)). Every call hands it back with
    // no parameter bound, and with the cursor of its previous use closed.
    // For fixed texts only (each text is kept as long as the transaction, or
    // until it changes connection). One text is one object: a caller that
    // needs the same text twice at once makes a Statement of its own.
    // A text that lives as long as the program (a literal) is found by its
    // address without comparing it with the others; one in a buffer of the
    // moment is found by comparing texts.
    Statement& statement(const char* text);

    // Low-level access for the rest of the layer.
    Firebird::ITransaction* handle() const { return m_handle; }
    // Statements with a cursor open in this transaction; closed before a commit/rollback.
    void registerCursor(Statement* s);
    void unregisterCursor(Statement* s);

private:
    friend class Connection;
    void closeCursors() noexcept;
    void ensureActive(const char* what) const;

    Connection* m_connection = nullptr;
    QStringList m_params;
    Firebird::ITransaction* m_handle = nullptr;
    std::vector<Statement*> m_cursors;
    struct Kept {
        const char* address;  // where the text was when last asked for
        QByteArray text;
        std::unique_ptr<Statement> statement;
    };
    std::vector<Kept> m_statements;
};

// The parameters of every transaction of the system: read committed, reading
// the latest committed version of a row, failing at once on a locked row
// ("read_committed", "rec_version", "nowait"; writable, Firebird's default).
KOLVAR_FB_EXPORT const QStringList& systemTransactionParams();

// The TPB of a parameter list, for tests and the benchmark. Throws Error on an unknown parameter.
KOLVAR_FB_EXPORT std::vector<unsigned char> transactionParameterBlock(const QStringList& params);

}  // namespace kolvar::fb
