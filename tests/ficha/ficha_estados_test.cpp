// The Ficha as a whole: start with and without a process, the editing states,
// clearing, cancelling and closing, the keyboard and the money fields.
#include "ficha_test.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "dataset/dataset_model.h"
#include "dataset/memtable.h"
#include "dataset/query.h"
#include "dateedit.h"
#include "fb/transaction.h"
#include "keys.h"
#include "texto.h"
#include "untdados.h"
#include "untficha.h"
#include "untfinancelink.h"

namespace kolvar::test {
namespace {

// Dereferences whatever Currency::fromDecimalText returns without checking it, so only literals
// that surely parse belong here; the tests pass "70", "100" and "130".
Currency reais(const char* texto)
{
    return *Currency::fromDecimalText(QString::fromLatin1(texto));
}

QString valorOrcamento(TFrmFicha* f, int row, const char* campo)
{
    // Maps "VALOR_LOJA" to column 1 and any other name to column 2 (the client's amount). Column 0
    // is never read. The result is the model's display text, so amounts come back formatted, such
    // as "50,00".
    return f->DsOrcamento->index(row, QString::fromLatin1(campo) == QLatin1String("VALOR_LOJA") ? 1 : 2)
        .data()
        .toString();
}

// Every control SetCadState touches, as "enabled" flags: browse and editing.
void conferirEstado(TFrmFicha* f, bool editando)
{
    // Labels any failure below with the mode, so the two calls made from one test can be told
    // apart in the output.
    SCOPED_TRACE(editando ? "editando" : "consultando");
    // These four buttons must be enabled only in browse. Each element is cast to QWidget* so the
    // braced list deduces one element type. The next loop names std::initializer_list<QWidget*>
    // for the same reason.
    for (QWidget* w : {static_cast<QWidget*>(f->BtnIncluir), static_cast<QWidget*>(f->BtnConsultar),
                       static_cast<QWidget*>(f->BtnAlterar), static_cast<QWidget*>(f->BtnImprimir)})
        EXPECT_EQ(w->isEnabled(), !editando) << w->objectName().toStdString();
    // This group is the opposite: enabled only while editing, whether inserting or altering.
    for (QWidget* w : std::initializer_list<QWidget*>{
             f->BtnGravar, f->BtnCancelar, f->PnComplemento, f->PnAgenda, f->CmbAgente, f->edtHistoricoPgto,
             f->edtValor, f->btnAdicionar, f->btnEstorno, f->BtnOrcamento, f->BtnRemover, f->edtValorPgto,
             f->BtnSaida, f->BtnDtComisLoja})
        EXPECT_EQ(w->isEnabled(), editando) << w->objectName().toStdString();
    // The budget model's read-only flag follows the same split, so the grid is editable only while
    // editing.
    EXPECT_EQ(f->DsOrcamento->readOnly(), !editando);
    // In both modes the agent combo has no selection and the payment value shows the formatted
    // zero.
    EXPECT_EQ(f->CmbAgente->currentIndex(), -1);
    EXPECT_EQ(f->edtValorPgto->text(), QStringLiteral("0,00"));
}

TEST_F(FichaTest, StartsWithoutAProcessInBrowse)
{
    // An empty date with number 0 names no process, so the form opens on an empty screen.
    TFrmFicha* f = abrir(QString(), 0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Ficha"));
    // The fixed size agrees with the panel geometries below. PnFuncoes starts at y 546 and is 28
    // high, ending at 574.
    EXPECT_EQ(f->size(), QSize(770, 574));
    EXPECT_EQ(f->CadState(), csBrowse);
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("-----"));
    EXPECT_EQ(f->LblFicha->text(), QStringLiteral("-----"));
    conferirEstado(f, false);
    EXPECT_FALSE(f->BtnGravar->isEnabled());
    EXPECT_FALSE(f->BtnCancelar->isEnabled());
    EXPECT_TRUE(f->BtnImprimir->isEnabled());
    // Shipped hidden, and nothing shows them.
    for (QWidget* w : std::initializer_list<QWidget*>{f->BtnIncluir, f->BtnConsultar, f->BtnAlterar, f->BtnLogs,
                                                      f->btnEstorno, f->LblFicha, f->LblLoja, f->EdtAgenda1,
                                                      f->EdtAgenda4, f->PnConsulta, f->PnLogs})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // The user's name is filled even though no process is open.
    EXPECT_EQ(f->Usuario(), QStringLiteral("MARIA DO BALCAO"));
    EXPECT_TRUE(m_msgs->shown().empty());

    // Layout as the office knows it.
    EXPECT_EQ(f->PnAgenda->geometry(), QRect(0, 0, 770, 55));
    // The panels stack down the window: the agenda ends at 55, the budget and complement panels
    // end at 320, payments run from 321 to 546, and the function bar fills the rest.
    EXPECT_EQ(f->PnOrcamento->geometry(), QRect(1, 56, 554, 264));
    EXPECT_EQ(f->PnComplemento->geometry(), QRect(556, 55, 210, 264));
    EXPECT_EQ(f->PnPagamentos->geometry(), QRect(0, 321, 770, 225));
    EXPECT_EQ(f->PnFuncoes->geometry(), QRect(0, 546, 770, 28));
    EXPECT_EQ(f->edtValorPgto->geometry(), QRect(600, 22, 81, 21));
    EXPECT_EQ(f->LtvPgto->geometry(), QRect(7, 47, 753, 93));
    EXPECT_EQ(f->PnConsulta->pos(), QPoint(9, 8));
    EXPECT_EQ(f->PnLogs->pos(), QPoint(280, 256));
    EXPECT_EQ(f->BtnDtComisLoja->text(), QStringLiteral("__/__/____"));
    // An empty date edit shows its mask as spaces and slashes, not an empty string.
    EXPECT_EQ(f->dtpDut->Text(), QStringLiteral("  /  /    "));
    EXPECT_EQ(f->LtvPgto->columnCount(), 7);
    EXPECT_EQ(f->LtvPgto->headerItem()->text(6), QStringLiteral("Valor"));
    // Column 0 of GridSenha holds fixed row titles. The test expects exactly these seven rows.
    const QStringList titulos = {"DATA", "TAXAS", "IPVA", "DPVAT", "RELACRAÇÃO", "LACR. LOCAL", "OUTROS"};
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(f->GridSenha->item(r, 0)->text(), titulos[r]);
    EXPECT_EQ(f->CmbAgente->count(), 2);
    EXPECT_EQ(f->CmbAgente->itemText(1), QStringLiteral("LOJA"));

    // Without a process there is nothing to edit.
    f->BtnAlterarClick();
    // Altering with no process loaded is refused with a message, and the state stays browse.
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Não há processo para alteração."));
    EXPECT_EQ(f->CadState(), csBrowse);

    // Including needs no loaded process. It enters csInsert with every editing control enabled.
    f->BtnIncluirClick();
    EXPECT_EQ(f->CadState(), csInsert);
    conferirEstado(f, true);
}

TEST_F(FichaTest, StartsWithAProcessInEdit)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "100", "50");
    // The fixture's default Process opens as "20261201.1" (date, dot, number), with ficha 77,
    // owner, plate and shop filled from the scenario rows.
    TFrmFicha* f = abrir(p);
    EXPECT_EQ(f->CadState(), csEdit);
    conferirEstado(f, true);
    EXPECT_TRUE(f->BtnGravar->isEnabled());
    EXPECT_TRUE(f->BtnCancelar->isEnabled());
    EXPECT_FALSE(f->BtnImprimir->isEnabled());
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("20261201.1"));
    EXPECT_EQ(f->LblFicha->text(), QStringLiteral("77"));
    EXPECT_EQ(f->edtObservacao->text(), QStringLiteral("CLIENTE VOLTA SEXTA"));
    EXPECT_EQ(f->NomeProprietario(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(f->Placa(), QStringLiteral("KLV1A23"));
    // The payment history defaults to the vehicle plate.
    EXPECT_EQ(f->edtHistoricoPgto->text(), QStringLiteral("KLV1A23"));
    EXPECT_EQ(f->CodLoja(), 5);
    EXPECT_EQ(f->NomeLoja(), QStringLiteral("AUTO CENTRO LESTE"));
    EXPECT_EQ(f->LblLoja->text(), QStringLiteral("AUTO CENTRO LESTE"));
    EXPECT_EQ(f->Servico(), 3);
    EXPECT_TRUE(f->ProcessoCarregado());
    // Opening in edit puts the keyboard focus on the budget grid.
    EXPECT_TRUE(f->GridOrcamento->hasFocus());
    EXPECT_TRUE(m_msgs->shown().empty());
}

// A key the launcher hands over that names no process leaves an empty screen.
TEST_F(FichaTest, UnknownOrMalformedProcessLeavesAnEmptyScreen)
{
    // One real process exists, so the 999 case misses an existing table instead of an empty one.
    m_scenario->process(Process{});
    const struct {
        const char* data;
        int nro;
    } casos[] = {
        {"20261201", 999},        // not found
        {"20261201", 0},          // no number
        {"20261201", -4},         // negative number
        {"", 1},                  // no date text
        {"   ", 1},               // blank date text
        {"2026120199999", 1},     // longer than any process key
        {"20'; DROP", 1},         // not a date at all
    };
    // Each case opens a fresh form. The reset at the end of the loop destroys it, so the next case
    // starts clean.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data);
        TFrmFicha* f = abrir(QString::fromLatin1(c.data), c.nro);
        EXPECT_EQ(f->CadState(), csBrowse);
        EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("-----"));
        EXPECT_FALSE(f->ProcessoCarregado());
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 0);
        // A bad key is silent: no message is shown, only an empty screen in browse.
        EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
        m_ficha.reset();
    }
}

TEST_F(FichaTest, CancelInEditReloadsThenClosesAndRollsBackBothModules)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "100", "50");
    TFrmFicha* f = abrir(p);

    // The clerk changes the budget on screen and work is pending in both
    // data modules' transactions.
    f->CdsOrcamento->first();
    // Changes the client amount from 50 to 70 in the in-memory dataset only. After cancelling, the
    // grid must show 50 again.
    f->CdsOrcamento->edit();
    f->CdsOrcamento->fieldByName("VALOR_CLIENTE").setAsCurrency(reais("70"));
    f->CdsOrcamento->post();
    // Leaves uncommitted work in the DtmDados transaction.
    kolvar::Query* q = DtmDados->QConsulta;
    q->close();
    q->sql().clear();
    q->sql() << "UPDATE LCRENAVAM SET LROBSERVACAO='PENDENTE' WHERE LRPROCESSO_NRO=1";
    q->execSql();
    // Leaves uncommitted work in the finance module's transaction as well.
    kolvar::Query* fin = DtmFinanceLink->QConsulta;
    fin->close();
    fin->sql().clear();
    fin->sql() << "INSERT INTO FIN_PLANOCONTAS (FPCCODIGO, FPCDESCRICAO) VALUES ('9.99', 'PENDENTE')";
    fin->execSql();
    // This insert goes through DtmFinanceLink's QConexao, and the check below reads CDLOJA through
    // m_reg. Both writes therefore have to be rolled back for the check to pass.
    kolvar::Query* reg2 = DtmFinanceLink->QConexao;
    reg2->close();
    reg2->sql().clear();
    reg2->sql() << "INSERT INTO CDLOJA (LJCODIGO, LJNOME) VALUES (99, 'PENDENTE')";
    reg2->execSql();

    // Cancelling in edit reloads the process from the database, returns to browse and hides the
    // form.
    f->BtnCancelarClick();
    EXPECT_EQ(f->CadState(), csBrowse);
    EXPECT_FALSE(f->isVisible());
    // Reloaded from the database before closing.
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("20261201.1"));
    // Shows 50,00 again, not 70,00, because the values were reloaded rather than kept from the
    // screen.
    EXPECT_EQ(valorOrcamento(f, 0, "VALOR_CLIENTE"), QStringLiteral("50,00"));
    EXPECT_EQ(f->LblClienteOrc->text(), QStringLiteral("50,00"));
    // Nothing of the pending work survived the closing.
    EXPECT_EQ(m_reg->scalar("SELECT LROBSERVACAO FROM LCRENAVAM").toString(), QStringLiteral("CLIENTE VOLTA SEXTA"));
    EXPECT_TRUE(m_reg->scalar("SELECT LJNOME FROM CDLOJA WHERE LJCODIGO=99").isNull());
    EXPECT_TRUE(m_fin->scalar("SELECT FPCCODIGO FROM FIN_PLANOCONTAS WHERE FPCCODIGO='9.99'").isNull());
    // After the rollback both modules are again inside an active transaction, ready for the next
    // use.
    EXPECT_TRUE(DtmDados->EmTransacao());
    EXPECT_TRUE(DtmFinanceLink->Transacao->active());
}

TEST_F(FichaTest, CloseButtonRollsBackPendingWork)
{
    Process p;
    m_scenario->process(p);
    TFrmFicha* f = abrir(p);
    kolvar::Query* q = DtmDados->QConsulta;
    q->close();
    q->sql().clear();
    // Changes the ficha number of every LCRENAVAM row to 1234. The close button must discard this,
    // restoring the scenario's 77.
    q->sql() << "UPDATE LCRENAVAM SET LRFICHA=1234";
    q->execSql();
    f->BtnFechar->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(m_reg->scalar("SELECT LRFICHA FROM LCRENAVAM").toInt(), 77);
}

TEST_F(FichaTest, EnterWalksTheBudgetGrid)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "10", "20");
    m_scenario->budgetRow(p, 2, "0", "5");
    TFrmFicha* f = abrir(p);
    QTableView* grid = f->GridOrcamento;
    ASSERT_TRUE(grid->hasFocus());
    // The walk starts on row 0, column 1 (the shop's amount).
    grid->setCurrentIndex(f->DsOrcamento->index(0, 1));

    // Each Enter moves from the shop column to the client column, then to the next row's shop
    // column: (0,1), (0,2), (1,1), (1,2). On the last cell Enter stays put and adds no row, so the
    // count below is still 2.
    const QPoint esperado[] = {{0, 2}, {1, 1}, {1, 2}, {1, 2}, {1, 2}};
    for (const QPoint& e : esperado) {
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().row(), e.x());
        EXPECT_EQ(grid->currentIndex().column(), e.y());
        EXPECT_TRUE(grid->hasFocus());
    }
    EXPECT_EQ(f->CdsOrcamento->recordCount(), 2);

    // Typing a value and Enter: the value is taken and the walk goes on.
    grid->setCurrentIndex(f->DsOrcamento->index(0, 2));
    // The typed '3' opens the editor and becomes its first character. "5,5" then makes "35,5",
    // which is stored as 35,50. Enter commits it and moves to row 1, column 1.
    QTest::keyClick(grid, '3');  // typing opens the cell editor
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, "5,5");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(valorOrcamento(f, 0, "VALOR_CLIENTE"), QStringLiteral("35,50"));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), 1);

    // Elsewhere Enter steps to the next field.
    f->edtObservacao->setFocus();
    // Outside the grid, Enter moves the focus to the next control.
    QTest::keyClick(f->edtObservacao, Qt::Key_Return);
    EXPECT_FALSE(f->edtObservacao->hasFocus());
}

TEST_F(FichaTest, DownArrowOnTheLastRowAddsNoRow)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "10", "20");
    TFrmFicha* f = abrir(p);
    f->GridOrcamento->setCurrentIndex(f->DsOrcamento->index(0, 1));
    // Neither Down on the last row nor Insert appends a budget row.
    QTest::keyClick(f->GridOrcamento, Qt::Key_Down);
    QTest::keyClick(f->GridOrcamento, Qt::Key_Insert);
    EXPECT_EQ(f->CdsOrcamento->recordCount(), 1);
    // An insertion the screen did not allow is cancelled at once.
    f->CdsOrcamento->append();
    EXPECT_FALSE(f->CdsOrcamento->isEditing());
    EXPECT_EQ(f->CdsOrcamento->recordCount(), 1);
}

TEST_F(FichaTest, MoneyFieldsKeepDigitsAndCommaAndRefuseBadAmounts)
{
    Process p;
    m_scenario->process(p);
    TFrmFicha* f = abrir(p);
    // While typing, only digits and commas survive. "12a,5" keeps "12,5", and "R$ -7" keeps "7",
    // dropping the minus. Leaving the field formats the amount with two decimals and thousands
    // dots, so "1234,5" becomes "1.234,50". Text with no number, or with more than one comma, is
    // kept while typing but refused on leaving.
    const struct {
        const char* digitado;
        const char* campo;  // what the field holds while typing
        const char* saida;  // after leaving it; empty when refused
    } casos[] = {
        {"12a,5", "12,5", "12,50"},
        {"1.234,5", "1234,5", "1.234,50"},
        {"R$ -7", "7", "7,00"},
        {",,,", ",,,", ""},
        {"1,2,3", "1,2,3", ""},
        {",", ",", ""},
    };
    // edtValor is skipped when its panel is hidden, since it can't take real key clicks. It is
    // checked through its handlers below instead.
    for (QLineEdit* campo : {f->edtValorPgto, f->edtValor}) {
        if (!campo->isVisible())
            continue;  // edtValor lives on a hidden panel: typed only in code
        for (const auto& c : casos) {
            SCOPED_TRACE(c.digitado);
            m_msgs->clear();
            campo->setFocus();
            campo->clear();
            QTest::keyClicks(campo, QString::fromLatin1(c.digitado));
            EXPECT_EQ(campo->text(), QString::fromLatin1(c.campo));
            // Moving the focus away is what triggers the exit check and the formatting.
            f->edtHistoricoPgto->setFocus();
            if (*c.saida) {
                EXPECT_EQ(campo->text(), QString::fromLatin1(c.saida));
                EXPECT_TRUE(m_msgs->shown().empty());
                EXPECT_TRUE(f->edtHistoricoPgto->hasFocus());
            } else {
                // A refusal shows exactly one error and keeps the focus in the field, so the clerk
                // can't leave with a bad amount.
                ASSERT_EQ(m_msgs->shown().size(), 1u);
                EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Error);
                EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Valor inválido"));
                EXPECT_TRUE(campo->hasFocus());
            }
        }
    }
    // The same rules hold for the complement value, through its handlers.
    f->edtValor->setText("abc");
    m_msgs->clear();
    f->EdtValorExit(f->edtValor);
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Valor inválido"));
    // Blank text passes without a message.
    f->edtValor->setText("  ");
    m_msgs->clear();
    f->EdtValorExit(f->edtValor);
    EXPECT_TRUE(m_msgs->shown().empty());
    // The key-press handler rejects a letter by nulling the character in place.
    QChar k('x');
    f->EdtValorKeyPress(f->edtValor, k);
    EXPECT_TRUE(k.isNull());
    // Backspace (code 8) passes through unchanged, so editing keys still work.
    k = QChar(8);
    f->EdtValorKeyPress(f->edtValor, k);
    EXPECT_EQ(k, QChar(8));
}

TEST_F(FichaTest, TabAndTheEditingKeysWorkInThePaymentValue)
{
    Process p;
    m_scenario->process(p);
    TFrmFicha* f = abrir(p);
    f->edtValorPgto->setFocus();
    // Ctrl+A selects the whole "0,00", so typing "25" replaces it. Tab then leaves the field,
    // formats "25,00" and moves on to the add button.
    QTest::keyClick(f->edtValorPgto, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f->edtValorPgto->selectedText(), QStringLiteral("0,00"));
    QTest::keyClicks(f->edtValorPgto, QStringLiteral("25"));
    EXPECT_EQ(f->edtValorPgto->text(), QStringLiteral("25"));
    QTest::keyClick(f->edtValorPgto, Qt::Key_Tab);
    EXPECT_TRUE(f->btnAdicionar->hasFocus());
    EXPECT_EQ(f->edtValorPgto->text(), QStringLiteral("25,00"));
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
}

TEST_F(FichaTest, TextEditsTakeWhatTheirColumnsHold)
{
    Process p;
    m_scenario->process(p);
    TFrmFicha* f = abrir(p);
    // Reads a column's declared character length from Firebird's system tables. The names must be
    // given upper-case, as they are stored.
    const auto tamanho = [this](const char* tabela, const char* coluna) {
        return m_reg->scalar(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                                            "ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME='%1' "
                                            "AND R.RDB$FIELD_NAME='%2'")
                                 .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna)))
            .toInt();
    };
    EXPECT_EQ(f->edtObservacao->maxLength(), tamanho("LCRENAVAM", "LROBSERVACAO"));
    EXPECT_EQ(f->edtHistoricoPgto->maxLength(), tamanho("LCRENAVAM_PAGAMENTO", "LPGHISTORICO"));

    // A 61-character observation stops at 60 as it is typed; the save then stores it.
    f->edtObservacao->setFocus();
    f->edtObservacao->selectAll();
    // Typing 61 characters keeps 60. The field's limit equals the column's declared length, as
    // checked just above.
    QTest::keyClicks(f->edtObservacao, QString(61, QLatin1Char('X')));
    EXPECT_EQ(f->edtObservacao->text(), QString(60, QLatin1Char('X')));

    // What the database cannot hold is taken out where it is typed, and the clerk told.
    f->edtObservacao->setText(QStringLiteral("OBS "));
    f->edtObservacao->setCursorPosition(4);
    // teclar types each character as a key. The CJK characters are dropped, but the trailing space
    // survives.
    teclar(f->edtObservacao, QStringLiteral("日本語 "));
    // An emoji comes as one key with its pair of surrogates.
    QTest::sendKeyEvent(QTest::Click, f->edtObservacao, Qt::Key_unknown, QStringLiteral("😀"), Qt::NoModifier);
    teclar(f->edtObservacao, QStringLiteral("OK"));
    // "OBS " plus the surviving space plus "OK" gives the two spaces seen here.
    EXPECT_EQ(f->edtObservacao->text(), QStringLiteral("OBS  OK"));
    // Lets queued events run before the messages are counted.
    QCoreApplication::processEvents();
    // Only one warning appears for the whole input. Its text is built from all the removed
    // characters together, not one warning per key.
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Warning);
    EXPECT_EQ(m_msgs->lastText(), TextoValidator::mensagem(QStringLiteral("日本語😀")));
    m_msgs->clear();
    // The save succeeds with no message, and the cleaned text is what reaches the database.
    f->BtnGravar->click();
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(m_reg->scalar("SELECT LROBSERVACAO FROM LCRENAVAM").toString(), QStringLiteral("OBS  OK"));
}

// Clearing leaves nothing of the process on the screen (a process opened
// next shows only its own), but the budget rows stay, at zero, as the
// template of services.
TEST_F(FichaTest, ClearingResetsWhatTheLookupFillsAndKeepsBudgetRowsAtZero)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "100", "50");
    m_scenario->budgetRow(p, 3, "0", "80");
    // Adds a complement row directly: DUT date, value 12.5, shop debit 7 and commission date, so
    // that clearing has something to reset.
    m_reg->exec("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO, LCODATA_DUT, LCOVALOR, "
                "LCODEBITO_LOJA, LCODATA_COMISSAO_LOJA) VALUES ('20261201', 1, '2026-11-30', 12.5, 7, '2026-12-03')");
    m_scenario->payment(p, {1, "C", "50", 501});
    m_scenario->guide(p, 1, 1, "10");
    TFrmFicha* f = abrir(p);
    // These preconditions prove the lookup actually filled the fields before LimparCampos is
    // tested.
    ASSERT_EQ(f->dtpDut->Text(), QStringLiteral("30/11/2026"));
    ASSERT_EQ(f->LblLojaDeb->text(), QStringLiteral("7,00"));
    ASSERT_EQ(f->NomeLoja(), QStringLiteral("AUTO CENTRO LESTE"));

    f->LimparCampos();
    // The two budget rows stay as the service template, with both amounts at zero and no record
    // left in edit.
    ASSERT_EQ(f->CdsOrcamento->recordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(valorOrcamento(f, row, "VALOR_LOJA"), QStringLiteral("0,00"));
        EXPECT_EQ(valorOrcamento(f, row, "VALOR_CLIENTE"), QStringLiteral("0,00"));
    }
    EXPECT_FALSE(f->CdsOrcamento->isEditing());
    EXPECT_EQ(f->dtpDut->Text(), QStringLiteral("  /  /    "));
    EXPECT_EQ(f->edtdata->Text(), QStringLiteral("  /  /    "));
    EXPECT_EQ(f->edtValor->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("-----"));
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), 0);
    EXPECT_TRUE(f->PgtoCodigos.isEmpty() && f->PgtoEstornos.isEmpty() && f->PgtoLancamentos.isEmpty()
                && f->PgtoAutorizados.isEmpty() && f->PgtoEstornaveis.isEmpty());
    // Only the values in GridSenha are cleared. The row titles in column 0 stay.
    EXPECT_EQ(f->GridSenha->item(1, 1)->text(), QString());
    EXPECT_EQ(f->GridSenha->item(0, 0)->text(), QStringLiteral("DATA"));
    EXPECT_FALSE(f->LDataDUT.isValid());
    EXPECT_TRUE(f->LValor.isZero());
    EXPECT_EQ(f->edtHistoricoPgto->text(), QString());
    // ... and what else the lookup filled.
    EXPECT_EQ(f->edtObservacao->text(), QString());
    EXPECT_EQ(f->CodProprietario(), 0);
    EXPECT_EQ(f->NomeProprietario(), QString());
    EXPECT_EQ(f->Placa(), QString());
    EXPECT_EQ(f->CodLoja(), 0);
    EXPECT_EQ(f->NomeLoja(), QString());
    EXPECT_EQ(f->LblLoja->text(), QStringLiteral("-----"));
    // The cleared budget cells are no longer editable.
    EXPECT_FALSE(f->DsOrcamento->flags(f->DsOrcamento->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(f->BtnDtComisLoja->text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(f->LblTotal->text(), QString());
    for (QLabel* l : {f->LblLojaOrc, f->LblClienteRec, f->LblClienteARec, f->LblLojaDeb, f->LblTotalOrc, f->LblTotalDeb})
        EXPECT_EQ(l->text(), QStringLiteral("0,00")) << l->objectName().toStdString();
    // All eight computed totals are reset along with their labels.
    for (Currency c : {f->VLOrcamento(), f->VCOrcamento(), f->VLRecebido(), f->VCRecebido(), f->VLCredito(),
                       f->VCCredito(), f->VLDebito(), f->VCDebito()})
        EXPECT_TRUE(c.isZero());

    // The next load fills the kept rows again by code, counting each stored
    // amount once, and shows the process's own observation again.
    ASSERT_TRUE(f->LocalizarProcesso(p.data, p.nro));
    EXPECT_EQ(f->CdsOrcamento->recordCount(), 2);
    EXPECT_EQ(f->VLOrcamento(), reais("100"));
    EXPECT_EQ(f->VCOrcamento(), reais("130"));
    EXPECT_EQ(f->edtObservacao->text(), QStringLiteral("CLIENTE VOLTA SEXTA"));
    EXPECT_EQ(f->LblLojaDeb->text(), QStringLiteral("7,00"));
    // The stored commission date 2026-12-03 is shown in day/month/year form.
    EXPECT_EQ(f->BtnDtComisLoja->text(), QStringLiteral("03/12/2026"));
}

// "Incluir" fills the ficha of the process on the screen: whose process it
// is stays, what the ficha holds is cleared.
TEST_F(FichaTest, IncludingKeepsWhoseProcessItIs)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "100", "50");
    TFrmFicha* f = abrir(p);
    // Browse comes first because Incluir is enabled only in browse.
    f->SetCadState(csBrowse);
    f->BtnIncluirClick();
    EXPECT_EQ(f->CadState(), csInsert);
    // Observation, owner and shop are kept from the process, while the budget and its totals are
    // zeroed.
    EXPECT_EQ(f->edtObservacao->text(), QStringLiteral("CLIENTE VOLTA SEXTA"));
    EXPECT_EQ(f->CodProprietario(), p.owner);
    EXPECT_EQ(f->CodLoja(), p.shop);
    EXPECT_EQ(valorOrcamento(f, 0, "VALOR_LOJA"), QStringLiteral("0,00"));
    EXPECT_EQ(f->LblTotalOrc->text(), QStringLiteral("0,00"));
    // Zeroing for an insertion does not count as a pending change.
    EXPECT_FALSE(f->AlteracoesPendentes());
}

TEST_F(FichaTest, DateFieldsSpeakTheOfficesEmptyText)
{
    // TDateMaskEdit tested alone, outside any form.
    TDateMaskEdit edit;
    EXPECT_EQ(edit.Text(), QStringLiteral("  /  /    "));
    // vazio is true while the text is only the mask.
    EXPECT_TRUE(edit.vazio());
    edit.SetText("05/03/2024");
    EXPECT_EQ(edit.Text(), QStringLiteral("05/03/2024"));
    EXPECT_FALSE(edit.vazio());
    edit.SetText("  /  /    ");
    EXPECT_EQ(edit.Text(), QStringLiteral("  /  /    "));
    edit.show();
    edit.setFocus();
    edit.setCursorPosition(0);
    // Four digits fill the day and month, skipping the slash. The letters typed next are refused,
    // leaving the text unchanged.
    QTest::keyClicks(&edit, "1203");
    EXPECT_EQ(edit.Text(), QStringLiteral("12/03/    "));
    QTest::keyClicks(&edit, "ab");
    EXPECT_EQ(edit.Text(), QStringLiteral("12/03/    "));
}

}  // namespace
}  // namespace kolvar::test
