/*
 * Checks that each Firebird column type in a scratch table survives being written and read back
 * through `Value` parameters and results. It covers nulls, rounding to the NUMERIC scale,
 * conversion from other kinds, and refusals that name the parameter. The fixture defines table
 * TIPOS, and `insertRow` and `readRow` each run in their own transaction, so every row is
 * committed before it is read. Tests pick columns by their position in `columns()`, so `in[3]` and
 * `out[3]` are always N18. The later tests cover Windows-1252 text on connections with and without
 * a character set, date arithmetic in the engine, a timestamp in a daylight-saving gap, and column
 * descriptions.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "fb/cp1252.h"
#include "fb/error.h"
#include "scratch_database.h"

using namespace kolvar::fb;

namespace {

class Types : public kolvar::test::ScratchDatabase {
protected:
    // There is one nullable column per type besides the NOT NULL key ID, so a row can set any
    // single column and leave the rest null.
    QString schema() const override
    {
        return QStringLiteral(
            "CREATE TABLE TIPOS (\n"
            "  ID INTEGER NOT NULL PRIMARY KEY,\n"
            "  SI SMALLINT, BI BIGINT, DP DOUBLE PRECISION,\n"
            "  N18 NUMERIC(18,2), N9 NUMERIC(9,2),\n"
            "  V VARCHAR(20), C CHAR(5), D DATE, TS TIMESTAMP,\n"
            "  M BLOB SUB_TYPE TEXT, B BLOB SUB_TYPE 0);\n");
    }

    // The order here is the index scheme every test uses: 0 SI, 1 BI, 2 DP, 3 N18, 4 N9, 5 V, 6 C,
    // 7 D, 8 TS, 9 M, 10 B.
    static QStringList columns()
    {
        return {QStringLiteral("SI"), QStringLiteral("BI"), QStringLiteral("DP"), QStringLiteral("N18"),
                QStringLiteral("N9"), QStringLiteral("V"), QStringLiteral("C"), QStringLiteral("D"),
                QStringLiteral("TS"), QStringLiteral("M"), QStringLiteral("B")};
    }

    // `values` must hold at least 11 entries, one per column in `columns()` order. A refused value
    // throws from `execute`, so `commit` is never reached for that row.
    void insertRow(Connection& c, int id, const std::vector<Value>& values)
    {
        Transaction t(&c, kolvar::test::kTpb);
        t.start();
        Statement s(&c, &t);
        s.sql() << QStringLiteral("INSERT INTO TIPOS (ID, SI, BI, DP, N18, N9, V, C, D, TS, M, B)")
                << QStringLiteral("VALUES (:ID, :SI, :BI, :DP, :N18, :N9, :V, :C, :D, :TS, :M, :B)");
        s.setParam(QStringLiteral("ID"), id);
        // Parameters are bound by name, so the loop order only has to match `values`, not the
        // VALUES list.
        for (int i = 0; i < columns().size(); ++i)
            s.setParam(columns()[i], values[size_t(i)]);
        s.execute();
        t.commit();
    }

    // Values are taken by column name, so the column order of SELECT * does not affect the result
    // order.
    std::vector<Value> readRow(Connection& c, int id)
    {
        Transaction t(&c, kolvar::test::kTpb);
        t.start();
        Statement s(&c, &t);
        s.sql() << QStringLiteral("SELECT * FROM TIPOS WHERE ID=:ID");
        s.setParam(QStringLiteral("ID"), id);
        s.open();
        EXPECT_TRUE(s.fetch());
        std::vector<Value> out;
        for (const QString& name : columns())
            out.push_back(s.value(name));
        return out;
    }
};

TEST_F(Types, EveryTypeRoundTrips)
{
    Connection c(path(), params());
    c.connect();
    // A leap day with milliseconds checks that the timestamp keeps sub-second precision.
    const QDateTime ts(QDate(2024, 2, 29), QTime(13, 45, 12, 345));
    // The length is given explicitly because the data begins with a zero byte, which would
    // otherwise end the array at length 0.
    const QByteArray binary("\x00\x01\xFF\x80zz", 6);
    // There is one value per column in `columns()` order: -32768 is the lowest SMALLINT, and
    // `fromCents(-123456789012)` is -1234567890.12, which needs NUMERIC(18,2).
    const std::vector<Value> in{
        Value(-32768), Value(int64_t(9000000000000000000LL)), Value(3.25),
        Value(Currency::fromCents(-123456789012LL)), Value(Currency::fromCents(9999999)),
        Value(QStringLiteral("texto livre")), Value(QStringLiteral("AB")), Value(QDate(1858, 11, 17)),
        Value(ts), Value(QStringLiteral("linha 1\nlinha 2 ÇÃÉ")), Value(binary)};
    insertRow(c, 1, in);
    const std::vector<Value> out = readRow(c, 1);
    EXPECT_EQ(out[0].toInt64(), -32768);
    EXPECT_EQ(out[1].toInt64(), 9000000000000000000LL);
    EXPECT_EQ(out[2].toDouble(), 3.25);
    // The kind check ensures NUMERIC comes back as an exact Currency rather than a double.
    EXPECT_EQ(out[3].kind(), Value::Kind::Currency);
    EXPECT_EQ(out[3].toCurrency(), Currency::fromCents(-123456789012LL));
    EXPECT_EQ(out[4].toCurrency(), Currency::fromCents(9999999));
    EXPECT_EQ(out[5].toString(), QStringLiteral("texto livre"));
    EXPECT_EQ(out[6].toString(), QStringLiteral("AB   "));  // char comes blank-padded
    EXPECT_EQ(out[7].toDate(), QDate(1858, 11, 17));
    EXPECT_EQ(out[8].toDateTime(), ts);
    EXPECT_EQ(out[9].toString(), QStringLiteral("linha 1\nlinha 2 ÇÃÉ"));
    EXPECT_EQ(out[10].toBytes(), binary);
}

TEST_F(Types, NullsRoundTripInEveryType)
{
    Connection c(path(), params());
    c.connect();
    // Default-constructed Values are null, so every column is written as NULL.
    insertRow(c, 2, std::vector<Value>(size_t(columns().size())));
    for (const Value& v : readRow(c, 2))
        EXPECT_TRUE(v.isNull());
}

// In this test raw amounts carry four decimal places and the columns two. Both halves round away
// from zero, as -1.235 does to -1.24 rather than -1.23.
TEST_F(Types, AmountsRoundHalfAwayFromZeroToTheColumnScale)
{
    Connection c(path(), params());
    c.connect();
    std::vector<Value> in(size_t(columns().size()));
    in[3] = Value(Currency::fromRaw(12345));   // 1.2345 -> 1.23
    in[4] = Value(Currency::fromRaw(-12350));  // -1.235 -> -1.24
    insertRow(c, 3, in);
    const auto out = readRow(c, 3);
    EXPECT_EQ(out[3].toCurrency(), Currency::fromCents(123));
    EXPECT_EQ(out[4].toCurrency(), Currency::fromCents(-124));
}

// The conversions checked are: " 12 " trimmed into SMALLINT, "1234,56" with a decimal comma into
// 123456 cents, the integer 7 into N9 as 7.00, 150 cents into VARCHAR as "1.5", dd/MM/yyyy text
// into DATE, and a DATE into TIMESTAMP at midnight.
TEST_F(Types, OtherKindsConvertOrFailNamingTheParameter)
{
    Connection c(path(), params());
    c.connect();
    std::vector<Value> in(size_t(columns().size()));
    in[0] = Value(QStringLiteral(" 12 "));
    in[3] = Value(QStringLiteral("1234,56"));
    in[4] = Value(7);
    in[5] = Value(Currency::fromCents(150));
    in[7] = Value(QStringLiteral("31/12/2023"));
    in[8] = Value(QDate(2023, 12, 31));
    insertRow(c, 4, in);
    const auto out = readRow(c, 4);
    EXPECT_EQ(out[0].toInt(), 12);
    EXPECT_EQ(out[3].toCurrency(), Currency::fromCents(123456));
    EXPECT_EQ(out[4].toCurrency(), Currency::fromReais(7));
    EXPECT_EQ(out[5].toString(), QStringLiteral("1.5"));
    EXPECT_EQ(out[7].toDate(), QDate(2023, 12, 31));
    EXPECT_EQ(out[8].toDateTime(), QDateTime(QDate(2023, 12, 31), QTime(0, 0)));

    in = std::vector<Value>(size_t(columns().size()));
    in[1] = Value(QStringLiteral("doze"));
    // The error must name both the parameter and the offending text. `FAIL()` catches an insert
    // that was accepted.
    try {
        insertRow(c, 5, in);
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("BI"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("doze"))) << e.what();
    }
    // BI goes back to null so that only SI's out-of-range value can cause the failure.
    in[1] = Value();
    in[0] = Value(40000);  // beyond SMALLINT
    EXPECT_THROW(insertRow(c, 5, in), Error);
}

// C is CHAR(5), so five characters are stored and six are refused with the engine's truncation
// code and the column name.
TEST_F(Types, TooLongTextIsRefusedNamingTheParameter)
{
    Connection c(path(), params());
    c.connect();
    std::vector<Value> in(size_t(columns().size()));
    in[6] = Value(QStringLiteral("ABCDE"));
    insertRow(c, 6, in);
    in[6] = Value(QStringLiteral("ABCDEF"));
    try {
        insertRow(c, 7, in);
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.hasCode(isc::stringTruncation)) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("C"))) << e.what();
    }
    // A longer pattern needs its own type in the text, as in Firebird itself.
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    // Without the CAST, the parameter would take C's CHAR(5) type, and the nine-character pattern
    // would not fit.
    s.sql() << QStringLiteral("SELECT ID FROM TIPOS WHERE C LIKE CAST(:P AS VARCHAR(40))");
    s.setParam(QStringLiteral("P"), QStringLiteral("%ABCDE%%%"));
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toInt(), 6);
}

TEST_F(Types, RefusedValuesAreToldInPortugueseNamingTheParameter)
{
    Connection c(path(), params());
    c.connect();
    // Each case puts one value into one column index and expects exactly this message, not just a
    // substring.
    const struct {
        int coluna;
        Value valor;
        const char* mensagem;
    } casos[] = {
        {1, Value(QStringLiteral("doze")), "BI: 'doze' não é um número inteiro válido"},
        {4, Value(QStringLiteral("abc")), "N9: 'abc' não é um valor válido"},
        {4, Value(QStringLiteral("99999999999,99")), "N9: o valor 99999999999,99 não cabe na coluna"},
        {0, Value(40000), "SI: o valor 40000 não cabe na coluna"},
        {7, Value(QStringLiteral("31/02/2024")), "D: '31/02/2024' não é uma data válida"},
        {6, Value(QStringLiteral("ABCDEF")), "C: texto longo demais (6 caracteres, no máximo 5)"},
        // Stored, it would read back as "?": a changed text nobody typed.
        {5, Value(QStringLiteral("OBS 日本語 ok 😀")), "V: os caracteres \"日本語😀\" não podem ser gravados"},
        {9, Value(QStringLiteral("memo ☃")), "M: os caracteres \"☃\" não podem ser gravados"},
    };
    // Every case uses ID 20. Since each insert is refused, the final COUNT must find no row with
    // that ID.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem);
        std::vector<Value> in(size_t(columns().size()));
        in[size_t(caso.coluna)] = caso.valor;
        try {
            insertRow(c, 20, in);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(caso.mensagem));
        }
    }
    // Nothing of the refused rows was stored; Windows-1252's own signs still are.
    std::vector<Value> in(size_t(columns().size()));
    // These characters exist in Windows-1252 but not in Latin-1, so this checks that the refusal
    // above is limited to characters outside Windows-1252.
    in[5] = Value(QStringLiteral("€ “aspas” – Œ"));
    insertRow(c, 21, in);
    EXPECT_EQ(readRow(c, 21)[5].toString(), QStringLiteral("€ “aspas” – Œ"));
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    EXPECT_EQ(kolvar::test::scalar(c, t, QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE ID=20")).toInt(), 0);
}

// The parameter decides whether the writing connection uses the character set. The reading
// connection `other` always takes the opposite setting.
class Accents : public Types, public ::testing::WithParamInterface<bool> {};

TEST_P(Accents, Win1252TextRoundTripsAsSingleBytes)
{
    const bool writeWithCharset = GetParam();
    const QString text = QStringLiteral("ÇÃÉçãé");
    {
        Connection c(path(), params(writeWithCharset));
        c.connect();
        std::vector<Value> in(size_t(columns().size()));
        in[5] = Value(text);
        in[6] = Value(QStringLiteral("ção"));
        in[9] = Value(text);
        insertRow(c, 8, in);
        const auto out = readRow(c, 8);
        EXPECT_EQ(out[5].toString(), text);
        // CHAR(5) comes back blank-padded, so "ção" gains two spaces.
        EXPECT_EQ(out[6].toString(), QStringLiteral("ção  "));
        EXPECT_EQ(out[9].toString(), text);
    }
    // The other kind of connection reads the same text, and the engine stored
    // one byte per character.
    Connection other(path(), params(!writeWithCharset));
    other.connect();
    EXPECT_EQ(readRow(other, 8)[5].toString(), text);
    Transaction t(&other, kolvar::test::kTpb);
    t.start();
    Statement s(&other, &t);
    s.sql() << QStringLiteral("SELECT OCTET_LENGTH(V), CHAR_LENGTH(V), UPPER(V) FROM TIPOS WHERE ID=8");
    s.open();
    ASSERT_TRUE(s.fetch());
    // OCTET_LENGTH equal to CHAR_LENGTH, both 6, shows one stored byte per character.
    EXPECT_EQ(s.value(0).toInt(), 6);
    EXPECT_EQ(s.value(1).toInt(), 6);
    // `other` has the character set exactly when `writeWithCharset` is false, and UPPER is checked
    // only in that case.
    if (writeWithCharset == false)
        EXPECT_EQ(s.value(2).toString(), QStringLiteral("ÇÃÉÇÃÉ"));  // the engine knows the letters
}

// `Bool()` runs the suite once with false and once with true.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutLcCtype, Accents, ::testing::Bool());

// From 2000-01-01 to 2000-03-01 is 31 + 29 = 60 days. The .1234 second fraction reads back as 123
// ms.
TEST_F(Types, DatesAgreeWithTheEngine)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    s.sql() << QStringLiteral("SELECT CAST('2024-02-29' AS DATE), CAST('1999-12-31 23:59:59.1234' AS TIMESTAMP),")
            << QStringLiteral("  CAST(:D AS DATE) - CAST('2000-01-01' AS DATE) FROM RDB$DATABASE");
    s.setParam(QStringLiteral("D"), QDate(2000, 3, 1));
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(s.value(1).toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 123)));
    EXPECT_EQ(s.value(2).toInt(), 60);
}

// Sets the process's time zone for one test and puts the old one back.
class ZoneForTest {
public:
    // The old TZ value and whether TZ was set at all are saved before overwriting. `tzset` makes
    // the C library re-read TZ.
    explicit ZoneForTest(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    // A TZ that was unset before is unset again rather than left as an empty string, which could
    // name a different zone.
    ~ZoneForTest()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

TEST_F(Types, TimestampsInAnHourSkippedByDaylightSavingReadAndWriteBackAsStored)
{
    // Sao Paulo went from 00:00 to 01:00 on 2018-11-04: 00:30 is no local
    // time there, yet a row may hold it (written elsewhere, or before the
    // rules changed). Reading and writing the row back must keep it.
    ZoneForTest zone("America/Sao_Paulo");
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement w(&c, &t);
    // The literal is cast by the engine, so the stored time never passes through a local-time
    // conversion on the client.
    w.sql() << QStringLiteral("INSERT INTO TIPOS (ID, TS) VALUES (20, CAST('2018-11-04 00:30:00' AS TIMESTAMP))");
    w.execute();

    Statement r(&c, &t);
    r.sql() << QStringLiteral("SELECT TS FROM TIPOS WHERE ID=20");
    r.open();
    ASSERT_TRUE(r.fetch());
    const Value read = r.value(0);
    r.close();
    EXPECT_EQ(read.toString(), QStringLiteral("04/11/2018 00:30:00"));
    EXPECT_EQ(read.toDate(), QDate(2018, 11, 4));

    Statement u(&c, &t);
    u.sql() << QStringLiteral("UPDATE TIPOS SET TS=:TS WHERE ID=20");
    // The Value read is written back as it came, so the check shows whether reading and writing
    // leave 00:30 intact.
    u.setParam(QStringLiteral("TS"), read);
    u.execute();
    Statement check(&c, &t);
    check.sql() << QStringLiteral("SELECT CAST(TS AS VARCHAR(30)) FROM TIPOS WHERE ID=20");
    check.open();
    ASSERT_TRUE(check.fetch());
    // The engine's own text form has four fraction digits, so this confirms that exactly 00:30:00
    // is stored.
    EXPECT_EQ(check.value(0).toString(), QStringLiteral("2018-11-04 00:30:00.0000"));
}

// The `cols` indexes follow this SELECT list, not the table. ID is the only NOT NULL column,
// NUMERIC(…,2) reports scale -2, and the string sizes are the declared lengths 20 and 5.
TEST_F(Types, ColumnsDescribeTheirTypes)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    s.sql() << QStringLiteral("SELECT ID, N18, N9, V, C, D, TS, M, B, DP FROM TIPOS");
    s.open();
    const auto& cols = s.columns();
    ASSERT_EQ(cols.size(), 10u);
    EXPECT_EQ(cols[0].type, ColumnType::Integer);
    EXPECT_FALSE(cols[0].nullable);
    EXPECT_EQ(cols[1].type, ColumnType::Currency);
    EXPECT_EQ(cols[1].scale, -2);
    EXPECT_EQ(cols[2].type, ColumnType::Currency);
    EXPECT_EQ(cols[3].type, ColumnType::String);
    EXPECT_EQ(cols[3].size, 20);
    EXPECT_EQ(cols[4].size, 5);
    EXPECT_EQ(cols[5].type, ColumnType::Date);
    EXPECT_EQ(cols[6].type, ColumnType::DateTime);
    EXPECT_EQ(cols[7].type, ColumnType::Memo);
    EXPECT_EQ(cols[8].type, ColumnType::Blob);
    EXPECT_EQ(cols[9].type, ColumnType::Double);
    EXPECT_EQ(cols[3].relation, QStringLiteral("TIPOS"));
}

}  // namespace
