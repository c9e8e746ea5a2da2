// The finance schema's rules for posting lines: a line is named by its header,
// unit, account and side (line numbers repeat across postings and within a
// reused header), an update reaches only the line that was read, and deleting
// a header takes its lines with it.
#include <gtest/gtest.h>

#include "fb/error.h"
#include "schema/schema.h"
#include "side_connection.h"
#include "test_databases.h"

using namespace kolvar::test;
using kolvar::fb::Value;

namespace {

class PostingLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = databases.finance();  // a copy of the template, as created from the schema
        db.setDatabaseName(name);
        db.connect();
        t.start();
    }

    void header(int code)
    {
        execute(db, t, QStringLiteral("INSERT INTO FIN_LANCAMENTO (FLCCODIGO, FLCUNIDADE, FCFCODIGO, FLCHISTORICO) "
                                      "VALUES (:C, 0, 1, 'TESTE')"),
                {Value(code)});
    }
    void line(int number, int posting, const char* account, const char* side, int cents)
    {
        execute(db, t, QStringLiteral("INSERT INTO FIN_LANCAMENTO_ITENS (FLICODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, "
                                      "FLITIPO_LANC, FLIVALOR) VALUES (:N, :P, 0, :A, :S, :V)"),
                {Value(number), Value(posting), Value(account), Value(side), Value(Currency::fromCents(cents))});
    }
    // The amount of a posting's line, as the upsert lookup of the screens reads it.
    Value amount(int posting, const char* account, const char* side)
    {
        return scalar(db, t, QStringLiteral("SELECT FLIVALOR FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=:P AND "
                                            "FLCUNIDADE=0 AND FPCCODIGO=:A AND FLITIPO_LANC=:S"),
                      {Value(posting), Value(account), Value(side)});
    }
    int64_t countLines(int posting)
    {
        return scalar(db, t, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=:P"),
                      {Value(posting)})
            .toInt64();
    }

    kolvar::test::TestDatabases databases;
    QString name;
    kolvar::fb::Connection db;
    kolvar::fb::Transaction t{&db, kTpb};
};

TEST_F(PostingLines, UpdatingALineReachesOnlyThatLine)
{
    // Two receipts numbered their lines 1, 2 each, on the same accounts.
    header(10);
    header(11);
    line(1, 10, "1.01.01", "D", 10000);
    line(2, 10, "1.01.10.000123", "C", 10000);
    line(1, 11, "1.01.01", "D", 5000);
    line(2, 11, "1.01.10.000123", "C", 5000);

    // The update of an upsert names the line it read by header, unit, account and side.
    const int64_t changed = execute(
        db, t,
        QStringLiteral("UPDATE FIN_LANCAMENTO_ITENS SET FLIVALOR=:V WHERE FLCCODIGO=:P AND FLCUNIDADE=0 AND "
                       "FPCCODIGO=:A AND FLITIPO_LANC=:S"),
        {Value(Currency::fromCents(16000)), Value(11), Value("1.01.01"), Value("D")});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(amount(11, "1.01.01", "D").toCurrency(), Currency::fromCents(16000));
    EXPECT_EQ(amount(10, "1.01.01", "D").toCurrency(), Currency::fromCents(10000));
    EXPECT_EQ(amount(11, "1.01.10.000123", "C").toCurrency(), Currency::fromCents(5000));
}

TEST_F(PostingLines, OneLinePerAccountAndSideOfAPosting)
{
    header(20);
    line(1, 20, "1.01.01", "D", 6000);
    line(2, 20, "1.01.01", "C", 6000);  // same account, other side: a line of its own
    line(1, 20, "8.01.01", "D", 4000);  // a reused header numbers from 1 again: accepted
    try {
        line(3, 20, "1.01.01", "D", 100);
        FAIL() << "a second line on the same account and side was accepted";
    } catch (const kolvar::fb::Error& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
    }
    EXPECT_EQ(countLines(20), 3);
}

TEST_F(PostingLines, DeletingAHeaderDeletesItsLinesOnly)
{
    header(30);
    header(31);
    line(1, 30, "1.01.01", "D", 1000);
    line(2, 30, "2.01.23", "C", 1000);
    line(1, 31, "1.01.01", "D", 2000);
    line(2, 31, "2.01.23", "C", 2000);
    execute(db, t, QStringLiteral("DELETE FROM FIN_LANCAMENTO WHERE FLCCODIGO=:C AND FLCUNIDADE=0"), {Value(30)});
    EXPECT_EQ(countLines(30), 0);
    EXPECT_EQ(countLines(31), 2);
    t.commit();

    // Durable after commit, seen from another attachment.
    kolvar::fb::Connection other(name);
    other.connect();
    kolvar::fb::Transaction ot(&other, kTpb);
    ot.start();
    EXPECT_EQ(scalar(other, ot, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS")).toInt(), 2);
}

TEST_F(PostingLines, ALineNeedsItsHeader)
{
    EXPECT_THROW(line(1, 99, "1.01.01", "D", 1000), kolvar::fb::Error);
}

TEST_F(PostingLines, PaymentMethodRowsOutliveAnAbandonedHeader)
{
    // An abandoned receipt deletes its header; the cheques and cards its dialogs
    // wrote stay (they are the finance product's business).
    header(40);
    execute(db, t, QStringLiteral("INSERT INTO FIN_CARTAO (FCTCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, FCTVALOR) "
                                  "VALUES (1, 40, 0, '1.01.08.001', 10)"));
    execute(db, t, QStringLiteral("INSERT INTO FIN_CHEQUE (FCHCODIGO, FCHUNIDADE, FCHVALOR) VALUES (1, 0, 10)"));
    execute(db, t, QStringLiteral("INSERT INTO FIN_LANC_CHEQUE (FLCCODIGO, FCHCODIGO, FLCUNIDADE, FCHUNIDADE) "
                                  "VALUES (40, 1, 0, 0)"));
    EXPECT_EQ(execute(db, t, QStringLiteral("DELETE FROM FIN_LANCAMENTO WHERE FLCCODIGO=40")), 1);
    EXPECT_EQ(scalar(db, t, QStringLiteral("SELECT COUNT(*) FROM FIN_CARTAO")).toInt(), 1);
    EXPECT_EQ(scalar(db, t, QStringLiteral("SELECT COUNT(*) FROM FIN_LANC_CHEQUE")).toInt(), 1);
}

}  // namespace
