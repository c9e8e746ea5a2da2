/*
 * Pins down the formato helpers that turn values into Brazilian-style text and read dates back.
 * Money shows two decimals after a comma, with dots every three digits. The double variant reads
 * its value at 15 significant digits before rounding, fixo leaves out the grouping, and zeros pads
 * integers. The date writers match the toolkit's dd/MM/yyyy. lerData has three outcomes: a blank
 * mask gives no date, a full valid date gives that date, and anything partial or malformed throws
 * ErroConversao naming the text.
 */
#include <gtest/gtest.h>

#include "formato.h"

using namespace kolvar;

namespace {

TEST(Formato, ValorCurrency)
{
    // Rounding to cents comes first, halves away from zero. So raw -49, which is 0,0049 below
    // zero, prints 0,00 with no sign, while -50 prints -0,01. INT64_MAX is 922337203685477,5807,
    // so its cents round down to ,58.
    const struct {
        int64_t raw;
        const char* text;
    } cases[] = {
        {0, "0,00"},
        {12345600, "1.234,56"},
        {-12345600, "-1.234,56"},
        {70000, "7,00"},
        {-70000, "-7,00"},
        {5000, "0,50"},
        {9999000, "999,90"},
        {10000000, "1.000,00"},
        {12345678912300, "1.234.567.891,23"},
        {12345, "1,23"},     // 1,2345
        {12350, "1,24"},     // halves away from zero
        {-12350, "-1,24"},
        {49, "0,00"},
        {-49, "0,00"},       // rounds to zero: no minus sign
        {-50, "-0,01"},
        {INT64_MAX, "922.337.203.685.477,58"},
        {INT64_MIN, "-922.337.203.685.477,58"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formato::valor(Currency::fromRaw(c.raw)), QString::fromLatin1(c.text)) << c.raw;
}

TEST(Formato, ValorDouble)
{
    // 999.995 rounds up across a thousands boundary and gains a grouping dot; 0.1 + 0.2 still
    // prints 0,30.
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0.0, "0,00"},
        {-0.0, "0,00"},
        {1234.56, "1.234,56"},
        {-1234.56, "-1.234,56"},
        {1.005, "1,01"},       // taken at 15 digits, not as 1,00499999...
        {2.675, "2,68"},
        {-2.675, "-2,68"},
        {0.004, "0,00"},
        {-0.004, "0,00"},
        {999.995, "1.000,00"},
        {1e15, "1.000.000.000.000.000,00"},
        {0.1 + 0.2, "0,30"},
        {1e-300, "0,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formato::valor(c.v), QString::fromLatin1(c.text)) << c.v;
    // Infinite and NaN inputs print 0,00, the same as zero.
    EXPECT_EQ(formato::valor(std::numeric_limits<double>::infinity()), QStringLiteral("0,00"));
    EXPECT_EQ(formato::valor(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0,00"));
}

TEST(Formato, Fixo)
{
    // fixo uses the comma but no grouping dots, and rounds at the given number of decimals: 2.5 at
    // zero decimals gives 3.
    EXPECT_EQ(formato::fixo(1234.56, 2), QStringLiteral("1234,56"));
    EXPECT_EQ(formato::fixo(1234.001, 2), QStringLiteral("1234,00"));
    EXPECT_EQ(formato::fixo(-0.5, 2), QStringLiteral("-0,50"));
    EXPECT_EQ(formato::fixo(2.5, 0), QStringLiteral("3"));
    EXPECT_EQ(formato::fixo(123456789012345.0, 2), QStringLiteral("123456789012345,00"));
}

TEST(Formato, Zeros)
{
    // zeros pads to a minimum width and never cuts. The minus goes before the padding, so -5 at
    // width 3 gives -005.
    EXPECT_EQ(formato::zeros(42, 6), QStringLiteral("000042"));
    EXPECT_EQ(formato::zeros(7, 2), QStringLiteral("07"));
    EXPECT_EQ(formato::zeros(123, 2), QStringLiteral("123"));  // at least, never cut
    EXPECT_EQ(formato::zeros(0, 3), QStringLiteral("000"));
    EXPECT_EQ(formato::zeros(-5, 3), QStringLiteral("-005"));
    EXPECT_EQ(formato::zeros(1234567, 6), QStringLiteral("1234567"));
    EXPECT_EQ(formato::zeros(INT64_MIN, 1), QStringLiteral("-9223372036854775808"));
}

TEST(Formato, Datas)
{
    EXPECT_EQ(formato::data(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    // An invalid QDate is written as an empty string rather than as a malformed date.
    EXPECT_EQ(formato::data(QDate()), QString());
    // The digits as the toolkit's "dd/MM/yyyy" writes them, every day of a
    // leap year and the ends of the years a date can have.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
        ASSERT_EQ(formato::data(d), d.toString(QStringLiteral("dd/MM/yyyy")));
    // Years with fewer than four digits, with five digits, and before year 1 must still match the
    // toolkit's own formatting.
    for (const QDate& d : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(1000, 1, 1), QDate(1899, 12, 30),
                           QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-1, 12, 31), QDate(-44, 3, 15)})
        EXPECT_EQ(formato::data(d), d.toString(QStringLiteral("dd/MM/yyyy"))) << d.year();
    EXPECT_EQ(formato::dataHora(QDateTime(QDate(2024, 12, 31), QTime(7, 4, 59))),
              QStringLiteral("31/12/2024 07:04"));
    EXPECT_EQ(formato::dataHora(QDateTime(QDate(2024, 1, 2), QTime(23, 30))), QStringLiteral("02/01/2024 23:30"));
    // With no date, the edit mask comes back blank: two spaces, a slash, two spaces, a slash, four
    // spaces.
    EXPECT_EQ(formato::dataEdicao(std::nullopt), QStringLiteral("  /  /    "));
    EXPECT_EQ(formato::dataEdicao(QDate(1999, 1, 9)), QStringLiteral("09/01/1999"));
}

TEST(Formato, LerDataSemData)
{
    // Each of these counts as no date typed at all, not as an error.
    for (const char* t : {"  /  /    ", "__/__/____", "//", "", "   "})
        EXPECT_FALSE(formato::lerData(QString::fromLatin1(t)).has_value()) << t;
}

TEST(Formato, LerDataValida)
{
    // Two-digit years fall into a hundred-year window that starts 50 years back. With inicio 1975,
    // seculo is 1900: 24 gives 1924, which is below the start, so it moves to 2024, while 99 stays
    // 1999.
    const int inicio = QDate::currentDate().year() - 50;
    const int seculo = inicio / 100 * 100;
    auto janela = [&](int aa) { return seculo + aa < inicio ? seculo + aa + 100 : seculo + aa; };
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {"5/3/2024", QDate(2024, 3, 5)},
        {" 5/ 3/2024", QDate(2024, 3, 5)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"31/12/1899", QDate(1899, 12, 31)},
        {"05/03/24  ", QDate(janela(24), 3, 5)},
        {"05/03/99", QDate(janela(99), 3, 5)},
    };
    for (const auto& c : cases) {
        const auto d = formato::lerData(QString::fromLatin1(c.text));
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(*d, c.date) << c.text;
    }
}

TEST(Formato, LerDataParcialEhErro)
{
    // Partial masks, impossible days and months, other separators, extra digits or text, and a
    // negative day all throw rather than return no date.
    for (const char* t : {"12/  /    ", "12/03/    ", "  /03/2024", "12/03/202 ", "31/02/2024", "00/01/2024",
                          "12/13/2024", "ab/cd/efgh", "12-03-2024", "12/03/2024/1", "123/03/2024",
                          "12/03/20245", "12/03/2024 10:00", "-1/03/2024"}) {
        EXPECT_THROW(formato::lerData(QString::fromLatin1(t)), ErroConversao) << t;
    }
    try {
        formato::lerData(QStringLiteral("12/03/    "));
    } catch (const ErroConversao& e) {
        // The message quotes the text exactly, blanks included.
        EXPECT_EQ(e.mensagem(), QStringLiteral("'12/03/    ' não é uma data válida"));
    }
}

}  // namespace
