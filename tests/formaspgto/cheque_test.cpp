// The cheque dialog as a clerk uses it, on real databases; every test that
// writes reads the finance database back after the ficha's commit.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dataset/query.h"
#include "formaspgto_fixture.h"
#include "formato.h"
#include "gradepaineis.h"
#include "keys.h"
#include "scripted_messages.h"
#include "untcheque.h"
#include "untfinancelink.h"

namespace kolvar::test {

namespace {

Currency reais(int64_t r)
{
    return Currency::fromReais(r);
}

}  // namespace

class ChequeTest : public FormasPgtoTest {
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

    // A dialog for the posting, shown as the chooser shows it.
    std::unique_ptr<TFrmCheque> abrir()
    {
        auto d = std::make_unique<TFrmCheque>();
        d->SetCodUnid(0);
        d->SetCodLcto(m_lcto);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        return d;
    }

    // Leaves the bank combo as the clerk would, by tabbing on.
    static void escolherBanco(TFrmCheque& d, const QString& texto)
    {
        d.CbBanco->setFocus();
        d.CbBanco->lineEdit()->selectAll();
        teclar(d.CbBanco->lineEdit(), texto);
        d.DBEdit1->setFocus();
    }

    // Adicionar, a bank and an amount, OK.
    static void adicionar(TFrmCheque& d, const QString& banco, const QString& valor)
    {
        d.BtnAdicionar->click();
        escolherBanco(d, banco);
        d.DBEdit9->clear();
        teclar(d.DBEdit9, valor);
        d.BtnOk->click();
    }

    QString totalGravado()
    {
        const auto r = gravadas(QStringLiteral("SELECT COALESCE(SUM(CH.FCHVALOR), 0) FROM FIN_CHEQUE CH JOIN "
                                               "FIN_LANC_CHEQUE LC ON LC.FCHCODIGO = CH.FCHCODIGO AND "
                                               "LC.FCHUNIDADE = CH.FCHUNIDADE WHERE LC.FLCCODIGO = %1")
                                    .arg(m_lcto));
        return formato::valor(r.at(0).at(0).toCurrency());
    }

    std::unique_ptr<ScriptedMessages> m_msg;
    int m_lcto = 0;
};

TEST_F(ChequeTest, BancoPeloCodigoPeloFebrabanEPeloNome)
{
    auto d = abrir();
    ASSERT_EQ(d->CbBanco->count(), 4);
    EXPECT_EQ(d->CbBanco->itemText(0), "BANCO DO BRASIL");  // in name order

    d->BtnAdicionarClick();
    EXPECT_TRUE(d->PnCheque->isVisible());
    EXPECT_TRUE(d->DBEdit9->hasFocus());
    // Santander: code 33, clearing code "033".
    for (const char* texto : {"33", "033", "SANTANDER"}) {
        escolherBanco(*d, QString::fromLatin1(texto));
        EXPECT_EQ(d->CbBanco->currentText(), "SANTANDER") << texto;
        EXPECT_EQ(DtmFinanceLink->QCheque->fieldByName(QStringLiteral("FCHBANCO")).asInteger(), 33) << texto;
    }
    // The clearing code "001" is Banco do Brasil, whose code is 1.
    escolherBanco(*d, QStringLiteral("001"));
    EXPECT_EQ(d->CbBanco->currentText(), "BANCO DO BRASIL");
    EXPECT_EQ(DtmFinanceLink->QCheque->fieldByName(QStringLiteral("FCHBANCO")).asInteger(), kBrasil);

    // A bank that is none: the combo says so, the focus comes back, the bank
    // stays, and OK does not take the cheque.
    escolherBanco(*d, QStringLiteral("XYZ"));
    EXPECT_EQ(d->CbBanco->currentText(), "Banco inválido!");
    QTest::qWait(20);
    EXPECT_TRUE(d->CbBanco->hasFocus());
    EXPECT_EQ(DtmFinanceLink->QCheque->fieldByName(QStringLiteral("FCHBANCO")).asInteger(), kBrasil);
    teclar(d->DBEdit9, QStringLiteral("10"));
    d->BtnOk->click();
    EXPECT_TRUE(d->PnCheque->isVisible());
    EXPECT_TRUE(m_msg->shown().empty());  // no message box for a bank

    escolherBanco(*d, QStringLiteral("104"));
    d->BtnOk->click();
    EXPECT_FALSE(d->PnCheque->isVisible());
    EXPECT_EQ(d->DBCtrlGrid1->texto(0, QStringLiteral("FCHBANCO_NOME")), "CAIXA ECONOMICA FEDERAL");
    d->BtnSalvarClick();
    EXPECT_EQ(gravadas(QStringLiteral("SELECT FCHBANCO FROM FIN_CHEQUE")).at(0).at(0).toInt(), 104);
}

TEST_F(ChequeTest, DoisChequesEOSegundoDeTresAlterado)
{
    auto d = abrir();
    adicionar(*d, QStringLiteral("341"), QStringLiteral("30,00"));
    adicionar(*d, QStringLiteral("341"), QStringLiteral("20,00"));
    EXPECT_EQ(d->LblTotal->text(), "50,00");
    EXPECT_EQ(d->DBCtrlGrid1->linhas(), 2);
    EXPECT_EQ(d->DBCtrlGrid1->texto(1, QStringLiteral("FCHVALOR")), "20,00");
    adicionar(*d, QStringLiteral("1"), QStringLiteral("10"));
    EXPECT_EQ(d->LblTotal->text(), "60,00");

    // The second of three: picked in the list, changed from 20,00 to 25,00.
    QTest::mouseClick(d->DBCtrlGrid1->viewport(), Qt::LeftButton, {},
                      d->DBCtrlGrid1->retanguloPainel(1).center());
    d->BtnAlterar->click();
    EXPECT_TRUE(d->CbBanco->hasFocus());
    EXPECT_EQ(d->CbBanco->currentText(), "ITAU");
    EXPECT_EQ(d->DBEdit9->text(), "20,00");
    d->DBEdit9->selectAll();
    teclar(d->DBEdit9, QStringLiteral("25"));
    d->BtnOk->click();
    EXPECT_EQ(d->LblTotal->text(), "65,00");
    d->BtnSalvar->click();
    EXPECT_EQ(d->Valor(), reais(65));

    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_LANC_CHEQUE WHERE FLCCODIGO = %1 AND "
                                    "FLCUNIDADE = 0 AND FCHUNIDADE = 0")
                         .arg(m_lcto)),
              3);
    EXPECT_EQ(totalGravado(), "65,00");
}

TEST_F(ChequeTest, ExcluirTiraALigacaoAntesDoCheque)
{
    // The finance product may tie each link to its cheque.
    m_fin->exec(QStringLiteral("ALTER TABLE FIN_LANC_CHEQUE ADD CONSTRAINT FK_TESTE_CHEQUE FOREIGN KEY "
                               "(FCHCODIGO, FCHUNIDADE) REFERENCES FIN_CHEQUE (FCHCODIGO, FCHUNIDADE)"));
    createDataModules();
    m_lcto = novoLancamento();
    auto d = abrir();
    // Nothing to delete: no question.
    d->BtnExcluir->click();
    EXPECT_TRUE(m_msg->questions().empty());

    adicionar(*d, QStringLiteral("341"), QStringLiteral("30"));
    adicionar(*d, QStringLiteral("341"), QStringLiteral("20"));
    m_msg->answerQuestion(false);
    d->BtnExcluir->click();
    EXPECT_EQ(d->LblTotal->text(), "50,00");
    m_msg->answerQuestion(true);
    d->BtnExcluir->click();  // the current cheque: the one just added
    ASSERT_EQ(m_msg->questions().size(), 2u);
    EXPECT_EQ(m_msg->questions().back(), "Confirma a exclusão?");
    EXPECT_TRUE(m_msg->shown().empty());
    EXPECT_EQ(d->LblTotal->text(), "30,00");
    d->BtnSalvar->click();
    EXPECT_EQ(d->Valor(), reais(30));
    EXPECT_EQ(totalGravado(), "30,00");
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CHEQUE")), 1);
}

// Cancelar takes back what this opening wrote: the total it returns is the
// one loaded at opening, and so are the posting's cheques.
TEST_F(ChequeTest, CancelarDesfazOQueEstaAberturaGravou)
{
    {
        auto d = abrir();
        adicionar(*d, QStringLiteral("341"), QStringLiteral("30"));
        d->BtnSalvar->click();
        EXPECT_EQ(d->Valor(), reais(30));
    }
    auto d = abrir();
    EXPECT_EQ(d->LblTotal->text(), "30,00");
    adicionar(*d, QStringLiteral("341"), QStringLiteral("20"));
    d->DBCtrlGrid1->setFocus();
    QTest::keyClick(d->DBCtrlGrid1, Qt::Key_Home);
    d->BtnAlterar->click();
    d->DBEdit9->selectAll();
    teclar(d->DBEdit9, QStringLiteral("35"));
    d->BtnOk->click();
    EXPECT_EQ(d->LblTotal->text(), "55,00");
    d->BtnCancelar->click();
    EXPECT_EQ(d->Valor(), reais(30));
    // QCheque is left on the posting's cheques as they now are.
    EXPECT_EQ(DtmFinanceLink->QCheque->recordCount(), 1);
    d.reset();
    EXPECT_EQ(totalGravado(), "30,00");
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_LANC_CHEQUE")), 1);

    // The window's close button is a Cancelar too.
    auto e = abrir();
    adicionar(*e, QStringLiteral("341"), QStringLiteral("70"));
    e->close();
    EXPECT_EQ(e->Valor(), reais(30));
    EXPECT_EQ(totalGravado(), "30,00");
}

TEST_F(ChequeTest, EntradaRecusadaFicaAbertaENadaEGravado)
{
    auto d = abrir();
    d->BtnAdicionar->click();
    escolherBanco(*d, QStringLiteral("341"));

    // The date typing aid, and only digits in the two dates that have it.
    d->DBEdit7->clear();
    teclar(d->DBEdit7, QStringLiteral("15a03b2026"));
    EXPECT_EQ(d->DBEdit7->text(), "15/03/2026");

    struct Caso {
        QLineEdit* edit;
        QString texto;
        QString inicio;
    };
    const Caso casos[] = {
        {d->DBEdit3, QStringLiteral("12"), QStringLiteral("Dt. Ct.Corrente:")},    // only the day typed
        {d->DBEdit7, QStringLiteral("31022026"), QStringLiteral("Data:")},          // no such day
        {d->DBEdit8, QStringLiteral("31/02/2026"), QStringLiteral("Data Pré:")},
        {d->DBEdit9, QStringLiteral("1,2,3"), QStringLiteral("Valor inválido")},
        {d->DBEdit9, QString(), QStringLiteral("Você deve preencher o valor.")},
    };
    for (const Caso& c : casos) {
        for (QLineEdit* e : {d->DBEdit3, d->DBEdit7, d->DBEdit8, d->DBEdit9})
            e->clear();
        teclar(d->DBEdit9, QStringLiteral("40"));
        c.edit->clear();
        teclar(c.edit, c.texto);
        m_msg->clear();
        d->BtnOk->click();
        ASSERT_EQ(m_msg->shown().size(), 1u) << c.texto.toStdString();
        EXPECT_EQ(m_msg->shown()[0].kind, MessageKind::Warning);
        EXPECT_TRUE(m_msg->lastText().startsWith(c.inicio)) << m_msg->lastText().toStdString();
        EXPECT_TRUE(d->PnCheque->isVisible());
        EXPECT_TRUE(c.edit->hasFocus()) << c.texto.toStdString();
        EXPECT_EQ(DtmFinanceLink->QCheque->state(), DataSet::State::Insert);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CHEQUE")), 0);

    // Corrected, the same entry goes through; Cancelar of the panel drops a new one.
    d->DBEdit9->clear();
    teclar(d->DBEdit9, QStringLiteral("40"));
    d->BtnOk->click();
    EXPECT_FALSE(d->PnCheque->isVisible());
    d->BtnAdicionar->click();
    teclar(d->DBEdit9, QStringLiteral("5"));
    QTest::keyClick(d->DBEdit9, Qt::Key_Escape);
    EXPECT_FALSE(d->PnCheque->isVisible());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->DBCtrlGrid1->linhas(), 1);
    d->BtnSalvar->click();
    EXPECT_EQ(totalGravado(), "40,00");
}

// Another workstation holds the cheque table: the cheque is refused at once
// ("nowait") with a message, the panel stays usable, and once the other
// transaction ends the same entry goes through.
TEST_F(ChequeTest, TravaDeOutraConexaoAoAdicionar)
{
    auto d = abrir();
    d->BtnAdicionar->click();
    escolherBanco(*d, QStringLiteral("341"));
    teclar(d->DBEdit9, QStringLiteral("40"));

    // Table-level locking: reading the cheques reserves them for this transaction.
    auto trava = std::make_unique<fb::Transaction>(&m_fin->connection(),
                                                   QStringList{"consistency", "write", "nowait"});
    trava->start();
    scalar(m_fin->connection(), *trava, QStringLiteral("SELECT COUNT(*) FROM FIN_CHEQUE"));
    QElapsedTimer relogio;
    relogio.start();
    d->BtnOk->click();
    EXPECT_LT(relogio.elapsed(), 3000);
    ASSERT_EQ(m_msg->shown().size(), 1u);
    EXPECT_EQ(m_msg->shown()[0].kind, MessageKind::Error);
    EXPECT_TRUE(m_msg->lastText().startsWith(QStringLiteral("Outro usuário está alterando este mesmo lançamento")))
        << m_msg->lastText().toStdString();
    EXPECT_TRUE(d->PnCheque->isVisible());
    EXPECT_EQ(d->DBEdit9->text(), "40");
    EXPECT_EQ(DtmFinanceLink->QCheque->state(), DataSet::State::Insert);

    trava->rollback();
    trava.reset();
    d->BtnOk->click();
    EXPECT_FALSE(d->PnCheque->isVisible());
    d->BtnSalvar->click();
    EXPECT_EQ(totalGravado(), "40,00");
}

}  // namespace kolvar::test
