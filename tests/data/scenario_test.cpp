// The scenario builders of the test library write what the money tests rely
// on: every posting balanced, on accounts that exist, named by its payment row.
#include <gtest/gtest.h>

#include "database_test.h"

using namespace kolvar;

namespace {

class ScenarioBuilders : public test::DatabaseTest {};

TEST_F(ScenarioBuilders, PaymentsPostBalancedLinesOnExistingAccounts)
{
    m_scenario->basicCatalogs();
    test::Process p;
    m_scenario->process(p);
    // payment returns the code of the new payment row, which names its history text below.
    const int in = m_scenario->payment(p, {0, "C", "60.5"});
    // The negative "L" payment is the second row written, and its posting is the one whose lines
    // are checked below.
    m_scenario->payment(p, {0, "L", "-20", 0, "S"});
    test::Payment unposted{0, "C", "5"};
    unposted.posted = false;
    m_scenario->payment(p, unposted);

    EXPECT_EQ(m_reg->scalar("SELECT LPGHISTORICO FROM LCRENAVAM_PAGAMENTO WHERE LPGCODIGO=:C", {in}).toString(),
              QStringLiteral("PGTO %1").arg(in));
    const test::Rows rows = m_reg->rows("SELECT LPGFINANCEIRO, LPGVALOR FROM LCRENAVAM_PAGAMENTO ORDER BY LPGCODIGO");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[2][0].isNull());  // not posted
    // rows[1] is the second payment row in LPGCODIGO order; its LPGFINANCEIRO names the posting.
    const int posting = rows[1][0].toInt();
    // Money out: the shop's account debited, cash credited.
    const test::Rows lines = m_fin->rows("SELECT FPCCODIGO, FLITIPO_LANC, FLIVALOR FROM FIN_LANCAMENTO_ITENS "
                                         "WHERE FLCCODIGO=:P ORDER BY FLICODIGO",
                                         {posting});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][0].toString(), QStringLiteral("1.01.11.000005"));
    EXPECT_EQ(lines[0][1].toString(), QStringLiteral("D"));
    EXPECT_EQ(lines[1][0].toString(), QStringLiteral("1.01.01"));
    // The line holds 20 for the -20 payment: the amount is stored positive, and FLITIPO_LANC
    // carries the direction.
    EXPECT_EQ(lines[1][2].toCurrency(), Currency::fromReais(20));

    // Two postings for three payments, because the unposted payment wrote none.
    EXPECT_EQ(m_fin->scalar("SELECT COUNT(*) FROM FIN_LANCAMENTO").toInt(), 2);
    // For each posting, debits minus credits; any group not summing to zero would be counted as
    // unbalanced.
    EXPECT_EQ(m_fin->scalar("SELECT COUNT(*) FROM (SELECT FLCCODIGO FROM FIN_LANCAMENTO_ITENS GROUP BY FLCCODIGO "
                            "HAVING SUM(IIF(FLITIPO_LANC='D', FLIVALOR, -FLIVALOR)) <> 0)")
                  .toInt(),
              0);
    // Counts posting lines whose account is missing from the chart of accounts.
    EXPECT_EQ(m_fin->scalar("SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS I WHERE NOT EXISTS "
                            "(SELECT 1 FROM FIN_PLANOCONTAS A WHERE A.FPCCODIGO = I.FPCCODIGO)")
                  .toInt(),
              0);
}

}  // namespace
