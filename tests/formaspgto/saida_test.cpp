// The money-out dialog ("Repasse") alone: the credit it shows as the clerk
// switches type and side, the amount edits, and what OK refuses and returns.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>

#include "aparencia.h"
#include "scripted_messages.h"
#include "untfuncoes.h"
#include "regrassaida.h"
#include "untsaida.h"

namespace kolvar::test {
namespace {

// Types into an amount edit and leaves it.
void digitar(TFrmSaida& d, QLineEdit* e, const char* texto)
{
    e->setText(QString::fromLatin1(texto));
    d.EdtDinheiroExit(e);
}

TEST(SaidaDialogo, CreditoAoTrocarTipoELado)
{
    ScriptedMessages msgs;
    TFrmSaida d;
    EXPECT_EQ(d.windowTitle(), "Repasse");
    EXPECT_TRUE(d.RbtTroco->isChecked());
    EXPECT_EQ(d.CmbRepasse->currentText(), "CLIENTE");
    for (QLabel* l : {d.LblTotalCredito, d.LblTotalRepasse})
        EXPECT_EQ(l->text(), "0,00");
    EXPECT_EQ(d.EdtDinheiro->text(), "0,00");
    EXPECT_EQ(d.EdtBanco->text(), "0,00");
    d.SetValores({"50,00", "12,30"});

    d.RbtTrocoClick();
    EXPECT_EQ(d.LblTotalCredito->text(), "50,00");
    d.CmbRepasse->setCurrentIndex(1);
    EXPECT_EQ(d.LblTotalCredito->text(), "12,30");
    d.RbtAdiantamento->click();
    EXPECT_EQ(d.LblTotalCredito->text(), "0,00");
    d.CmbRepasse->setCurrentIndex(0);
    EXPECT_EQ(d.LblTotalCredito->text(), "0,00");
    d.RbtTroco->click();
    EXPECT_EQ(d.LblTotalCredito->text(), "50,00");

    // Leaving an amount: formatted, the total follows; a blank edit becomes
    // "0,00" and the total stays as it was; a text that is no amount is
    // refused and keeps the focus.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(problemasDeAparencia(&d).isEmpty()) << problemasDeAparencia(&d).join("; ").toStdString();
    digitar(d, d.EdtDinheiro, "10");
    digitar(d, d.EdtBanco, "2,5");
    EXPECT_EQ(d.EdtDinheiro->text(), "10,00");
    EXPECT_EQ(d.EdtBanco->text(), "2,50");
    EXPECT_EQ(d.LblTotalRepasse->text(), "12,50");
    digitar(d, d.EdtDinheiro, "");
    EXPECT_EQ(d.EdtDinheiro->text(), "0,00");
    EXPECT_EQ(d.LblTotalRepasse->text(), "12,50");
    EXPECT_TRUE(msgs.shown().empty());
    d.EdtBanco->setFocus();
    digitar(d, d.EdtBanco, "1,2,3");
    EXPECT_EQ(msgs.lastText(), "Valor inválido!");
    EXPECT_EQ(msgs.shown().back().kind, MessageKind::Warning);
    EXPECT_TRUE(d.EdtBanco->hasFocus());
    digitar(d, d.EdtBanco, "3");
    EXPECT_EQ(d.LblTotalRepasse->text(), "3,00");
    // Keys: digits, the comma and backspace only; Enter steps to the next control.
    QChar letra('a'), virgula(','), enter(13);
    d.EdtDinheiroKeyPress(d.EdtBanco, letra);
    d.EdtDinheiroKeyPress(d.EdtBanco, virgula);
    EXPECT_EQ(letra, QChar(0));
    EXPECT_EQ(virgula, QChar(','));
    d.FormKeyPress(d.EdtBanco, enter);
    EXPECT_EQ(enter, QChar(0));
    EXPECT_TRUE(d.BtnOk->hasFocus());
}

TEST(SaidaDialogo, OkRecusaOuDevolve)
{
    const struct {
        bool troco;
        int lado;
        const char* dinheiro;
        const char* cheque;
        QString aviso;       // empty: accepted
        const char* foco;
        const char* saida;   // what it returns
    } casos[] = {
        {true, 0, "0", "0", pagamentos::kSemValorRepasse, "EdtDinheiro", ""},
        {true, 1, "5", "0", pagamentos::kLojaSemTroco, "CmbRepasse", ""},
        {true, 0, "30", "20,01", pagamentos::kTrocoMaiorQueCredito, "EdtDinheiro", ""},
        {true, 0, "30", "20", QString(), nullptr, "T"},
        {false, 1, "60", "40", QString(), nullptr, "A"},  // an advance is never compared with a credit
        {false, 0, "0", "0", pagamentos::kSemValorRepasse, "EdtDinheiro", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.dinheiro) + " " + c.cheque);
        ScriptedMessages msgs;
        TFrmSaida d;
        d.SetValores({"50,00", "0,00"});
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        (c.troco ? d.RbtTroco : d.RbtAdiantamento)->click();
        d.CmbRepasse->setCurrentIndex(c.lado);
        digitar(d, d.EdtDinheiro, c.dinheiro);
        digitar(d, d.EdtBanco, c.cheque);
        d.BtnOk->click();
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(msgs.shown().empty()) << msgs.lastText().toStdString();
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.Saida(), c.saida);
            EXPECT_EQ(d.Destino(), c.lado == 0 ? "C" : "L");
            EXPECT_EQ(d.ValorDinheiro() + d.ValorDOC(), RetornarMoeda(d.LblTotalRepasse->text()));
        } else {
            ASSERT_EQ(msgs.shown().size(), 1u);
            EXPECT_EQ(msgs.lastText(), c.aviso);
            EXPECT_EQ(msgs.shown().back().kind, MessageKind::Warning);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), c.foco);
            EXPECT_EQ(d.Saida(), "");
        }
    }

    // Cancelar (and Esc) close with nothing.
    ScriptedMessages msgs;
    TFrmSaida d;
    d.SetValores({"50,00", "0,00"});
    digitar(d, d.EdtDinheiro, "30");
    d.BtnCancelar->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.Saida(), "");
    EXPECT_EQ(d.Destino(), "");
    EXPECT_TRUE(d.ValorDinheiro().isZero() && d.ValorDOC().isZero());
}

}  // namespace
}  // namespace kolvar::test
