/*
 * Tests `Value` on its own, with no database. It covers the null state and its defaults, text
 * conversions whose errors name the column and carry no engine codes, dd/MM/yyyy dates and amounts
 * as text, `sameAs` across kinds, and local versus UTC timestamps.
 */
#include <gtest/gtest.h>

#include "fb/error.h"
#include "fb/value.h"

using kolvar::fb::ColumnType;
using kolvar::fb::Error;
using kolvar::fb::Value;

// A null Value reads as 0, a null QString and an invalid date. An invalid QDate builds a null
// Value, but 0 and an empty QString do not.
TEST(Value, NullIsItsOwnState)
{
    Value v;
    EXPECT_TRUE(v.isNull());
    EXPECT_EQ(v.toInt64(), 0);
    EXPECT_EQ(v.toString(), QString());
    EXPECT_FALSE(v.toDate().isValid());
    EXPECT_TRUE(Value(QDate()).isNull());
    EXPECT_FALSE(Value(0).isNull());
    EXPECT_FALSE(Value(QString()).isNull());
}

TEST(Value, TextConvertsToNumbersOrFailsClearly)
{
    EXPECT_EQ(Value(QStringLiteral(" 42 ")).toInt64(), 42);
    EXPECT_EQ(Value(QStringLiteral("1234,56")).toCurrency(), Currency::fromCents(123456));
    // "-0.015" becomes raw -150, which shows that raw amounts keep four decimal places.
    EXPECT_EQ(Value(QStringLiteral("-0.015")).toCurrency(), Currency::fromRaw(-150));
    try {
        Value(QStringLiteral("abc")).convertedTo(ColumnType::Integer, QStringLiteral("LRFICHA"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("LRFICHA")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("abc")));
        // A failed conversion raises an Error whose message holds the given column name and the
        // text, with an empty code list.
        EXPECT_TRUE(e.codes().empty());
    }
    EXPECT_THROW(Value(QStringLiteral("12x")).toCurrency(), Error);
    EXPECT_THROW(Value(QDate(2024, 1, 1)).toInt64(), Error);
}

TEST(Value, DatesAndAmountsAsText)
{
    EXPECT_EQ(Value(QDate(2024, 2, 29)).toString(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(Value(QStringLiteral("29/02/2024")).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(Value(QStringLiteral("2024-02-29")).toDate(), QDate(2024, 2, 29));
    // -123450 cents is shown with a point and no trailing zero: "-1234.5".
    EXPECT_EQ(Value(Currency::fromCents(-123450)).toString(), QStringLiteral("-1234.5"));
    EXPECT_EQ(Value(QDate(2024, 2, 29)).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
}

TEST(Value, SameAsComparesNumbersAcrossKinds)
{
    EXPECT_TRUE(Value(7).sameAs(Value(Currency::fromReais(7))));
    EXPECT_TRUE(Value(7).sameAs(Value(QStringLiteral("7"))));
    EXPECT_TRUE(Value(QStringLiteral("7")).sameAs(Value(7)));
    EXPECT_FALSE(Value(7).sameAs(Value(QStringLiteral("x"))));
    // Text is compared exactly, so a trailing blank makes two strings differ.
    EXPECT_FALSE(Value(QStringLiteral("A ")).sameAs(Value(QStringLiteral("A"))));
    EXPECT_TRUE(Value().sameAs(Value()));
    // Null matches only null, never zero.
    EXPECT_FALSE(Value().sameAs(Value(0)));
}

TEST(Value, LocalTimestampsKeepTheirWallClock)
{
    const QDate d(2024, 2, 29);
    const QTime t(13, 45, 12, 345);
    const Value read = Value::localDateTime(d, t);
    EXPECT_EQ(read.kind(), Value::Kind::DateTime);
    EXPECT_EQ(read.toDateTime(), QDateTime(d, t));
    EXPECT_EQ(read.toDateTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(read.toDate(), d);
    EXPECT_EQ(read.toTime(), t);
    EXPECT_EQ(read.toString(), QStringLiteral("29/02/2024 13:45:12"));
    // Built from a QDateTime or from its parts, the same value.
    EXPECT_EQ(read, Value(QDateTime(d, t)));
    EXPECT_TRUE(read.sameAs(Value(QDateTime(d, t))));
    // A one-millisecond difference makes the values unequal.
    EXPECT_FALSE(read == Value::localDateTime(d, t.addMSecs(1)));
    EXPECT_TRUE(Value(d).sameAs(Value::localDateTime(d, QTime(0, 0))));
    EXPECT_TRUE(Value::localDateTime(QDate(), t).isNull());
    EXPECT_EQ(Value(d).toTime(), QTime(0, 0));

    // A timestamp given in UTC keeps its zone, and equals the same instant in local time.
    const QDateTime utc(d, t, Qt::UTC);
    EXPECT_EQ(Value(utc).toDateTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(Value(utc).toTime(), t);
    // Equality compares instants, so a UTC timestamp equals its local-time form even though each
    // keeps its own time spec.
    EXPECT_EQ(Value(utc), Value(utc.toLocalTime()));
    EXPECT_EQ(Value(utc).convertedTo(ColumnType::DateTime, QStringLiteral("TS")).toDateTime(), utc);
}
