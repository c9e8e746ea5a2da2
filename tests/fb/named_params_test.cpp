/*
 * Table-driven tests of parseNamedParams. Each :NAME is rewritten to ?, and the placeholder list
 * records the upper-cased names in order. Colons inside quotes, double-quoted names, line and
 * block comments, :: casts and a colon followed by a space are left as they are. positionsOf maps
 * a name to every position it fills.
 */
#include <gtest/gtest.h>

#include "fb/named_params.h"

using kolvar::fb::parseNamedParams;

namespace {

// input is the text given, sql the expected rewrite, and placeholders one expected name for each ?
// in order.
struct Case {
    const char* input;
    const char* sql;
    std::vector<const char*> placeholders;
};

class NamedParams : public ::testing::TestWithParam<Case> {};

TEST_P(NamedParams, RewritesToPositional)
{
    const Case& c = GetParam();
    const auto parsed = parseNamedParams(QString::fromUtf8(c.input));
    EXPECT_EQ(parsed.sql, QString::fromUtf8(c.sql));
    ASSERT_EQ(parsed.placeholders.size(), c.placeholders.size());
    for (size_t i = 0; i < c.placeholders.size(); ++i)
        EXPECT_EQ(parsed.placeholders[i], QString::fromUtf8(c.placeholders[i])) << i;
}

// An unterminated quote leaves the rest of the text untouched. Names may hold digits, _ and $. A
// block comment right after a name ends the name, and the text after the comment opener is not
// parsed.
INSTANTIATE_TEST_SUITE_P(
    Table, NamedParams,
    ::testing::Values(
        Case{"SELECT * FROM T", "SELECT * FROM T", {}},
        Case{"WHERE A=:A AND B=:b", "WHERE A=? AND B=?", {"A", "B"}},
        Case{"UPDATE T SET K=:K WHERE K=:OLD_K", "UPDATE T SET K=? WHERE K=?", {"K", "OLD_K"}},
        Case{"WHERE A=:X OR B=:X", "WHERE A=? OR B=?", {"X", "X"}},
        Case{"WHERE A=':NOT' AND B=:YES", "WHERE A=':NOT' AND B=?", {"YES"}},
        Case{"WHERE A='it''s :NOT' AND B=:Y", "WHERE A='it''s :NOT' AND B=?", {"Y"}},
        Case{"SELECT \":NOT\" FROM T WHERE B=:Y", "SELECT \":NOT\" FROM T WHERE B=?", {"Y"}},
        Case{"SELECT 1 -- :NOT\nFROM T WHERE B=:Y", "SELECT 1 -- :NOT\nFROM T WHERE B=?", {"Y"}},
        Case{"SELECT /* :NOT */ 1 FROM T WHERE B=:Y", "SELECT /* :NOT */ 1 FROM T WHERE B=?", {"Y"}},
        Case{"SELECT A::INTEGER FROM T", "SELECT A::INTEGER FROM T", {}},
        Case{"WHERE A=:A1_$X,B=:B2", "WHERE A=?,B=?", {"A1_$X", "B2"}},
        Case{"WHERE A = : B", "WHERE A = : B", {}},
        Case{"WHERE A=:A\n  AND B=:B", "WHERE A=?\n  AND B=?", {"A", "B"}},
        Case{"SELECT 'unterminated :X", "SELECT 'unterminated :X", {}},
        Case{"WHERE A=:A/* :B", "WHERE A=?/* :B", {"A"}}));

// names holds each distinct name once, upper-cased, in the order first seen. positionsOf ignores
// case: ":a, :B, :A" gives A at 0 and 2, B at 1, and nothing for C.
TEST(NamedParamsPositions, OneNameFillsEveryPosition)
{
    const auto parsed = parseNamedParams(QStringLiteral("SELECT :a, :B, :A FROM T"));
    EXPECT_EQ(parsed.names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(parsed.positionsOf(QStringLiteral("a")), (std::vector<int>{0, 2}));
    EXPECT_EQ(parsed.positionsOf(QStringLiteral("B")), (std::vector<int>{1}));
    EXPECT_TRUE(parsed.positionsOf(QStringLiteral("C")).empty());
}

}  // namespace
