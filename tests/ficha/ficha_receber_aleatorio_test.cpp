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

#include "cheques.h"
#include "dataset/dataset_model.h"
#include "descricao.h"
#include "formato.h"
#include "books_check.h"
#include "movimentos.h"
#include "scripted_windows.h"
#include "side_connection.h"
#include "untfinancelink.h"
#include "untformapgto.h"

namespace kolvar::test {
namespace {

using namespace kolvar::formaspgto;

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
        for (const char* c : {"1.01.01", "8.01.01", "2.01.23", "5.04.06", "5.04.07", "5.04.11", "1.01.02.001",
                              "1.01.02.002", "1.01.06.001", "1.01.08.001", "1.01.08.002", "1.01.09.001"})
            m_scenario->account(QString::fromLatin1(c), QStringLiteral("CONTA %1").arg(QLatin1String(c)));
        m_fin->exec(QStringLiteral("INSERT INTO FIN_BANCO (FBCCODIGO, FBCOD_FEBRABAN, FBCNOME) VALUES (341, '341', 'ITAU')"));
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

    // Splits `valor` into the six methods at random (some parts may be 0).
    std::vector<Currency> repartir(Currency valor)
    {
        std::vector<Currency> partes(6);
        Currency resto = valor;
        const int usados = 1 + int(m_gerador() % 3);
        for (int k = 0; k < usados && resto > Currency(); ++k) {
            const int m = int(m_gerador() % 6);
            const Currency parte = k == usados - 1 ? resto : Currency::fromCents(std::uniform_int_distribution<int64_t>(
                                                                  0, resto.toScaled(-2))(m_gerador));
            partes[m] += parte;
            resto -= parte;
        }
        if (resto > Currency())
            partes[0] += resto;
        return partes;
    }

    // The chooser answered as the method dialogs would fill it: their rows
    // written through the same services, then "Salvar" (or "Cancelar").
    void responderEscolhedor(bool cancelar)
    {
        m_janelas->answer<TFrmFormaPgto>([this, cancelar](TFrmFormaPgto& f) {
            if (cancelar) {
                f.BtnCancelarClick();
                return f.result();
            }
            const std::vector<Currency> partes = repartir(f.ValorAReceber());
            f.SetValorDinheiro(partes[0]);
            if (partes[1] > Currency()) {
                Cheques cheques(*DtmFinanceLink);
                cheques.carregar(f.CodLcto(), f.CodUnid());
                Currency resto = partes[1];
                while (resto > Currency()) {
                    const Currency v = chance(50) ? resto : std::min(resto, quantia(resto.toScaled(-2)));
                    cheques.adicionar();
                    cheques.definirBanco(341);
                    ValoresCheque c;
                    c.valor = v;
                    cheques.gravar(c);
                    resto -= v;
                }
                cheques.confirmarAbertura();
                f.SetValorCheque(cheques.total());
            }
            const struct {
                int parte;
                const DescricaoMovimento& d;
                const char* contas[2];
                bool juros;
            } familia[] = {{2, cartaoDebito(), {"1.01.09.001", "1.01.09.001"}, true},
                           {3, cartaoCredito(), {"1.01.08.001", "1.01.08.002"}, true},
                           {4, depositoBanco(), {"1.01.02.001", "1.01.02.002"}, false},
                           {5, financiamento(), {"1.01.06.001", "1.01.06.001"}, true}};
            for (const auto& m : familia) {
                if (!(partes[m.parte] > Currency()))
                    continue;
                Movimentos mov(*DtmFinanceLink, m.d);
                mov.carregar(f.CodLcto(), f.CodUnid(), QStringLiteral("E"));
                Currency resto = partes[m.parte];
                while (resto > Currency()) {
                    const Currency v = chance(60) ? resto : std::min(resto, quantia(resto.toScaled(-2)));
                    mov.adicionar();
                    ValoresMovimento valores{v, std::nullopt};
                    if (m.juros)
                        valores.comJuros = chance(50) ? v + quantia(3000) : v;
                    mov.gravar(QString::fromLatin1(m.contas[m_gerador() % 2]), valores);
                    resto -= v;
                }
                mov.confirmarAbertura();
                const Currency total = mov.totais().liquido;
                switch (m.parte) {
                case 2: f.SetValorCtDebito(total); break;
                case 3: f.SetValorCtCredito(total); break;
                case 4: f.SetValorDoc(total); break;
                default: f.SetValorFinanciamento(total); break;
                }
            }
            f.BtnSalvarClick();
            EXPECT_EQ(f.result(), int(QDialog::Accepted)) << "seed " << m_semente;
            return f.result();
        });
    }

    QStringList tela(TFrmFicha* f)
    {
        QStringList r;
        for (QLabel* l : {f->LblLojaOrc, f->LblLojaRec, f->LblLojaARec, f->LblLojaDeb, f->LblLojaCred,
                          f->LblClienteOrc, f->LblClienteRec, f->LblClienteARec, f->LblClienteDeb, f->LblClienteCred,
                          f->LblTotalOrc, f->LblTotalRec, f->LblTotalARec, f->LblTotalDeb, f->LblTotalCred})
            r << l->text();
        for (int i = 0; i < f->LtvPgto->topLevelItemCount(); ++i) {
            QStringList colunas;
            for (int c = 1; c < 7; ++c)
                colunas << f->LtvPgto->topLevelItem(i)->text(c);
            r << colunas.join(QLatin1Char('|'));
        }
        return r;
    }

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
};

TEST_F(ReceberAleatorioTest, LivrosEmOrdemETotaisIguaisAposReabrir)
{
    m_semente = unsigned(variavel("KOLVAR_SEED", 20261216));
    m_gerador.seed(m_semente);
    const int total = variavel("KOLVAR_RECEBIMENTOS", 1000);
    m_janelas = std::make_unique<ScriptedWindows>();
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
            responderEscolhedor(cancelar);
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
            const QStringList antes = tela(f);
            m_ficha.reset();
            if (!conferirLivros(feitos))
                return;
            TFrmFicha* g = abrirProcesso(p);
            ASSERT_EQ(tela(g), antes) << "seed " << m_semente << ", process " << p.nro << ", after receipt " << feitos;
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
