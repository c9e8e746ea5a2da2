// The receipt screen on real databases: the lookup (by process, ficha,
// plate; not found; no criterion), the value fields, printing one to three
// copies to a PDF, the screen cleared once after the job, and the module
// registering its screen for the launcher.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "database_test.h"
#include "classregistry.h"
#include "labelgeranumext.h"
#include "pdf.h"
#include "visualizacao.h"
#include "scripted_messages.h"
#include "untreceiptslip.h"

using kolvar::MessageKind;
using kolvar::PrintChoice;
using kolvar::test::acharFrase;
using kolvar::test::palavrasPdf;

namespace {

// The A4 page size in points. The receipt layout is placed in two-hundredths of the page, so the
// expected PDF positions are fractions of these two values.
constexpr double kLarguraPt = 595.28;
constexpr double kAlturaPt = 841.89;

// Database fixture. SetUp fills in everything the receipt lookup uses: user 3, two municipalities,
// the firm, the vehicle lookup tables, owner 10 and one vehicle. It then adds three processes and
// two expense rows for process 20261215.1.
class Recibo : public kolvar::test::DatabaseTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because m_reg is used right after it.
        DatabaseTest::SetUp();
        const QStringList cadastro = {
            "INSERT INTO CDUSUARIO (USCODIGO, USNOME) VALUES (3, 'MARIA DO CAIXA')",
            "INSERT INTO CDMUNICIPIO (MUCODIGO, MUMUNICIPIO, MUUF) VALUES ('06291', 'CAMPINAS', 'SP')",
            "INSERT INTO CDMUNICIPIO (MUCODIGO, MUMUNICIPIO, MUUF) VALUES ('07000', 'SUMARE', 'SP')",
            "INSERT INTO CDEMPRESA (EMFANTASIA, EMENDERECO, EMNUMERO, EMBAIRRO, EMCODMUNICIPIO, EMTELEFONE) "
            "VALUES ('DESPACHANTE MODELO', 'RUA A', '10', 'CENTRO', '06291', '1933334444')",
            "INSERT INTO CDTIPO (TPCODIGO, TPTIPO) VALUES (1, 'AUTOMOVEL')",
            "INSERT INTO CDESPECIE (ESCODIGO, ESESPECIE) VALUES (1, 'PASSAGEIRO')",
            "INSERT INTO CDCATEGORIA (CTCODIGO, CTCATEGORIA) VALUES (1, 'PARTICULAR')",
            "INSERT INTO CDCOMBUSTIVEL (CBCODIGO, CBCOMBUSTIVEL) VALUES (1, 'FLEX')",
            "INSERT INTO CDMARCAMODELO (MMCODIGO, MMMARCAMODELO) VALUES (1, 'VW/GOL 1.0')",
            "INSERT INTO CDPROPRIETARIO (PROCODIGO, PRONOME, PROCPF_CNPJ, PROENDERECO, PRONUMERO, PROCOMPLEMENTO, "
            "PROBAIRRO, PROCODMUNICIPIO) VALUES (10, 'JOAO DA SILVA', '52998224725', 'RUA B', '20', 'AP 1', 'VILA', '07000')",
            "INSERT INTO CDVEICULO (VEICHASSI, VEIPLACA, VEIRENAVAN, VEICODVEICULO, VEICODTIPO, VEICODCOMBUS, "
            "VEICODCATEGORIA, VEICODESPECIE, VEICODMUNICIPIO, VEIANOFAB, VEIANOMOD) "
            "VALUES ('9BWZZZ377VT004251', 'KLV1A23', '012345678', 1, 1, 1, 1, 1, '06291', '2019', '2020')",
        };
        for (const QString& sql : cadastro)
            m_reg->exec(sql);
        // The second process has a NULL LRATIVO and is still found by its ficha 502. Only the
        // third, with 'N', is never found.
        processo(QStringLiteral("20261215"), 1, 501, QStringLiteral("6"), QStringLiteral("'S'"));
        processo(QStringLiteral("20261216"), 2, 502, QStringLiteral("1"), QStringLiteral("NULL"));
        processo(QStringLiteral("20261216"), 3, 503, QStringLiteral("99"), QStringLiteral("'N'"));  // inactive
        // The two expenses add up to 1000.50 + 234.06 = 1234.56, which both value fields show as
        // R$ 1.234,56.
        m_reg->exec(QStringLiteral(
            "INSERT INTO LCRENAVAM_VALOR (LVPROCESSO_DATA, LVPROCESSO_NRO, LVCOD_PLANO_CONTAS, LVVALOR_DESPESA) "
            "VALUES ('20261215', 1, '6.01.01', 1000.50)"));
        m_reg->exec(QStringLiteral(
            "INSERT INTO LCRENAVAM_VALOR (LVPROCESSO_DATA, LVPROCESSO_NRO, LVCOD_PLANO_CONTAS, LVVALOR_DESPESA) "
            "VALUES ('20261215', 1, '6.01.02', 234.06)"));
    }

    // status and ativo go into the SQL as raw text, so the caller passes them already quoted or as
    // NULL. Every process shares the one chassis and owner 10, and its observation reads "OBS"
    // followed by its number.
    void processo(const QString& data, int nro, int ficha, const QString& status, const QString& ativo)
    {
        m_reg->exec(QStringLiteral(
            "INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO, LRFICHA, LRCHASSI, LRCODPROPRIETARIO, LRSTATUS, "
            "LRATIVO, LRVENDEDOR, LROBSERVACAO) VALUES ('%1', %2, %3, '9BWZZZ377VT004251', 10, %4, %5, 7, 'OBS %2')")
                                      .arg(data)
                                      .arg(nro)
                                      .arg(ficha)
                                      .arg(status, ativo));
    }

    // The key and user code 3 are set before show(). When a key is given, the process is already
    // on screen once the window opens. With an empty date and number 0, the screen opens with no
    // process.
    std::unique_ptr<TFrmReceiptSlip> abrir(const QString& data = QString(), int nro = 0)
    {
        auto tela = std::make_unique<TFrmReceiptSlip>();
        tela->SetProcessoData(data);
        tela->SetProcessoNro(nro);
        tela->SetCodUsuario(3);
        tela->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        return tela;
    }

    QString imprimirEmPdf(TFrmReceiptSlip& tela)
    {
        // Each call writes a new numbered file, so a second print does not overwrite the first
        // one's PDF.
        const QString arquivo = m_saida.filePath(QStringLiteral("recibo%1.pdf").arg(++m_n));
        m_msgs.answerPrint(PrintChoice::Print, [arquivo](QPrinter* p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(arquivo);
            p->setFullPage(true);
        });
        tela.BtnImprimir->click();
        return arquivo;
    }

    kolvar::test::ScriptedMessages m_msgs;
    QTemporaryDir m_saida;
    int m_n = 0;
};

TEST_F(Recibo, OpenedWithAProcessKeyItLooksTheProcessUpAtOnce)
{
    auto tela = abrir(QStringLiteral("20261215"), 1);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Recibo Modelo 8"));
    // TextoProcesso returns the masked date.number text with its padding, which is why two
    // trailing spaces follow the 1.
    EXPECT_EQ(tela->TextoProcesso(), QStringLiteral("20261215.1  "));
    EXPECT_EQ(tela->edtFicha->text(), QStringLiteral("501"));
    EXPECT_EQ(tela->LblStatus->text(), QStringLiteral("PRONTO"));
    EXPECT_EQ(tela->LblPlaca->text(), QStringLiteral("KLV1A23"));
    EXPECT_EQ(tela->LblTipo->text(), QStringLiteral("2019/2020"));
    EXPECT_EQ(tela->LblNome->text(), QStringLiteral("529.982.247-25  Nome: JOAO DA SILVA"));
    EXPECT_EQ(tela->LblEndereco->text(),
              QStringLiteral("RUA B, 20 Compl.:AP 1   Bairro: VILA -  Município: SUMARE/SP"));
    EXPECT_EQ(tela->edtCliente->text(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(tela->edtObs->text(), QStringLiteral("OBS 1"));
    EXPECT_EQ(tela->edtValorRec->text(), QStringLiteral("R$ 1.234,56"));
    EXPECT_EQ(tela->edtValor->text(), QStringLiteral("R$ 1.234,56"));
    EXPECT_TRUE(tela->BtnImprimir->isEnabled());
    // The user's name comes from CDUSUARIO for the code set in abrir().
    EXPECT_EQ(tela->NomeUsuario, QStringLiteral("MARIA DO CAIXA"));
    EXPECT_TRUE(m_msgs.shown().empty());
}

TEST_F(Recibo, LookupByFichaOrPlateAndWhatItRefuses)
{
    auto tela = abrir();
    // With no process looked up, Imprimir is disabled. Consultar with all three criteria empty
    // gives a Warning.
    EXPECT_FALSE(tela->BtnImprimir->isEnabled());
    tela->BtnConsultar->click();
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("Você deve informar o nº do processo, a ficha ou a placa."));
    EXPECT_EQ(m_msgs.shown().back().kind, MessageKind::Warning);

    // The lookup by ficha finds the process whose LRATIVO is NULL.
    tela->edtFicha->setText(QStringLiteral("502"));
    tela->BtnConsultar->click();
    EXPECT_EQ(tela->TextoProcesso(), QStringLiteral("20261216.2  "));
    EXPECT_EQ(tela->LblStatus->text(), QStringLiteral("DETRAN"));

    // A plate shared by several active processes: the first row is used;
    // the inactive one is never found.
    tela->EdtProcesso->clear();
    tela->edtFicha->clear();
    tela->edtPlaca->setText(QStringLiteral("KLV1A23"));
    tela->BtnConsultar->click();
    // Either process is accepted, so the test does not depend on which row the database returns
    // first.
    EXPECT_TRUE(tela->TextoProcesso() == QStringLiteral("20261215.1  ")
                || tela->TextoProcesso() == QStringLiteral("20261216.2  "));
    EXPECT_TRUE(tela->BtnImprimir->isEnabled());

    tela->EdtProcesso->clear();
    tela->edtPlaca->clear();
    // Ficha 503 belongs to the inactive process, so "Processo não encontrado" is shown, Imprimir
    // stays disabled and Consultar is enabled again.
    tela->edtFicha->setText(QStringLiteral("503"));
    m_msgs.clear();
    tela->BtnConsultar->click();
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("Processo não encontrado"));
    EXPECT_FALSE(tela->BtnImprimir->isEnabled());
    EXPECT_TRUE(tela->BtnConsultar->isEnabled());
}

TEST_F(Recibo, ALookupTheDatabaseRefusesIsReportedAndTheButtonComesBack)
{
    auto tela = abrir();
    // A date without its number: the number is bound as an empty text.
    tela->EdtProcesso->setText(QStringLiteral("20261215"));
    tela->BtnConsultar->click();
    ASSERT_FALSE(m_msgs.shown().empty());
    EXPECT_EQ(m_msgs.shown().back().kind, MessageKind::Error);
    // Consultar must be enabled again after the Error, or the lookup could not be retried.
    EXPECT_TRUE(tela->BtnConsultar->isEnabled()) << "the lookup can be tried again";
    EXPECT_FALSE(tela->BtnImprimir->isEnabled());
}

TEST_F(Recibo, StatusAboveTheTableKeepsThePreviousText)
{
    auto tela = abrir(QStringLiteral("20261215"), 1);
    // A status the screen has no text for leaves the label as it was, while NULL has a text of its
    // own.
    m_reg->exec(QStringLiteral("UPDATE LCRENAVAM SET LRSTATUS=18 WHERE LRPROCESSO_NRO=1"));
    // Calling the handler directly repeats the lookup with the key already on screen.
    tela->BtnConsultarClick();
    EXPECT_EQ(tela->LblStatus->text(), QStringLiteral("PRONTO"));
    m_reg->exec(QStringLiteral("UPDATE LCRENAVAM SET LRSTATUS=NULL WHERE LRPROCESSO_NRO=1"));
    tela->BtnConsultarClick();
    EXPECT_EQ(tela->LblStatus->text(), QStringLiteral("CADASTRAMENTO(INICIAL)"));
}

TEST_F(Recibo, ValueFieldsFormatWriteTheWordsAndRefuseWhatIsNotAnAmount)
{
    auto tela = abrir();
    // On exit, "1234,5" is formatted as "1.234,50" and the amount in words comes from
    // Extenso(1234.5, false). Blanks become 0,00. ",," gives an Error and is left exactly as
    // typed.
    tela->edtValorRec->setText(QStringLiteral("1234,5"));
    tela->edtValorRecExit();
    EXPECT_EQ(tela->edtValorRec->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(tela->LabelGeraNumExt1->text(), TLabelGeraNumExt::Extenso(1234.5, false));
    tela->edtValorRec->setText(QStringLiteral("   "));
    tela->edtValorRecExit();
    EXPECT_EQ(tela->edtValorRec->text(), QStringLiteral("0,00"));
    tela->edtValor->setText(QStringLiteral(",,"));
    tela->edtValorExit();
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("Valor inválido!"));
    EXPECT_EQ(m_msgs.shown().back().kind, MessageKind::Error);
    EXPECT_EQ(tela->edtValor->text(), QStringLiteral(",,"));

    const struct {
        char tecla;
        bool valor, ficha;
    } teclas[] = {{'5', true, true}, {',', true, false}, {'a', false, false}, {'-', false, false}, {8, true, true}};
    for (const auto& t : teclas) {
        QChar k(t.tecla);
        TFrmReceiptSlip::edtValorKeyPress(k);
        EXPECT_EQ(!k.isNull(), t.valor) << t.tecla;
        k = QChar(t.tecla);
        TFrmReceiptSlip::edtFichaKeyPress(k);
        EXPECT_EQ(!k.isNull(), t.ficha) << t.tecla;
    }
}

TEST_F(Recibo, TwoCopiesPrintOnOnePageAndTheScreenIsClearedOnceAfterTheJob)
{
    auto tela = abrir(QStringLiteral("20261215"), 1);
    // RbVias[1] chooses two copies.
    tela->RbVias[1]->setChecked(true);
    tela->edtCheque->setText(QStringLiteral("000123"));
    const auto palavras = palavrasPdf(imprimirEmPdf(*tela));
    std::vector<double> topos;
    for (const auto& p : palavras)
        if (p.texto == QLatin1String("RECIBO")) {
            EXPECT_EQ(p.pagina, 0);
            topos.push_back(p.caixa.top());
        }
    ASSERT_EQ(topos.size(), 2u);
    // Both RECIBO titles are on the first page, at 6 and 106 two-hundredths of the page height, so
    // the second copy sits 100 units, half a page, below the first.
    EXPECT_NEAR(topos[0], 6 * kAlturaPt / 200, 3);
    EXPECT_NEAR(topos[1], 106 * kAlturaPt / 200, 3);
    const auto valor = acharFrase(palavras, QStringLiteral("1.234,56"));
    ASSERT_TRUE(valor);
    // The amount starts at 165 two-hundredths of the page width.
    EXPECT_NEAR(valor->caixa.left(), 165 * kLarguraPt / 200, 1.5);
    EXPECT_TRUE(acharFrase(palavras, QStringLiteral("Um mil, duzentos e trinta e quatro e cinquenta e seis")));
    EXPECT_TRUE(acharFrase(palavras, QStringLiteral("DESPACHANTE MODELO")));
    EXPECT_TRUE(acharFrase(palavras, QStringLiteral("Emitido por MARIA DO CAIXA em")));
    EXPECT_TRUE(acharFrase(palavras, QStringLiteral("000123")));

    // Cleared after the job; printing stays enabled.
    EXPECT_EQ(tela->TextoProcesso(), QStringLiteral("        .   "));
    for (QLineEdit* e : {tela->edtFicha, tela->edtCliente, tela->edtValorRec, tela->edtObs, tela->edtCheque, tela->edtValor})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(tela->LblPlaca->text().isEmpty());
    EXPECT_TRUE(tela->LabelGeraNumExt1->text().isEmpty());
    EXPECT_TRUE(tela->BtnImprimir->isEnabled());

    // A second print without a new lookup: the same process row, an empty
    // payer and the amount 0,00 written as Zero.
    tela->RbVias[0]->setChecked(true);
    const auto segunda = palavrasPdf(imprimirEmPdf(*tela));
    EXPECT_TRUE(acharFrase(segunda, QStringLiteral("KLV1A23")));
    EXPECT_TRUE(acharFrase(segunda, QStringLiteral("Zero")));
    EXPECT_TRUE(acharFrase(segunda, QStringLiteral("0,00")));
    EXPECT_FALSE(acharFrase(segunda, QStringLiteral("JOAO")));
}

TEST_F(Recibo, ThreeCopiesTakeTwoPagesAndACancelledDialogLeavesTheScreen)
{
    auto tela = abrir(QStringLiteral("20261215"), 1);
    // A cancelled print dialog leaves the screen as it was and writes no words into the amount
    // label.
    m_msgs.answerPrint(PrintChoice::Cancel);
    tela->BtnImprimir->click();
    EXPECT_EQ(tela->edtCliente->text(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_TRUE(tela->LabelGeraNumExt1->text().isEmpty()) << "nothing changes before the dialog is confirmed";

    // A preview closed without printing leaves the screen as well.
    kolvar::test::ScriptedWindows janelas;
    m_msgs.answerPrint(PrintChoice::Preview);
    // Scripts the preview window to close without printing, which also leaves the screen as it
    // was.
    kolvar::test::responderVisualizacao(janelas, 2, false);
    tela->BtnImprimir->click();
    EXPECT_EQ(tela->edtCliente->text(), QStringLiteral("JOAO DA SILVA"));

    // RbVias[2] chooses three copies: two fit on the first page and the third goes onto a second
    // one.
    tela->RbVias[2]->setChecked(true);
    const auto palavras = palavrasPdf(imprimirEmPdf(*tela));
    int paginas = 0, titulos = 0;
    for (const auto& p : palavras) {
        // Page indexes start at 0, so the highest index plus one gives the page count.
        paginas = std::max(paginas, p.pagina + 1);
        titulos += p.texto == QLatin1String("RECIBO") ? 1 : 0;
    }
    EXPECT_EQ(paginas, 2);
    EXPECT_EQ(titulos, 3);
    // The third argument asks for RECIBO on page index 1, the second page.
    EXPECT_TRUE(acharFrase(palavras, QStringLiteral("RECIBO"), 1));
}

TEST(ReceiptSlipModule, RegistersItsScreenForTheLauncher)
{
    // Linked here, so loaded: the launcher finds the class by its name.
    QObject* criado = kolvar::ClassRegistry::instance().create(QStringLiteral("TFrmReceiptSlip"), nullptr);
    ASSERT_TRUE(criado);
    EXPECT_TRUE(qobject_cast<TFrmReceiptSlip*>(criado));
    delete criado;
}

}  // namespace
