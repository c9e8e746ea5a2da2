/*
 * Tests Savepoint and Savepoints inside one active transaction, m_t, on a table holding row 1. A
 * mark that leaves scope unreleased undoes the work done after it. release() keeps that work, and
 * rollback() undoes it while the transaction goes on. Savepoints covers marks on two transactions
 * at once, and a mark whose transaction ended underneath it must still be destroyed without
 * throwing.
 */
#include <gtest/gtest.h>

#include "fb/savepoint.h"
#include "scratch_database.h"

using namespace kolvar::fb;

namespace {

class SavepointTest : public kolvar::test::ScratchDatabase {
protected:
    QString schema() const override
    {
        return QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY);\nINSERT INTO T VALUES (1);\n");
    }
    void SetUp() override
    {
        // The base SetUp runs first so the database exists before the connection opens it; each
        // test then starts inside an active transaction.
        kolvar::test::ScratchDatabase::SetUp();
        m_c = std::make_unique<Connection>(path(), params());
        m_c->connect();
        m_t = std::make_unique<Transaction>(m_c.get(), kolvar::test::kTpb);
        m_t->start();
    }
    void insert(int id)
    {
        Statement s(m_c.get(), m_t.get());
        s.sql() << QStringLiteral("INSERT INTO T VALUES (:ID)");
        s.setParam(QStringLiteral("ID"), id);
        s.execute();
    }
    // What this transaction sees.
    std::vector<int> ids()
    {
        Statement s(m_c.get(), m_t.get());
        s.sql() << QStringLiteral("SELECT ID FROM T ORDER BY ID");
        s.open();
        std::vector<int> r;
        while (s.fetch())
            r.push_back(s.value(0).toInt());
        return r;
    }
    std::unique_ptr<Connection> m_c;
    std::unique_ptr<Transaction> m_t;
};

TEST_F(SavepointTest, RolledBackUnlessReleasedAndNested)
{
    insert(2);  // pending before any mark: never touched by the marks
    {
        Savepoint outer(*m_t);
        insert(3);
        {
            Savepoint inner(*m_t);
            insert(4);
            // Nested marks on one transaction must get distinct names.
            EXPECT_NE(inner.name(), outer.name());
        }  // not released: 4 goes
        // The inner mark undid 4, while 2 (before any mark) and 3 (under the outer mark) stay.
        EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
        outer.release();
    }
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    {
        Savepoint mark(*m_t);
        insert(5);
        mark.rollback();
        // After rollback() the mark is no longer pending, so its destructor has nothing left to
        // undo.
        EXPECT_FALSE(mark.pending());
        insert(6);  // after the rollback the transaction goes on
    }
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_TRUE(m_t->active());
}

TEST_F(SavepointTest, OneMarkPerTransactionAndNoThrowWhenTheTransactionIsGone)
{
    Connection c2(path(), params());
    c2.connect();
    Transaction t2(&c2, kolvar::test::kTpb);
    t2.start();
    {
        // One mark is set on each transaction. Leaving the scope unreleased undoes insert 7, so
        // m_t sees only row 1.
        Savepoints marks{m_t.get(), &t2};
        insert(7);
        Statement s(&c2, &t2);
        s.sql() << QStringLiteral("INSERT INTO T VALUES (8)");
        s.execute();
    }
    EXPECT_EQ(ids(), (std::vector<int>{1}));
    t2.commit();

    {
        Savepoint mark(*m_t);
        insert(9);
        m_t->rollback();  // the transaction ends under the mark
    }                     // the destructor must not throw
    EXPECT_FALSE(m_t->active());
    // A mark cannot be set on a transaction that is no longer active.
    EXPECT_THROW(Savepoint{*m_t}, Error);
}

}  // namespace
