/*
 * Checks cp1252::encode and decode on accented text, on the high range, on every byte value, on
 * characters outside the code page and on each decoding path.
 */
#include <gtest/gtest.h>

#include "fb/cp1252.h"

namespace cp = kolvar::fb::cp1252;

TEST(Cp1252, AccentsAreSingleBytes)
{
    const QString text = QStringLiteral("ÇÃÉçãé ORÇAMENTO");
    const QByteArray bytes = cp::encode(text);
    EXPECT_EQ(bytes, QByteArray("\xC7\xC3\xC9\xE7\xE3\xE9 OR\xC7" "AMENTO"));
    EXPECT_EQ(cp::decode(bytes), text);
}

TEST(Cp1252, HighRangeUsesTheCodePageTable)
{
    const QString text = QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    const QByteArray bytes = cp::encode(text);
    // Every character of the high-range text must become exactly one byte.
    ASSERT_EQ(bytes.size(), text.size());
    for (char b : bytes)
        EXPECT_GE(static_cast<unsigned char>(b), 0x80);
    EXPECT_EQ(cp::decode(bytes), text);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x80);  // €
}

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 byte values go through decode and encode, so no byte may be lost or merged with
    // another.
    EXPECT_EQ(cp::encode(cp::decode(all)), all);
}

TEST(Cp1252, UnmappableBecomesQuestionMark)
{
    // Each character outside the code page becomes one '?'. This includes the one outside the BMP,
    // which QString holds as two UTF-16 units.
    EXPECT_EQ(cp::encode(QString::fromUtf8("a\u4E2Db\u0394c\U0001F600d")), QByteArray("a?b?c?d"));
}

// Single bytes, runs of plain Latin-1 and runs with a byte of 0x80-0x9F take
// different paths: each must agree with decoding byte by byte.
TEST(Cp1252, EveryPathDecodesLikeTheTable)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        const QString single = cp::decode(one);
        ASSERT_EQ(single.size(), 1) << b;
        EXPECT_EQ(cp::encode(single), one) << b;
        // Plain letters on both sides of the byte push it through the run paths rather than the
        // single-byte path.
        EXPECT_EQ(cp::decode(QByteArray("ab") + one + "c"), QStringLiteral("ab") + single + QLatin1Char('c')) << b;
    }
    EXPECT_EQ(cp::decode(QByteArray("\x80")), QString::fromUtf8("€"));
    EXPECT_EQ(cp::decode(QByteArray("\xE7")), QString::fromUtf8("ç"));
    EXPECT_EQ(cp::decode(QByteArray("S")), QStringLiteral("S"));
    EXPECT_TRUE(cp::decode(QByteArray()).isEmpty());
}
