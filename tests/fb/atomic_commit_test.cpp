#include <gtest/gtest.h>

#include <QProcess>

#include "fb/atomic_commit.h"
#include "scratch_database.h"
#include "temp_root.h"

using namespace kolvar::fb;

namespace {

// Two databases standing for the registry ('R') and the finance one ('F'),
// each with T (1, 'ANTES') and a commit trigger that refuses on demand.
class AtomicCommitTest : public kolvar::test::ScratchDatabase {
protected:
    QString schema() const override
    {
        return QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n"
            "INSERT INTO T VALUES (1, 'ANTES');\n"
            "CREATE EXCEPTION E_COMMIT 'commit recusado';\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER TR_COMMIT ON TRANSACTION COMMIT AS BEGIN\n"
            "  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FAIL') = '1') THEN EXCEPTION E_COMMIT;\n"
            "END^\n"
            "SET TERM ; ^\n");
    }
    void SetUp() override
    {
        kolvar::test::ScratchDatabase::SetUp();
        m_second = m_dir.filePath(QStringLiteral("second.fdb"));
        createDatabase(m_second, {QStringLiteral("user_name=SYSDBA")});
        Connection c(m_second, params());
        executeScript(c, schema());
    }

    QString nome(const QString& db)
    {
        Connection c(db, params());
        c.connect();
        Transaction t(&c, kolvar::test::kTpb);
        t.start();
        Statement s(&c, &t);
        s.sql() << QStringLiteral("SELECT NOME FROM T WHERE ID = 1");
        s.open();
        s.fetch();
        const QString n = s.value(0).toString();
        s.close();
        t.commit();
        return n;
    }

    void update(Connection& c, Transaction& t, const QString& nome, bool refuse = false)
    {
        Statement s(&c, &t);
        s.sql() << QStringLiteral("UPDATE T SET NOME = :NOME WHERE ID = 1");
        s.setParam(QStringLiteral("NOME"), nome);
        s.execute();
        if (refuse) {
            Statement f(&c, &t);
            f.sql() << QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'FAIL', '1') FROM RDB$DATABASE");
            f.open();
            f.fetch();
        }
    }

    // Both databases open, a transaction on each that changed T to "DEPOIS"
    // (the second one marked to refuse its commit, when asked).
    void abrirPar(bool refuse = false)
    {
        m_a = std::make_unique<Connection>(path(), params());
        m_b = std::make_unique<Connection>(m_second, params());
        m_a->connect();
        m_b->connect();
        m_ta = std::make_unique<Transaction>(m_a.get(), kolvar::test::kTpb);
        m_tb = std::make_unique<Transaction>(m_b.get(), kolvar::test::kTpb);
        m_ta->start();
        m_tb->start();
        update(*m_a, *m_ta, QStringLiteral("DEPOIS"));
        update(*m_b, *m_tb, QStringLiteral("DEPOIS"), refuse);
    }

    QString m_second;
    std::unique_ptr<Connection> m_a, m_b;
    std::unique_ptr<Transaction> m_ta, m_tb;
};

TEST_F(AtomicCommitTest, BothCommittedAndStillUsable)
{
    abrirPar();
    Connection &a = *m_a, &b = *m_b;
    Transaction &ta = *m_ta, &tb = *m_tb;
    const int64_t antes = ta.id();
    const CommitResult r = commitTogether({{&ta, 'R'}, {&tb, 'F'}});
    EXPECT_EQ(r.outcome, CommitOutcome::Committed);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(nome(path()), "DEPOIS");
    EXPECT_EQ(nome(m_second), "DEPOIS");
    // Retained: the same objects go on, in new transactions.
    EXPECT_TRUE(ta.active());
    EXPECT_NE(ta.id(), antes);
    update(a, ta, QStringLiteral("OUTRA"));
    EXPECT_TRUE(limboTransactions(a).empty());
    // And committed together again.
    update(b, tb, QStringLiteral("OUTRA"));
    const CommitResult again = commitTogether({{&ta, 'R'}, {&tb, 'F'}});
    EXPECT_EQ(again.outcome, CommitOutcome::Committed) << (again.error ? again.error->message().toStdString() : "");
    EXPECT_EQ(nome(path()), "OUTRA");
    EXPECT_EQ(nome(m_second), "OUTRA");
    // A participant that wrote nothing, twice in a row (a retaining commit of
    // such a transaction keeps its number: it must not stay marked prepared).
    for (const char* n : {"TERCEIRA", "QUARTA"}) {
        update(a, ta, QString::fromLatin1(n));
        const CommitResult r3 = commitTogether({{&ta, 'R'}, {&tb, 'F'}});
        EXPECT_EQ(r3.outcome, CommitOutcome::Committed) << (r3.error ? r3.error->message().toStdString() : "");
        EXPECT_EQ(nome(path()), QString::fromLatin1(n));
        EXPECT_TRUE(limboTransactions(b).empty());
    }
}

TEST_F(AtomicCommitTest, ARefusalWhilePreparingRollsBothBack)
{
    abrirPar(/*refuse=*/true);  // the second one refuses
    Connection &a = *m_a, &b = *m_b;
    Transaction &ta = *m_ta, &tb = *m_tb;
    const CommitResult r = commitTogether({{&ta, 'R'}, {&tb, 'F'}});
    ASSERT_EQ(r.outcome, CommitOutcome::RolledBack);
    ASSERT_TRUE(r.error);
    EXPECT_TRUE(r.error->message().contains(QStringLiteral("commit recusado"))) << r.error->message().toStdString();
    // The first was prepared already, and went back as well.
    EXPECT_EQ(nome(path()), "ANTES");
    EXPECT_EQ(nome(m_second), "ANTES");
    EXPECT_TRUE(ta.active());
    EXPECT_TRUE(tb.active());
    EXPECT_TRUE(limboTransactions(a).empty());
    EXPECT_TRUE(limboTransactions(b).empty());
}

TEST_F(AtomicCommitTest, ALiveTransactionIsLeftAloneAndADeadOneIsDecided)
{
    abrirPar();
    Connection &a = *m_a, &b = *m_b;
    Transaction &ta = *m_ta, &tb = *m_tb;
    const QByteArray descricao = "KOLVAR 1 R:" + QByteArray::number(qlonglong(ta.id())) + " F:" +
                                 QByteArray::number(qlonglong(tb.id()));
    ta.prepare(descricao);
    tb.prepare(descricao);

    // Prepared and still held: another workstation's save under way.
    Connection other(path(), params());
    other.connect();
    const auto limbo = limboTransactions(other);
    ASSERT_EQ(limbo.size(), 1u);
    EXPECT_TRUE(limbo[0].attached);
    EXPECT_EQ(limbo[0].description, descricao);
    Connection otherB(m_second, params());
    otherB.connect();
    EXPECT_TRUE(resolveLimbo({{'R', &other}, {'F', &otherB}}).empty());

    // The first one is committed, then the second one's holder goes away
    // (its connection detaches and leaves it in limbo): it is decided by the first.
    ta.commitRetaining();
    tb.leaveInLimbo();
    b.disconnect();
    const auto decisions = resolveLimbo({{'R', &other}, {'F', &otherB}});
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions[0].database, 'F');
    EXPECT_TRUE(decisions[0].committed);
    EXPECT_EQ(nome(m_second), "DEPOIS");
}

// The first participant was rolled back (a refusal while preparing, the
// process dying before it rolled the second back): the second goes back too.
// The engine marks a transaction rolled back with its changes undone as
// committed, so only what RDB$TRANSACTIONS keeps of the first can tell.
TEST_F(AtomicCommitTest, AFirstOneRolledBackTakesTheOthersBack)
{
    abrirPar();
    Connection &a = *m_a, &b = *m_b;
    Transaction &ta = *m_ta, &tb = *m_tb;
    const QByteArray descricao = "KOLVAR 1 R:" + QByteArray::number(qlonglong(ta.id())) + " F:" +
                                 QByteArray::number(qlonglong(tb.id()));
    ta.prepare(descricao);
    tb.prepare(descricao);
    ta.rollbackRetaining();
    tb.leaveInLimbo();
    b.disconnect();
    Connection otherB(m_second, params());
    otherB.connect();
    const auto decisions = resolveLimbo({{'R', &a}, {'F', &otherB}});
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_FALSE(decisions[0].committed);
    EXPECT_EQ(nome(path()), "ANTES");
    EXPECT_EQ(nome(m_second), "ANTES");
}

// A real process, killed (SIGKILL) at each step of a commit of two databases:
// once the resolver has run, both show the change or neither does.
TEST_F(AtomicCommitTest, KilledAtEveryStepLeavesAllOrNothing)
{
    const QString child = kolvar::test::buildDir() + QStringLiteral("/bin/fb_commit_child");
    const struct {
        const char* step;
        bool whole;
    } casos[] = {{"prepare 1", false}, {"prepare 2", false}, {"commit 1", false},
                 {"commit 2", true},   {"committed", true},  {"none", true}};
    int n = 0;
    for (const auto& c : casos) {
        const QString valor = QStringLiteral("V%1").arg(++n);
        QProcess p;
        p.start(child, {path(), m_second, QString::fromLatin1(c.step), valor});
        ASSERT_TRUE(p.waitForFinished(60000)) << c.step << " " << p.errorString().toStdString();
        if (QByteArray(c.step) == "none")
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        else {
            EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << c.step << p.readAllStandardError().toStdString();
            EXPECT_TRUE(p.readAllStandardOutput().contains("killed at: " + QByteArray(c.step))) << c.step;
        }

        Connection a(path(), params()), b(m_second, params());
        a.connect();
        b.connect();
        const bool limboAntes = !limboTransactions(a).empty() || !limboTransactions(b).empty();
        EXPECT_EQ(limboAntes, QByteArray(c.step) == "prepare 2" || QByteArray(c.step) == "commit 1" ||
                                  QByteArray(c.step) == "commit 2")
            << c.step;
        resolveLimbo({{'R', &a}, {'F', &b}});
        EXPECT_TRUE(limboTransactions(a).empty()) << c.step;
        EXPECT_TRUE(limboTransactions(b).empty()) << c.step;
        a.disconnect();
        b.disconnect();
        const QString ra = nome(path());
        const QString rb = nome(m_second);
        EXPECT_EQ(ra, rb) << c.step;
        EXPECT_EQ(ra == valor, c.whole) << c.step << " " << ra.toStdString();
    }
}

}  // namespace
