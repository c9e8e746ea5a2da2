// Saving from the Ficha as the clerk does it: what the screen hands over
// reaches both databases, a new screen shows it again with its log line, the
// commission date goes through the password window and the input box, and a
// save stopped by a half-typed date leaves nothing committed and the screen
// still usable.
#include "ficha_test.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "dataset/dataset_model.h"
#include "dataset/query.h"
#include "failing_commit.h"
#include "dateedit.h"
#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "formato.h"
#include "books_check.h"
#include "listapagamentos.h"
#include "modal.h"
#include "scripted_windows.h"
#include "settings.h"
#include "untdados.h"
#include "untfinancelink.h"
#include "untficha.h"
#include "untsenha.h"

namespace kolvar::test {
namespace {

const char* const kHistoricoInicial = "MARIA DO BALCAO 01/12/2026 09:15 INCLUIU O PROCESSO";

Currency reais(const char* texto)
{
    return *Currency::fromDecimalText(QString::fromLatin1(texto));
}

// The commission code for one test, as the site's setting would give it.
class CodigoComissao {
public:
    CodigoComissao() { qputenv("KOLVAR_AUTORIZACAO_COMISSAO", "KQZ"), settings::reload(); }
    ~CodigoComissao() { qunsetenv("KOLVAR_AUTORIZACAO_COMISSAO"), settings::reload(); }
};

// Answers the next password window: the code and its challenge, then "Acessar".
void digitarSenha(const QString& senha)
{
    whenModal([senha](QWidget* w) {
        auto* frm = qobject_cast<TFrmSenha*>(w);
        ASSERT_NE(frm, nullptr);
        frm->EdtSenha->setText(senha);
        frm->EdtImagem->setText(frm->desafio());
        frm->BtnAcessar->click();
        if (frm->isVisible())  // refused: the window stays until closed
            frm->BtnFechar->click();
    });
}

// Types into a masked date field from its first place, as the clerk would.
void digitarData(TDateMaskEdit* campo, const char* digitos)
{
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_Home);
    QTest::keyClicks(campo, QString::fromLatin1(digitos));
}

QString grade(TFrmFicha* f, int row)
{
    return QStringLiteral("%1|%2|%3")
        .arg(f->DsOrcamento->index(row, 0).data().toString(), f->DsOrcamento->index(row, 1).data().toString(),
             f->DsOrcamento->index(row, 2).data().toString());
}

class FichaGravarTest : public FichaTest {
protected:
    // Whatever the scenario, what it left committed keeps the books in order.
    void TearDown() override
    {
        m_ficha.reset();
        freeDataModules();
        if (!HasFatalFailure())
            expectBooksInOrder(*m_db);
        FichaTest::TearDown();
    }

    int m_semeado = 0;  // the seeded charge posting, left out of lancamentos()

    // A process with a stored budget (LICENCIAMENTO, 100,00 for the client),
    // a complement with a DUT date and an access history.
    Process processoComFicha()
    {
        Process p;
        m_scenario->process(p);
        m_scenario->budgetRow(p, 2, "0", "100");
        // The charge posting of the save that stored it.
        m_semeado = m_scenario->budgetCharge(p, 2, "0", "100");
        m_reg->exec("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO, LCODATA_DUT, LCOVALOR) "
                    "VALUES ('20261201', 1, '2010-02-01', 0)");
        m_reg->exec(QStringLiteral("INSERT INTO LCRENAVAM_ACESSO (LAPROCESSO_DATA, LAPROCESSO_NRO, LAHISTORICO) "
                                   "VALUES ('20261201', 1, '%1')")
                        .arg(QString::fromLatin1(kHistoricoInicial)));
        return p;
    }

    // Each committed posting as "history: type account value; ...", lines in
    // number order, after checking that its debits equal its credits.
    QStringList lancamentos()
    {
        QStringList lidos;
        for (const auto& l : m_fin->rows("SELECT FLCCODIGO, FLCHISTORICO FROM FIN_LANCAMENTO ORDER BY FLCCODIGO")) {
            if (l[0].toInt() == m_semeado)
                continue;
            QStringList itens;
            Currency debitos, creditos;
            for (const auto& i : m_fin->rows(QStringLiteral("SELECT FLITIPO_LANC, FPCCODIGO, FLIVALOR FROM "
                                                              "FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=%1 ORDER BY FLICODIGO")
                                                   .arg(l[0].toInt()))) {
                (i[0].toString() == QLatin1String("D") ? debitos : creditos) += i[2].toCurrency();
                itens << i[0].toString() + QLatin1Char(' ') + i[1].toString().trimmed() + QLatin1Char(' ') +
                             formato::valor(i[2].toCurrency());
            }
            EXPECT_EQ(debitos, creditos) << l[1].toString().toStdString();
            lidos << l[1].toString() + QStringLiteral(": ") + itens.join(QStringLiteral("; "));
        }
        return lidos;
    }

    QString historico()
    {
        return m_reg->scalar("SELECT LAHISTORICO FROM LCRENAVAM_ACESSO WHERE LAPROCESSO_DATA='20261201' "
                             "AND LAPROCESSO_NRO=1")
            .toString();
    }

    Currency clienteGravado(int item)
    {
        return m_reg->scalar(QStringLiteral("SELECT LORVALOR_CLIENTE FROM LCRENAVAM_ORCAMENTO WHERE LORORCAMENTO=%1")
                                 .arg(item))
            .toCurrency();
    }

    fb::Value complemento(const char* coluna)
    {
        return m_reg->scalar(QStringLiteral("SELECT %1 FROM LCRENAVAM_COMPLEMENTO WHERE LCOPROCESSO_DATA='20261201' "
                                            "AND LCOPROCESSO_NRO=1")
                                 .arg(QString::fromLatin1(coluna)));
    }
};

TEST_F(FichaGravarTest, EditSavedReachesBothDatabasesAndReopensWithItsLogLine)
{
    const Process p = processoComFicha();
    TFrmFicha* f = abrir(p);
    ASSERT_EQ(f->CadState(), csEdit);
    ASSERT_EQ(grade(f, 0), QStringLiteral("LICENCIAMENTO|0,00|100,00"));

    digitarData(f->dtpDut, "05022010");
    ASSERT_EQ(f->dtpDut->Text(), QStringLiteral("05/02/2010"));

    // Money paid out to the shop, taken on screen and not stored yet.
    pagamentos::Pagamento saida;
    saida.data = "01/12/2026";
    saida.es = "S";
    saida.agente = "LOJA";
    saida.historico = "KLV1A23   AUTO CENTRO LESTE";
    saida.usuario = "MARIA DO BALCAO";
    saida.recurso = "DINHEIRO";
    saida.valor = reais("-25");
    saida.lancamento = "31";
    saida.autorizado = "S";
    f->Pagamentos().adicionar(saida);
    ASSERT_EQ(f->LtvPgto->topLevelItem(0)->text(6), QStringLiteral("(25,00)"));

    // The new client amount is still in the open cell when "Gravar" is pressed.
    QTableView* grid = f->GridOrcamento;
    grid->setFocus();
    grid->setCurrentIndex(f->DsOrcamento->index(0, 2));
    QTest::keyClick(grid, '1');
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, "50");
    f->BtnGravar->click();

    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(f->CadState(), csBrowse);
    EXPECT_FALSE(f->BtnGravar->isEnabled());
    EXPECT_TRUE(f->BtnImprimir->isEnabled());
    EXPECT_EQ(f->LinhasLog, QStringList{"Data DUT: 01/02/2010 => 05/02/2010"});
    // The screen keeps what was entered; it does not reload.
    EXPECT_EQ(grade(f, 0), QStringLiteral("LICENCIAMENTO|0,00|150,00"));
    EXPECT_EQ(f->dtpDut->Text(), QStringLiteral("05/02/2010"));

    // Registry: complement, budget, payment row and the log line, committed.
    EXPECT_EQ(complemento("LCODATA_DUT").toDate(), QDate(2010, 2, 5));
    EXPECT_EQ(clienteGravado(2), reais("150"));
    EXPECT_EQ(historico(), QString::fromLatin1(kHistoricoInicial) +
                               QStringLiteral("\r   ~ Data DUT: 01/02/2010 => 05/02/2010"));
    const auto pagamentos = m_reg->rows("SELECT LPGCODIGO, LPGTIPO, LPGVALOR, LPGHISTORICO, LPGUSUARIO, "
                                          "LPGFINANCEIRO FROM LCRENAVAM_PAGAMENTO");
    ASSERT_EQ(pagamentos.size(), 1u);
    EXPECT_EQ(pagamentos[0][1].toString(), "L");
    EXPECT_EQ(pagamentos[0][2].toCurrency(), reais("-25"));
    EXPECT_EQ(pagamentos[0][3].toString(), "KLV1A23   AUTO CENTRO LESTE");
    EXPECT_EQ(pagamentos[0][4].toString(), "MARIA DO BALCAO");
    EXPECT_EQ(pagamentos[0][5].toInt(), 31);
    EXPECT_EQ(f->PgtoCodigos, QStringList{QString::number(pagamentos[0][0].toInt())});

    // Finance: only the client side changed, cancelled at 100 and charged at 150.
    EXPECT_EQ(lancamentos(),
              QStringList({"ORÇAMENTO PROC 20261201.1 FC 77 KLV1A23: D 1.01.10.000010 150,00; C 6.01.02 150,00",
                           "CANCELAMENTO SERVIÇOS PROC 20261201.1 FC 77 KLV1A23: D 6.01.02 100,00; "
                           "C 1.01.10.000010 100,00"}));
    EXPECT_EQ(m_fin->scalar("SELECT COUNT(*) FROM FIN_PLANOCONTAS WHERE FPCCODIGO IN ('1.01.10.000010', "
                            "'1.01.11.000005')")
                  .toInt(),
              2);

    f->BtnFechar->click();
    m_ficha.reset();

    TFrmFicha* g = abrir(p);
    EXPECT_EQ(g->CadState(), csEdit);
    EXPECT_EQ(g->dtpDut->Text(), QStringLiteral("05/02/2010"));
    EXPECT_EQ(g->LDataDUT, QDate(2010, 2, 5));
    EXPECT_EQ(grade(g, 0), QStringLiteral("LICENCIAMENTO|0,00|150,00"));
    ASSERT_EQ(g->LtvPgto->topLevelItemCount(), 1);
    EXPECT_EQ(g->LtvPgto->topLevelItem(0)->text(6), QStringLiteral("(25,00)"));

    g->BtnLogs->click();
    EXPECT_TRUE(g->PnLogs->isVisible());
    EXPECT_TRUE(g->BtnOk->hasFocus());
    EXPECT_EQ(g->LblTituloLog->text(), QStringLiteral("Log do Processo 20261201.1"));
    EXPECT_TRUE(g->DBMemo1->isReadOnly());
    const QStringList memo = g->DBMemo1->toPlainText().split(QRegularExpression(QStringLiteral("[\r\n\u2029]")));
    EXPECT_EQ(memo, QStringList({QString::fromLatin1(kHistoricoInicial),
                                 QStringLiteral("   ~ Data DUT: 01/02/2010 => 05/02/2010")}));
    // Reading the memo (a click into it, then off to "Ok") writes nothing back.
    QTest::mouseClick(g->DBMemo1->viewport(), Qt::LeftButton);
    QTest::keyClick(g->DBMemo1->viewport(), Qt::Key_End);
    QTest::mouseClick(g->BtnOk, Qt::LeftButton);
    EXPECT_FALSE(DtmDados->QAcesso->isEditing());

    EXPECT_FALSE(g->PnLogs->isVisible());
    g->BtnLogs->click();
    ASSERT_TRUE(g->PnLogs->isVisible());
    g->BtnFecharLog->click();
    EXPECT_FALSE(g->PnLogs->isVisible());

    g->BtnFechar->click();
    m_ficha.reset();
    EXPECT_EQ(historico(), QString::fromLatin1(kHistoricoInicial) +
                               QStringLiteral("\r   ~ Data DUT: 01/02/2010 => 05/02/2010"));
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
}

TEST_F(FichaGravarTest, LogsWithoutAProcessWarns)
{
    TFrmFicha* f = abrir(QString(), 0);
    f->BtnLogs->click();
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Warning);
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Não há processo para ver o Log."));
    EXPECT_FALSE(f->PnLogs->isVisible());
}

TEST_F(FichaGravarTest, CommissionDateBehindTheCodeAndClearedByCancelling)
{
    CodigoComissao codigo;
    Process p;
    m_scenario->process(p);
    TFrmFicha* f = abrir(p);

    // A wrong code: no question for the date, the caption stays.
    digitarSenha(QStringLiteral("ABC"));
    f->BtnDtComisLoja->click();
    EXPECT_TRUE(m_msgs->inputPrompts().empty());
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Senha inválida!"));
    EXPECT_EQ(f->BtnDtComisLoja->text(), QStringLiteral("__/__/____"));

    m_msgs->clear();
    m_msgs->answerInput(QStringLiteral("20/4/2024"));
    digitarSenha(QStringLiteral("KQZ"));
    f->BtnDtComisLoja->click();
    ASSERT_EQ(m_msgs->inputPrompts().size(), 1u);
    EXPECT_EQ(m_msgs->inputPrompts()[0],
              QStringLiteral("Data Comissão da Loja|Informe a data de Comissão da Loja:\r(Formato: dd/mm/aaaa)"));
    EXPECT_EQ(f->BtnDtComisLoja->text(), QStringLiteral("20/04/2024"));
    EXPECT_TRUE(m_msgs->shown().empty());
    f->BtnGravar->click();
    EXPECT_EQ(f->CadState(), csBrowse);
    EXPECT_EQ(complemento("LCODATA_COMISSAO_LOJA").toDate(), QDate(2024, 4, 20));

    // Editing again: cancelling the box clears the date, and the save stores none.
    f->BtnAlterarClick();
    m_msgs->clear();
    m_msgs->answerInput(std::nullopt);
    digitarSenha(QStringLiteral("KQZ"));
    f->BtnDtComisLoja->click();
    EXPECT_EQ(f->BtnDtComisLoja->text(), QStringLiteral("__/__/____"));
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Data inválida!"));
    m_msgs->clear();
    f->BtnGravar->click();
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_TRUE(complemento("LCODATA_COMISSAO_LOJA").isNull());
    EXPECT_EQ(m_reg->scalar("SELECT COUNT(*) FROM LCRENAVAM_COMPLEMENTO").toInt(), 1);
}

TEST_F(FichaGravarTest, ThePasswordWindowOfTheCommissionDateIsAnsweredThroughTheSeam)
{
    CodigoComissao codigo;
    Process p;
    m_scenario->process(p);
    TFrmFicha* f = abrir(p);
    ScriptedWindows janelas;
    // The window as the caller configured it, checked by its own handler.
    janelas.answer<TFrmSenha>([](TFrmSenha& senha) {
        EXPECT_EQ(senha.modo(), msFixo);
        senha.EdtSenha->setText(QStringLiteral("KQZ"));
        senha.EdtImagem->setText(senha.desafio());
        senha.BtnAcessarClick();
        return senha.result();
    });
    m_msgs->answerInput(QStringLiteral("20/4/2024"));
    f->BtnDtComisLoja->click();
    EXPECT_EQ(f->BtnDtComisLoja->text(), QStringLiteral("20/04/2024"));

    // Closed without access: no question for the date.
    janelas.answer<TFrmSenha>([](TFrmSenha& senha) {
        senha.reject();
        return int(QDialog::Rejected);
    });
    f->BtnDtComisLoja->click();
    EXPECT_EQ(f->BtnDtComisLoja->text(), QStringLiteral("20/04/2024"));
    EXPECT_EQ(m_msgs->inputPrompts().size(), 1u);
    EXPECT_EQ(janelas.opened(), std::vector<QString>({"TFrmSenha", "TFrmSenha"}));
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
}

TEST_F(FichaGravarTest, ARowAnotherWorkstationIsChangingIsToldInPortugueseAndTheSaveCanBeTriedAgain)
{
    const Process p = processoComFicha();
    TFrmFicha* f = abrir(p);
    // Another workstation is saving the same process: its change of the
    // complement is not committed yet.
    fb::Transaction transacao(&m_reg->connection(), kTpb);
    transacao.start();
    execute(m_reg->connection(), transacao,
            QStringLiteral("UPDATE LCRENAVAM_COMPLEMENTO SET LCOVALOR=1 WHERE LCOPROCESSO_DATA='20261201' "
                           "AND LCOPROCESSO_NRO=1"));
    f->edtObservacao->setText(QStringLiteral("LIGAR PARA O CLIENTE"));
    f->BtnGravar->click();
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Outro usuário está alterando este mesmo processo neste momento.\n"
                                                 "A operação pode ser tentada novamente."));
    EXPECT_TRUE(m_msgs->shown()[0].detail.contains(QStringLiteral("update conflicts with concurrent update")))
        << m_msgs->shown()[0].detail.toStdString();
    EXPECT_EQ(f->CadState(), csEdit);

    transacao.rollback();
    m_msgs->clear();
    f->BtnGravar->click();
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(m_reg->scalar("SELECT LROBSERVACAO FROM LCRENAVAM").toString(), QStringLiteral("LIGAR PARA O CLIENTE"));
}

TEST_F(FichaGravarTest, AgentChoicePrefillsThePaymentHistory)
{
    Process p;
    m_scenario->process(p);
    TFrmFicha* f = abrir(p);
    ASSERT_EQ(f->edtHistoricoPgto->text(), QStringLiteral("KLV1A23"));

    // The screen's own resets of the combo are no choice of the clerk's.
    f->edtHistoricoPgto->setText(QStringLiteral("TROCO"));
    f->SetCadState(csEdit);
    EXPECT_EQ(f->CmbAgente->currentIndex(), -1);
    EXPECT_EQ(f->edtHistoricoPgto->text(), QStringLiteral("TROCO"));

    const struct {
        Qt::Key tecla;
        int indice;
        const char* historico;
    } escolhas[] = {
        {Qt::Key_Down, 0, "KLV1A23"},
        {Qt::Key_Down, 1, "KLV1A23   AUTO CENTRO LESTE"},
        {Qt::Key_Up, 0, "KLV1A23"},
    };
    f->CmbAgente->setFocus();
    for (const auto& e : escolhas) {
        SCOPED_TRACE(e.historico);
        QTest::keyClick(f->CmbAgente, e.tecla);
        EXPECT_EQ(f->CmbAgente->currentIndex(), e.indice);
        EXPECT_EQ(f->edtHistoricoPgto->text(), QString::fromLatin1(e.historico));
    }
    EXPECT_TRUE(m_msgs->shown().empty());
}

TEST_F(FichaGravarTest, HalfTypedDateStopsTheSaveCommitsNothingAndTheScreenGoesOn)
{
    const Process p = processoComFicha();
    TFrmFicha* f = abrir(p);
    ASSERT_TRUE(f->DsOrcamento->setData(f->DsOrcamento->index(0, 2), QStringLiteral("150")));
    digitarData(f->dtpVistoria, "12");
    ASSERT_EQ(f->dtpVistoria->Text(), QStringLiteral("12/  /    "));

    f->BtnGravar->click();
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Vistoria: '12/  /    ' não é uma data válida"));
    EXPECT_EQ(f->CadState(), csEdit);
    EXPECT_TRUE(f->BtnGravar->isEnabled());
    EXPECT_TRUE(f->LinhasLog.isEmpty());

    EXPECT_TRUE(complemento("LCODATA_VISTORIA").isNull());
    EXPECT_EQ(clienteGravado(2), reais("100"));
    EXPECT_EQ(historico(), QString::fromLatin1(kHistoricoInicial));
    EXPECT_TRUE(lancamentos().isEmpty());
    EXPECT_EQ(m_fin->scalar("SELECT COUNT(*) FROM FIN_PLANOCONTAS WHERE FPCCODIGO = '1.01.11.000005'").toInt(), 0);

    // The clerk finishes the date and saves again: one save's worth, once.
    QTest::keyClicks(f->dtpVistoria, "032026");
    ASSERT_EQ(f->dtpVistoria->Text(), QStringLiteral("12/03/2026"));
    m_msgs->clear();
    f->BtnGravar->click();
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(f->CadState(), csBrowse);
    EXPECT_EQ(complemento("LCODATA_VISTORIA").toDate(), QDate(2026, 3, 12));
    EXPECT_EQ(clienteGravado(2), reais("150"));
    EXPECT_EQ(historico(), QString::fromLatin1(kHistoricoInicial) +
                               QStringLiteral("\r   ~ Data Vistoria:   /  /     => 12/03/2026"));
    EXPECT_EQ(lancamentos().size(), 2);
    EXPECT_EQ(m_reg->scalar("SELECT COUNT(*) FROM LCRENAVAM_ORCAMENTO").toInt(), 1);
}

TEST_F(FichaGravarTest, AmountRefusedInTheOpenCellStopsTheSave)
{
    const Process p = processoComFicha();
    TFrmFicha* f = abrir(p);
    QTableView* grid = f->GridOrcamento;
    grid->setFocus();
    grid->setCurrentIndex(f->DsOrcamento->index(0, 2));
    QTest::keyClick(grid, 'x');
    ASSERT_NE(QApplication::focusWidget(), grid);
    f->BtnGravar->click();

    // The refusal is the table's own message; nothing is saved over it.
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(f->CadState(), csEdit);
    EXPECT_EQ(grade(f, 0), QStringLiteral("LICENCIAMENTO|0,00|100,00"));
    EXPECT_EQ(clienteGravado(2), reais("100"));
    EXPECT_TRUE(lancamentos().isEmpty());
    EXPECT_EQ(historico(), QString::fromLatin1(kHistoricoInicial));
}

TEST_F(FichaGravarTest, SaveWithoutAProcessKeyIsRefusedAndEndsInBrowse)
{
    TFrmFicha* f = abrir(QString(), 0);
    f->BtnIncluirClick();
    ASSERT_EQ(f->CadState(), csInsert);
    f->BtnGravar->click();
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Ocorreu um erro ao gravar processo. Operação cancelada!"));
    EXPECT_EQ(f->CadState(), csBrowse);
    EXPECT_EQ(m_reg->scalar("SELECT COUNT(*) FROM LCRENAVAM_ACESSO").toInt(), 0);
}

// A commit the database refuses: the clerk is told, nothing is stored, and the
// screen shows again what the databases hold (everything pending on the ficha
// went back with the commit).
TEST_F(FichaGravarTest, ARefusedCommitIsShownAndTheScreenShowsWhatIsStored)
{
    const Process p = processoComFicha();
    installFailingCommitTrigger(m_registry);
    createDataModules();  // database triggers are read when a connection attaches

    TFrmFicha* f = abrir(p);
    ASSERT_EQ(f->CadState(), csEdit);
    digitarData(f->dtpDut, "05022010");
    ASSERT_TRUE(f->DsOrcamento->setData(f->DsOrcamento->index(0, 2), QStringLiteral("150")));
    Query* k = DtmFinanceLink->QConexao;
    k->sql().clear();
    k->sql() << kFailNextCommit;
    k->execSql();

    f->BtnGravar->click();
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Error);
    EXPECT_TRUE(m_msgs->lastText().startsWith(QStringLiteral("Erro ao gravar Processo:\r")));
    EXPECT_TRUE(m_msgs->lastText().contains(QStringLiteral("Nada foi gravado")));
    EXPECT_EQ(f->CadState(), csBrowse);
    // The screen shows the stored values again.
    EXPECT_EQ(f->dtpDut->Text(), QStringLiteral("01/02/2010"));
    EXPECT_EQ(grade(f, 0), QStringLiteral("LICENCIAMENTO|0,00|100,00"));
    // And nothing half-written on either database.
    EXPECT_EQ(complemento("LCODATA_DUT").toDate(), QDate(2010, 2, 1));
    EXPECT_EQ(clienteGravado(2), reais("100"));
    EXPECT_EQ(historico(), QString::fromLatin1(kHistoricoInicial));
    EXPECT_TRUE(lancamentos().isEmpty());
    EXPECT_EQ(m_reg->scalar("SELECT COUNT(*) FROM FALHA_COMMIT").toInt(), 0);
}

// Another clerk saved the process after this screen loaded it: the save stops
// and says so; nothing of this clerk's is written.
TEST_F(FichaGravarTest, AnotherClerksSaveSinceTheLoadStopsThisSave)
{
    const Process p = processoComFicha();
    TFrmFicha* f = abrir(p);
    ASSERT_EQ(f->CadState(), csEdit);
    m_reg->exec("UPDATE LCRENAVAM_COMPLEMENTO SET LCODATA_DUT = '2010-03-03'");
    f->edtObservacao->setText(QStringLiteral("SO A OBSERVACAO"));
    f->BtnGravar->click();
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Error);
    EXPECT_TRUE(m_msgs->lastText().startsWith(QStringLiteral("Outro usuário alterou este processo")))
        << m_msgs->lastText().toStdString();
    EXPECT_EQ(f->CadState(), csEdit);
    EXPECT_EQ(complemento("LCODATA_DUT").toDate(), QDate(2010, 3, 3));
    EXPECT_EQ(m_reg->scalar("SELECT LROBSERVACAO FROM LCRENAVAM").toString(), p.observation);
    EXPECT_EQ(historico(), QString::fromLatin1(kHistoricoInicial));
}

}  // namespace
}  // namespace kolvar::test
