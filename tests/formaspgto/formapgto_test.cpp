// The payment-method chooser with its method dialogs, as the receipt opens
// it; every test that writes rows reads the finance database back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dataset/query.h"
#include "formaspgto_fixture.h"
#include "formato.h"
#include "keys.h"
#include "lancamentos.h"
#include "scripted_messages.h"
#include "scripted_windows.h"
#include "untcheque.h"
#include "untdinheiro.h"
#include "untfinancelink.h"
#include "untformapgto.h"
#include "untfuncoes.h"
#include "untmovimento.h"

namespace kolvar::test {

namespace {

Currency reais(int64_t r)
{
    return Currency::fromReais(r);
}

}  // namespace

class FormaPgtoTest : public FormasPgtoTest {
protected:
    void SetUp() override
    {
        FormasPgtoTest::SetUp();
        m_msg = std::make_unique<ScriptedMessages>();
        m_janelas = std::make_unique<ScriptedWindows>();
        m_lcto = novoLancamento();
    }
    void TearDown() override
    {
        m_janelas.reset();
        m_msg.reset();
        FormasPgtoTest::TearDown();
    }

    // A method dialog as the clerk meets it: shown while `passos` run (the
    // window opened inside the chooser's click is not the active one, so the
    // steps do not rely on the focus); its result is what they left.
    template <class Dialogo>
    void responder(std::function<void(Dialogo&)> passos)
    {
        m_janelas->answer<Dialogo>([passos](Dialogo& d) {
            d.setWindowModality(Qt::ApplicationModal);  // as exec() shows it
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            passos(d);
            if (d.isVisible())
                ADD_FAILURE() << "the dialog was left open";
            return d.result();
        });
    }

    // The chooser as the receipt sets it up.
    std::unique_ptr<TFrmFormaPgto> escolher(Currency aReceber)
    {
        auto f = std::make_unique<TFrmFormaPgto>();
        f->SetValorAReceber(aReceber);
        f->SetCodLcto(m_lcto);
        f->SetCodUnid(0);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }

    // The cash dialog, opened by a click on its picture: type, then OK.
    void dinheiro(TFrmFormaPgto& f, const QString& valor)
    {
        responder<TFrmDinheiro>([valor](TFrmDinheiro& d) {
            d.EdtValor->setText(valor);
            d.BtnOk->click();
        });
        QTest::mouseClick(f.ImgDinheiro, Qt::LeftButton);
    }

    std::unique_ptr<ScriptedMessages> m_msg;
    std::unique_ptr<ScriptedWindows> m_janelas;
    int m_lcto = 0;
};

TEST_F(FormaPgtoTest, CentoECinquentaEmDinheiroECheques)
{
    auto f = escolher(reais(150));
    EXPECT_EQ(f->LblTotalReceber->text(), "150,00");
    EXPECT_EQ(f->LblTotal->text(), "0,00");
    dinheiro(*f, QStringLiteral("100,00"));
    EXPECT_EQ(f->LblDinheiro->text(), "100,00");
    EXPECT_EQ(f->LblTotal->text(), "100,00");

    responder<TFrmCheque>([](TFrmCheque& d) {
        for (const char* valor : {"30", "20"}) {
            d.BtnAdicionar->click();
            d.CbBanco->setEditText(QStringLiteral("ITAU"));
            d.DBEdit9->setText(QString::fromLatin1(valor));
            d.BtnOk->click();
        }
        d.BtnSalvar->click();
    });
    QTest::mouseClick(f->ImgCheque, Qt::LeftButton);
    EXPECT_EQ(f->LblCheque->text(), "50,00");
    EXPECT_EQ(f->LblTotal->text(), "150,00");
    f->BtnSalvar->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(m_msg->shown().empty());
    EXPECT_EQ(f->ValorDinheiro(), reais(100));
    EXPECT_EQ(f->ValorCheque(), reais(50));
    EXPECT_EQ(f->ValorRecebido(), reais(150));
    EXPECT_EQ(f->CodLcto(), m_lcto);

    // The receipt posts the amounts as it reads them, with its registry
    // payment; the books then agree with the rows the dialogs left.
    {
        using namespace lancamentos;
        const QString cliente =
            PlanoDeContas().garantirAgente(Agente::Cliente, 10, QStringLiteral("JOAO DA SILVA"));
        Lancamento l = Lancamento::abrir(m_lcto);
        l.lancar(QStringLiteral("1.01.01"), Lado::Debito, f->ValorDinheiro(), Modo::Definir);
        l.lancar(QStringLiteral("8.01.01"), Lado::Debito, f->ValorCheque(), Modo::Somar);
        l.lancar(cliente, Lado::Credito, f->ValorRecebido(), Modo::Definir);
        l.fechar();
        m_scenario->basicCatalogs();
        Process p;
        m_scenario->process(p);
        m_reg->exec(QStringLiteral("INSERT INTO LCRENAVAM_PAGAMENTO (LPGCODIGO, LPGPROCESSO_DATA, LPGPROCESSO_NRO, "
                                   "LPGHISTORICO, LPGVALOR, LPGUSUARIO, LPGCADASTRO, LPGTIPO, LPGFINANCEIRO) "
                                   "VALUES (1, :D, :N, 'RECEBIMENTO', :V, 'MARIA DO BALCAO', CURRENT_TIMESTAMP, "
                                   "'C', :L)"),
                    {p.data, p.nro, f->ValorRecebido(), m_lcto});
    }
    f.reset();

    const auto rows = gravadas(QStringLiteral("SELECT SUM(CH.FCHVALOR), COUNT(*) FROM FIN_CHEQUE CH JOIN "
                                              "FIN_LANC_CHEQUE LC ON LC.FCHCODIGO = CH.FCHCODIGO "
                                              "WHERE LC.FLCCODIGO = %1")
                                   .arg(m_lcto));
    EXPECT_EQ(rows[0][0].toCurrency(), reais(50));
    EXPECT_EQ(rows[0][1].toInt(), 2);
    conferirLivros();
}

TEST_F(FormaPgtoTest, RecusasDoSalvar)
{
    auto f = escolher(reais(150));
    f->BtnSalvar->click();
    EXPECT_EQ(m_msg->lastText(), "Você deve entrar com o valor.");
    EXPECT_EQ(m_msg->shown().back().kind, MessageKind::Warning);
    dinheiro(*f, QStringLiteral("100,00"));
    f->BtnSalvar->click();
    EXPECT_EQ(m_msg->lastText(), "O total pago deve ser igual ao total informado.");
    EXPECT_TRUE(f->isVisible());
    f->BtnCancelar->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->ValorDinheiro(), Currency());
    EXPECT_EQ(f->ValorRecebido(), Currency());
    EXPECT_EQ(f->CodLcto(), 0);

    // Nothing to receive: Salvar can never close it.
    auto g = escolher(Currency());
    dinheiro(*g, QStringLiteral("10"));
    g->BtnSalvar->click();
    EXPECT_EQ(m_msg->lastText(), "O total pago deve ser igual ao total informado.");
    dinheiro(*g, QStringLiteral("0"));
    g->BtnSalvar->click();
    EXPECT_EQ(m_msg->lastText(), "Você deve entrar com o valor.");
    EXPECT_TRUE(g->isVisible());
}

TEST_F(FormaPgtoTest, F3AbreOCartaoDeDebito)
{
    auto f = escolher(reais(80));
    responder<TFrmCartao_Debito>([this](TFrmCartao_Debito& d) {
        EXPECT_EQ(d.CodLcto(), m_lcto);
        EXPECT_EQ(d.Tipo(), "E");
        d.BtnAdicionar->click();
        d.CbBanco->setCurrentIndex(0);
        d.DBEdit9->setText(QStringLiteral("80"));
        d.BtnOk->click();
        d.BtnSalvar->click();
    });
    QTest::keyClick(f->BtnSalvar, Qt::Key_F3);
    EXPECT_EQ(f->LblCartaoDebito->text(), "80,00");
    f->BtnSalvar->click();
    EXPECT_EQ(f->ValorCtDebito(), reais(80));
    f.reset();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CARTAO WHERE FLCCODIGO = %1 AND FCTVALOR = 80")
                         .arg(m_lcto)),
              1);
}

TEST_F(FormaPgtoTest, ReabrirODinheiroComecaDoValorMostrado)
{
    auto f = escolher(reais(2000));
    responder<TFrmDinheiro>([](TFrmDinheiro& d) {
        EXPECT_EQ(d.EdtValor->text(), "0,00");
        d.EdtValor->setText(QStringLiteral("1.500,50"));
        d.BtnCancelar->click();  // still hands the amount over
    });
    QTest::keyClick(f->BtnSalvar, Qt::Key_F1);
    EXPECT_EQ(f->LblDinheiro->text(), "1.500,50");
    EXPECT_EQ(f->ValorDinheiro(), Currency::fromCents(150050));
    responder<TFrmDinheiro>([](TFrmDinheiro& d) {
        // The amount shown (as digits ready for typing once the edit has the focus).
        EXPECT_EQ(RetornarMoeda(d.EdtValor->text()), Currency::fromCents(150050));
        d.EdtValor->setText(QStringLiteral("20,00"));
        d.close();  // the window's close button hands it over too
    });
    QTest::mouseClick(f->ImgDinheiro, Qt::LeftButton);
    EXPECT_EQ(f->LblDinheiro->text(), "20,00");
}

// The cash amount as it is typed: digits and the comma only; entering the
// edit leaves the digits ready for typing; leaving shows the amount.
TEST(Dinheiro, ValorDigitado)
{
    struct Caso {
        const char* digitado;
        const char* mostrado;
    };
    for (const Caso& c : {Caso{"1500,5", "1.500,50"}, Caso{"-1a500,5", "1.500,50"}, Caso{"", "0,00"},
                          Caso{"1,2,3", "0,00"}}) {
        TFrmDinheiro d;
        d.EdtValor->setText(QStringLiteral("1.000,00"));
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_TRUE(d.EdtValor->hasFocus());
        EXPECT_EQ(d.EdtValor->text(), "1000,00");
        d.EdtValor->clear();
        teclar(d.EdtValor, QString::fromLatin1(c.digitado));
        d.BtnCancelar->setFocus();
        EXPECT_EQ(d.EdtValor->text(), QString::fromLatin1(c.mostrado)) << c.digitado;
        EXPECT_EQ(formato::valor(d.Valor()), QString::fromLatin1(c.mostrado)) << c.digitado;
    }
}

// Closing the window is no Salvar: every amount is zero, and the rows its
// dialogs wrote are taken back, so the receipt posts nothing.
TEST_F(FormaPgtoTest, FecharAJanelaNaoDeixaValoresNemLinhas)
{
    for (bool peloX : {true, false}) {
        auto f = escolher(reais(150));
        dinheiro(*f, QStringLiteral("100,00"));
        responder<TFrmDeposito_banco>([](TFrmDeposito_banco& d) {
            d.BtnAdicionar->click();
            d.CbBanco->setCurrentIndex(1);
            d.DBEdit9->setText(QStringLiteral("20"));
            d.BtnOk->click();
            d.BtnSalvar->click();
        });
        QTest::keyClick(f->BtnSalvar, Qt::Key_F5);
        EXPECT_EQ(f->LblTotal->text(), "120,00");
        if (peloX)
            f->close();
        else
            QTest::keyClick(f->BtnSalvar, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
        for (Currency v : {f->ValorDinheiro(), f->ValorCheque(), f->ValorCtDebito(), f->ValorCtCredito(),
                           f->ValorDoc(), f->ValorFinanciamento(), f->ValorRecebido()})
            EXPECT_EQ(v, Currency());
        EXPECT_EQ(f->CodLcto(), 0);
        EXPECT_EQ(f->LblTotal->text(), "0,00");
        // QDeposito is read again: the receipt would find no deposit.
        EXPECT_EQ(DtmFinanceLink->QDeposito->recordCount(), 0);
        f.reset();
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_DEPOSITO_BANCO")), 0);
    }
    // The receipt then takes its header back: nothing is left for the books.
    lancamentos::Apagar(m_lcto);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")), 0);
    conferirLivros();
}

}  // namespace kolvar::test
