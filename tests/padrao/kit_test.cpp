// The screen kit as a clerk meets it in any screen or dialog: Enter as Tab,
// the text validator, the money edits with the rules each screen sets, the
// masked date edit, the error boundary and the data grid's row indicator.
#include "dataset/dataset_model.h"
#include "dataset/memtable.h"
#include "dateedit.h"
#include "fb/error.h"
#include "formato.h"
#include "fronteira.h"
#include "keypreview.h"
#include "keys.h"
#include "scripted_messages.h"
#include "texto.h"
#include "valoredit.h"
#include "widgets.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace kolvar::test {
namespace {

// A plain dialog (not a TFrmPadrao) with two edits and a button that Qt would
// make the default.
struct Dialogo {
    // Builds a plain dialog with two edits stacked above an OK button wired to accept. A test can
    // then tell whether a key pressed OK just by checking that the dialog is still visible.
    Dialogo()
    {
        janela.resize(300, 200);
        primeiro = tela::edit(&janela, "Primeiro", {10, 10, 100, 21}, 0);
        segundo = tela::edit(&janela, "Segundo", {10, 40, 100, 21}, 0);
        ok = new QPushButton(QStringLiteral("OK"), &janela);
        ok->move(10, 70);
        QObject::connect(ok, &QPushButton::clicked, &janela, &QDialog::accept);
    }
    // Waits for the window to be active, not merely exposed, because the focus changes and key
    // clicks that follow need the dialog to own keyboard focus. An ASSERT inside this helper
    // returns only from mostrar, so the calling test goes on after a failure here.
    void mostrar()
    {
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    QDialog janela;
    QLineEdit* primeiro;
    QLineEdit* segundo;
    QPushButton* ok;
};

// The autoDefault check sets the premise: Qt made OK a button that Return would normally press.
// With instalarEnterComoTab installed before showing, Return and keypad Enter move focus from edit
// to edit to button. Return on the button moves focus back to the first edit, and the dialog stays
// open.
TEST(KeyPreview, APlainDialogStepsOnEnterAndNeverPressesAButton)
{
    Dialogo d;
    ASSERT_TRUE(d.ok->autoDefault());  // what Qt does to a dialog's buttons
    kolvar::instalarEnterComoTab(&d.janela);
    d.mostrar();
    d.primeiro->setFocus();
    QTest::keyClicks(d.primeiro, QStringLiteral("ab"));
    QTest::keyClick(d.primeiro, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.segundo);
    EXPECT_EQ(d.primeiro->text(), QStringLiteral("ab"));
    // Key_Enter here is the keypad key; both it and Return must step.
    QTest::keyClick(d.segundo, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), d.ok);
    QTest::keyClick(d.ok, Qt::Key_Return);
    EXPECT_TRUE(d.janela.isVisible());  // Return did not press OK
    EXPECT_EQ(QApplication::focusWidget(), d.primeiro);  // from the last control to the first
}

// An edit made with tela::Maiusculas upper-cases what is typed, and the plain edit keeps the case.
// Characters the validator refuses are dropped and the clerk gets one warning for the batch,
// whether it was typed one character at a time or inserted at once.
TEST(TextoValidator, UpperCaseAndNothingTheDatabaseCannotStore)
{
    ScriptedMessages mensagens;
    Dialogo d;
    QLineEdit* maiusculas = tela::edit(&d.janela, "Maiusculas", {120, 10, 150, 21}, 0, tela::Maiusculas);
    d.mostrar();

    maiusculas->setFocus();
    teclar(maiusculas, QStringLiteral("ação µ"));
    EXPECT_EQ(maiusculas->text(), QStringLiteral("AÇÃO µ"));  // µ has no capital in the code page
    d.primeiro->setFocus();
    teclar(d.primeiro, QStringLiteral("obs ação"));
    EXPECT_EQ(d.primeiro->text(), QStringLiteral("obs ação"));
    // Pending events are processed before messages are counted, so a warning delivered through the
    // event loop would be seen; here there must be none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(mensagens.shown().empty());

    // Typed one by one, or pasted: taken out, the clerk told once, the cursor in place.
    teclar(d.primeiro, QStringLiteral(" 日本語"));
    // The "!" typed after the refused run shows that typing carries on normally. The space before
    // the refused characters is kept and they are dropped, with one warning naming all three
    // together.
    QTest::keyClicks(d.primeiro, QStringLiteral("!"));
    EXPECT_EQ(d.primeiro->text(), QStringLiteral("obs ação !"));
    QCoreApplication::processEvents();
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Warning);
    EXPECT_EQ(mensagens.lastText(), TextoValidator::mensagem(QStringLiteral("日本語")));
    EXPECT_EQ(mensagens.lastText(), QStringLiteral("Os caracteres \"日本語\" não podem ser gravados pelo sistema e "
                                                   "foram retirados do texto."));
    mensagens.clear();
    // Inserting at position 3 drops the emoji and keeps "€x", so the text becomes "obs" + "€x" + "
    // ação !". The cursor ends at 5, which is 3 plus the two characters kept, not 3 plus the
    // inserted length.
    d.primeiro->setCursorPosition(3);
    d.primeiro->insert(QStringLiteral("😀€x"));
    EXPECT_EQ(d.primeiro->text(), QStringLiteral("obs€x ação !"));
    EXPECT_EQ(d.primeiro->cursorPosition(), 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(mensagens.lastText(), TextoValidator::mensagem(QStringLiteral("😀")));
}

// One money edit with the rules a screen gives it, and what the clerk sees.
struct CasoValor {
    const char* digitado;
    const char* aoSair;       // the edit's text after leaving it
    const char* mensagem;     // empty: none
    int chamadas;             // times aposValor ran
};

// Copies the screen's rules and replaces aposValor with a counter that also keeps the last value,
// so each case can check both the call count and the value passed. For each case it clears the
// edit, types, then moves focus to the second edit to trigger the leave check. A refusal must show
// exactly one message of the rules' kind and keep focus in the first edit.
void conferirValor(const RegrasValor& base, std::initializer_list<CasoValor> casos)
{
    ScriptedMessages mensagens;
    Dialogo d;
    int chamadas = 0;
    Currency ultimo;
    RegrasValor regras = base;
    regras.aposValor = [&](QLineEdit*, Currency v) {
        ++chamadas;
        ultimo = v;
    };
    regrasDeValor(d.primeiro, regras);
    d.mostrar();
    for (const CasoValor& c : casos) {
        SCOPED_TRACE(c.digitado);
        mensagens.clear();
        chamadas = 0;
        d.primeiro->setFocus();
        // Clearing first keeps the previous case's text from being typed onto.
        d.primeiro->clear();
        QTest::keyClicks(d.primeiro, QString::fromUtf8(c.digitado));
        d.segundo->setFocus();
        EXPECT_EQ(d.primeiro->text(), QString::fromUtf8(c.aoSair));
        EXPECT_EQ(chamadas, c.chamadas);
        if (*c.mensagem) {
            ASSERT_EQ(mensagens.shown().size(), 1u);
            EXPECT_EQ(mensagens.shown()[0].kind, regras.tipo);
            EXPECT_EQ(mensagens.lastText(), QString::fromUtf8(c.mensagem));
            EXPECT_TRUE(d.primeiro->hasFocus());  // back to the refused edit
        } else {
            EXPECT_TRUE(mensagens.shown().empty()) << mensagens.lastText().toStdString();
            EXPECT_TRUE(d.segundo->hasFocus());
            // The recorded value is compared only when aposValor ran: formatting it with
            // formato::valor must give back the edit's text. For example, "12a,5" yields a value
            // that formats as "12,50".
            if (c.chamadas)
                EXPECT_EQ(formato::valor(ultimo), QString::fromUtf8(c.aoSair));
        }
    }
}

// Default rules: a stray letter or a currency prefix is stripped, so "12a,5" becomes "12,50" and
// "R$ 1.234,5" becomes "1.234,50". A blank stays blank with no call. ",," and "1,2,3" are refused
// with "Valor inválido" and left as typed.
TEST(CampoValor, TheFichasRulesAreTheDefault)
{
    conferirValor({}, {
                          {"12a,5", "12,50", "", 1},
                          {"R$ 1.234,5", "1.234,50", "", 1},
                          {"", "", "", 0},
                          {",,", ",,", "Valor inválido", 0},
                          {"1,2,3", "1,2,3", "Valor inválido", 0},
                      });
}

// The money-out rules turn a blank into "0,00" without calling aposValor. The receipt rules copy
// them and change only the message kind, which conferirValor checks against regras.tipo. The cash
// rules clear the message, so nothing is refused: a blank or ",," becomes "0,00" and aposValor
// does run.
TEST(CampoValor, EachScreenSetsItsMessageItsKindAndWhatABlankBecomes)
{
    RegrasValor saida;  // money-out dialog
    saida.mensagem = QStringLiteral("Valor inválido!");
    saida.tipo = MessageKind::Warning;
    saida.vazio = RegrasValor::Vazio::ZeroFormatado;
    conferirValor(saida, {
                             {"", "0,00", "", 0},  // no recomputing
                             {"30", "30,00", "", 1},
                             {",", ",", "Valor inválido!", 0},
                         });
    RegrasValor recibo = saida;  // receipt slip
    recibo.tipo = MessageKind::Error;
    conferirValor(recibo, {{",", ",", "Valor inválido!", 0}, {"", "0,00", "", 0}});

    RegrasValor dinheiro;  // cash dialog: a blank is "0", nothing is refused
    dinheiro.mensagem.clear();
    dinheiro.vazio = RegrasValor::Vazio::Zero;
    conferirValor(dinheiro, {{"", "0,00", "", 1}, {",,", "0,00", "", 1}, {"5", "5,00", "", 1}});
}

// Ctrl+A selects "12" and the next typing replaces it. Shift+Left selects the final "5", Ctrl+C
// copies it, and End then Ctrl+V append it, giving "1234,55". Leaving with Tab shows "1.234,55".
// With limparAoEntrar set, coming back with Backtab shows the figures without the thousands point
// again.
TEST(CampoValor, TabAndTheEditingKeysWork)
{
    ScriptedMessages mensagens;
    Dialogo d;
    RegrasValor regras;
    regras.limparAoEntrar = true;
    regrasDeValor(d.primeiro, regras);
    d.mostrar();
    d.primeiro->setFocus();
    QTest::keyClicks(d.primeiro, QStringLiteral("12"));
    QTest::keyClick(d.primeiro, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d.primeiro->selectedText(), QStringLiteral("12"));
    QTest::keyClicks(d.primeiro, QStringLiteral("1234,5"));
    QTest::keyClick(d.primeiro, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(d.primeiro, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(d.primeiro, Qt::Key_End);
    QTest::keyClick(d.primeiro, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.primeiro->text(), QStringLiteral("1234,55"));
    QTest::keyClick(d.primeiro, Qt::Key_Tab);
    EXPECT_TRUE(d.segundo->hasFocus());
    EXPECT_EQ(d.primeiro->text(), QStringLiteral("1.234,55"));
    // Back in it, the figures are ready for typing.
    QTest::keyClick(d.segundo, Qt::Key_Backtab);
    EXPECT_TRUE(d.primeiro->hasFocus());
    EXPECT_EQ(d.primeiro->text(), QStringLiteral("1234,55"));
    EXPECT_TRUE(mensagens.shown().empty());
}

// Both edits hold refused text. Moving from the first to the second shows a single message and
// focus stays in the first. The second edit's own leave check does not add a message of its own or
// pull focus away.
TEST(CampoValor, TwoRefusedEditsDoNotHandTheFocusToEachOther)
{
    ScriptedMessages mensagens;
    Dialogo d;
    regrasDeValor(d.primeiro);
    regrasDeValor(d.segundo);
    d.mostrar();
    d.segundo->setText(QStringLiteral(",,"));
    d.primeiro->setFocus();
    QTest::keyClicks(d.primeiro, QStringLiteral(",,"));
    d.segundo->setFocus();
    EXPECT_EQ(mensagens.shown().size(), 1u);
    EXPECT_TRUE(d.primeiro->hasFocus());
}

// An empty edit gives nullopt and a valid day/month/year text gives that date. An impossible day,
// or a mask left partly blank, throws ErroConversao whose message starts with the name set by
// setNomeCampo.
TEST(TDateMaskEdit, AnErrorAboutItsDateNamesTheField)
{
    TDateMaskEdit edit;
    edit.setNomeCampo(QStringLiteral("DUT"));
    EXPECT_EQ(edit.data(), std::nullopt);
    edit.SetText(QStringLiteral("05/03/2024"));
    EXPECT_EQ(edit.data(), QDate(2024, 3, 5));
    for (const char* texto : {"31/02/2024", "12/03/    "}) {
        edit.SetText(QString::fromLatin1(texto));
        try {
            edit.data();
            ADD_FAILURE() << texto;
        } catch (const ErroConversao& e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("DUT: '%1' não é uma data válida").arg(QString::fromLatin1(texto)));
        }
    }
}

// protegido runs the callable and returns false if it threw and true if not. A database error
// carrying the deadlock and update-conflict codes is shown as an Error with fixed text, and the
// engine's own text is kept as the detail.
TEST(Fronteira, EachErrorBecomesWhatTheClerkReads)
{
    ScriptedMessages mensagens;
    const QString motor = QStringLiteral("deadlock\nupdate conflicts with concurrent update\n"
                                         "concurrent transaction number is 53");
    const fb::Error conflito(motor, {fb::isc::deadlock, fb::isc::updateConflict, 335544878});
    EXPECT_FALSE(protegido([&] { throw conflito; }));
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(mensagens.lastText(), QStringLiteral("Outro usuário está alterando este mesmo processo neste momento.\n"
                                                   "A operação pode ser tentada novamente."));
    EXPECT_EQ(mensagens.shown()[0].detail, motor);

    mensagens.clear();
    // The optional second argument replaces "processo" in the conflict text with the name given.
    protegido([&] { throw conflito; }, QStringLiteral("item do orçamento"));
    EXPECT_TRUE(mensagens.lastText().startsWith(QStringLiteral("Outro usuário está alterando este mesmo item do orçamento")));

    const struct {
        std::function<void()> falha;
        const char* texto;
    } casos[] = {
        {[] { throw fb::Error(QStringLiteral("violation of FOREIGN KEY constraint"), {fb::isc::foreignKey}); },
         "violation of FOREIGN KEY constraint"},
        {[] { throw DataSetError(QStringLiteral("QOrcamento: Registro não encontrado ou alterado por outro usuário.")); },
         "QOrcamento: Registro não encontrado ou alterado por outro usuário."},
        {[] { throw ErroConversao(QStringLiteral("'x' não é uma data válida")); }, "'x' não é uma data válida"},
    };
    // Errors without the conflict codes, dataset errors and conversion errors are shown with their
    // own message and no detail.
    for (const auto& c : casos) {
        mensagens.clear();
        EXPECT_FALSE(protegido(c.falha));
        ASSERT_EQ(mensagens.shown().size(), 1u);
        EXPECT_EQ(mensagens.lastText(), QString::fromUtf8(c.texto));
        EXPECT_TRUE(mensagens.shown()[0].detail.isEmpty());
    }
    mensagens.clear();
    // Abort makes protegido return false but shows nothing at all.
    EXPECT_FALSE(protegido([] { throw Abort(); }));  // told already by whoever abandoned
    EXPECT_TRUE(mensagens.shown().empty());
    EXPECT_TRUE(protegido([] {}));
}

// The vertical header is at most 12 pixels wide, too narrow for row numbers. Its sections are
// compared as images: the current row's section differs from row 1's, and rows 2, 9, 10 and 11
// look exactly like row 1, so no number or clipped digit is drawn. Making row 10 current moves the
// indicator there.
TEST(GradeDeDados, TitlesShowAndTheCurrentRowHasAnIndicatorWhereNoRowShowsANumber)
{
    MemTable tabela;
    tabela.addField(QStringLiteral("CODIGO"), FieldType::Integer);
    tabela.open();
    for (int i = 1; i <= 12; ++i) {
        tabela.append();
        tabela.fieldByName(QStringLiteral("CODIGO")).setAsInteger(i);
        tabela.post();
    }
    QWidget janela;
    janela.resize(300, 300);
    QTableView* grade = tela::gradeDeDados(&janela, "Grade", {0, 0, 300, 300});
    DataSetModel modelo(&tabela);
    modelo.setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 60, true}});
    grade->setModel(&modelo);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    grade->setCurrentIndex(modelo.index(0, 0));

    // The columns have their titles, at the widths the screen gave them.
    EXPECT_GE(grade->horizontalHeader()->height(), grade->fontMetrics().height());
    EXPECT_EQ(grade->columnWidth(0), 60);

    QHeaderView* indicador = grade->verticalHeader();
    // Grabs one header section as an image, from its position and size in the viewport, so two
    // rows can be compared pixel by pixel.
    const auto secao = [&](int linha) {
        const QRect r(0, indicador->sectionViewportPosition(linha), indicador->width(), indicador->sectionSize(linha));
        return indicador->grab(r).toImage();
    };
    EXPECT_LE(indicador->width(), 12);
    EXPECT_NE(secao(0), secao(1));  // the arrow
    for (int linha : {2, 9, 10, 11})
        EXPECT_EQ(secao(linha), secao(1)) << linha;  // no "2", no "1" cut from "10"...
    grade->setCurrentIndex(modelo.index(10, 0));
    EXPECT_EQ(secao(0), secao(1));
    EXPECT_NE(secao(10), secao(1));
}

}  // namespace
}  // namespace kolvar::test
