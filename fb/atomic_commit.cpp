#include "atomic_commit.h"

#include <cstring>

#include "client_p.h"
#include "connection.h"
#include "statement.h"
#include "transaction.h"

using namespace Firebird;

namespace kolvar::fb {

using detail::Status;

namespace {

constexpr char kDescriptionTag[] = "KOLVAR 1";

std::function<void(const QByteArray&)>& stepHook()
{
    static std::function<void(const QByteArray&)> hook;
    return hook;
}

void step(const QByteArray& name)
{
    if (stepHook())
        stepHook()(name);
}

struct Participant {
    char database;
    int64_t id;
};

QByteArray describe(const std::vector<Participant>& all)
{
    QByteArray text(kDescriptionTag);
    for (const Participant& p : all)
        text += ' ' + QByteArray(1, p.database) + ':' + QByteArray::number(qlonglong(p.id));
    return text;
}

// The participants named by a description this system wrote; empty otherwise.
std::vector<Participant> parse(const QByteArray& description)
{
    std::vector<Participant> all;
    const QList<QByteArray> words = description.simplified().split(' ');
    if (words.size() < 3 || words[0] + ' ' + words[1] != kDescriptionTag)
        return {};
    for (int i = 2; i < words.size(); ++i) {
        const QByteArray& w = words[i];
        bool ok = false;
        const qlonglong id = w.mid(2).toLongLong(&ok);
        if (w.size() < 3 || w[1] != ':' || !ok)
            return {};
        all.push_back({w[0], id});
    }
    return all;
}

std::vector<unsigned char> idBytes(int64_t id)
{
    // The engine reads the number as a little-endian integer of the length given.
    std::vector<unsigned char> b;
    for (int i = 0; i < 4 || (id >> (8 * i)) != 0; ++i)
        b.push_back(static_cast<unsigned char>((id >> (8 * i)) & 0xFF));
    return b;
}

ITransaction* reconnect(Connection& c, int64_t id)
{
    const std::vector<unsigned char> b = idBytes(id);
    Status st;
    return c.handle()->reconnectTransaction(&st, unsigned(b.size()), b.data());
}

// The first column of a one-row query about a transaction (:ID), read in a
// short read-only transaction of its own (so that the monitoring tables are
// seen as they are now); null when there is no row.
Value firstValueAbout(Connection& c, const QString& sql, int64_t id)
{
    Transaction t(&c, {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                       QStringLiteral("nowait")});
    t.start();
    Statement st(&c, &t);
    st.sql() << sql;
    st.setParam(QStringLiteral("ID"), id);
    st.open();
    const Value v = st.fetch() ? st.value(0) : Value();
    st.close();
    t.commit();
    return v;
}

// What the database keeps of a transaction prepared with a description:
// nothing once it was committed by its own attachment (the row goes with the
// commit), and otherwise its state (limbo, or committed or rolled back by a
// resolver or by its own attachment's rollback). The engine's own state of a
// transaction cannot tell: a transaction rolled back with its changes undone
// is marked committed.
enum class Trace { None, Limbo, Committed, RolledBack };

Trace traceOf(Connection& c, int64_t id)
{
    const Value state = firstValueAbout(
        c, QStringLiteral("SELECT RDB$TRANSACTION_STATE FROM RDB$TRANSACTIONS WHERE RDB$TRANSACTION_ID = :ID"), id);
    if (state.isNull())
        return Trace::None;
    switch (state.toInt()) {
    case 1: return Trace::Limbo;
    case 2: return Trace::Committed;
    default: return Trace::RolledBack;
    }
}

// Whether a transaction is held by a live attachment (of any process).
bool attached(Connection& c, int64_t id)
{
    return firstValueAbout(c, QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = :ID"), id)
               .toInt64() > 0;
}

void decide(Connection& c, int64_t id, bool commit)
{
    ITransaction* t = nullptr;
    try {
        t = reconnect(c, id);
        Status st;
        if (commit)
            t->commit(&st);
        else
            t->rollback(&st);
    } catch (const FbException& e) {
        if (t)
            t->release();
        detail::rethrow(e);
    }
}

}  // namespace

void setCommitStepHook(std::function<void(const QByteArray& step)> hook)
{
    stepHook() = std::move(hook);
}

CommitResult commitTogether(const std::vector<CommitParticipant>& participants)
{
    CommitResult result;
    std::vector<Participant> named;
    size_t prepared = 0;
    try {
        for (const CommitParticipant& p : participants)
            named.push_back({p.database, p.transaction->id()});
        const QByteArray description = describe(named);
        for (const CommitParticipant& p : participants) {
            step("prepare " + QByteArray::number(qulonglong(prepared + 1)));
            p.transaction->prepare(description);
            ++prepared;
        }
    } catch (const Error& e) {
        // Nothing is decided yet: every participant goes back, the prepared ones too.
        result.outcome = CommitOutcome::RolledBack;
        result.error = e;
        for (const CommitParticipant& p : participants) {
            try {
                p.transaction->rollbackRetaining();
            } catch (...) {
                // A connection that is gone has dropped its work; a prepared
                // transaction on it is rolled back by the resolver.
            }
        }
        return result;
    }

    for (size_t i = 0; i < participants.size(); ++i) {
        const CommitParticipant& p = participants[i];
        step("commit " + QByteArray::number(qulonglong(i + 1)));
        try {
            p.transaction->commitRetaining();
            // A transaction that wrote nothing is not really committed by a
            // retaining commit: it goes on under the same number, still marked
            // prepared in the database, and could not be prepared again. It
            // has nothing to lose: it is committed for good and started anew.
            if (p.transaction->id() == named[i].id) {
                p.transaction->commit();
                p.transaction->start();
            }
        } catch (const Error& e) {
            result.outcome = CommitOutcome::Incomplete;
            if (!result.error)
                result.error = e;
            // The first commit is the decision, and whether it got through
            // is not known (a connection lost under it): the others are left
            // prepared for the resolver, which reads the decision from it.
            // After the first, the decision stands: the rest go on.
            const size_t ate = i == 0 ? participants.size() : i + 1;
            for (size_t k = i; k < ate; ++k) {
                participants[k].transaction->leaveInLimbo();
                try {
                    participants[k].transaction->start();
                } catch (const Error&) {
                    // Its connection is gone; its data module reports that on its next statement.
                }
            }
            if (i == 0)
                return result;
        }
    }
    step("committed");
    return result;
}

std::vector<LimboTransaction> limboTransactions(Connection& connection)
{
    if (!connection.connected())
        throw connection.notConnectedError();
    // The engine keeps the description of every transaction prepared with one
    // (and erases it when that transaction commits). Asking the engine for its
    // limbo list instead would wait on any transaction still prepared by a
    // live attachment.
    std::vector<LimboTransaction> all;
    {
        Transaction t(&connection, {QStringLiteral("read"), QStringLiteral("read_committed"),
                                    QStringLiteral("rec_version"), QStringLiteral("nowait")});
        t.start();
        Statement st(&connection, &t);
        st.sql() << QStringLiteral("SELECT RDB$TRANSACTION_ID, RDB$TRANSACTION_DESCRIPTION FROM RDB$TRANSACTIONS")
                 << QStringLiteral("WHERE RDB$TRANSACTION_STATE = 1 ORDER BY RDB$TRANSACTION_ID");
        st.open();
        while (st.fetch())
            all.push_back({st.value(0).toInt64(), st.value(1).toBytes(), false});
        st.close();
        t.commit();
    }
    for (LimboTransaction& l : all)
        l.attached = attached(connection, l.id);
    return all;
}

std::vector<LimboDecision> resolveLimbo(const std::map<char, Connection*>& databases)
{
    std::vector<LimboDecision> decisions;
    for (const auto& [database, connection] : databases) {
        if (!connection || !connection->connected())
            continue;
        for (const LimboTransaction& limbo : limboTransactions(*connection)) {
            if (limbo.attached)
                continue;  // still held: a save under way
            const std::vector<Participant> all = parse(limbo.description);
            if (all.empty())
                continue;  // not one of this system's saves
            // The first participant is prepared first and committed first:
            // its fate is the save's.
            const Participant& first = all.front();
            bool commit = false;
            if (!(first.database == database && first.id == limbo.id)) {
                const auto other = databases.find(first.database);
                if (other == databases.end() || !other->second || !other->second->connected())
                    continue;  // cannot be known from here
                if (attached(*other->second, first.id))
                    continue;  // its save is under way
                const Trace t = traceOf(*other->second, first.id);
                // Prepared before this one, so it had a row: none left means
                // it was committed by its save.
                commit = t == Trace::None || t == Trace::Committed;
            }
            try {
                decide(*connection, limbo.id, commit);
                decisions.push_back({database, limbo.id, commit});
            } catch (const Error&) {
                // Decided meanwhile by someone else; the next one is looked at.
            }
        }
    }
    return decisions;
}

}  // namespace kolvar::fb
