// The budget-item catalog over real registry and finance databases: the
// proposal of the next code, saving (catalog committed at once, account left
// pending in the finance transaction), cancel, loading and choosing an item,
// the colours of items already in the ficha, and the refusals.
#include "books_check.h"
#include "classregistry.h"
#include "database_test.h"
#include "dataset/query.h"
#include "failing_commit.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "modal.h"
#include "scripted_messages.h"
#include "untcadastros.h"
#include "untfinancelink.h"
#include "untorcamento.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "aparencia.h"
#include "keys.h"
#include <memory>

using kolvar::MessageKind;
using kolvar::fb::Value;
using kolvar::test::ScriptedMessages;
using kolvar::test::teclar;

namespace {

// Fixture for the budget-item screen. It reads the committed catalog through m_reg and the finance
// database through m_fin, and it seeds data through m_scenario.
class Orcamento : public kolvar::test::DatabaseTest {
protected:
    // The catalog writes accounts: what it left committed keeps the books in order.
    void TearDown() override
    {
        kolvar::test::freeDataModules();
        // The books check runs only when no fatal assertion ended the test early, and only after
        // the data modules are freed.
        if (!HasFatalFailure())
            kolvar::test::expectBooksInOrder(*m_db);
        DatabaseTest::TearDown();
    }

    // Catalog items, committed as another workstation would have left them.
    void itens(const std::vector<std::pair<int, QString>>& lista)
    {
        // Each item's account code is "6.01." followed by the code padded to two digits. For
        // example, 7 gives "6.01.07" and 12 gives "6.01.12".
        for (const auto& [codigo, descricao] : lista)
            m_scenario->budgetItem(codigo, descricao, QStringLiteral("6.01.%1").arg(codigo, 2, 10, QLatin1Char('0')));
    }
    void conta(const QString& codigo, const QString& descricao, const QString& saldo)
    {
        // The balance is decimal text with a comma, such as "150,25". The optional result is
        // dereferenced, so the text must parse.
        m_scenario->account(codigo, descricao, *Currency::fromDecimalText(saldo));
    }

    std::unique_ptr<TFrmOrcamento> abrir()
    {
        auto frm = std::make_unique<TFrmOrcamento>();
        frm->show();
        // The focus assertions in the tests only hold once the window is active, hence the wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        return frm;
    }

    // The committed catalog: code -> (description, account code or null).
    std::vector<std::vector<Value>> catalogo()
    {
        // Rows are ordered by code, so tests index them by position. For example, row 0 is the
        // lowest code.
        return m_reg->rows(
            QStringLiteral("SELECT ORCODIGO, ORDESCRICAO, ORCOD_PLANO_CONTAS FROM CDORCAMENTO ORDER BY ORCODIGO"));
    }
    // An account as the Ficha's finance transaction sees it (pending work included).
    std::vector<std::vector<Value>> contaPendente(const QString& codigo)
    {
        // This uses the finance link's own query, so rows still pending in its transaction are
        // visible. The query is closed and cleared on both sides so the link can keep using it.
        kolvar::Query* q = DtmFinanceLink->QConsulta;
        q->close();
        q->sql().clear();
        q->sql() << QStringLiteral("SELECT FPCDESCRICAO, FPCSALDO FROM FIN_PLANOCONTAS WHERE FPCCODIGO=:C");
        q->setParam(QStringLiteral("C"), codigo);
        q->open();
        std::vector<std::vector<Value>> linhas;
        for (q->first(); !q->eof(); q->next())
            linhas.push_back({q->fieldByName(QStringLiteral("FPCDESCRICAO")).value(),
                              q->fieldByName(QStringLiteral("FPCSALDO")).value()});
        q->close();
        return linhas;
    }
    void selecionarLinha(TFrmOrcamento& frm, int linha)
    {
        frm.GridOrcamento->setFocus();
        frm.GridOrcamento->selectRow(linha);
        // Selecting a grid row must move the dataset cursor to the same row; recNo is compared to
        // the zero-based row number.
        ASSERT_EQ(DtmCadastros->QOrcamento->recNo(), linha);
    }
    void gravar(TFrmOrcamento& frm, const QString& codigo, const QString& descricao)
    {
        // The texts are set directly, without typing, so saving itself must trim and upper-case
        // them. For example, "  laudo de vistoria " is stored as "LAUDO DE VISTORIA".
        frm.EdtCodigo->setText(codigo);
        frm.EdtDescricao->setText(descricao);
        QTest::mouseClick(frm.BtnGravar, Qt::LeftButton);
    }

    // Captures the messages the screen shows, so tests can read their kind, text and detail
    // instead of answering dialogs.
    ScriptedMessages mensagens;
};

TEST_F(Orcamento, ScreenLayoutAndRegistration)
{
    itens({{1, QStringLiteral("TRANSFERÊNCIA")}});
    auto frm = abrir();
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Orçamento"));
    EXPECT_EQ(frm->size(), QSize(471, 322));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(frm->minimumSize(), frm->maximumSize());
    EXPECT_EQ(frm->EdtCodigo->geometry(), QRect(8, 24, 49, 21));
    EXPECT_EQ(frm->EdtDescricao->geometry(), QRect(64, 24, 401, 21));
    EXPECT_EQ(frm->EdtCodigo->maxLength(), 2);
    EXPECT_EQ(frm->EdtDescricao->maxLength(), 45);
    EXPECT_EQ(frm->GridOrcamento->geometry(), QRect(8, 72, 457, 225));
    struct Botao {
        QPushButton* botao;
        const char* texto;
        QRect lugar;
    };
    for (const Botao& b : {Botao{frm->BtnAdicionar, "&Adicionar", {112, 48, 75, 21}},
                           Botao{frm->BtnGravar, "&Gravar", {192, 48, 75, 21}},
                           Botao{frm->BtnCancelar, "&Cancelar", {272, 48, 75, 21}},
                           Botao{frm->BtnSelecionar, "&Selecionar", {198, 299, 75, 21}},
                           Botao{frm->BtnFechar, "&Fechar", {390, 299, 75, 21}}}) {
        EXPECT_EQ(b.botao->text(), QString::fromUtf8(b.texto));
        EXPECT_EQ(b.botao->geometry(), b.lugar) << b.texto;
        EXPECT_FALSE(b.botao->icon().isNull()) << b.texto;
    }
    EXPECT_EQ(frm->Label1->text(), QStringLiteral("Código"));
    EXPECT_EQ(frm->Label2->text(), QStringLiteral("Descrição"));
    EXPECT_EQ(frm->Label3->text(), QStringLiteral("Serviços Já Na Ficha"));
    EXPECT_EQ(frm->Shape1->geometry(), QRect(8, 299, 16, 16));
    auto* modelo = frm->GridOrcamento->model();
    ASSERT_EQ(modelo->columnCount(), 2);
    EXPECT_EQ(modelo->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(modelo->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    EXPECT_EQ(frm->GridOrcamento->columnWidth(0), 52);
    EXPECT_EQ(frm->GridOrcamento->columnWidth(1), 371);
    EXPECT_EQ(frm->GridOrcamento->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(modelo->data(modelo->index(0, 1)).toString(), QStringLiteral("TRANSFERÊNCIA"));
    // First focus and tab order up to the grid.
    EXPECT_EQ(QApplication::focusWidget(), frm->BtnAdicionar);
    // Starting from BtnAdicionar, each Tab must land on the next widget listed. The step from
    // BtnSelecionar to BtnFechar is checked separately below.
    for (QWidget* proximo : std::vector<QWidget*>{frm->EdtCodigo, frm->EdtDescricao, frm->BtnGravar,
                                                  frm->BtnCancelar, frm->GridOrcamento}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), proximo) << proximo->objectName().toStdString();
    }
    frm->BtnSelecionar->setFocus();
    QTest::keyClick(frm->BtnSelecionar, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frm->BtnFechar);
    EXPECT_TRUE(kolvar::ClassRegistry::instance().contains(QStringLiteral("TFrmOrcamento")));
}

TEST_F(Orcamento, EveryTextIsWholeTheEditsStandOutAndRowsShowNoCutNumbers)
{
    // Twelve items give rows with two-digit numbers, which the indicator check at rows 9 and 10
    // relies on.
    std::vector<std::pair<int, QString>> doze;
    for (int i = 1; i <= 12; ++i)
        doze.push_back({i, QStringLiteral("ITEM %1").arg(i)});
    itens(doze);
    auto frm = abrir();
    // Comparing with an empty string puts the whole list of appearance problems into the failure
    // message.
    EXPECT_EQ(kolvar::test::problemasDeAparencia(frm.get()).join(QLatin1Char('\n')).toStdString(), "");
    // Column titles are shown.
    EXPECT_GE(frm->GridOrcamento->horizontalHeader()->height(), frm->GridOrcamento->fontMetrics().height());
    // The row indicator marks the current row and numbers none ("10" used to show as "1").
    QHeaderView* indicador = frm->GridOrcamento->verticalHeader();
    // Grabs the pixels of one row's section in the vertical header.
    const auto secao = [&](int linha) {
        return indicador->grab(QRect(0, indicador->sectionViewportPosition(linha), indicador->width(),
                                     indicador->sectionSize(linha)))
            .toImage();
    };
    selecionarLinha(*frm, 0);
    // Only the current row differs. Rows 2, 9 and 10 must look exactly like row 1, which they
    // could not if each row showed its own number.
    EXPECT_NE(secao(0), secao(1));
    for (int linha : {2, 9, 10})
        EXPECT_EQ(secao(linha), secao(1)) << linha;
}

TEST_F(Orcamento, EnterStepsToTheNextFieldAndTypingIsUpperCase)
{
    auto frm = abrir();
    frm->EdtCodigo->setFocus();
    // The maximum length of 2 drops the '7', and typed letters are upper-cased, so "1a7" becomes
    // "1A".
    teclar(frm->EdtCodigo, QStringLiteral("1a7"));
    EXPECT_EQ(frm->EdtCodigo->text(), QStringLiteral("1A"));
    QTest::keyClick(frm->EdtCodigo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), frm->EdtDescricao);
    teclar(frm->EdtDescricao, QStringLiteral("vistoria ç"));
    EXPECT_EQ(frm->EdtDescricao->text(), QStringLiteral("VISTORIA Ç"));
    // Both Return and keypad Enter move focus forward. The dialog stays open, so Enter does not
    // press a default button.
    QTest::keyClick(frm->EdtDescricao, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), frm->BtnGravar);
    EXPECT_TRUE(frm->isVisible());
}

TEST_F(Orcamento, AdicionarProposesTheNextCodeIgnoring99)
{
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, QString>> itens;
        QString proposto;
    };
    const std::vector<Caso> casos = {
        {"catálogo vazio", {}, QStringLiteral("1")},
        {"só o 99", {{99, QStringLiteral("DIVERSOS")}}, QStringLiteral("1")},
        {"1 a 5 e 99",
         {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}, {99, QStringLiteral("DIVERSOS")}},
         QStringLiteral("6")},
        {"maior é 98", {{98, QStringLiteral("PLACA")}}, QStringLiteral("99")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The catalog is emptied and reseeded in committed form for each case, then a new screen
        // is opened so it loads that catalog.
        m_reg->exec(QStringLiteral("DELETE FROM CDORCAMENTO"));
        itens(caso.itens);
        auto frm = abrir();
        // The description is filled with junk so that Adicionar is seen to clear it.
        frm->EdtDescricao->setText(QStringLiteral("LIXO"));
        QTest::mouseClick(frm->BtnAdicionar, Qt::LeftButton);
        EXPECT_EQ(frm->EdtCodigo->text(), caso.proposto);
        EXPECT_TRUE(frm->EdtDescricao->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), frm->EdtDescricao);
        EXPECT_TRUE(mensagens.shown().empty());
    }
}

// The item and its account are committed together. Before, the account was
// written in the Ficha's finance transaction: closing the ficha without saving
// dropped it while the item stayed, and a budget with the item then posted to
// an account that did not exist.
TEST_F(Orcamento, SavingANewItemCommitsItTogetherWithItsAccount)
{
    itens({{1, QStringLiteral("TRANSFERÊNCIA")}});
    auto frm = abrir();
    QTest::mouseClick(frm->BtnAdicionar, Qt::LeftButton);
    // New code 12 gives account "6.01.12", created with a zero balance.
    gravar(*frm, QStringLiteral("12"), QStringLiteral("  laudo de vistoria "));
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.lastText().toStdString();

    // The catalog row is committed at once, with no account code of its own.
    const auto linhas = catalogo();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[1][0].toInt(), 12);
    EXPECT_EQ(linhas[1][1].toString(), QStringLiteral("LAUDO DE VISTORIA"));
    // A new item gets no account code in the catalog; its account is found by the derived code
    // "6.01.12".
    EXPECT_TRUE(linhas[1][2].isNull());
    // And so is its account, outside the Ficha's finance transaction.
    const auto conta =
        m_fin->rows(QStringLiteral("SELECT FPCDESCRICAO, FPCSALDO FROM FIN_PLANOCONTAS WHERE FPCCODIGO='6.01.12'"));
    ASSERT_EQ(conta.size(), 1u);
    EXPECT_EQ(conta[0][0].toString(), QStringLiteral("LAUDO DE VISTORIA"));
    EXPECT_EQ(conta[0][1].toCurrency(), Currency());
    // The edits are cleared and the grid shows the new item.
    EXPECT_TRUE(frm->EdtCodigo->text().isEmpty());
    EXPECT_TRUE(frm->EdtDescricao->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), frm->BtnAdicionar);
    EXPECT_EQ(frm->GridOrcamento->model()->rowCount(), 2);

    // The ficha is closed without saving: the item and its account both stay.
    DtmFinanceLink->DesfazerFinances();
    // contaPendente reads through the finance transaction that was just undone, so the account
    // still being there shows it had been committed on its own.
    EXPECT_EQ(contaPendente(QStringLiteral("6.01.12")).size(), 1u);
    EXPECT_EQ(catalogo().size(), 2u);
}

TEST_F(Orcamento, SavingAnExistingCodeRenamesTheItemAndItsAccount)
{
    itens({{7, QStringLiteral("PLACA")}, {99, QStringLiteral("DIVERSOS")}});
    conta(QStringLiteral("6.01.07"), QStringLiteral("PLACA"), QStringLiteral("150,25"));
    auto frm = abrir();
    // The code is read as an integer, so "07" updates item 7.
    gravar(*frm, QStringLiteral("07"), QStringLiteral("PLACA MERCOSUL"));
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.lastText().toStdString();
    const auto linhas = catalogo();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0][1].toString(), QStringLiteral("PLACA MERCOSUL"));
    EXPECT_EQ(linhas[0][2].toString(), QStringLiteral("6.01.07"));  // renaming keeps the stored code
    const auto pendente = contaPendente(QStringLiteral("6.01.07"));
    ASSERT_EQ(pendente.size(), 1u);
    EXPECT_EQ(pendente[0][0].toString(), QStringLiteral("PLACA MERCOSUL"));
    EXPECT_EQ(pendente[0][1].toCurrency(), Currency());
    // The rename went into the finance transaction, so it reaches m_fin only after that
    // transaction is committed.
    ASSERT_TRUE(DtmFinanceLink->ComitarFinances());
    const auto gravada = m_fin->rows(
        QStringLiteral("SELECT FPCDESCRICAO, FPCSALDO FROM FIN_PLANOCONTAS WHERE FPCCODIGO='6.01.07'"));
    ASSERT_EQ(gravada.size(), 1u);
    EXPECT_EQ(gravada[0][0].toString(), QStringLiteral("PLACA MERCOSUL"));
    EXPECT_EQ(gravada[0][1].toCurrency(), Currency());

    // Item 99 is renamed like any other, and its missing account is created.
    gravar(*frm, QStringLiteral("99"), QStringLiteral("OUTROS"));
    EXPECT_EQ(catalogo()[1][1].toString(), QStringLiteral("OUTROS"));
    ASSERT_EQ(contaPendente(QStringLiteral("6.01.99")).size(), 1u);
}

TEST_F(Orcamento, SavingNeedsBothEditsAndAWholeNumber)
{
    itens({{1, QStringLiteral("TRANSFERÊNCIA")}});
    auto frm = abrir();
    struct Caso {
        const char* nome;
        QString codigo;
        QString descricao;
        QString erro;  // empty: nothing is shown
    };
    const std::vector<Caso> casos = {
        {"sem código", QString(), QStringLiteral("X"), QString()},
        {"código em branco", QStringLiteral("  "), QStringLiteral("X"), QString()},
        {"sem descrição", QStringLiteral("5"), QStringLiteral("   "), QString()},
        {"letras", QStringLiteral("AB"), QStringLiteral("X"), QStringLiteral("'AB' não é um número inteiro válido.")},
        {"número e letra", QStringLiteral("1X"), QStringLiteral("X"),
         QStringLiteral("'1X' não é um número inteiro válido.")},
    };
    // A blank code or blank description is ignored without a message. A code that is not a whole
    // number gives an error and puts focus back on the code edit. In every case the dataset
    // returns to Browse, the catalog keeps its one row, and no account appears for code 5, the
    // code used in the "sem descrição" case.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        mensagens.clear();
        gravar(*frm, caso.codigo, caso.descricao);
        if (caso.erro.isEmpty()) {
            EXPECT_TRUE(mensagens.shown().empty());
        } else {
            ASSERT_EQ(mensagens.shown().size(), 1u);
            EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Error);
            EXPECT_EQ(mensagens.shown()[0].text, caso.erro);
            EXPECT_EQ(QApplication::focusWidget(), frm->EdtCodigo);
        }
        EXPECT_EQ(DtmCadastros->QOrcamento->state(), kolvar::DataSet::State::Browse);
        EXPECT_EQ(catalogo().size(), 1u);
        EXPECT_TRUE(contaPendente(QStringLiteral("6.01.05")).empty());
    }
}

TEST_F(Orcamento, ARowLockedByAnotherWorkstationIsReportedAndNothingIsHalfWritten)
{
    itens({{7, QStringLiteral("PLACA")}});
    // A second connection updates item 7 and does not commit, so it holds a lock on that row until
    // the rollback below.
    auto outra = std::make_unique<kolvar::fb::Connection>(m_registry, kolvar::test::embeddedParams());
    outra->connect();
    kolvar::fb::Transaction transacao(outra.get(), kolvar::fb::systemTransactionParams());
    transacao.start();
    kolvar::fb::Statement bloqueio(outra.get(), &transacao);
    bloqueio.sql() << QStringLiteral("UPDATE CDORCAMENTO SET ORDESCRICAO='EM USO' WHERE ORCODIGO=7");
    bloqueio.execute();

    auto frm = abrir();
    selecionarLinha(*frm, 0);
    // The handler is called directly, and the selected row 0 is item 7.
    frm->GridOrcamentoDblClick();  // loads item 7 for renaming
    frm->EdtDescricao->setText(QStringLiteral("PLACA NOVA"));
    QTest::mouseClick(frm->BtnGravar, Qt::LeftButton);
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(mensagens.shown()[0].text, QStringLiteral("Outro usuário está alterando este mesmo item do orçamento "
                                                        "neste momento.\nA operação pode ser tentada novamente."));
    // The detail carries the engine's own text, while the text above is the screen's wording.
    EXPECT_FALSE(mensagens.shown()[0].detail.isEmpty());  // the engine's own text
    EXPECT_TRUE(contaPendente(QStringLiteral("6.01.07")).empty());  // the account step did not run
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(frm->EdtDescricao->text(), QStringLiteral("PLACA NOVA"));  // kept for another try

    // "&Cancelar" discards the pending change and shows the stored item again.
    QTest::mouseClick(frm->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(DtmCadastros->QOrcamento->state(), kolvar::DataSet::State::Browse);
    EXPECT_EQ(frm->EdtDescricao->text(), QStringLiteral("PLACA"));

    // Once the other workstation lets go, saving works.
    transacao.rollback();
    mensagens.clear();
    gravar(*frm, QStringLiteral("7"), QStringLiteral("PLACA NOVA"));
    EXPECT_TRUE(mensagens.shown().empty()) << mensagens.lastText().toStdString();
    EXPECT_EQ(catalogo()[0][1].toString(), QStringLiteral("PLACA NOVA"));
    EXPECT_EQ(contaPendente(QStringLiteral("6.01.07")).size(), 1u);
}

TEST_F(Orcamento, ACatalogCommitThatFailsIsReportedAndTheAccountIsLeftAlone)
{
    itens({{1, QStringLiteral("TRANSFERÊNCIA")}});
    // Commits of the catalog's own attachment fail while its session is marked.
    kolvar::test::installFailingCommitTrigger(m_registry);
    criarDtmCadastros();  // database triggers are read when a connection attaches
    kolvar::Query* marca = DtmCadastros->QConsulta;
    marca->sql().clear();
    // Running the marker through the catalog module's own query marks only that attachment.
    // catalogo(), which reads through m_reg, keeps working.
    marca->sql() << kolvar::test::kFailEveryCommit;
    marca->open();
    marca->close();
    auto frm = abrir();
    gravar(*frm, QStringLiteral("12"), QStringLiteral("NOVO"));
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Error);
    // The screen's line ends in "\r", and the engine's message follows it, which is where "commit
    // recusado" appears.
    EXPECT_TRUE(mensagens.shown()[0].text.startsWith(
        QStringLiteral("Não foi possível gravar o item 12 no cadastro de orçamentos.\r")))
        << mensagens.shown()[0].text.toStdString();
    EXPECT_TRUE(mensagens.shown()[0].text.contains(QStringLiteral("commit recusado")));
    EXPECT_EQ(frm->GridOrcamento->model()->rowCount(), 1);  // the grid shows what is stored
    EXPECT_EQ(catalogo().size(), 1u);
    // Neither stored: the account went back with the item.
    EXPECT_TRUE(contaPendente(QStringLiteral("6.01.12")).empty());
    EXPECT_TRUE(m_fin->rows(QStringLiteral("SELECT * FROM FIN_PLANOCONTAS WHERE FPCCODIGO='6.01.12'")).empty());
    EXPECT_EQ(frm->EdtCodigo->text(), QStringLiteral("12"));  // kept for another try
}

// Before, the item was committed and its account step then failed.
TEST_F(Orcamento, AnUnreachableFinanceDatabaseStoresNeitherTheItemNorItsAccount)
{
    // params.ini now points the finance PATH at a file that does not exist, and the finance link
    // is recreated so it reads that file.
    QFile ini(qEnvironmentVariable("KOLVAR_PROGRAM_DIR") + QStringLiteral("/params.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[QUORVO]\nPATH=" + QFile::encodeName(m_finance) + ".ausente\n");
    ini.close();
    criarDtmFinanceLink();
    auto frm = abrir();
    gravar(*frm, QStringLiteral("12"), QStringLiteral("NOVO"));
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Error);
    EXPECT_TRUE(mensagens.shown()[0].text.startsWith(
        QStringLiteral("Não foi possível gravar o item 12 no cadastro de orçamentos.")));
    // The item commit depends on the account step, so with the finance database unreachable, no
    // catalog row is stored either.
    EXPECT_TRUE(catalogo().empty());
    EXPECT_EQ(frm->GridOrcamento->model()->rowCount(), 0);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(frm->EdtCodigo->text(), QStringLiteral("12"));
}

TEST_F(Orcamento, CancelarAfterAdicionarShowsTheHighestItemBesides99)
{
    itens({{3, QStringLiteral("LICENCIAMENTO")}, {8, QStringLiteral("VISTORIA")}, {99, QStringLiteral("DIVERSOS")}});
    auto frm = abrir();
    QTest::mouseClick(frm->BtnAdicionar, Qt::LeftButton);
    // 9 is the highest code below 99 (8) plus one. Cancelar then shows item 8, not item 99.
    ASSERT_EQ(frm->EdtCodigo->text(), QStringLiteral("9"));
    QTest::mouseClick(frm->BtnCancelar, Qt::LeftButton);
    EXPECT_EQ(frm->EdtCodigo->text(), QStringLiteral("8"));
    EXPECT_EQ(frm->EdtDescricao->text(), QStringLiteral("VISTORIA"));
    EXPECT_TRUE(mensagens.shown().empty());
}

TEST_F(Orcamento, DoubleClickLoadsAnItemForRenamingWithoutChoosingIt)
{
    itens({{3, QStringLiteral("LICENCIAMENTO")}, {8, QStringLiteral("VISTORIA")}});
    // The form lives on the stack. whenModal runs the lambda once exec() has made it modal, and
    // exec() returns when the lambda closes it.
    TFrmOrcamento frm;
    kolvar::test::whenModal([&](QWidget*) {
        const QRect celula = frm.GridOrcamento->visualRect(frm.GridOrcamento->model()->index(1, 1));
        // The single click first selects row 1 (item 8), then the double click loads it.
        QTest::mouseClick(frm.GridOrcamento->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(frm.GridOrcamento->viewport(), Qt::LeftButton, {}, celula.center());
        EXPECT_EQ(frm.EdtCodigo->text(), QStringLiteral("8"));
        EXPECT_EQ(frm.EdtDescricao->text(), QStringLiteral("VISTORIA"));
        // While open, codigo() reflects the loaded item. Closing with Fechar resets it to 0, so
        // loading an item never counts as choosing it.
        EXPECT_EQ(frm.codigo(), 8);
        QTest::mouseClick(frm.BtnFechar, Qt::LeftButton);
    });
    frm.exec();
    EXPECT_EQ(frm.codigo(), 0);
    EXPECT_TRUE(frm.descricao().isEmpty());
}

TEST_F(Orcamento, SelectingAnItemAlreadyInTheFichaIsRefused)
{
    itens({{3, QStringLiteral("LICENCIAMENTO")}, {4, QStringLiteral("PLACA")}, {8, QStringLiteral("VISTORIA")}});
    // The global pointer is used here because deleting the form is expected to set it back to null
    // and close QOrcamento.
    FrmOrcamento = new TFrmOrcamento();
    FrmOrcamento->SetOrcamentos({QStringLiteral("3"), QStringLiteral("8")});
    kolvar::test::whenModal([&](QWidget*) {
        // Row 0 is item 3, which is in the list, so selecting it gives a warning and the dialog
        // stays open. Row 1, item 4, is then accepted and closes it.
        selecionarLinha(*FrmOrcamento, 0);
        QTest::mouseClick(FrmOrcamento->BtnSelecionar, Qt::LeftButton);
        EXPECT_EQ(mensagens.lastText(), QStringLiteral("Este serviço já está disponível na ficha!"));
        EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Warning);
        EXPECT_TRUE(FrmOrcamento->isVisible());
        EXPECT_EQ(FrmOrcamento->codigo(), 0);
        selecionarLinha(*FrmOrcamento, 1);
        QTest::mouseClick(FrmOrcamento->BtnSelecionar, Qt::LeftButton);
    });
    FrmOrcamento->exec();
    EXPECT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(FrmOrcamento->codigo(), 4);
    EXPECT_EQ(FrmOrcamento->descricao(), QStringLiteral("PLACA"));
    delete FrmOrcamento;
    EXPECT_EQ(FrmOrcamento, nullptr);
    EXPECT_FALSE(DtmCadastros->QOrcamento->active());  // closed with the screen
}

TEST_F(Orcamento, OrcamentosIsACopyComparedWithoutCase)
{
    itens({{3, QStringLiteral("LICENCIAMENTO")}});
    TFrmOrcamento frm;
    QStringList lista{QStringLiteral("3")};
    // SetOrcamentos keeps a copy, so appending "4" to lista afterwards does not reach the form.
    frm.SetOrcamentos(lista);
    lista << QStringLiteral("4");
    EXPECT_EQ(frm.orcamentos(), QStringList{QStringLiteral("3")});
    frm.SetOrcamentos({QStringLiteral("a1")});
    // Matching ignores case but compares whole entries, so "A1" matches "a1" while "A" does not.
    EXPECT_TRUE(frm.jaNaFicha(QStringLiteral("A1")));
    EXPECT_FALSE(frm.jaNaFicha(QStringLiteral("3")));
    EXPECT_FALSE(frm.jaNaFicha(QStringLiteral("A")));  // whole lines only
}

TEST_F(Orcamento, ClosingWithoutSelectingAlwaysGivesNoItem)
{
    itens({{3, QStringLiteral("LICENCIAMENTO")}});
    struct Caso {
        const char* nome;
        std::function<void(TFrmOrcamento&)> fechar;
    };
    const std::vector<Caso> casos = {
        {"&Fechar", [](TFrmOrcamento& f) { QTest::mouseClick(f.BtnFechar, Qt::LeftButton); }},
        {"caixa de fechar", [](TFrmOrcamento& f) { f.close(); }},
        {"Esc", [](TFrmOrcamento&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TFrmOrcamento frm;
        kolvar::test::whenModal([&](QWidget*) {
            // A code and description are set while the dialog is open. Every way of closing
            // without Selecionar must clear both.
            frm.SetCodigo(3);  // a working code, as after loading an item
            frm.SetDescricao(QStringLiteral("LICENCIAMENTO"));
            caso.fechar(frm);
        });
        frm.exec();
        EXPECT_EQ(frm.codigo(), 0);
        EXPECT_TRUE(frm.descricao().isEmpty());
    }
}

TEST_F(Orcamento, RowsAlreadyInTheFichaAreRedAndTheOthersKeepTheirColours)
{
    itens({{3, QStringLiteral("LICENCIAMENTO")}, {4, QStringLiteral("PLACA")}});
    auto frm = abrir();
    // No value means the cell keeps the grid's default colours.
    EXPECT_FALSE(frm->GridOrcamentoDrawColumnCell(0, false).has_value());  // no list: the grid's own colours
    EXPECT_FALSE(frm->GridOrcamentoDrawColumnCell(0, true).has_value());
    frm->SetOrcamentos({QStringLiteral("3")});
    struct Caso {
        int linha;
        bool selecionada;
        QColor fundo;
        QColor texto;
    };
    const QColor branco(255, 255, 255), preto(0, 0, 0), vermelho(255, 0, 0), marrom(128, 0, 0), marinho(0, 0, 128);
    // Item 3 is in the list: red with white text when unselected, maroon with white text when
    // selected. Item 4 is not: white with black text when unselected, navy with white text when
    // selected.
    for (const Caso& c : {Caso{0, false, vermelho, branco}, Caso{0, true, marrom, branco},
                          Caso{1, false, branco, preto}, Caso{1, true, marinho, branco}}) {
        const auto cores = frm->GridOrcamentoDrawColumnCell(c.linha, c.selecionada);
        ASSERT_TRUE(cores.has_value());
        EXPECT_EQ(cores->fundo, c.fundo) << c.linha << c.selecionada;
        EXPECT_EQ(cores->texto, c.texto) << c.linha << c.selecionada;
    }
    // And that is what the grid paints: item 3 unselected on red, item 4 selected on navy.
    selecionarLinha(*frm, 1);
    frm->GridOrcamento->viewport()->update();
    // Forces a repaint and gives it time to happen before the viewport is grabbed.
    QTest::qWait(20);
    const QImage imagem = frm->GridOrcamento->viewport()->grab().toImage();
    const QRect item3 = frm->GridOrcamento->visualRect(frm->GridOrcamento->model()->index(0, 1));
    const QRect item4 = frm->GridOrcamento->visualRect(frm->GridOrcamento->model()->index(1, 1));
    const qreal escala = imagem.devicePixelRatio();
    // Samples a pixel 3 pixels inside the cell's right edge, at its vertical middle, scaled by the
    // device pixel ratio so high-DPI grabs are read at the same spot.
    auto corEm = [&](const QRect& r) { return imagem.pixelColor((r.right() - 3) * escala, (r.center().y()) * escala); };
    EXPECT_EQ(corEm(item3), vermelho);
    EXPECT_EQ(corEm(item4), marinho);
}

}  // namespace
