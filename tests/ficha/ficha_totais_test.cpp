// The totals table after the clerk changes the budget of a process that was
// paid more than, or nearly as much as, its budget: every total is worked out
// again from the raw amounts, so the table never contradicts itself, and what
// a save stores as credit and debit is what a reload of the process shows.
#include "ficha_test.h"

#include <QLabel>
#include <QPushButton>

#include "books_check.h"
#include "dataset/dataset_model.h"
#include "dataset/memtable.h"
#include "formato.h"
#include "untficha.h"

namespace kolvar::test {
namespace {

// The fifteen labels: shop, client and total rows, each budget, received, to
// receive, debit, credit.
QStringList tabela(TFrmFicha* f)
{
    QStringList t;
    for (QLabel* l : {f->LblLojaOrc, f->LblLojaRec, f->LblLojaARec, f->LblLojaDeb, f->LblLojaCred,
                      f->LblClienteOrc, f->LblClienteRec, f->LblClienteARec, f->LblClienteDeb, f->LblClienteCred,
                      f->LblTotalOrc, f->LblTotalRec, f->LblTotalARec, f->LblTotalDeb, f->LblTotalCred})
        t << l->text();
    return t;
}

struct Passo {
    int item;              // budget item
    const char* cliente;   // its new client amount; nullptr: the item is removed
    QStringList esperado;  // the client's row: budget, received, to receive, debit, credit
};

struct Processo {
    const char* nome;
    std::vector<std::pair<int, const char*>> orcamento;  // item, client amount
    const char* pago;                                     // received from the client
    std::vector<Passo> passos;
};

class CreditoGravado : public FichaTest, public ::testing::WithParamInterface<Processo> {
protected:
    // What the saves left committed keeps the books in order.
    void TearDown() override
    {
        m_ficha.reset();
        freeDataModules();
        if (!HasFatalFailure())
            expectBooksInOrder(*m_db);
        FichaTest::TearDown();
    }
};

TEST_P(CreditoGravado, IgualAoQueARecargaMostra)
{
    const Processo& c = GetParam();
    Process p;
    m_scenario->process(p);
    for (const auto& [item, valor] : c.orcamento) {
        m_scenario->budgetRow(p, item, "0", valor);
        m_scenario->budgetCharge(p, item, "0", valor);
    }
    m_scenario->payment(p, {1, "C", c.pago, 501});
    TFrmFicha* f = abrir(p);

    for (const Passo& passo : c.passos) {
        SCOPED_TRACE(passo.cliente ? passo.cliente : "removed");
        ASSERT_TRUE(f->CdsOrcamento->locate("CODIGO", passo.item));
        if (passo.cliente) {
            ASSERT_TRUE(f->DsOrcamento->setData(f->DsOrcamento->index(f->CdsOrcamento->recNo(), 2),
                                                QString::fromLatin1(passo.cliente)));
        } else {
            m_msgs->answerQuestion(true);  // "Este serviço possui valores..."
            f->BtnRemoverClick();
        }
        const QStringList t = tabela(f);
        EXPECT_EQ(t.mid(5, 5), passo.esperado);
        // The shop had nothing; the total row is the client's.
        EXPECT_EQ(t.mid(0, 5), QStringList({"0,00", "0,00", "0,00", "0,00", "0,00"}));
        EXPECT_EQ(t.mid(10, 5), passo.esperado);
    }

    const QStringList antes = tabela(f);
    f->BtnGravar->click();
    ASSERT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    const auto gravado = m_reg->rows("SELECT LCOCREDITO_CLIENTE, LCODEBITO_CLIENTE, LCOCREDITO_LOJA, LCODEBITO_LOJA "
                                     "FROM LCRENAVAM_COMPLEMENTO");
    ASSERT_EQ(gravado.size(), 1u);
    const auto texto = [](const fb::Value& v) { return formato::valor(v.toCurrency()); };
    EXPECT_EQ(texto(gravado[0][0]), antes[9]);
    EXPECT_EQ(texto(gravado[0][1]), antes[8]);
    EXPECT_EQ(texto(gravado[0][2]), antes[4]);
    EXPECT_EQ(texto(gravado[0][3]), antes[3]);

    f->BtnFechar->click();
    m_ficha.reset();
    TFrmFicha* g = abrir(p);
    EXPECT_EQ(tabela(g), antes);
}

INSTANTIATE_TEST_SUITE_P(
    TresProcessos, CreditoGravado,
    ::testing::Values(
        // Paid beyond the budget; the budget then goes above what was paid:
        // the client owes the difference and has no credit left.
        Processo{"PaidMoreThenBudgetRaised",
                 {{1, "100"}},
                 "150",
                 {{1, "80", {"80,00", "80,00", "0,00", "0,00", "70,00"}},
                  {1, "265,87", {"265,87", "150,00", "115,87", "0,00", "0,00"}}}},
        // Paid beyond the budget; the budget lowered twice: the credit is
        // what was paid beyond the last budget, counted once. (An item set to
        // 0,00 keeps its stored amounts at the save: the clerk removes it.)
        Processo{"PaidMoreThenBudgetLoweredTwice",
                 {{1, "100"}, {2, "40"}},
                 "300",
                 {{1, "50", {"90,00", "90,00", "0,00", "0,00", "210,00"}},
                  {1, nullptr, {"40,00", "40,00", "0,00", "0,00", "260,00"}}}},
        // Paid nearly as much as the budget; items lowered and one removed.
        Processo{"PaidNearlyAsMuchThenItemsLoweredAndRemoved",
                 {{1, "60"}, {2, "40"}},
                 "99.90",
                 {{2, "2", {"62,00", "62,00", "0,00", "0,00", "37,90"}},
                  {1, nullptr, {"2,00", "2,00", "0,00", "0,00", "97,90"}},
                  {2, "37,80", {"37,80", "37,80", "0,00", "0,00", "62,10"}},
                  {2, "120", {"120,00", "99,90", "20,10", "0,00", "0,00"}}}}),
    [](const ::testing::TestParamInfo<Processo>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace kolvar::test
