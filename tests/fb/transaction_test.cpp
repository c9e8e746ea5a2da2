/*
 * Tests the Transaction lifecycle on table T, which holds three rows. A trigger raises E_COMMIT on
 * commit when the transaction's FAIL context variable is '1', so a test can make a commit fail on
 * demand. The cases cover mapping names to a parameter block, misuse in the wrong state, retaining
 * commits and rollbacks, cursor closing, lock conflicts under nowait and the error reported for a
 * duplicate key. count() reads in a transaction of its own, so it sees only committed rows.
 */
#include <gtest/gtest.h>

#include "fb/error.h"
#include "scratch_database.h"

using namespace kolvar::fb;

namespace {

class TransactionTest : public kolvar::test::ScratchDatabase {
protected:
    QString schema() const override
    {
        return QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n"
            "CREATE EXCEPTION E_COMMIT 'commit recusado';\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER TR_COMMIT ON TRANSACTION COMMIT AS BEGIN\n"
            "  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FAIL') = '1') THEN EXCEPTION E_COMMIT;\n"
            "END^\n"
            "SET TERM ; ^\n"
            "INSERT INTO T VALUES (1, 'UM');\n"
            "INSERT INTO T VALUES (2, 'DOIS');\n"
            "INSERT INTO T VALUES (3, 'TRES');\n");
    }

    // The fresh transaction sees only committed work; s is declared after t, so it is destroyed
    // before t.
    int count(Connection& c)
    {
        Transaction t(&c, kolvar::test::kTpb);
        t.start();
        Statement s(&c, &t);
        s.sql() << QStringLiteral("SELECT COUNT(*) FROM T");
        s.open();
        s.fetch();
        return s.value(0).toInt();
    }

    void run(Connection& c, Transaction& t, const QString& sql)
    {
        Statement s(&c, &t);
        s.sql() << sql;
        s.execute();
    }
};

TEST(TransactionParams, MapToTheTpb)
{
    const auto tpb = transactionParameterBlock(kolvar::test::kTpb);
    // version3, read_committed, rec_version, nowait
    EXPECT_EQ(tpb, (std::vector<unsigned char>{3, 15, 17, 7}));
    // A misspelled parameter name throws rather than being skipped.
    EXPECT_THROW(transactionParameterBlock({QStringLiteral("read_comitted")}), Error);
}

// connect fails first. Starting a transaction afterwards must report the missing connection and
// the path, and on a later line the cause of the failed connect.
TEST_F(TransactionTest, WorkOnAFailedConnectionNamesTheDatabaseAndTheCause)
{
    const QString missing = path() + QStringLiteral(".nao-existe");
    Connection c(missing, params());
    EXPECT_THROW(c.connect(), Error);
    Transaction t(&c, kolvar::test::kTpb);
    try {
        t.start();
        FAIL() << "started on a connection that failed";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Sem conexão com o banco de dados"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
        EXPECT_GT(e.message().count(QLatin1Char('\n')), 0) << "the cause of the failed connect is missing";
    }
}

TEST_F(TransactionTest, StatesAndMisuse)
{
    Connection c(path(), params());
    Transaction t(&c, kolvar::test::kTpb);
    // start needs a connected connection. commit needs an active transaction, and a second start
    // on an active one throws.
    EXPECT_THROW(t.start(), Error);  // not connected
    c.connect();
    EXPECT_FALSE(t.active());
    EXPECT_THROW(t.commit(), Error);
    t.start();
    EXPECT_TRUE(t.active());
    EXPECT_THROW(t.start(), Error);
    t.commitRetaining();
    EXPECT_TRUE(t.active());
    t.rollbackRetaining();
    EXPECT_TRUE(t.active());
    t.rollback();
    EXPECT_FALSE(t.active());
}

TEST_F(TransactionTest, DestructorRollsBack)
{
    Connection c(path(), params());
    c.connect();
    {
        Transaction t(&c, kolvar::test::kTpb);
        t.start();
        run(c, t, QStringLiteral("INSERT INTO T VALUES (4, 'QUATRO')"));
    }
    // The transaction was destroyed without a commit, so the count stays at 3.
    EXPECT_EQ(count(c), 3);
}

// Trace: the cursor is on ID 1. After commitRetaining it stays open and fetches 2, and after
// rollbackRetaining it fetches 3. Row 4 was committed and row 5 undone, so the count is 4.
TEST_F(TransactionTest, RetainingKeepsWorkAndCursors)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    s.sql() << QStringLiteral("SELECT ID FROM T ORDER BY ID");
    s.open();
    ASSERT_TRUE(s.fetch());
    run(c, t, QStringLiteral("INSERT INTO T VALUES (4, 'QUATRO')"));
    t.commitRetaining();
    ASSERT_TRUE(s.isOpen());
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toInt(), 2);
    run(c, t, QStringLiteral("INSERT INTO T VALUES (5, 'CINCO')"));
    t.rollbackRetaining();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toInt(), 3);
    EXPECT_EQ(count(c), 4);  // 4 committed, 5 rolled back
}

TEST_F(TransactionTest, HardCommitClosesCursorsFirst)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    s.sql() << QStringLiteral("SELECT ID FROM T");
    s.open();
    ASSERT_TRUE(s.fetch());
    t.commit();
    EXPECT_FALSE(s.isOpen());
    // After a hard commit, fetch returns false instead of throwing.
    EXPECT_FALSE(s.fetch());
}

TEST_F(TransactionTest, LockConflictFailsAtOnceUnderNowait)
{
    Connection a(path(), params());
    Connection b(path(), params(false));
    a.connect();
    b.connect();
    Transaction ta(&a, kolvar::test::kTpb);
    Transaction tb(&b, kolvar::test::kTpb);
    ta.start();
    tb.start();
    run(a, ta, QStringLiteral("UPDATE T SET NOME='A' WHERE ID=1"));
    try {
        // Under nowait the second connection's update of the same row fails at once instead of
        // waiting.
        run(b, tb, QStringLiteral("UPDATE T SET NOME='B' WHERE ID=1"));
        FAIL() << "no conflict";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.what();
        EXPECT_TRUE(e.hasCode(isc::deadlock));
        EXPECT_TRUE(e.hasCode(isc::updateConflict));
        EXPECT_TRUE(e.message().contains(QStringLiteral("update conflicts"))) << e.what();
    }
    // Once the first commits, read_committed lets the second write.
    ta.commit();
    run(b, tb, QStringLiteral("UPDATE T SET NOME='B' WHERE ID=1"));
    tb.commit();
}

TEST_F(TransactionTest, FailingCommitThrowsAndStaysActive)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    run(c, t, QStringLiteral("INSERT INTO T VALUES (4, 'QUATRO')"));
    Statement s(&c, &t);
    // The context variable set here makes the commit trigger raise E_COMMIT.
    s.sql() << QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'FAIL', '1') FROM RDB$DATABASE");
    s.execute();
    try {
        t.commitRetaining();
        FAIL() << "commit retaining passed";
    } catch (const Error& e) {
        EXPECT_TRUE(e.hasCode(isc::exceptionRaised)) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("commit recusado"))) << e.what();
    }
    // A failed commit leaves the transaction active, so it can still be rolled back or retried.
    EXPECT_TRUE(t.active());
    EXPECT_THROW(t.commit(), Error);
    EXPECT_TRUE(t.active());
    t.rollbackRetaining();
    EXPECT_TRUE(t.active());
    // rollbackRetaining undid insert 4, so the committed count is still 3.
    EXPECT_EQ(count(c), 3);
    // Retaining keeps the transaction, and with it the context: clear it to commit.
    run(c, t, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'FAIL', NULL) FROM RDB$DATABASE"));
    t.commit();
    EXPECT_FALSE(t.active());
}

TEST_F(TransactionTest, DuplicateKeyIsReported)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    try {
        // ID 1 already exists, so the error must be a unique violation and not a lock conflict.
        run(c, t, QStringLiteral("INSERT INTO T VALUES (1, 'DE NOVO')"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.what();
        EXPECT_FALSE(e.isLockConflict());
    }
}

}  // namespace
