// Many receipts at random on real databases: both sides, all six methods in
// random mixes, interest or not, budgets below, at and above what was
// received, abandoned receipts, saves and closes without saving in between.
// After every save the books check finds nothing, and the ficha reopened
// shows the totals and rows it showed before the save.
//
// Seeded: KOLVAR_SEED replays a run (the seed is printed on failure);
// KOLVAR_RECEBIMENTOS sets how many receipts: 1 000 in the suite (about 25 s
// on a quiet machine), 5 000 in the long form (CTest label "longo").
#include "ficha_test.h"

#include <random>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "books_check.h"
#include "dataset/dataset_model.h"
#include "formato.h"
#include "random_receipts.h"
#include "scripted_windows.h"
#include "side_connection.h"

namespace kolvar::test {
namespace {

constexpr int kProcessos = 12;

int variavel(const char* nome, int padrao)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nome, &ok);
    return ok ? v : padrao;
}

class ReceberAleatorioTest : public FichaTest {
protected:
    void seed() override
    {
        FichaTest::seed();
        seedPaymentMethodAccounts(*m_scenario, *m_fin);
        m_scenario->shop(6, QStringLiteral("GARAGEM OESTE"));
        for (int i = 1; i <= kProcessos; ++i) {
            Process p;
            p.nro = i;
            p.ficha = 100 + i;
            p.shop = i % 3 == 0 ? 6 : 5;
            p.service = 0;
            m_scenario->process(p);
            // Budgets: empty, client only, both sides, small and large.
            const int64_t cliente = (i % 4) * 150 * 100;
            const int64_t loja = (i % 3) * 80 * 100;
            if (cliente + loja > 0) {
                m_scenario->budgetRow(p, 1 + i % 6, Currency::fromCents(loja), Currency::fromCents(cliente));
                m_scenario->budgetCharge(p, 1 + i % 6, Currency::fromCents(loja), Currency::fromCents(cliente));
            }
            m_reg->exec(QStringLiteral("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO) "
                                       "VALUES (:D, :N)"),
                        {p.data, p.nro});
            m_processos.push_back(p);
        }
    }

    Currency quantia(int64_t maxCentavos)
    {
        return Currency::fromCents(std::uniform_int_distribution<int64_t>(1, maxCentavos)(m_gerador));
    }
    bool chance(int pct) { return std::uniform_int_distribution<int>(1, 100)(m_gerador) <= pct; }

    TFrmFicha* abrirProcesso(const Process& p)
    {
        TFrmFicha* f = abrir(p);
        if (f->CadState() == csBrowse)
            f->BtnAlterar->click();
        return f;
    }

    // False when the books break a rule (the test has failed with the report).
    bool conferirLivros(int recebimento)
    {
        SCOPED_TRACE(testing::Message() << "after receipt " << recebimento);
        expectBooksInOrder(*m_db);
        return !HasFailure();
    }

    std::mt19937 m_gerador;
    unsigned m_semente = 0;
    std::vector<Process> m_processos;
    std::unique_ptr<ScriptedWindows> m_janelas;
    std::unique_ptr<RandomChooser> m_escolha;
};

TEST_F(ReceberAleatorioTest, LivrosEmOrdemETotaisIguaisAposReabrir)
{
    m_semente = unsigned(variavel("KOLVAR_SEED", 20261216));
    m_gerador.seed(m_semente);
    const int total = variavel("KOLVAR_RECEBIMENTOS", 1000);
    m_janelas = std::make_unique<ScriptedWindows>();
    m_escolha = std::make_unique<RandomChooser>(m_gerador, *m_janelas);
    SCOPED_TRACE(testing::Message() << "KOLVAR_SEED=" << m_semente);

    int feitos = 0, lancados = 0, gravacoes = 0, descartes = 0;
    while (feitos < total) {
        const Process& p = m_processos[m_gerador() % m_processos.size()];
        TFrmFicha* f = abrirProcesso(p);
        const int nesta = 1 + int(m_gerador() % 8);
        for (int k = 0; k < nesta && feitos < total; ++k, ++feitos) {
            const int agente = chance(65) ? 0 : 1;
            // Around the budget: small amounts, amounts that reach it, amounts beyond it.
            const Currency valor = quantia(chance(20) ? 60000 : 15000);
            const bool cancelar = chance(5);
            m_escolha->queue(cancelar);
            f->CmbAgente->setCurrentIndex(agente);
            f->edtHistoricoPgto->setText(QStringLiteral("RECEBIMENTO %1").arg(feitos));
            f->edtValorPgto->setText(formato::valor(valor));
            const int linhasAntes = f->LtvPgto->topLevelItemCount();
            f->btnAdicionar->click();
            ASSERT_TRUE(m_msgs->shown().empty()) << "seed " << m_semente << ", receipt " << feitos << ": "
                                                 << m_msgs->lastText().toStdString();
            ASSERT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes + (cancelar ? 0 : 1)) << feitos;
            ASSERT_EQ(f->CodLcto(), 0);
            lancados += cancelar ? 0 : 1;
        }
        if (chance(15)) {
            // The budget changes after the receipts: the client's amount of its first item.
            if (f->DsOrcamento->rowCount() > 0)
                f->DsOrcamento->setData(f->DsOrcamento->index(0, 2), formato::valor(quantia(50000)));
        }
        if (chance(70)) {
            f->BtnGravar->click();
            ASSERT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
            ++gravacoes;
            const QStringList antes = fichaMoneyText(*f);
            m_ficha.reset();
            if (!conferirLivros(feitos))
                return;
            TFrmFicha* g = abrirProcesso(p);
            ASSERT_EQ(fichaMoneyText(*g), antes) << "seed " << m_semente << ", process " << p.nro << ", after receipt " << feitos;
            m_ficha.reset();
        } else {
            ++descartes;
            if (f->AlteracoesPendentes())
                m_msgs->answerYesNoCancel(Resposta::Nao);
            f->close();
            ASSERT_FALSE(f->isVisible());
            m_ficha.reset();
        }
        m_msgs->clear();
    }
    conferirLivros(feitos);
    std::printf("%d receipts (%d posted), %d saves, %d closes without saving; seed %u\n", feitos, lancados, gravacoes,
                descartes, m_semente);
}

}  // namespace
}  // namespace kolvar::test
