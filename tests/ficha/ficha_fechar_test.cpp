// Closing the Ficha with unsaved changes asks first ("Deseja gravar as
// alterações?": Sim saves and closes only when the save got through, Não
// drops the work and closes, Cancelar stays); with nothing changed it closes
// at once. A save that got through says so on the screen, without a box.
#include "ficha_test.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "books_check.h"
#include "dataset/dataset_model.h"
#include "dataset/query.h"
#include "dateedit.h"
#include "failing_commit.h"
#include "formato.h"
#include "untficha.h"
#include "untfinancelink.h"

namespace kolvar::test {
namespace {

const QString kPergunta = QStringLiteral("Deseja gravar as alterações?");

class FichaFecharTest : public FichaTest {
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

    // A process with one budget item, 100,00 for the client.
    Process processo()
    {
        Process p;
        m_scenario->process(p);
        m_scenario->budgetRow(p, 2, "0", "100");
        m_scenario->budgetCharge(p, 2, "0", "100");
        return p;
    }
    QString clienteGravado()
    {
        return formato::valor(m_reg->scalar("SELECT LORVALOR_CLIENTE FROM LCRENAVAM_ORCAMENTO").toCurrency());
    }
    int lancamentos() { return m_fin->scalar("SELECT COUNT(*) FROM FIN_LANCAMENTO").toInt(); }
};

TEST_F(FichaFecharTest, NothingChangedClosesAtOnce)
{
    const Process p = processo();
    for (bool porBotao : {true, false}) {
        TFrmFicha* f = abrir(p);
        // Looking is not changing: a value typed and put back, a state change.
        f->edtObservacao->setText(QStringLiteral("OUTRA"));
        f->edtObservacao->setText(QStringLiteral("CLIENTE VOLTA SEXTA"));
        EXPECT_FALSE(f->AlteracoesPendentes());
        if (porBotao)
            f->BtnFechar->click();
        else
            f->close();  // the window's own close button
        EXPECT_FALSE(f->isVisible());
        EXPECT_TRUE(m_msgs->questions().empty());
        m_ficha.reset();
    }
}

TEST_F(FichaFecharTest, UnsavedChangesAskFirst)
{
    const Process p = processo();
    const int semeados = lancamentos();  // the stored budget's charge
    TFrmFicha* f = abrir(p);
    ASSERT_TRUE(f->DsOrcamento->setData(f->DsOrcamento->index(0, 2), QStringLiteral("150")));
    EXPECT_TRUE(f->AlteracoesPendentes());

    // Cancelar: back to the screen, the work still there.
    m_msgs->answerYesNoCancel(Resposta::Cancelar);
    f->BtnFechar->click();
    ASSERT_EQ(m_msgs->questions(), std::vector<QString>{kPergunta});
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->LblClienteOrc->text(), QStringLiteral("150,00"));
    EXPECT_EQ(f->CadState(), csEdit);

    // Sim: saved, then closed.
    m_msgs->answerYesNoCancel(Resposta::Sim);
    f->close();
    EXPECT_EQ(m_msgs->questions().size(), 2u);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(clienteGravado(), QStringLiteral("150,00"));
    EXPECT_EQ(lancamentos(), semeados + 2);
    m_ficha.reset();

    // Não: the work is dropped, on both databases, and the screen closes.
    TFrmFicha* g = abrir(p);
    g->edtObservacao->setText(QStringLiteral("NAO VAI FICAR"));
    ASSERT_TRUE(g->DsOrcamento->setData(g->DsOrcamento->index(0, 2), QStringLiteral("10")));
    kolvar::Query* q = DtmFinanceLink->QConexao;
    q->close();
    q->sql().clear();
    q->sql() << "UPDATE LCRENAVAM SET LRFICHA=1234";  // pending work of the screen's transactions
    q->execSql();
    m_msgs->answerYesNoCancel(Resposta::Nao);
    g->BtnFechar->click();
    EXPECT_EQ(m_msgs->questions().size(), 3u);
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(clienteGravado(), QStringLiteral("150,00"));
    EXPECT_EQ(m_reg->scalar("SELECT LROBSERVACAO FROM LCRENAVAM").toString(), QStringLiteral("CLIENTE VOLTA SEXTA"));
    EXPECT_EQ(m_reg->scalar("SELECT LRFICHA FROM LCRENAVAM").toInt(), 77);
    EXPECT_EQ(lancamentos(), semeados + 2);
}

// An amount still open in a budget cell is work too.
TEST_F(FichaFecharTest, AnAmountStillInTheCellCounts)
{
    const Process p = processo();
    TFrmFicha* f = abrir(p);
    QTableView* grid = f->GridOrcamento;
    grid->setFocus();
    grid->setCurrentIndex(f->DsOrcamento->index(0, 2));
    QTest::keyClick(grid, '4');
    ASSERT_NE(QApplication::focusWidget(), grid);
    m_msgs->answerYesNoCancel(Resposta::Sim);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(clienteGravado(), QStringLiteral("4,00"));
}

// Sim closes only a screen whose save got through; otherwise the error is
// shown and the work stays on the screen.
TEST_F(FichaFecharTest, YesWithASaveThatStopsStaysOpen)
{
    const Process p = processo();
    TFrmFicha* f = abrir(p);
    f->dtpVistoria->setFocus();
    QTest::keyClick(f->dtpVistoria, Qt::Key_Home);
    QTest::keyClicks(f->dtpVistoria, "12");
    m_msgs->answerYesNoCancel(Resposta::Sim);
    f->BtnFechar->click();
    EXPECT_TRUE(f->isVisible());
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Vistoria: '12/  /    ' não é uma data válida"));
    EXPECT_EQ(f->CadState(), csEdit);
    EXPECT_EQ(f->LblStatus->text(), QString());
    EXPECT_EQ(m_reg->scalar("SELECT COUNT(*) FROM LCRENAVAM_COMPLEMENTO").toInt(), 0);
}

TEST_F(FichaFecharTest, YesWithACommitThatFailsStaysOpenAndNeverSaysSaved)
{
    const Process p = processo();
    installFailingCommitTrigger(m_registry);
    createDataModules();
    TFrmFicha* f = abrir(p);
    ASSERT_TRUE(f->DsOrcamento->setData(f->DsOrcamento->index(0, 2), QStringLiteral("150")));
    kolvar::Query* q = DtmFinanceLink->QConexao;
    q->close();
    q->sql().clear();
    q->sql() << kFailNextCommit;
    q->execSql();
    m_msgs->answerYesNoCancel(Resposta::Sim);
    f->BtnFechar->click();
    EXPECT_TRUE(f->isVisible());
    ASSERT_FALSE(m_msgs->shown().empty());
    EXPECT_TRUE(m_msgs->lastText().startsWith(QStringLiteral("Erro ao gravar Processo:"))) << m_msgs->lastText().toStdString();
    EXPECT_EQ(f->LblStatus->text(), QString());
}

// A save that got through says so on the screen, with no box to close.
TEST_F(FichaFecharTest, ASaveSaysSoWithoutABox)
{
    const Process p = processo();
    TFrmFicha* f = abrir(p);
    EXPECT_EQ(f->LblStatus->text(), QString());
    ASSERT_TRUE(f->DsOrcamento->setData(f->DsOrcamento->index(0, 2), QStringLiteral("120")));
    const QTime antes = QTime::currentTime();
    f->BtnGravar->click();
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    const QStringList possiveis = {QStringLiteral("Processo gravado às %1.").arg(antes.toString("HH:mm")),
                                   QStringLiteral("Processo gravado às %1.").arg(QTime::currentTime().toString("HH:mm"))};
    EXPECT_TRUE(possiveis.contains(f->LblStatus->text())) << f->LblStatus->text().toStdString();
    EXPECT_TRUE(f->LblStatus->isVisible());
    EXPECT_FALSE(f->AlteracoesPendentes());
    // Saved and closed: no question.
    f->BtnFechar->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(m_msgs->questions().empty());
}

// The routine the screen's other ways out use (the search panel's "open
// another process"): true when the screen may leave what it shows.
TEST_F(FichaFecharTest, ResolvingPendingChangesForAnotherProcess)
{
    const Process p = processo();
    TFrmFicha* f = abrir(p);
    EXPECT_TRUE(f->ResolverAlteracoesPendentes());  // nothing to ask
    f->edtObservacao->setText(QStringLiteral("LIGAR DEPOIS"));
    ASSERT_TRUE(f->AlteracoesPendentes());

    m_msgs->answerYesNoCancel(Resposta::Cancelar);
    EXPECT_FALSE(f->ResolverAlteracoesPendentes());
    EXPECT_EQ(f->edtObservacao->text(), QStringLiteral("LIGAR DEPOIS"));

    m_msgs->answerYesNoCancel(Resposta::Sim);
    EXPECT_TRUE(f->ResolverAlteracoesPendentes());
    EXPECT_EQ(m_reg->scalar("SELECT LROBSERVACAO FROM LCRENAVAM").toString(), QStringLiteral("LIGAR DEPOIS"));
    EXPECT_FALSE(f->AlteracoesPendentes());
    EXPECT_EQ(m_msgs->questions().size(), 2u);
}

}  // namespace
}  // namespace kolvar::test
