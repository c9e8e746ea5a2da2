#pragma once
// A savepoint in a transaction: a mark that the work done after it can be
// taken back to, without ending the transaction.
//
//   fb::Savepoint mark(transaction);   // SAVEPOINT
//   ...writes...
//   mark.release();                    // keep them (RELEASE SAVEPOINT ... ONLY)
//
// RAII: a savepoint that was neither released nor rolled back is rolled back
// when it goes out of scope, so an act that throws halfway takes back exactly
// its own writes and leaves what was pending before it. The destructor never
// throws: when the transaction or its connection is gone, its work went with
// it anyway.
//
// Savepoints nest: each one has a name of its own. Savepoints takes one mark
// in each of several transactions (an act that writes on several connections).
#include <memory>
#include <initializer_list>
#include <vector>
#include <QByteArray>

#include "kolvar_fb_export.h"

namespace kolvar::fb {

class Transaction;

struct SavepointTexts;

class KOLVAR_FB_EXPORT Savepoint {
public:
    // Throws Error when the transaction is not active or the mark cannot be set.
    explicit Savepoint(Transaction& transaction);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    // Keeps the work done since the mark; the mark is gone. Throws Error.
    void release();
    // Takes back the work done since the mark; the mark is gone. Never throws.
    void rollback() noexcept;
    bool pending() const { return m_pending; }
    const QByteArray& name() const;

private:
    Transaction& m_transaction;
    const SavepointTexts* m_texts;
    bool m_pending = false;
};

class KOLVAR_FB_EXPORT Savepoints {
public:
    // One mark per transaction, set in the order given. When one cannot be
    // set, those already set are rolled back and Error is thrown.
    explicit Savepoints(std::initializer_list<Transaction*> transactions);
    explicit Savepoints(const std::vector<Transaction*>& transactions);
    ~Savepoints();  // rolls back what was not released
    Savepoints(const Savepoints&) = delete;
    Savepoints& operator=(const Savepoints&) = delete;

    void release();
    void rollback() noexcept;

private:
    void mark(Transaction* const* first, Transaction* const* last);
    std::vector<std::unique_ptr<Savepoint>> m_marks;
};

}  // namespace kolvar::fb
