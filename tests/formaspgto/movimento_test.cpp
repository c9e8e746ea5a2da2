// The card, deposit and financing dialogs as a clerk uses them, on real
// databases; every test that writes reads the finance database back after
// the ficha's commit.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "aparencia.h"
#include "dataset/query.h"
#include "formaspgto_fixture.h"
#include "gradepaineis.h"
#include "keys.h"
#include "scripted_messages.h"
#include "untfinancelink.h"
#include "untcheque.h"
#include "untdinheiro.h"
#include "untformapgto.h"
#include "untmovimento.h"

namespace kolvar::test {

namespace {

// Whole reais: reais(150) is the amount the labels show as 150,00.
Currency reais(int64_t r)
{
    return Currency::fromReais(r);
}

}  // namespace

// Each test gets scripted message boxes and its own posting header before any dialog opens; the
// script is released before the base TearDown runs the books check.
class MovimentoTest : public FormasPgtoTest {
protected:
    void SetUp() override
    {
        FormasPgtoTest::SetUp();
        m_msg = std::make_unique<ScriptedMessages>();
        m_lcto = novoLancamento();
    }
    void TearDown() override
    {
        m_msg.reset();
        FormasPgtoTest::TearDown();
    }

    // A member set up and shown as the chooser does it.
    template <class Dialogo>
    std::unique_ptr<Dialogo> abrir()
    {
        // The posting code, unit 0 and kind E are set before show(), and the test then expects
        // Carregado() to be true once the window is active.
        auto d = std::make_unique<Dialogo>();
        d->SetCodLcto(m_lcto);
        d->SetCodUnid(0);
        d->SetTipo(QStringLiteral("E"));
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        EXPECT_TRUE(d->Carregado());
        return d;
    }

    // Adicionar, the account at `item`, the amounts typed (leaving the
    // amount edit by Tab as the clerk does), OK.
    static void adicionar(TFrmMovimento& d, int item, const QString& valor, const QString& comJuros = {})
    {
        d.BtnAdicionar->click();
        d.CbBanco->setCurrentIndex(item);
        teclar(d.DBEdit9, valor);
        // The deposit dialog has no interest edit (DBEdit1 is null there), so only the other
        // members get this step; moving the focus to DBEdit1 leaves the amount edit, which in the
        // debit card fills the interest amount with the amount.
        if (d.DBEdit1) {
            d.DBEdit1->setFocus();
            if (!comJuros.isEmpty()) {
                // The value filled on leaving is cleared first, so the typed interest replaces it
                // instead of being appended to it.
                d.DBEdit1->clear();
                teclar(d.DBEdit1, comJuros);
            }
        }
        d.BtnOk->click();
    }

    std::unique_ptr<ScriptedMessages> m_msg;
    int m_lcto = 0;
};

TEST_F(MovimentoTest, CartaoDeDebitoComESemJuros)
{
    auto d = abrir<TFrmCartao_Debito>();
    EXPECT_EQ(d->windowTitle(), "Cartão Débito");
    EXPECT_EQ(d->PnEntrada->title(), "Cartão de Débito");
    ASSERT_EQ(d->CbBanco->count(), 2);
    EXPECT_EQ(d->CbBanco->itemText(0), "VISA ELECTRON");

    adicionar(*d, 0, QStringLiteral("100,00"), QStringLiteral("105,00"));
    // No interest typed: leaving the amount fills the amount with interest.
    d->BtnAdicionar->click();
    d->CbBanco->setCurrentIndex(1);
    d->DBEdit9->setFocus();
    teclar(d->DBEdit9, QStringLiteral("50"));
    d->DBEdit1->setFocus();
    EXPECT_EQ(d->DBEdit1->text(), "50,00");
    d->BtnOk->click();

    EXPECT_FALSE(d->PnEntrada->isVisible());
    // The totals are 100 + 50 = 150 without interest and 105 + 50 = 155 with it.
    EXPECT_EQ(d->LblTotal->text(), "150,00");
    EXPECT_EQ(d->LblJuros->text(), "155,00");
    EXPECT_EQ(d->DBCtrlGrid1->texto(0, QStringLiteral("FCTPLANOCONTA_NOME")), "1.01.09.001 VISA ELECTRON");
    EXPECT_EQ(d->DBCtrlGrid1->texto(1, QStringLiteral("FCTVALOR_COM_JUROS")), "50,00");
    d->BtnSalvar->click();
    EXPECT_EQ(d->Valor(), reais(150));

    // Ordering by FCTCODIGO brings the rows back in the order they were added.
    const auto rows = gravadas(QStringLiteral("SELECT FPCCODIGO, FCTVALOR, FCTVALOR_COM_JUROS, FCTCLASSIFICACAO, "
                                              "FCTTIPO, FLCUNIDADE FROM FIN_CARTAO WHERE FLCCODIGO = %1 "
                                              "ORDER BY FCTCODIGO")
                                   .arg(m_lcto));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toString(), "1.01.09.001");
    EXPECT_EQ(rows[0][2].toCurrency(), reais(105));
    EXPECT_EQ(rows[1][0].toString(), "1.01.09.002");
    EXPECT_EQ(rows[1][1].toCurrency(), reais(50));
    EXPECT_EQ(rows[1][2].toCurrency(), reais(50));
    // D marks the debit card, E comes from SetTipo and unit 0 from SetCodUnid in abrir.
    EXPECT_EQ(rows[1][3].toString(), "D");
    EXPECT_EQ(rows[1][4].toString(), "E");
    EXPECT_EQ(rows[1][5].toInt(), 0);
}

TEST_F(MovimentoTest, CartaoDeCreditoSoSuasContasESuaClasse)
{
    {
        // A debit-card row is written first on the same posting, to show that the credit dialog
        // neither lists it nor counts it.
        auto debito = abrir<TFrmCartao_Debito>();
        adicionar(*debito, 0, QStringLiteral("30"));
        debito->BtnSalvar->click();
    }
    auto d = abrir<TFrmCartao_Credito>();
    EXPECT_EQ(d->CbBanco->objectName(), "CBBanco");
    ASSERT_EQ(d->CbBanco->count(), 2);
    // Only the two 1.01.08 accounts of the seed are offered.
    EXPECT_EQ(d->Contas()[0].codigo, "1.01.08.001");
    EXPECT_EQ(d->Contas()[1].codigo, "1.01.08.002");
    EXPECT_EQ(d->DBCtrlGrid1->linhas(), 0);  // the debit-card row is not listed
    EXPECT_EQ(d->LblTotal->text(), "0,00");
    adicionar(*d, 1, QStringLiteral("100"), QStringLiteral("105"));
    d->BtnSalvar->click();
    // Valor is the amount without interest: 100, not 105.
    EXPECT_EQ(d->Valor(), reais(100));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CARTAO WHERE FLCCODIGO = %1 AND "
                                    "FCTCLASSIFICACAO = 'C' AND FPCCODIGO = '1.01.08.002'")
                         .arg(m_lcto)),
              1);
}

TEST_F(MovimentoTest, ExcluirUmDeposito)
{
    auto d = abrir<TFrmDeposito_banco>();
    // The deposit member has no interest edit and hides the interest total.
    EXPECT_EQ(d->DBEdit1, nullptr);
    EXPECT_FALSE(d->LblJuros->isVisible());
    d->BtnExcluir->click();  // nothing to delete: no question
    EXPECT_TRUE(m_msg->questions().empty());
    adicionar(*d, 0, QStringLiteral("120"));
    adicionar(*d, 1, QStringLiteral("80"));
    EXPECT_EQ(d->LblTotal->text(), "200,00");
    EXPECT_EQ(d->DBCtrlGrid1->texto(1, QStringLiteral("FDBVALOR_FORMATADO")), "80,00");
    // This scripts a yes for the next question, so Excluir goes on to delete the current row, the
    // 80 just added: 200 - 80 = 120.
    m_msg->answerQuestion(true);
    d->BtnExcluir->click();
    EXPECT_EQ(m_msg->questions().at(0), "Confirma a exclusão?");
    EXPECT_EQ(d->LblTotal->text(), "120,00");
    d->BtnSalvar->click();
    EXPECT_EQ(d->Valor(), reais(120));
    // The receipt reads the deposits from QDeposito as the dialog left it.
    ASSERT_EQ(DtmFinanceLink->QDeposito->recordCount(), 1);
    EXPECT_EQ(DtmFinanceLink->QDeposito->fieldByName(QStringLiteral("RDBVALOR")).asCurrency(), reais(120));
    // The dialog is destroyed before gravadas commits and reads back.
    d.reset();
    const auto rows = gravadas(
        QStringLiteral("SELECT RDBVALOR, FPCCODIGO, FDBTIPO FROM FIN_DEPOSITO_BANCO WHERE FLCCODIGO = %1").arg(m_lcto));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toCurrency(), reais(120));
    EXPECT_EQ(rows[0][1].toString(), "1.01.02.001");
    EXPECT_EQ(rows[0][2].toString(), "E");
}

TEST_F(MovimentoTest, AlterarUmFinanciamentoRefazOsDoisTotais)
{
    auto d = abrir<TFrmFinanciamento>();
    adicionar(*d, 0, QStringLiteral("1000"), QStringLiteral("1200"));
    // No interest is typed, so this row counts 500 in both totals: 1000 + 500 = 1500 and 1200 +
    // 500 = 1700.
    adicionar(*d, 1, QStringLiteral("500"));
    EXPECT_EQ(d->LblTotal->text(), "1.500,00");
    EXPECT_EQ(d->LblJuros->text(), "1.700,00");

    d->DBCtrlGrid1->setFocus();
    // Up moves the current row from the second row, the one just added, to the first.
    QTest::keyClick(d->DBCtrlGrid1, Qt::Key_Up);
    d->BtnAlterar->click();
    EXPECT_EQ(d->CbBanco->currentIndex(), 0);
    // Alterar loads the current row into the panel: account index 0 and 1.000,00.
    EXPECT_EQ(d->DBEdit9->text(), "1.000,00");
    d->DBEdit9->selectAll();
    teclar(d->DBEdit9, QStringLiteral("900"));
    d->DBEdit1->selectAll();
    teclar(d->DBEdit1, QStringLiteral("1100"));
    d->BtnOk->click();
    // 900 + 500 = 1400 and 1100 + 500 = 1600.
    EXPECT_EQ(d->LblTotal->text(), "1.400,00");
    EXPECT_EQ(d->LblJuros->text(), "1.600,00");
    EXPECT_EQ(DtmFinanceLink->QFinanciamento->recNo(), 0);  // the changed row stays current
    d->BtnSalvar->click();
    const auto rows = gravadas(QStringLiteral("SELECT SUM(FINVALOR), SUM(FINVALOR_COM_JUROS) FROM "
                                              "FIN_FINANCIAMENTO WHERE FLCCODIGO = %1 AND FINTIPO = 'E'")
                                   .arg(m_lcto));
    EXPECT_EQ(rows[0][0].toCurrency(), reais(1400));
    EXPECT_EQ(rows[0][1].toCurrency(), reais(1600));
}

TEST_F(MovimentoTest, RecusasDoPainelECancelarDoPainel)
{
    auto d = abrir<TFrmFinanciamento>();
    // OK with no financing company chosen is refused first, and the focus is sent to the combo.
    d->BtnAdicionar->click();
    d->BtnOk->click();
    EXPECT_EQ(m_msg->lastText(), "Você deve preencher a financeira.");
    EXPECT_TRUE(d->CbBanco->hasFocus());

    struct Caso {
        QString valor, comJuros, mensagem;
        QLineEdit* foco;
    };
    // Each case names the edit that must get the focus: zero counts as no amount, two commas are
    // invalid, and 90 of interest below 100 is refused on the interest edit.
    const Caso casos[] = {
        {QString(), QString(), QStringLiteral("Você deve preencher o valor."), d->DBEdit9},
        {QStringLiteral("0,00"), QString(), QStringLiteral("Você deve preencher o valor."), d->DBEdit9},
        {QStringLiteral("1,2,3"), QString(), QStringLiteral("Valor inválido"), d->DBEdit9},
        {QStringLiteral("100"), QStringLiteral("90"), QStringLiteral("O valor com juros não pode ser menor que o valor."),
         d->DBEdit1},
    };
    d->CbBanco->setCurrentIndex(0);
    for (const Caso& c : casos) {
        d->DBEdit9->setText(c.valor);
        d->DBEdit1->setText(c.comJuros);
        // The messages are cleared for each case, so the count below covers only this click.
        m_msg->clear();
        d->BtnOk->click();
        ASSERT_EQ(m_msg->shown().size(), 1u) << c.valor.toStdString();
        EXPECT_EQ(m_msg->lastText(), c.mensagem);
        EXPECT_EQ(m_msg->shown()[0].kind, MessageKind::Warning);
        EXPECT_TRUE(c.foco->hasFocus());
        // A refusal keeps the entry panel open.
        EXPECT_TRUE(d->PnEntrada->isVisible());
    }
    // Cancelar on the panel after Adicionar leaves no new row.
    d->BtnCancel->click();
    EXPECT_FALSE(d->PnEntrada->isVisible());
    EXPECT_EQ(d->DBCtrlGrid1->linhas(), 0);
    d->BtnSalvar->click();
    // contar commits first, so this checks that nothing was written at all, not just that nothing
    // was listed.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_FINANCIAMENTO")), 0);

    // A card without a brand has the card's message.
    auto c = abrir<TFrmCartao_Debito>();
    // No brand is picked before OK.
    c->BtnAdicionar->click();
    teclar(c->DBEdit9, QStringLiteral("10"));
    c->BtnOk->click();
    EXPECT_EQ(m_msg->lastText(), "Você deve preencher a bandeira do cartão.");
}

// Cancelar takes back what this opening wrote; the amount returned is the
// one loaded at opening, and so are the posting's rows.
TEST_F(MovimentoTest, CancelarDesfazOQueEstaAberturaGravou)
{
    {
        // A first opening writes and saves a 200 deposit on 1.01.02.001.
        auto d = abrir<TFrmDeposito_banco>();
        adicionar(*d, 0, QStringLiteral("200"));
        d->BtnSalvar->click();
    }
    auto d = abrir<TFrmDeposito_banco>();
    EXPECT_EQ(d->LblTotal->text(), "200,00");
    adicionar(*d, 1, QStringLiteral("80"));
    m_msg->answerQuestion(true);
    // Home makes the saved 200 row current, so Excluir deletes it and leaves the 80 just added.
    QTest::keyClick(d->DBCtrlGrid1, Qt::Key_Home);
    d->BtnExcluir->click();
    EXPECT_EQ(d->LblTotal->text(), "80,00");
    QTest::keyClick(d->DBCtrlGrid1, Qt::Key_Escape);  // Esc is Cancelar
    EXPECT_FALSE(d->isVisible());
    // Cancel restores the state loaded at opening: the added 80 row is gone and the deleted 200
    // row is back.
    EXPECT_EQ(d->Valor(), reais(200));
    ASSERT_EQ(DtmFinanceLink->QDeposito->recordCount(), 1);
    EXPECT_EQ(DtmFinanceLink->QDeposito->fieldByName(QStringLiteral("RDBVALOR")).asCurrency(), reais(200));
    d.reset();
    const auto rows = gravadas(
        QStringLiteral("SELECT RDBVALOR, FPCCODIGO FROM FIN_DEPOSITO_BANCO WHERE FLCCODIGO = %1").arg(m_lcto));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toCurrency(), reais(200));
    EXPECT_EQ(rows[0][1].toString(), "1.01.02.001");
}

// Enter steps to the next field where the member says so; the deposit
// dialog leaves it to the control.
TEST_F(MovimentoTest, EnterComoTabConformeOMembro)
{
    auto debito = abrir<TFrmCartao_Debito>();
    debito->BtnAdicionar->click();
    ASSERT_TRUE(debito->CbBanco->hasFocus());
    // In the debit card, Enter on the combo moves the focus on to the amount edit.
    QTest::keyClick(debito->CbBanco, Qt::Key_Return);
    EXPECT_TRUE(debito->DBEdit9->hasFocus());
    debito->BtnCancel->click();
    debito.reset();

    auto deposito = abrir<TFrmDeposito_banco>();
    deposito->BtnAdicionar->click();
    deposito->DBEdit9->setFocus();
    // In the deposit dialog, Enter neither moves the focus nor confirms the panel.
    QTest::keyClick(deposito->DBEdit9, Qt::Key_Return);
    EXPECT_TRUE(deposito->DBEdit9->hasFocus());
    EXPECT_TRUE(deposito->PnEntrada->isVisible());
}

namespace {
void semProblemas(QWidget* janela)
{
    // An empty list passes; otherwise the failure names the window and lists one problem per line.
    const QStringList p = problemasDeAparencia(janela);
    EXPECT_TRUE(p.isEmpty()) << janela->objectName().toStdString() << ": " << p.join('\n').toStdString();
}
}  // namespace

// Every text whole and every control inside its panel, with the list and
// with the entry panel shown.
TEST_F(MovimentoTest, AparenciaDeCadaDialogo)
{
    std::vector<std::unique_ptr<QDialog>> dialogos;
    dialogos.push_back(abrir<TFrmCartao_Debito>());
    dialogos.push_back(abrir<TFrmCartao_Credito>());
    dialogos.push_back(abrir<TFrmDeposito_banco>());
    dialogos.push_back(abrir<TFrmFinanciamento>());
    for (auto& d : dialogos) {
        semProblemas(d.get());
        // Each member is checked with only the list showing and again with the entry panel opened
        // by Adicionar; Cancel closes the panel before the next member.
        static_cast<TFrmMovimento*>(d.get())->BtnAdicionar->click();
        semProblemas(d.get());
        static_cast<TFrmMovimento*>(d.get())->BtnCancel->click();
    }
    // The cheque dialog gets only the posting code before it is shown, and the test waits for
    // exposure rather than activation.
    auto cheque = std::make_unique<TFrmCheque>();
    cheque->SetCodLcto(m_lcto);
    cheque->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cheque.get()));
    semProblemas(cheque.get());
    cheque->BtnAdicionar->click();
    semProblemas(cheque.get());
    cheque->BtnCancel->click();
    // The chooser and the cash dialog are shown with no setup at all and are deleted right after
    // their check.
    for (QDialog* d : std::initializer_list<QDialog*>{new TFrmFormaPgto, new TFrmDinheiro}) {
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
        semProblemas(d);
        delete d;
    }
}

}  // namespace kolvar::test
