// The message service's three-answer question and input box as the clerk
// sees them, and the seam of the modal windows with its strict test double.
#include "message_dialogs.h"
#include "modal.h"
#include "modal_windows.h"
#include "scripted_messages.h"
#include "scripted_windows.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace kolvar::test {
namespace {

// Gathers the texts of the visible buttons only, leaving hidden ones out. Sorting makes the list
// independent of the order findChildren returns the buttons.
QStringList textosDosBotoes(QWidget* janela)
{
    QStringList textos;
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>())
        if (b->isVisible())
            textos << b->text();
    textos.sort();
    return textos;
}

// Queued answers are consumed in order, so two questions get Nao and then Cancelar. A third
// question with no answer left is a non-fatal failure carrying the given text, which
// EXPECT_NONFATAL_FAILURE captures.
TEST(Mensagens, TheThreeAnswerQuestionIsScriptedLikeTheOthers)
{
    ScriptedMessages mensagens;
    mensagens.answerYesNoCancel(Resposta::Nao);
    mensagens.answerYesNoCancel(Resposta::Cancelar);
    EXPECT_EQ(perguntarSimNaoCancelar(QStringLiteral("Deseja gravar as alterações?")), Resposta::Nao);
    EXPECT_EQ(perguntarSimNaoCancelar(QStringLiteral("Deseja gravar as alterações?")), Resposta::Cancelar);
    EXPECT_EQ(mensagens.questions().size(), 2u);
    EXPECT_NONFATAL_FAILURE(perguntarSimNaoCancelar(QStringLiteral("Outra?")),
                            "Unexpected Sim/Não/Cancelar question");
}

// whenModal steps act on the real box while it is up. The question box offers three Portuguese
// buttons with mnemonics, clicking No gives Nao, and rejecting it (close box or Escape) gives
// Cancelar. A cancelled input box returns nullopt, and an error's detail lands in the box's
// detailedText.
TEST(Mensagens, TheRealBoxesSpeakPortuguese)
{
    MessageService& caixas = dialogMessageService();
    QStringList botoes;
    whenModal([&](QWidget* w) {
        ASSERT_NE(qobject_cast<QMessageBox*>(w), nullptr);
        botoes = textosDosBotoes(w);
        static_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(caixas.askYesNoCancel(QStringLiteral("Deseja gravar as alterações?")), Resposta::Nao);
    EXPECT_EQ(botoes, QStringList({"&Não", "&Sim", "Cancelar"}));

    whenModal([](QWidget* w) { static_cast<QMessageBox*>(w)->reject(); });  // the close box, Escape
    EXPECT_EQ(caixas.askYesNoCancel(QStringLiteral("Deseja gravar as alterações?")), Resposta::Cancelar);

    whenModal([&](QWidget* w) {
        auto* caixa = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(caixa, nullptr);
        botoes = textosDosBotoes(w);
        caixa->reject();
    });
    EXPECT_EQ(caixas.input(QStringLiteral("Data Comissão da Loja"), QStringLiteral("Informe a data:"),
                           QStringLiteral("__/__/_____")),
              std::nullopt);
    EXPECT_EQ(botoes, QStringList({"Cancelar", "OK"}));

    // An error keeps the engine's text behind the details button.
    QString detalhe;
    whenModal([&](QWidget* w) {
        detalhe = static_cast<QMessageBox*>(w)->detailedText();
        static_cast<QMessageBox*>(w)->accept();
    });
    caixas.show(MessageKind::Error, QStringLiteral("Outro usuário..."), QStringLiteral("deadlock"));
    EXPECT_EQ(detalhe, QStringLiteral("deadlock"));
}

// Without a ScriptedWindows in scope, exibirModal really runs the dialog, and the whenModal step
// fills it in and accepts it.
TEST(JanelasModais, WithoutTheDoubleTheWindowIsShownModally)
{
    QInputDialog janela;
    whenModal([](QWidget* w) {
        static_cast<QInputDialog*>(w)->setTextValue(QStringLiteral("digitado"));
        static_cast<QInputDialog*>(w)->accept();
    });
    EXPECT_EQ(exibirModal(janela), QDialog::Accepted);
    EXPECT_EQ(janela.textValue(), QStringLiteral("digitado"));
}

// With ScriptedWindows in scope, each exibirModal is answered by the next queued handler for that
// window type, and the window is never made visible. The handler's return becomes both
// exibirModal's result and the dialog's result(), and opened lists the class names in the order
// the windows came.
TEST(JanelasModais, TheDoubleAnswersEachWindowInTurnWithoutShowingIt)
{
    ScriptedWindows janelas;
    bool visivel = true;
    janelas.answer<QInputDialog>([&](QInputDialog& d) {
        visivel = d.isVisible();
        d.setTextValue(QStringLiteral("respondido"));
        return int(QDialog::Accepted);
    });
    janelas.answer<QProgressDialog>([](QProgressDialog&) { return int(QDialog::Rejected); });
    QInputDialog entrada;
    EXPECT_EQ(exibirModal(entrada), QDialog::Accepted);
    EXPECT_FALSE(visivel);
    EXPECT_EQ(entrada.textValue(), QStringLiteral("respondido"));
    EXPECT_EQ(entrada.result(), QDialog::Accepted);
    QProgressDialog progresso;
    EXPECT_EQ(exibirModal(progresso), QDialog::Rejected);
    EXPECT_EQ(janelas.opened(), std::vector<QString>({"QInputDialog", "QProgressDialog"}));
}

// ScriptedWindows fails on a window with no answer queued and on a type that differs from the next
// answer, returning Rejected in both cases. When it is destroyed, it also fails if any queued
// answer was never used.
TEST(JanelasModais, TheDoubleFailsOnAWindowNobodyExpectedAndOnAnAnswerNobodyUsed)
{
    QInputDialog entrada;
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedWindows janelas;
            EXPECT_EQ(exibirModal(entrada), QDialog::Rejected);
        },
        "Unexpected modal window: QInputDialog");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedWindows janelas;
            janelas.answer<QProgressDialog>([](QProgressDialog&) { return int(QDialog::Accepted); });
            EXPECT_EQ(exibirModal(entrada), QDialog::Rejected);
        },
        "Modal window QInputDialog opened where the test expected QProgressDialog");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedWindows janelas;
            janelas.answer<QInputDialog>([](QInputDialog&) { return int(QDialog::Accepted); });
        },
        "1 window answer(s) never used");
}

}  // namespace
}  // namespace kolvar::test
