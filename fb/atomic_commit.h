#pragma once
// Several transactions, on one database or on several, made durable together:
// all of them or none, also when the process dies halfway.
//
//   const fb::CommitResult r = fb::commitTogether({{&registry, 'R'}, {&finance, 'F'}});
//   if (r.outcome != fb::CommitOutcome::Committed) show(r.error->message());
//
// Two phases. First every transaction is prepared, in the order given (the
// databases' commit triggers run then; a refusal rolls every participant back,
// retaining it, and nothing is written), with a description naming all
// participants by database letter and transaction number, in that order
// ("KOLVAR 1 R:812 F:77 R:813"). Then each one is committed, retaining it, in
// the same order. The first participant's commit is the decision: from then
// on every participant will be committed.
//
// A process killed between the phases leaves prepared transactions "in limbo":
// their rows cannot be read until someone decides them. resolveLimbo() does,
// for the transactions this system prepared whose process is gone (a
// transaction still attached, a save in flight on another workstation, is left
// alone): it reads the fate of the save's first participant in the database's
// RDB$TRANSACTIONS (its row goes when its own process commits it) and commits
// or rolls back the others the same way. The engine's transaction state cannot
// be used for this: a transaction rolled back with its changes undone is
// marked committed there. The data module that holds connections to both
// databases runs it when it connects.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <QByteArray>
#include <QString>

#include "error.h"
#include "kolvar_fb_export.h"

namespace kolvar::fb {

class Connection;
class Transaction;

struct CommitParticipant {
    Transaction* transaction = nullptr;
    // The database it works on, as one letter that every program of the
    // system uses for it ('R' the registry, 'F' the finance database).
    char database = 0;
};

enum class CommitOutcome {
    Committed,   // every participant committed (retaining)
    RolledBack,  // refused while preparing: every participant rolled back (retaining)
    Incomplete,  // a commit failed (a connection lost under it): the participants
                 // not committed are left in limbo and decided by resolveLimbo at
                 // the next start, after the first participant's fate
};

struct CommitResult {
    CommitOutcome outcome = CommitOutcome::Committed;
    std::optional<Error> error;  // why, unless Committed
};

// Never throws. Every transaction must be active.
KOLVAR_FB_EXPORT CommitResult commitTogether(const std::vector<CommitParticipant>& participants);

// The steps of commitTogether, for the tests that kill a saving process
// between them: called with "prepare N" before the N-th prepare, "commit N"
// before the N-th commit (1-based) and "committed" after the last. Null: no hook.
KOLVAR_FB_EXPORT void setCommitStepHook(std::function<void(const QByteArray& step)> hook);

struct LimboTransaction {
    int64_t id = 0;
    QByteArray description;  // empty when the engine keeps none
    bool attached = false;   // still held by a live attachment (in flight)
};

// The transactions of the connection's database that were prepared with a
// description and are in limbo. Throws Error.
KOLVAR_FB_EXPORT std::vector<LimboTransaction> limboTransactions(Connection& connection);

struct LimboDecision {
    char database = 0;
    int64_t id = 0;
    bool committed = false;  // false: rolled back
};

// Decides the limbo transactions left by this system's dead saves on the given
// databases (by letter). A transaction whose save names a database missing
// from the map, or whose participants are still attached, is left as it is.
// Throws Error when a database cannot be read.
KOLVAR_FB_EXPORT std::vector<LimboDecision> resolveLimbo(const std::map<char, Connection*>& databases);

}  // namespace kolvar::fb
