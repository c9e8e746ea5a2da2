// The process search panel of the Ficha on real databases: the parameter
// field's rules as the clerk types, each method's results, what is never
// found, the rows read in parts into the shared query, and selecting a
// process into the screen.
#include "ficha_test.h"

#include <set>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "dataset/dataset_model.h"
#include "dataset/query.h"
#include "keys.h"
#include "scenario.h"
#include "side_connection.h"
#include "dataset/memtable.h"
#include "untdados.h"
#include "untfinancelink.h"
#include "dateedit.h"
#include "message_service.h"
#include "untficha.h"

namespace kolvar::test {
namespace {

enum Metodo { Placa = 0, NumeroProcesso = 1, Ficha = 2, DataCadastro = 3, Nome = 4, CpfCnpj = 5 };

class ConsultaTest : public FichaTest {
protected:
    void seed() override
    {
        FichaTest::seed();
        m_reg->exec(QStringLiteral("INSERT INTO CDSERVICO (SCCODIGO, SCDESCRICAO) VALUES (3, 'TRANSFERENCIA')"));
        m_reg->exec(QStringLiteral("INSERT INTO CDMARCAMODELO (MMCODIGO, MMMARCAMODELO) VALUES (100, 'VW/GOL')"));
        m_reg->exec(QStringLiteral("INSERT INTO CDMARCAMODELO (MMCODIGO, MMMARCAMODELO) VALUES (101, 'FIAT/UNO')"));
        m_reg->exec(QStringLiteral("UPDATE CDVEICULO SET VEICODVEICULO = 100"));
        m_scenario->owner(11, QStringLiteral("SILVA TRANSPORTES LTDA"), QStringLiteral("11222333000181"));
        m_scenario->owner(12, QStringLiteral("MARIA SILVANA COSTA"), QStringLiteral("11144477735"));
        m_scenario->owner(13, QStringLiteral("PEDRO SOUZA"), QStringLiteral("39053344705"));
        const char* veiculos[][3] = {{"CH1", "ABC1234", "100"}, {"CH2", "ABC1235", "101"},
                                     {"CH3", "XYZ9A99", "100"}, {"CHSEMMODELO", "SEM0001", "999"}};
        for (const auto& v : veiculos)
            m_reg->exec(QStringLiteral("INSERT INTO CDVEICULO (VEICHASSI, VEIPLACA, VEICODVEICULO) "
                                       "VALUES ('%1', '%2', %3)")
                            .arg(QString::fromLatin1(v[0]), QString::fromLatin1(v[1]), QString::fromLatin1(v[2])));
        // Found by the methods that reach them.
        registrar("20261215", 1, 77, 3, "9BWZZZ377VT004251", 10, "2026-12-15 08:00:00");
        registrar("20261215", 2, 78, 3, "CH1", 11, "2026-12-15 23:59:59");
        registrar("20261216", 1, 79, 3, "CH2", 12, "2026-12-16 00:00:00");
        registrar("20261214", 1, 80, 3, "CH3", 13, "2026-12-14 12:00:00");
        // Never found: the owner, the vehicle, its model or the service missing.
        registrar("20261215", 5, 81, 3, "CH3", 99, "2026-12-15 10:00:00");
        registrar("20261215", 6, 82, 3, "NAOEXISTE", 10, "2026-12-15 10:00:00");
        registrar("20261215", 7, 83, 3, "CHSEMMODELO", 10, "2026-12-15 10:00:00");
        registrar("20261215", 8, 84, 999, "9BWZZZ377VT004251", 10, "2026-12-15 10:00:00");
    }

    void registrar(const char* data, int nro, int ficha, int servico, const char* chassi, int dono,
                   const char* cadastro)
    {
        m_reg->exec(QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO, LRFICHA, LRUSOFORMULARIO, "
                                   "LRCHASSI, LRCODPROPRIETARIO, LRLOJA, LROBSERVACAO, LRDATACADASTRO) "
                                   "VALUES ('%1', %2, %3, %4, '%5', %6, 5, 'OBS %1.%2', '%7')")
                        .arg(QString::fromLatin1(data))
                        .arg(nro)
                        .arg(ficha)
                        .arg(servico)
                        .arg(QString::fromLatin1(chassi))
                        .arg(dono)
                        .arg(QString::fromLatin1(cadastro)));
    }

    // The screen with no process, the panel open on a method.
    TFrmFicha* painel(int metodo)
    {
        TFrmFicha* f = m_ficha ? m_ficha.get() : abrir(QString(), 0);
        f->BtnConsultarClick();
        f->CmbConsulta->setCurrentIndex(metodo);
        return f;
    }

    // The keys of the rows the search left in the grid ("data.nro").
    std::set<QString> achados(TFrmFicha* f)
    {
        while (f->ConsultaEmAndamento())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        std::set<QString> r;
        const QAbstractItemModel* m = f->GridProcesso->model();
        for (int row = 0; row < m->rowCount(); ++row)
            r.insert(m->data(m->index(row, 0)).toString() + QLatin1Char('.') + m->data(m->index(row, 1)).toString());
        EXPECT_EQ(int(r.size()), m->rowCount());
        return r;
    }

    std::set<QString> buscar(int metodo, const QString& texto)
    {
        TFrmFicha* f = painel(metodo);
        f->EdtParametro->setText(texto);
        f->BtnConsultar2Click();
        return achados(f);
    }

    std::set<QString> buscarDatas(const QDate& de, const QDate& ate)
    {
        TFrmFicha* f = painel(DataCadastro);
        f->DtpData1->setDate(de);
        f->DtpData2->setDate(ate);
        f->BtnConsultar2Click();
        return achados(f);
    }
};

using Chaves = std::set<QString>;

TEST_F(ConsultaTest, PainelAbreComHojeEMantemOMetodo)
{
    TFrmFicha* f = abrir(QString(), 0);
    EXPECT_FALSE(f->PnConsulta->isVisible());
    EXPECT_FALSE(f->BtnConsultar->isVisible());  // shipped hidden, reached through code
    EXPECT_EQ(f->CmbConsulta->currentIndex(), 0);
    EXPECT_EQ(f->CmbConsulta->count(), 6);
    EXPECT_EQ(f->EdtParametro->maxLength(), 7);

    f->BtnConsultarClick();
    EXPECT_TRUE(f->PnConsulta->isVisible());
    EXPECT_EQ(f->PnConsulta->geometry(), QRect(9, 8, 754, 509));
    // Floating panels hide what lies under them (the log panel too).
    EXPECT_TRUE(f->PnConsulta->autoFillBackground());
    EXPECT_TRUE(f->PnLogs->autoFillBackground());
    EXPECT_EQ(f->DtpData1->date(), QDate::currentDate());
    EXPECT_EQ(f->DtpData2->date(), QDate::currentDate());
    EXPECT_TRUE(f->EdtParametro->hasFocus());

    f->CmbConsulta->setCurrentIndex(DataCadastro);
    EXPECT_FALSE(f->EdtParametro->isVisible());
    EXPECT_TRUE(f->DtpData1->isVisible() && f->DtpData2->isVisible() && f->LblParametro->isVisible());
    EXPECT_EQ(f->LblParametro->text(), QStringLiteral("à"));
    EXPECT_TRUE(f->DtpData1->hasFocus());
    f->DtpData1->setDate(QDate(2026, 1, 2));
    f->EdtParametro->setText(QStringLiteral("ESQUECIDO"));
    f->BtnClose2Click();
    EXPECT_FALSE(f->PnConsulta->isVisible());

    // Reopened: the method stays, the dates are today's again, the field empty.
    f->BtnConsultarClick();
    EXPECT_EQ(f->CmbConsulta->currentIndex(), DataCadastro);
    EXPECT_EQ(f->DtpData1->date(), QDate::currentDate());
    EXPECT_TRUE(f->EdtParametro->text().isEmpty());
    EXPECT_TRUE(f->DtpData1->hasFocus());
}

TEST_F(ConsultaTest, CampoDoParametroComoOBalconistaDigita)
{
    TFrmFicha* f = painel(NumeroProcesso);
    QLineEdit* e = f->EdtParametro;
    EXPECT_EQ(e->maxLength(), 12);
    // Eight digits bring the point; letters are refused.
    teclar(e, QStringLiteral("2026121"));
    EXPECT_EQ(e->text(), QStringLiteral("2026121"));
    teclar(e, QStringLiteral("5"));
    EXPECT_EQ(e->text(), QStringLiteral("20261215."));
    EXPECT_EQ(e->cursorPosition(), 9);
    teclar(e, QStringLiteral("A-1 2"));
    EXPECT_EQ(e->text(), QStringLiteral("20261215.12"));
    // Backing up to eight characters does not put the point back.
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("20261215"));

    // Plate: anything, in capitals, seven at most.
    f->CmbConsulta->setCurrentIndex(Placa);
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_FALSE(f->EdtParametroKeyPress || f->EdtParametroKeyUp || f->EdtParametroExit);
    teclar(e, QStringLiteral("abc12345"));
    EXPECT_EQ(e->text(), QStringLiteral("ABC1234"));

    struct Caso {
        int metodo;
        int maximo;
        const char* digitado;
        const char* fica;
        bool press, up, exit;
    };
    const Caso casos[] = {
        {Ficha, 8, "12a3b456789", "12345678", true, false, false},
        {Nome, 58, "jose% da silva", "JOSE% DA SILVA", false, false, false},
        {CpfCnpj, 14, "529.982.247-25", "52998224725", true, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.metodo);
        f->CmbConsulta->setCurrentIndex(c.metodo);
        EXPECT_EQ(e->maxLength(), c.maximo);
        EXPECT_EQ(bool(f->EdtParametroKeyPress), c.press);
        EXPECT_EQ(bool(f->EdtParametroKeyUp), c.up);
        EXPECT_EQ(bool(f->EdtParametroExit), c.exit);
        teclar(e, QString::fromLatin1(c.digitado));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.fica));
    }
    // The date method leaves the field's handlers as they were.
    f->CmbConsulta->setCurrentIndex(NumeroProcesso);
    f->CmbConsulta->setCurrentIndex(DataCadastro);
    EXPECT_TRUE(f->EdtParametroKeyPress && f->EdtParametroKeyUp && f->EdtParametroExit);

    // Destroying the screen takes them off.
    f->FormDestroy(f);
    EXPECT_FALSE(f->EdtParametroKeyPress || f->EdtParametroKeyUp || f->EdtParametroExit);
}

TEST_F(ConsultaTest, NumeroDeProcessoInvalidoNaoChegaAoBanco)
{
    TFrmFicha* f = painel(NumeroProcesso);
    // Leaving the field without the point in ninth position.
    teclar(f->EdtParametro, QStringLiteral("2026"));
    f->BtnConsultar2->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_msgs->shown().size(), 1u);
    EXPECT_EQ(m_msgs->shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(m_msgs->shown()[0].text, QStringLiteral("Número de Processo inválido"));
    EXPECT_TRUE(f->EdtParametro->hasFocus());
    // An empty field may be left.
    f->EdtParametro->clear();
    f->BtnConsultar2->setFocus();
    EXPECT_EQ(m_msgs->shown().size(), 1u);

    // A number part that is empty or not a number (pasted, or set through
    // code) is refused with the same message, before the database.
    for (const char* texto : {"20261215.", "20261215.AB", "20261215.1X"}) {
        m_msgs->clear();
        f->EdtParametro->setText(QString::fromLatin1(texto));
        f->BtnConsultar2Click();
        ASSERT_EQ(m_msgs->shown().size(), 1u) << texto;
        EXPECT_EQ(m_msgs->shown()[0].text, QStringLiteral("Número de Processo inválido")) << texto;
        EXPECT_FALSE(DtmDados->QConsulta->active());
    }
    EXPECT_EQ(buscar(NumeroProcesso, QStringLiteral("20261215.2")), Chaves({"20261215.2"}));
}

TEST_F(ConsultaTest, CadaMetodoAchaOQueDeveENadaMais)
{
    // Plate: exact, a shorter text is not a prefix search.
    EXPECT_EQ(buscar(Placa, QStringLiteral("KLV1A23")), Chaves({"20261215.1"}));
    EXPECT_EQ(buscar(Placa, QStringLiteral("KLV1A2")), Chaves());
    EXPECT_FALSE(DtmDados->QConsulta->active());  // no rows: the query is closed, no message
    EXPECT_TRUE(m_msgs->shown().empty());

    // SILVA anywhere in the name.
    EXPECT_EQ(buscar(Nome, QStringLiteral("SILVA")), Chaves({"20261215.1", "20261215.2", "20261216.1"}));
    // "%" keeps its LIKE meaning (decided: the clerk may skip a middle name).
    EXPECT_EQ(buscar(Nome, QStringLiteral("JOAO%SILVA")), Chaves({"20261215.1"}));

    EXPECT_EQ(buscar(NumeroProcesso, QStringLiteral("20261214.1")), Chaves({"20261214.1"}));
    EXPECT_EQ(buscar(Ficha, QStringLiteral("79")), Chaves({"20261216.1"}));
    EXPECT_EQ(buscar(CpfCnpj, QStringLiteral("52998224725")), Chaves({"20261215.1"}));
    EXPECT_EQ(buscar(Ficha, QStringLiteral("99999999")), Chaves());

    // The same day in both pickers: that day's processes, whatever the time.
    EXPECT_EQ(buscarDatas(QDate(2026, 12, 15), QDate(2026, 12, 15)), Chaves({"20261215.1", "20261215.2"}));
    EXPECT_EQ(buscarDatas(QDate(2026, 12, 14), QDate(2026, 12, 16)),
              Chaves({"20261214.1", "20261215.1", "20261215.2", "20261216.1"}));

    // Missing owner, vehicle, model or service: never found, by any method.
    for (const char* p : {"20261215.5", "20261215.6", "20261215.7", "20261215.8"})
        EXPECT_EQ(buscar(NumeroProcesso, QString::fromLatin1(p)), Chaves()) << p;
    for (const char* ficha : {"81", "82", "83", "84"})
        EXPECT_EQ(buscar(Ficha, QString::fromLatin1(ficha)), Chaves()) << ficha;

    // A blank parameter does nothing at all: the last results stay.
    EXPECT_EQ(buscar(Placa, QStringLiteral("KLV1A23")).size(), 1u);
    EXPECT_EQ(buscar(Nome, QStringLiteral("   ")), Chaves({"20261215.1"}));
    EXPECT_TRUE(m_msgs->shown().empty());
}

TEST_F(ConsultaTest, LinhasEmPartesNaoSeMisturamComOutroUsoDaConsulta)
{
    // Enough SILVA processes for many parts of a few rows.
    m_reg->exec(QStringLiteral(
        "INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO, LRFICHA, LRUSOFORMULARIO, LRCHASSI, "
        "LRCODPROPRIETARIO, LRDATACADASTRO) "
        "WITH RECURSIVE N AS (SELECT 1 I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 120) "
        "SELECT '20261201', I, 1000 + I, 3, 'CH1', 11, TIMESTAMP '2026-12-01 09:00:00' FROM N"));
    TFrmFicha* f = painel(Nome);
    f->DefinirParteDaConsulta(10, 0);
    f->EdtParametro->setText(QStringLiteral("SILVA"));
    f->BtnConsultar2Click();
    Query* q = DtmDados->QConsulta;
    EXPECT_EQ(q->recordCount(), 10);
    EXPECT_TRUE(f->ConsultaEmAndamento());
    // The clerk picks a row while the rest comes in; it stays picked.
    f->GridProcesso->setCurrentIndex(f->GridProcesso->model()->index(4, 2));
    EXPECT_EQ(q->recNo(), 4);
    const QString escolhido = q->fieldByName(QStringLiteral("LRPROCESSO_DATA")).asString() + QLatin1Char('.')
                              + q->fieldByName(QStringLiteral("LRPROCESSO_NRO")).asString();
    EXPECT_EQ(achados(f).size(), 123u);
    EXPECT_EQ(q->recordCount(), 123);
    EXPECT_EQ(q->recNo(), 4);
    EXPECT_EQ(f->GridProcesso->currentIndex().row(), 4);
    EXPECT_EQ(q->fieldByName(QStringLiteral("LRPROCESSO_DATA")).asString() + QLatin1Char('.')
                  + q->fieldByName(QStringLiteral("LRPROCESSO_NRO")).asString(),
              escolhido);

    // Another use of the shared query in the middle of a search: the search
    // stops there and adds nothing to the other statement's result.
    f->BtnConsultar2Click();
    EXPECT_TRUE(f->ConsultaEmAndamento());
    q->close();
    q->sql().clear();
    q->sql() << QStringLiteral("SELECT USNOME FROM CDUSUARIO WHERE USCODIGO=:USCODIGO");
    q->setParam(QStringLiteral("USCODIGO"), 1);
    q->open();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(f->ConsultaEmAndamento());
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldCount(), 1);
    EXPECT_EQ(q->field(0).asString(), QStringLiteral("MARIA DO BALCAO"));
    q->close();
    EXPECT_TRUE(m_msgs->shown().empty());

    // Nor does a lookup of the screen in the middle of a search.
    f->BtnConsultar2Click();
    EXPECT_TRUE(f->ConsultaEmAndamento());
    f->LimparCampos();
    EXPECT_TRUE(f->LocalizarProcesso(QStringLiteral("20261214"), 1));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(f->ConsultaEmAndamento());
    EXPECT_FALSE(q->active());
    EXPECT_EQ(f->NomeProprietario(), QStringLiteral("PEDRO SOUZA"));
    // Reopening the panel after a lookup shows an empty grid.
    f->BtnConsultarClick();
    EXPECT_EQ(f->GridProcesso->model()->rowCount(), 0);
}

TEST_F(ConsultaTest, SelecionarAbreOProcessoEGravarGuardaNaChaveDele)
{
    TFrmFicha* f = abrir(QStringLiteral("20261214"), 1);
    ASSERT_EQ(f->CadState(), csEdit);
    f->BtnConsultarClick();
    f->CmbConsulta->setCurrentIndex(Nome);
    f->EdtParametro->setText(QStringLiteral("SILVA TRANSPORTES"));
    f->BtnConsultar2Click();
    ASSERT_EQ(achados(f), Chaves({"20261215.2"}));

    f->BtnSelecionarClick();  // nothing changed on the first one: nothing asked
    EXPECT_TRUE(m_msgs->questions().empty());
    EXPECT_FALSE(f->PnConsulta->isVisible());
    EXPECT_FALSE(DtmDados->QConsulta->active());
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("20261215.2"));
    EXPECT_EQ(f->processoData(), QStringLiteral("20261215"));
    EXPECT_EQ(f->processoNro(), 2);
    EXPECT_EQ(f->CadState(), csEdit);
    EXPECT_EQ(f->NomeProprietario(), QStringLiteral("SILVA TRANSPORTES LTDA"));
    EXPECT_EQ(f->Placa(), QStringLiteral("ABC1234"));

    f->edtObservacao->setText(QStringLiteral("SALVO NO SELECIONADO"));
    f->BtnGravarClick();
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM WHERE LRPROCESSO_DATA = '20261215' "
                                           "AND LRPROCESSO_NRO = 2"))
                  .toString(),
              QStringLiteral("SALVO NO SELECIONADO"));
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM WHERE LRPROCESSO_DATA = '20261214' "
                                           "AND LRPROCESSO_NRO = 1"))
                  .toString(),
              QStringLiteral("OBS 20261214.1"));
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_COMPLEMENTO WHERE "
                                           "LCOPROCESSO_DATA = '20261215' AND LCOPROCESSO_NRO = 2"))
                  .toInt(),
              1);
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_COMPLEMENTO WHERE "
                                           "LCOPROCESSO_DATA = '20261214'"))
                  .toInt(),
              0);
}

// What the clerk sees of the screen's process, for comparing two screens.
QStringList tela(TFrmFicha* f)
{
    QStringList t = {f->LblProcesso->text(), f->LblFicha->text(), f->LblLoja->text(), f->edtObservacao->text(),
                     f->BtnDtComisLoja->text(), f->dtpDut->Text(), f->edtdata->Text(), f->edtValor->text(),
                     f->edtHistoricoPgto->text(), f->NomeLoja(), f->Placa(), f->NomeProprietario(),
                     QString::number(f->CodLoja()), QString::number(f->LtvPgto->topLevelItemCount())};
    for (QLabel* l : {f->LblLojaOrc, f->LblLojaRec, f->LblLojaARec, f->LblLojaDeb, f->LblLojaCred, f->LblClienteOrc,
                      f->LblClienteRec, f->LblClienteARec, f->LblClienteDeb, f->LblClienteCred})
        t << l->text();
    kolvar::MemTable* orc = f->CdsOrcamento;
    for (int row = 0; row < orc->recordCount(); ++row)
        t << orc->valueAt(row, orc->fieldIndex(QStringLiteral("SERVICO"))).toString() + QLatin1Char('=')
                 + orc->valueAt(row, orc->fieldIndex(QStringLiteral("VALOR_LOJA"))).toString() + QLatin1Char('/')
                 + orc->valueAt(row, orc->fieldIndex(QStringLiteral("VALOR_CLIENTE"))).toString();
    return t;
}

class SelecionarOutroTest : public ConsultaTest {
protected:
    void seed() override
    {
        ConsultaTest::seed();
        // A: dates, debits, the shop's commission date, a stored budget and
        // a payment. B: no complement, no shop, the standard budget.
        m_reg->exec(QStringLiteral(
            "INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO, LCODATA_DUT, LCOVALOR, "
            "LCODEBITO_LOJA, LCODEBITO_CLIENTE, LCODATA_COMISSAO_LOJA) "
            "VALUES ('20261214', 1, '2026-12-02', 12.5, 30, 20, '2026-12-10')"));
        Process a;
        a.data = QStringLiteral("20261214");
        m_scenario->budgetRow(a, 1, "0", "100");
        m_scenario->budgetRow(a, 5, "50", "0");
        m_scenario->payment(a, {0, "C", "60"});
        m_reg->exec(QStringLiteral("UPDATE LCRENAVAM SET LRLOJA = NULL WHERE LRPROCESSO_DATA = '20261215' "
                                   "AND LRPROCESSO_NRO = 2"));
    }

    // The screen on A, the panel on B's ficha.
    TFrmFicha* naTelaABuscarB()
    {
        TFrmFicha* f = abrir(QStringLiteral("20261214"), 1);
        EXPECT_EQ(f->CadState(), csEdit);
        f->BtnConsultarClick();
        f->CmbConsulta->setCurrentIndex(Ficha);
        f->EdtParametro->setText(QStringLiteral("78"));
        f->BtnConsultar2Click();
        EXPECT_EQ(achados(f), Chaves({"20261215.2"}));
        return f;
    }

    // A change of A's waiting in each open transaction, as the money
    // operations leave theirs: a posting in the finance database and a row
    // on the registry's shared transaction.
    void trabalhoPendenteEmA()
    {
        Query* f = DtmFinanceLink->QConsulta;
        f->close();
        f->sql().clear();
        f->sql() << QStringLiteral("INSERT INTO FIN_LANCAMENTO (FLCCODIGO, FLCUNIDADE, FLCDATA, FLCHISTORICO, "
                                   "FCFCODIGO) VALUES (9001, 0, CURRENT_TIMESTAMP, 'PENDENTE DE A', 1)");
        f->execSql();
        Query* r = DtmDados->QPesquisa;  // QConsulta holds the search's rows
        r->close();
        r->sql().clear();
        r->sql() << QStringLiteral("INSERT INTO LCRENAVAM_PENDENCIA (LPPROCESSO_DATA, LPPROCESSO_NRO, LPINDICE, "
                                   "LPDESCRICAO) VALUES ('20261214', 1, 99, 'PENDENTE DE A')");
        r->execSql();
    }
    int postagensPendentesDeA() { return m_fin->scalar(QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO WHERE FLCCODIGO = 9001")).toInt(); }
    QString caixaDeA()
    {
        return m_reg->scalar(QStringLiteral("SELECT LPDESCRICAO FROM LCRENAVAM_PENDENCIA WHERE LPPROCESSO_DATA = "
                                           "'20261214' AND LPINDICE = 99")).toString();
    }
};

TEST_F(SelecionarOutroTest, OSegundoProcessoChegaComoSeATelaAbrisseNele)
{
    TFrmFicha* f = naTelaABuscarB();
    ASSERT_EQ(f->edtObservacao->text(), QStringLiteral("OBS 20261214.1"));
    ASSERT_EQ(f->BtnDtComisLoja->text(), QStringLiteral("10/12/2026"));
    ASSERT_EQ(f->LblLojaDeb->text(), QStringLiteral("30,00"));
    f->BtnSelecionarClick();
    EXPECT_TRUE(m_msgs->questions().empty());  // A was not changed
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("20261215.2"));
    EXPECT_EQ(f->CadState(), csEdit);
    const QStringList selecionado = tela(f);

    // The same process on a screen opened on it.
    m_ficha.reset();
    TFrmFicha* nova = abrir(QStringLiteral("20261215"), 2);
    EXPECT_EQ(selecionado, tela(nova));
    EXPECT_EQ(nova->edtObservacao->text(), QStringLiteral("OBS 20261215.2"));
    EXPECT_EQ(nova->BtnDtComisLoja->text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(nova->LblLojaDeb->text(), QStringLiteral("0,00"));
}

TEST_F(SelecionarOutroTest, SimGravaOPrimeiroENadaDeleVaiNaGravacaoDoSegundo)
{
    TFrmFicha* f = naTelaABuscarB();
    f->edtObservacao->setText(QStringLiteral("MUDOU EM A"));
    trabalhoPendenteEmA();
    m_msgs->answerYesNoCancel(Resposta::Sim);
    f->BtnSelecionarClick();
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("20261215.2"));
    EXPECT_EQ(f->CadState(), csEdit);  // still editing, now B
    // A's work went with A's save.
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM WHERE LRPROCESSO_DATA = '20261214'"))
                  .toString(),
              QStringLiteral("MUDOU EM A"));
    EXPECT_EQ(postagensPendentesDeA(), 1);
    EXPECT_EQ(caixaDeA(), QStringLiteral("PENDENTE DE A"));
    EXPECT_EQ(f->edtObservacao->text(), QStringLiteral("OBS 20261215.2"));

    f->BtnGravarClick();
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM WHERE LRPROCESSO_DATA = '20261215' "
                                           "AND LRPROCESSO_NRO = 2"))
                  .toString(),
              QStringLiteral("OBS 20261215.2"));
    // B's stored budget is B's standard one, with nothing of A's items.
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_ORCAMENTO WHERE LORPROCESSO_DATA = "
                                           "'20261215' AND LORORCAMENTO IN (1, 5)"))
                  .toInt(),
              0);
}

TEST_F(SelecionarOutroTest, NaoDesfazOPrimeiroAntesDoSegundo)
{
    TFrmFicha* f = naTelaABuscarB();
    f->edtObservacao->setText(QStringLiteral("MUDOU EM A"));
    trabalhoPendenteEmA();
    m_msgs->answerYesNoCancel(Resposta::Nao);
    f->BtnSelecionarClick();
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("20261215.2"));
    f->BtnGravarClick();  // commits B's transactions: A's work must not be in them
    EXPECT_EQ(postagensPendentesDeA(), 0);
    EXPECT_TRUE(caixaDeA().isEmpty());
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM WHERE LRPROCESSO_DATA = '20261214'"))
                  .toString(),
              QStringLiteral("OBS 20261214.1"));
}

TEST_F(SelecionarOutroTest, TrabalhoDeAQueNaoApareceNaTelaNaoVaiNaGravacaoDoSegundo)
{
    TFrmFicha* f = naTelaABuscarB();
    trabalhoPendenteEmA();  // nothing on the screen changed: nothing is asked
    f->BtnSelecionarClick();
    EXPECT_TRUE(m_msgs->questions().empty());
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("20261215.2"));
    f->BtnGravarClick();
    EXPECT_EQ(postagensPendentesDeA(), 0);
    EXPECT_TRUE(caixaDeA().isEmpty());
}

TEST_F(SelecionarOutroTest, CancelarFicaNoPrimeiroComOTrabalhoDele)
{
    TFrmFicha* f = naTelaABuscarB();
    f->edtObservacao->setText(QStringLiteral("MUDOU EM A"));
    trabalhoPendenteEmA();
    m_msgs->answerYesNoCancel(Resposta::Cancelar);
    f->BtnSelecionarClick();
    EXPECT_TRUE(f->PnConsulta->isVisible());
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("20261214.1"));
    EXPECT_EQ(f->edtObservacao->text(), QStringLiteral("MUDOU EM A"));
    EXPECT_EQ(f->processoNro(), 1);
    // Still pending, still A's: its own save commits it.
    EXPECT_EQ(postagensPendentesDeA(), 0);
    f->BtnGravarClick();
    EXPECT_EQ(postagensPendentesDeA(), 1);
    EXPECT_EQ(caixaDeA(), QStringLiteral("PENDENTE DE A"));
}

TEST_F(SelecionarOutroTest, ProcessoQueSumiuDeixaOPrimeiroNaTela)
{
    TFrmFicha* f = naTelaABuscarB();
    m_reg->exec(QStringLiteral("DELETE FROM LCRENAVAM WHERE LRPROCESSO_DATA = '20261215' AND LRPROCESSO_NRO = 2"));
    const QStringList antes = tela(f);
    f->BtnSelecionarClick();
    EXPECT_TRUE(f->PnConsulta->isVisible());
    EXPECT_EQ(f->processoNro(), 1);
    EXPECT_EQ(tela(f), antes);
    EXPECT_EQ(f->CadState(), csEdit);
}

TEST_F(ConsultaTest, SemConsultaAbertaSelecionarNaoFazNada)
{
    TFrmFicha* f = abrir(QStringLiteral("20261214"), 1);
    f->BtnConsultarClick();
    f->BtnSelecionarClick();
    EXPECT_TRUE(f->PnConsulta->isVisible());
    EXPECT_EQ(f->LblProcesso->text(), QStringLiteral("20261214.1"));
    EXPECT_EQ(f->processoNro(), 1);
}

}  // namespace
}  // namespace kolvar::test
