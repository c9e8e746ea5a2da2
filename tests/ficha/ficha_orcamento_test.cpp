// The process budget on the Ficha: loading, the shop check, the running
// totals, adding from the catalog and removing.
#include "ficha_test.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "dataset/dataset_model.h"
#include "dataset/memtable.h"
#include "modal.h"
#include "scripted_windows.h"
#include "untficha.h"
#include "untorcamento.h"

namespace kolvar::test {
namespace {

Currency reais(const char* texto)
{
    return *Currency::fromDecimalText(QString::fromLatin1(texto));
}

// The grid as the clerk sees it: service, shop, client per row.
QStringList grade(TFrmFicha* f)
{
    QStringList rows;
    for (int r = 0; r < f->DsOrcamento->rowCount(); ++r)
        rows << QStringLiteral("%1|%2|%3")
                    .arg(f->DsOrcamento->index(r, 0).data().toString(), f->DsOrcamento->index(r, 1).data().toString(),
                         f->DsOrcamento->index(r, 2).data().toString());
    return rows;
}

TEST_F(FichaTest, StandardItemsOfTheServiceInPositionOrder)
{
    Process p;
    p.service = 3;
    m_scenario->process(p);
    TFrmFicha* f = abrir(p);
    EXPECT_EQ(grade(f), QStringList({"LICENCIAMENTO|0,00|0,00", "PLACA|0,00|0,00", "DESPACHANTE|0,00|0,00"}));
    f->CdsOrcamento->first();
    EXPECT_EQ(f->CdsOrcamento->fieldByName("PLANOCONTAS").asString(), QStringLiteral("6.01.02"));
    EXPECT_EQ(f->CdsOrcamento->fieldByName("CODIGO").asInteger(), 2);
    EXPECT_TRUE(f->VLOrcamento().isZero());
    EXPECT_TRUE(f->VCOrcamento().isZero());
    EXPECT_EQ(f->LblOrcTotalLoja->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(f->InclusaoOrcamentoLiberada());
}

TEST_F(FichaTest, StoredRowsOnlyAndNeverTheStandardOnes)
{
    Process p;
    p.service = 3;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 5, "10", "20");
    m_scenario->budgetRow(p, 1, "0", "30.5");
    m_scenario->budgetRow(p, 5, "1", "2");     // a second row of the same item adds up
    m_scenario->budgetRow(p, 42, "999", "999");  // not in the catalog: not shown
    TFrmFicha* f = abrir(p);
    QStringList rows = grade(f);
    rows.sort();
    EXPECT_EQ(rows, QStringList({"LACRACAO|11,00|22,00", "TRANSFERENCIA|0,00|30,50"}));
    EXPECT_EQ(f->VLOrcamento(), reais("11"));
    EXPECT_EQ(f->VCOrcamento(), reais("52,5"));
    EXPECT_EQ(f->LblLojaOrc->text(), QStringLiteral("11,00"));
    EXPECT_EQ(f->LblClienteOrc->text(), QStringLiteral("52,50"));
    EXPECT_EQ(f->LblTotalOrc->text(), QStringLiteral("63,50"));
    EXPECT_EQ(f->LblOrcTotalLoja->text(), QStringLiteral("11,00"));
    EXPECT_EQ(f->LblOrcTotalCliente->text(), QStringLiteral("52,50"));
}

TEST_F(FichaTest, ShopAmountRefusedWithoutAShopClientAmountTaken)
{
    Process p;
    p.shop = 0;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "0", "40");
    TFrmFicha* f = abrir(p);
    EXPECT_EQ(f->CodLoja(), 0);
    // No shop name: the "Loja" column cannot even be typed in.
    EXPECT_FALSE(f->DsOrcamento->flags(f->DsOrcamento->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(f->DsOrcamento->flags(f->DsOrcamento->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(f->DsOrcamento->flags(f->DsOrcamento->index(0, 0)) & Qt::ItemIsEditable);

    // A shop amount reaching the table anyway is refused, the old amount back.
    f->SetNomeLoja("SEM CODIGO");
    EXPECT_FALSE(f->DsOrcamento->setData(f->DsOrcamento->index(0, 1), QStringLiteral("15,00")));
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Warning);
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Nenhuma loja informada no processo."));
    EXPECT_EQ(grade(f), QStringList({"TRANSFERENCIA|0,00|40,00"}));
    EXPECT_FALSE(f->CdsOrcamento->isEditing());

    m_msgs->clear();
    EXPECT_TRUE(f->DsOrcamento->setData(f->DsOrcamento->index(0, 2), QStringLiteral("45,5")));
    EXPECT_TRUE(m_msgs->shown().empty());
    EXPECT_EQ(grade(f), QStringList({"TRANSFERENCIA|0,00|45,50"}));
    EXPECT_EQ(f->LblClienteOrc->text(), QStringLiteral("45,50"));

    // An empty amount posts as 0,00.
    EXPECT_TRUE(f->DsOrcamento->setData(f->DsOrcamento->index(0, 2), QString()));
    EXPECT_EQ(grade(f), QStringList({"TRANSFERENCIA|0,00|0,00"}));
}

TEST_F(FichaTest, SecondLoadStopsAtAStoredShopAmountWithoutShop)
{
    Process comLoja;
    m_scenario->process(comLoja);
    Process semLoja;
    semLoja.nro = 2;
    semLoja.shop = 0;
    m_scenario->process(semLoja);
    m_scenario->budgetRow(semLoja, 1, "25", "10");

    // The first load of a screen does not check.
    TFrmFicha* f = abrir(semLoja);
    EXPECT_EQ(grade(f), QStringList({"TRANSFERENCIA|25,00|10,00"}));
    EXPECT_TRUE(m_msgs->shown().empty());

    // Once a process was loaded, it does.
    f->LimparCampos();
    EXPECT_THROW(f->LocalizarProcesso(semLoja.data, semLoja.nro), kolvar::Abort);
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Nenhuma loja informada no processo."));
    EXPECT_FALSE(f->CdsOrcamento->isEditing());
    EXPECT_FALSE(f->InclusaoOrcamentoLiberada());
    EXPECT_EQ(grade(f), QStringList({"TRANSFERENCIA|0,00|0,00"}));
}

TEST_F(FichaTest, LoweringTheClientBudgetBelowWhatWasPaidShowsCredit)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "0", "100");
    m_scenario->payment(p, {1, "C", "100", 501});
    TFrmFicha* f = abrir(p);
    ASSERT_EQ(f->LblClienteRec->text(), QStringLiteral("100,00"));
    ASSERT_EQ(f->LblClienteARec->text(), QStringLiteral("0,00"));

    EXPECT_TRUE(f->DsOrcamento->setData(f->DsOrcamento->index(0, 2), QStringLiteral("60")));
    EXPECT_EQ(f->LblClienteOrc->text(), QStringLiteral("60,00"));
    EXPECT_EQ(f->LblClienteCred->text(), QStringLiteral("40,00"));
    EXPECT_EQ(f->LblClienteRec->text(), QStringLiteral("60,00"));
    EXPECT_EQ(f->LblClienteARec->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->LblTotalARec->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->LblTotalCred->text(), QStringLiteral("40,00"));
    // The screen's amounts follow at once.
    EXPECT_EQ(f->VCOrcamento(), reais("60"));
    EXPECT_EQ(f->VCCredito(), reais("40"));

    // Raising it again: the 100,00 paid count in full, 50,00 still to
    // receive, the credit gone.
    EXPECT_TRUE(f->DsOrcamento->setData(f->DsOrcamento->index(0, 2), QStringLiteral("150")));
    EXPECT_EQ(f->LblClienteRec->text(), QStringLiteral("100,00"));
    EXPECT_EQ(f->LblClienteARec->text(), QStringLiteral("50,00"));
    EXPECT_EQ(f->LblClienteCred->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->LblTotalCred->text(), QStringLiteral("0,00"));
}

TEST_F(FichaTest, LeavingTheGridTakesTheBudgetTotals)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "10", "20");
    TFrmFicha* f = abrir(p);
    ASSERT_TRUE(f->GridOrcamento->hasFocus());
    f->CdsOrcamento->first();
    f->CdsOrcamento->edit();
    f->CdsOrcamento->fieldByName("VALOR_LOJA").setAsCurrency(reais("12"));
    f->edtObservacao->setFocus();  // the grid loses the focus
    EXPECT_FALSE(f->CdsOrcamento->isEditing());
    EXPECT_EQ(f->VLOrcamento(), reais("12"));
    EXPECT_EQ(f->VCOrcamento(), reais("20"));

    // An empty table has no sums: both become 0.
    f->GridOrcamento->setFocus();
    f->CdsOrcamento->emptyDataSet();
    f->edtObservacao->setFocus();
    EXPECT_TRUE(f->VLOrcamento().isZero());
    EXPECT_TRUE(f->VCOrcamento().isZero());
}

TEST_F(FichaTest, RemovingAnItemWithAmountsAsksFirst)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "10", "20");
    m_scenario->budgetRow(p, 2, "0", "0");
    TFrmFicha* f = abrir(p);
    ASSERT_TRUE(f->CdsOrcamento->locate("CODIGO", 1));

    m_msgs->answerQuestion(false);
    f->BtnRemoverClick();
    ASSERT_EQ(m_msgs->questions().size(), 1u);
    EXPECT_EQ(m_msgs->questions()[0], QStringLiteral("Este serviço possui valores. Deseja removê-lo mesmo assim?"));
    EXPECT_EQ(f->CdsOrcamento->recordCount(), 2);

    m_msgs->answerQuestion(true);
    f->BtnRemoverClick();
    EXPECT_EQ(f->CdsOrcamento->recordCount(), 1);
    EXPECT_EQ(grade(f), QStringList({"LICENCIAMENTO|0,00|0,00"}));

    // No amounts: no question.
    f->BtnRemoverClick();
    EXPECT_EQ(m_msgs->questions().size(), 2u);
    EXPECT_EQ(f->CdsOrcamento->recordCount(), 0);
    f->BtnRemoverClick();  // nothing left: nothing happens
    EXPECT_EQ(m_msgs->questions().size(), 2u);
    // The totals follow the removal; the stored budget waits for the save.
    EXPECT_TRUE(f->VLOrcamento().isZero());
    EXPECT_EQ(f->LblTotalOrc->text(), QStringLiteral("0,00"));
    EXPECT_EQ(m_reg->scalar("SELECT COUNT(*) FROM LCRENAVAM_ORCAMENTO").toInt(), 2);
}

TEST_F(FichaTest, AddingFromTheCatalog)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "10", "20");
    TFrmFicha* f = abrir(p);

    QStringList vistos;
    whenModal([&vistos](QWidget* w) {
        auto* catalogo = qobject_cast<TFrmOrcamento*>(w);
        ASSERT_NE(catalogo, nullptr);
        vistos = catalogo->orcamentos();
        // The row of item 4 ("PLACA") in the catalog's code order.
        catalogo->GridOrcamento->setCurrentIndex(catalogo->GridOrcamento->model()->index(3, 0));
        catalogo->BtnSelecionar->click();
    });
    f->BtnOrcamentoClick();
    EXPECT_EQ(vistos, QStringList({"1"}));
    EXPECT_EQ(grade(f), QStringList({"TRANSFERENCIA|10,00|20,00", "PLACA|0,00|0,00"}));
    EXPECT_FALSE(f->InclusaoOrcamentoLiberada());
    EXPECT_EQ(FrmOrcamento, nullptr);

    // Closing without choosing adds nothing.
    whenModal([](QWidget* w) { qobject_cast<TFrmOrcamento*>(w)->BtnFechar->click(); });
    f->BtnOrcamentoClick();
    EXPECT_EQ(f->CdsOrcamento->recordCount(), 2);
}

TEST_F(FichaTest, TheCatalogIsAnsweredThroughTheModalSeam)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "10", "20");
    TFrmFicha* f = abrir(p);
    ScriptedWindows janelas;
    QStringList vistos;
    janelas.answer<TFrmOrcamento>([&vistos](TFrmOrcamento& catalogo) {
        vistos = catalogo.orcamentos();
        // The row of item 4 ("PLACA") in the catalog's code order, chosen by the window's own handler.
        catalogo.GridOrcamento->setCurrentIndex(catalogo.GridOrcamento->model()->index(3, 0));
        catalogo.BtnSelecionarClick();
        return catalogo.result();
    });
    f->BtnOrcamentoClick();
    EXPECT_EQ(vistos, QStringList({"1"}));
    EXPECT_EQ(grade(f), QStringList({"TRANSFERENCIA|10,00|20,00", "PLACA|0,00|0,00"}));

    // Closed without a choice: nothing comes in.
    janelas.answer<TFrmOrcamento>([](TFrmOrcamento& catalogo) {
        catalogo.reject();
        return int(QDialog::Rejected);
    });
    f->BtnOrcamentoClick();
    EXPECT_EQ(f->CdsOrcamento->recordCount(), 2);
    EXPECT_EQ(janelas.opened(), std::vector<QString>({"TFrmOrcamento", "TFrmOrcamento"}));
}

// A clerk clicks a budget cell that is already highlighted and types at
// once: whatever is typed is taken, however fast (no wait anywhere between the
// click, the keys and Enter).
TEST_F(FichaTest, AmountTypedRightAfterClickingTheHighlightedCellIsKept)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "10", "20");
    m_scenario->budgetRow(p, 2, "30", "40");
    TFrmFicha* f = abrir(p);
    QTableView* grid = f->GridOrcamento;
    const struct {
        int row, column;
        const char* teclas;
        const char* mostrado;
    } casos[] = {{0, 2, "150", "150,00"}, {1, 1, "77", "77,00"}, {1, 2, "12", "12,00"}, {0, 1, "3,5", "3,50"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        const QModelIndex celula = f->DsOrcamento->index(c.row, c.column);
        grid->setFocus();
        grid->setCurrentIndex(celula);
        ASSERT_TRUE(grid->selectionModel()->isSelected(celula));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(celula).center());
        // Each key to whatever has the focus, as the keyboard sends it.
        for (const char* t = c.teclas; *t; ++t)
            QTest::keyClick(QApplication::focusWidget(), *t);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(f->DsOrcamento->index(c.row, c.column).data().toString(), QString::fromLatin1(c.mostrado));
    }
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(f->LblTotalOrc->text(), QStringLiteral("242,50"));
}

// A negative amount is refused as the cell is left, and the cell keeps the
// focus; the row keeps its amount.
TEST_F(FichaTest, NegativeAmountRefusedWhenTheCellIsLeft)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "10", "20");
    m_scenario->budgetRow(p, 2, "30", "40");
    TFrmFicha* f = abrir(p);
    QTableView* grid = f->GridOrcamento;
    for (int coluna : {2, 1}) {
        SCOPED_TRACE(coluna);
        m_msgs->clear();
        grid->setFocus();
        grid->setCurrentIndex(f->DsOrcamento->index(1, coluna));
        QTest::keyClick(grid, '-');
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid);
        QTest::keyClicks(editor, "15");
        // The clerk clicks into the observation.
        QTest::mouseClick(f->edtObservacao, Qt::LeftButton);
        QCoreApplication::processEvents();

        ASSERT_EQ(m_msgs->shown().size(), 1u);
        EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Error);
        EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Valor inválido"));
        EXPECT_EQ(grade(f)[1], QStringLiteral("LICENCIAMENTO|30,00|40,00"));
        EXPECT_FALSE(f->CdsOrcamento->isEditing());
        EXPECT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(grid->currentIndex(), f->DsOrcamento->index(1, coluna));
        EXPECT_EQ(f->LblTotalOrc->text(), QStringLiteral("100,00"));
    }

    // Through the table itself, the same refusal.
    m_msgs->clear();
    EXPECT_FALSE(f->DsOrcamento->setData(f->DsOrcamento->index(0, 2), QStringLiteral("-0,01")));
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Valor inválido"));
    EXPECT_EQ(grade(f)[0], QStringLiteral("TRANSFERENCIA|10,00|20,00"));
}

}  // namespace
}  // namespace kolvar::test
