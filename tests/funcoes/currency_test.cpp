/*
 * Pins down Currency as a signed 64-bit count of ten-thousandths, so raw 12345600 is 1234,56. It
 * covers conversions to and from a decimal scale, exact arithmetic, comparison, rounding to cents,
 * and parsing of comma-decimal text. Every case that drops digits expects halves rounded away from
 * zero. Text that is malformed or outside the 64-bit range gives no value rather than a clamped
 * one.
 */
#include <gtest/gtest.h>

#include "currency.h"

namespace {

// One value at a decimal scale and its raw ten-thousandths: value times ten to the scale equals
// raw divided by 10000, up to rounding.
struct ScaledCase {
    int64_t value;
    int scale;
    int64_t raw;
};

TEST(Currency, FromScaledKeepsFourDecimalsAndRoundsHalvesAwayFromZero)
{
    // At scale -5, 125 is 0,00125, which is 12,5 ten-thousandths; the half goes away from zero to
    // 13, -125 goes to -13, and 124 gives 12.
    const ScaledCase cases[] = {
        {123456, -2, 12345600},      // numeric(18,2) 1234,56
        {-123456, -2, -12345600},
        {12345678, -4, 12345678},    // scale -4 is the raw value
        {-12345678, -4, -12345678},
        {7, 0, 70000},
        {125, -5, 13},               // 0,00125 -> 0,0013
        {-125, -5, -13},
        {124, -5, 12},
        {-124, -5, -12},
        {123449, -6, 1234},          // 0,123449 -> 0,1234
        {123450, -6, 1235},
        {-123450, -6, -1235},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromScaled(c.value, c.scale).raw(), c.raw) << c.value << "e" << c.scale;
}

TEST(Currency, ToScaledRoundsHalvesAwayFromZero)
{
    // The same kind of table read the other way: raw 12350 is 1,2350, and at two decimals its
    // trailing 50 pushes the cents up to 124. Raw 49 is 0,0049 and gives 0, while raw 50 gives 1.
    const ScaledCase cases[] = {
        {123456, -2, 12345600},
        {123, -2, 12345},            // 1,2345 -> 1,23
        {124, -2, 12350},            // 1,2350 -> 1,24
        {-124, -2, -12350},
        {-123, -2, -12349},
        {1, -2, 50},                 // 0,0050 -> 0,01
        {-1, -2, -50},
        {0, -2, 49},
        {12345678, -4, 12345678},
        {-12345678, -4, -12345678},
        {2, 0, 15000},               // 1,5 -> 2
        {-2, 0, -15000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).toScaled(c.scale), c.value) << c.raw << " to scale " << c.scale;
}

TEST(Currency, ScaledRoundTripIsExactForCents)
{
    for (int64_t cents : {int64_t(0), int64_t(1), int64_t(-1), int64_t(99), int64_t(123456789012),
                          int64_t(-98765432101)}) {
        EXPECT_EQ(Currency::fromScaled(cents, -2).toScaled(-2), cents);
        // Two decimals is exactly what cents are, so the scaled route and fromCents must give
        // equal values.
        EXPECT_EQ(Currency::fromScaled(cents, -2), Currency::fromCents(cents));
    }
}

TEST(Currency, ArithmeticIsExact)
{
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += Currency::fromCents(10);  // ten times 0,10 is exactly 1,00
    EXPECT_EQ(sum, Currency::fromReais(1));
    EXPECT_EQ(Currency::fromCents(150) - Currency::fromCents(200), Currency::fromCents(-50));
    EXPECT_EQ(Currency::fromCents(333) * 3, Currency::fromCents(999));
    EXPECT_EQ(-Currency::fromCents(5), Currency::fromCents(-5));
    EXPECT_EQ(Currency::fromCents(-5).abs(), Currency::fromCents(5));
    EXPECT_TRUE(Currency::fromCents(-5).isNegative());
    EXPECT_TRUE(Currency().isZero());
    Currency c = Currency::fromReais(10);
    c -= Currency::fromCents(1);
    EXPECT_EQ(c.raw(), 99900);
}

TEST(Currency, Comparison)
{
    const Currency a = Currency::fromCents(100);
    // Raw 10001 is one ten-thousandth above 1,00, the smallest step the type can tell apart.
    const Currency b = Currency::fromRaw(10001);
    EXPECT_LT(a, b);
    EXPECT_LE(a, a);
    EXPECT_GT(b, a);
    EXPECT_GE(b, b);
    EXPECT_NE(a, b);
    EXPECT_LT(Currency::fromCents(-1), Currency());
}

TEST(Currency, RoundedToCentsAndFromDouble)
{
    EXPECT_EQ(Currency::fromRaw(12350).roundedToCents(), Currency::fromCents(124));
    EXPECT_EQ(Currency::fromRaw(-12350).roundedToCents(), Currency::fromCents(-124));
    EXPECT_EQ(Currency::fromRaw(12349).roundedToCents(), Currency::fromCents(123));
    // The double is taken to four decimals: 1234.56 gives raw 12345600 and -2.5 gives -25000.
    EXPECT_EQ(Currency::fromDouble(1234.56).raw(), 12345600);
    EXPECT_EQ(Currency::fromDouble(-2.5).raw(), -25000);
}

// A text and the raw value it parses to; an empty optional means the text is refused.
struct TextCase {
    const char* text;
    std::optional<int64_t> raw;
};

TEST(Currency, FromDecimalText)
{
    // The comma is the separator by default, and a sign may lead. Either side of the comma may be
    // empty, but not both, and grouping dots or blanks are refused. A fifth decimal rounds, so
    // 1,00005 becomes raw 10001. The text 922337203685477,5807 is INT64_MAX exactly, so one more
    // ten-thousandth, or a fifth decimal that rounds past it, is refused.
    const TextCase cases[] = {
        {"1234,56", 12345600},
        {"12,5", 125000},
        {"12,", 120000},
        {",5", 5000},
        {"0", 0},
        {"-7,00", -70000},
        {"+7", 70000},
        {"000000000000000000000000001,5", 15000},
        {"1,00005", 10001},     // fifth decimal 5: away from zero
        {"1,00004999", 10000},
        {"-1,00005", -10001},
        {"1,99999", 20000},
        {"922337203685477,5807", INT64_MAX},
        {"-922337203685477,5808", INT64_MIN},
        {"922337203685477,5808", std::nullopt},
        {"922337203685477,58075", std::nullopt},  // rounds past the top
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {",", std::nullopt},
        {"-", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1.234,56", std::nullopt},
        {" 1", std::nullopt},
        {"1a", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = Currency::fromDecimalText(QString::fromLatin1(c.text));
        ASSERT_EQ(got.has_value(), c.raw.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->raw(), *c.raw) << c.text;
        }
    }
    // The second argument chooses the decimal separator.
    EXPECT_EQ(Currency::fromDecimalText(u"12.5", QLatin1Char('.'))->raw(), 125000);
}

}  // namespace
