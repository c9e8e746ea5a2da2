// TFrmPrintBase and the "Alinhamento" page, driven by a three-field document
// of the tests' own: the layout file's reading rules, its writing, the
// buttons, nudging at the limits, and the printed positions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QImage>
#include <QScrollArea>
#include <QToolButton>

#include "gravador.h"
#include "pdf.h"
#include "scripted_messages.h"
#include "temp_root.h"
#include "unidades.h"
#include "untprintbase.h"

using kolvar::MessageKind;
using kolvar::PrintChoice;
using kolvar::printbase::DescricaoDocumento;

namespace {

DescricaoDocumento descricaoTeste()
{
    DescricaoDocumento d;
    // The tests never read the file at this path; they read and write Teste.cfg under the
    // temporary root's kolvar/config folder (see arquivo() below).
    d.arquivo = QStringLiteral("C:\\Zelqua\\Kolvar\\Config\\Teste.cfg");
    // Each field gives, in order: its label, the object name of its edit, the names of its X and Y
    // spin boxes, its X and Y keys in the layout file, and its built-in X and Y. The keys are
    // written to the file exactly as spelled here, which is why the saved text holds "Rg_X" beside
    // "RG_Y".
    d.campos = {
        {QStringLiteral("Nome Cliente"), QStringLiteral("edtNome"), QStringLiteral("edtDia_X"), QStringLiteral("edtDia_Y"),
         QStringLiteral("Nome_X"), QStringLiteral("Nome_Y"), 25, 42},
        {QStringLiteral("RG"), QStringLiteral("edtRG"), QStringLiteral("edtrg_X"), QStringLiteral("edtrg_Y"),
         QStringLiteral("Rg_X"), QStringLiteral("RG_Y"), 150, 173},
        {QStringLiteral("Dia"), QStringLiteral("EdtDia"), QStringLiteral("EdtDia_X"), QStringLiteral("EdtDia_Y"),
         QStringLiteral("Dia_X"), QStringLiteral("Dia_Y"), 0, 200},
    };
    // The font size in points; the print test expects each printed text at 12 points.
    d.pontos = 12;
    // Shown as an Information message after a successful save; the Salvar test compares it word
    // for word.
    d.mensagemSalvo = QStringLiteral("Configuração salva com sucesso!");
    return d;
}

// A concrete screen with one QLineEdit per described field on PnImpressao, named after the field's
// edit. The edits are made before CriarAlinhamento runs, so they already exist on the panel when
// the page is built.
class TFrmDocumentoTeste final : public TFrmPrintBase {
public:
    TFrmDocumentoTeste()
    {
        setWindowTitle(QStringLiteral("Documento"));
        // The edits are stacked 30 pixels apart, at y = 10, 40 and 70.
        int y = 10;
        for (const auto& campo : descricaoTeste().campos) {
            auto* e = new QLineEdit(PnImpressao);
            e->setObjectName(campo.edit);
            e->setGeometry(20, y, 300, 21);
            y += 30;
        }
        CriarAlinhamento(descricaoTeste());
    }
    // Adds one only when ImprimirCampos returns true. A confirmed print therefore moves impressos
    // from 0 to 1, and a cancelled dialog leaves it unchanged.
    void BtnImprimirClick() override { impressos += ImprimirCampos() ? 1 : 0; }
    void texto(const char* edit, const QString& t) { PnImpressao->findChild<QLineEdit*>(QString::fromLatin1(edit))->setText(t); }
    int impressos = 0;
};

// Turns a brace list of points into a vector, so it can be compared with posicoes() in EXPECT_EQ.
std::vector<QPoint> P(std::initializer_list<QPoint> l) { return l; }

class PrintBase : public ::testing::Test {
protected:
    // The place where the screen is expected to read and write the layout file, under the
    // temporary root.
    QString arquivo() const { return m_root.path() + QStringLiteral("/kolvar/config/Teste.cfg"); }
    // Takes raw bytes, so the cases can use CRLF, bare LF or bytes that are not text at all.
    void gravar(const QByteArray& conteudo) { m_root.writeConfig(QStringLiteral("Teste.cfg"), conteudo); }
    QByteArray lerArquivo() const
    {
        QFile f(arquivo());
        // An absent or unreadable file reads as an empty array, so a later contains() check fails
        // instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Each call builds a new screen, and a new screen reads the layout file again. The tests use
    // this to see what a save left on disk.
    std::unique_ptr<TFrmDocumentoTeste> abrir() { return std::make_unique<TFrmDocumentoTeste>(); }

    kolvar::test::TempRoot m_root;
    kolvar::test::ScriptedMessages m_msgs;
};

// The fixed geometry of the footer buttons, the two tabs and the paper panel, plus the spin range
// and the nudge buttons on the Alinhamento page.
TEST_F(PrintBase, TheScreenHasItsBarPagesAndPaper)
{
    auto tela = abrir();
    EXPECT_EQ(tela->BtnImprimir->text(), QStringLiteral("Imprimir"));
    EXPECT_EQ(tela->BtnFechar->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(tela->BtnImprimir->geometry(), QRect(352, 3, 75, 23));
    EXPECT_EQ(tela->BtnFechar->geometry(), QRect(704, 3, 75, 23));
    EXPECT_EQ(tela->PnRodape->height(), 29);
    ASSERT_EQ(tela->Guias->count(), 2);
    EXPECT_EQ(tela->Guias->tabText(0), QStringLiteral("Formulário"));
    EXPECT_EQ(tela->Guias->tabText(1), QStringLiteral("Alinhamento"));
    EXPECT_EQ(tela->Guias->currentIndex(), 0);
    EXPECT_EQ(tela->PnImpressao->geometry(), QRect(3, 7, 745, 550));
    // White paper on a grey scroll box.
    tela->show();
    const QImage tela_ = tela->SbxImpressao->grab().toImage();
    // A point inside the paper panel, mapped into scroll box coordinates, must be white. A point
    // 30 pixels from the scroll box's right edge, past the 745-pixel panel, must not be.
    EXPECT_EQ(QColor(tela_.pixel(tela->PnImpressao->mapTo(tela->SbxImpressao, QPoint(400, 300)))), QColor(Qt::white));
    EXPECT_NE(QColor(tela_.pixel(tela->SbxImpressao->width() - 30, tela->SbxImpressao->height() / 2)), QColor(Qt::white));
    auto* g = tela->GuiaAlinhamento;
    EXPECT_EQ(g->BtnPadrao->text(), QStringLiteral("&Padrão"));
    EXPECT_EQ(g->BtnSalvar->text(), QStringLiteral("&Salvar"));
    EXPECT_EQ(g->BtnCancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(g->BtnSalvar->geometry(), QRect(611, 435, 75, 25));
    auto* spin = g->findChild<QSpinBox*>(QStringLiteral("edtrg_Y"));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->minimum(), 0);
    // The spin range 0 to 200 is the same range that file values and nudging are clamped to.
    EXPECT_EQ(spin->maximum(), 200);
    // The names are checked as spelled, "bynDireita" included.
    for (const char* nome : {"btnSobe", "btnDesce", "btnEsquerda", "bynDireita"})
        EXPECT_TRUE(g->findChild<QToolButton*>(QString::fromLatin1(nome))) << nome;
}

TEST_F(PrintBase, FirstStartShowsTheBuiltInPositionsAndWritesNothing)
{
    // With the whole root removed, the screen creates the config folder but writes no file and
    // shows no message.
    QDir(m_root.path()).removeRecursively();
    auto tela = abrir();
    EXPECT_EQ(tela->GuiaAlinhamento->posicoes(), P({{25, 42}, {150, 173}, {0, 200}}));
    EXPECT_TRUE(QDir(m_root.path() + QStringLiteral("/kolvar/config")).exists()) << "the folder is made";
    EXPECT_FALSE(QFile::exists(arquivo()));
    EXPECT_TRUE(m_msgs.shown().empty());
}

TEST_F(PrintBase, ReadingRulesOfTheLayoutFile)
{
    const struct {
        const char* caso;
        QByteArray conteudo;
        std::vector<QPoint> posicoes;
    } casos[] = {
        {"only some keys: the others 0", "[Alinhamento]\r\nNome_X=30\r\nRG_Y=99\r\n", P({{30, 0}, {0, 99}, {0, 0}})},
        {"out of range and negative", "[Alinhamento]\nNome_X=250\nNome_Y=-5\nRg_X=200\nRG_Y=0\nDia_X=201\nDia_Y=-1\n",
         P({{200, 0}, {200, 0}, {200, 0}})},
        {"hexadecimal, blanks, any case", "[ALINHAMENTO]\r\nnome_x = 0x1A\r\nNOME_Y=$10\r\nrg_x=  7 \r\nRg_Y=8\r\n",
         P({{26, 16}, {7, 8}, {0, 0}})},
        {"not integers: 0", "[Alinhamento]\nNome_X=abc\nNome_Y=12,5\nRg_X=1.5\nRG_Y=\nDia_X=3x\nDia_Y=9\n",
         P({{0, 0}, {0, 0}, {0, 9}})},
        {"duplicated: the first; unknown: ignored", "[Alinhamento]\nNome_X=1\nNome_X=2\nOutro_X=5\nNome_Y=3\n[Alinhamento]\nRg_X=4\n",
         P({{1, 3}, {0, 0}, {0, 0}})},
    };
    for (const auto& c : casos) {
        gravar(c.conteudo);
        // Messages are cleared so each case checks only what its own screen showed.
        m_msgs.clear();
        auto tela = abrir();
        EXPECT_EQ(tela->GuiaAlinhamento->posicoes(), c.posicoes) << c.caso;
        EXPECT_TRUE(m_msgs.shown().empty()) << c.caso;
    }
}

TEST_F(PrintBase, AFileWithoutPositionsOrUnreadableGivesTheBuiltInOnesAndSaysSo)
{
    const auto padrao = P({{25, 42}, {150, 173}, {0, 200}});
    // The explicit length 13 makes QByteArray keep every byte, including the leading zero byte,
    // where a plain char pointer would stop.
    for (const QByteArray& conteudo : {QByteArray(), QByteArray("\x00\xff\xfe lixo\x01\n=\n[", 13),
                                       QByteArray("[Outra]\nNome_X=5\n")}) {
        gravar(conteudo);
        m_msgs.clear();
        auto tela = abrir();
        EXPECT_EQ(tela->GuiaAlinhamento->posicoes(), padrao);
        // An empty file, bytes that are not a layout, and a file without the Alinhamento section
        // each give the built-in positions and exactly one Warning.
        ASSERT_EQ(m_msgs.shown().size(), 1u);
        EXPECT_EQ(m_msgs.shown()[0].kind, MessageKind::Warning);
        EXPECT_TRUE(m_msgs.lastText().contains(QStringLiteral("Foram usadas as posições padrão.")));
    }
    // Cannot be read: here a folder where the file should be.
    QFile::remove(arquivo());
    ASSERT_TRUE(QDir().mkpath(arquivo()));
    m_msgs.clear();
    auto tela = abrir();
    EXPECT_EQ(tela->GuiaAlinhamento->posicoes(), padrao);
    ASSERT_EQ(m_msgs.shown().size(), 1u);
    // A file that cannot be read is an Error, not a Warning, and the built-in positions are still
    // used.
    EXPECT_EQ(m_msgs.shown()[0].kind, MessageKind::Error);
    EXPECT_TRUE(m_msgs.lastText().startsWith(QStringLiteral("Não foi possível ler o arquivo de alinhamento")));
}

TEST_F(PrintBase, AFileFromAnInstallationLoadsWhateverTheCaseOfItsName)
{
    QDir().mkpath(m_root.path() + QStringLiteral("/kolvar/config"));
    // Written in upper case, the name differs from Teste.cfg on a case-sensitive file system, yet
    // the screen still finds this file.
    QFile f(m_root.path() + QStringLiteral("/kolvar/config/TESTE.CFG"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Alinhamento]\r\nNome_X=11\r\nNome_Y=12\r\nRg_X=13\r\nRG_Y=14\r\nDia_X=15\r\nDia_Y=16\r\n");
    f.close();
    auto tela = abrir();
    EXPECT_EQ(tela->GuiaAlinhamento->posicoes(), P({{11, 12}, {13, 14}, {15, 16}}));
    // Saving writes that same file.
    tela->GuiaAlinhamento->btnSobeClick();
    tela->GuiaAlinhamento->BtnSalvar->click();
    EXPECT_FALSE(QFile::exists(arquivo()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Nome_Y=13\r\n"));
}

TEST_F(PrintBase, SalvarWritesSectionKeysInDocumentOrderAndReadsBack)
{
    auto tela = abrir();
    auto* g = tela->GuiaAlinhamento;
    g->setPosicoes(P({{1, 2}, {3, 4}, {5, 6}}));
    g->BtnSalvar->click();
    // The section comes first, then X and Y for each field in description order, with CRLF line
    // ends and the key spelling taken from the description.
    EXPECT_EQ(lerArquivo(), QByteArray("[Alinhamento]\r\nNome_X=1\r\nNome_Y=2\r\nRg_X=3\r\nRG_Y=4\r\nDia_X=5\r\nDia_Y=6\r\n"));
    ASSERT_EQ(m_msgs.shown().size(), 1u);
    EXPECT_EQ(m_msgs.shown()[0].kind, MessageKind::Information);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("Configuração salva com sucesso!"));

    // Nudged, then "&Cancelar": back to what was saved; a new screen reads it too.
    g->bynDireitaClick();
    g->btnSobeClick();
    g->BtnCancelar->click();
    EXPECT_EQ(g->posicoes(), P({{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(abrir()->GuiaAlinhamento->posicoes(), P({{1, 2}, {3, 4}, {5, 6}}));

    // "&Padrão" puts the built-in values on screen and writes nothing.
    g->BtnPadrao->click();
    EXPECT_EQ(g->posicoes(), P({{25, 42}, {150, 173}, {0, 200}}));
    // The file still holds the saved Nome_X=1, so "&Padrão" changed only the screen.
    EXPECT_TRUE(lerArquivo().contains("Nome_X=1\r\n"));
}

TEST_F(PrintBase, SalvarIntoAPlaceThatCannotBeWrittenSaysWhyAndKeepsThePositions)
{
    auto tela = abrir();
    auto* g = tela->GuiaAlinhamento;
    g->setPosicoes(P({{7, 8}, {9, 10}, {11, 12}}));
    ASSERT_TRUE(QDir().mkpath(arquivo()));  // the file's place is taken by a folder
    // The write fails because a folder occupies the file's path. One Error is shown, and the
    // positions on screen are left as they were set.
    g->BtnSalvar->click();
    ASSERT_EQ(m_msgs.shown().size(), 1u);
    EXPECT_EQ(m_msgs.shown()[0].kind, MessageKind::Error);
    EXPECT_TRUE(m_msgs.lastText().startsWith(QStringLiteral("Não foi possível gravar o arquivo de alinhamento")));
    EXPECT_EQ(g->posicoes(), P({{7, 8}, {9, 10}, {11, 12}}));
}

TEST_F(PrintBase, NudgingMovesEveryFieldAndStopsEachAtItsLimit)
{
    auto tela = abrir();
    auto* g = tela->GuiaAlinhamento;
    // Each click moves every field by one, stopping at 0 and 200. Left turns 25 into 24 and 150
    // into 149, but 0 stays 0. Up turns 42 into 43, but 200 stays 200.
    g->btnEsquerda->click();
    EXPECT_EQ(g->posicoes(), P({{24, 42}, {149, 173}, {0, 200}}));
    g->btnSobe->click();
    EXPECT_EQ(g->posicoes(), P({{24, 43}, {149, 174}, {0, 200}}));
    g->btnDesce->click();
    g->btnDesce->click();
    EXPECT_EQ(g->posicoes(), P({{24, 41}, {149, 172}, {0, 198}}));
    g->bynDireita->click();
    EXPECT_EQ(g->posicoes(), P({{25, 41}, {150, 172}, {1, 198}}));
    g->setPosicoes(P({{200, 0}, {199, 1}, {0, 200}}));
    // At the limits, right leaves 200 where it is and takes 199 to 200. Down leaves 0 where it is,
    // takes 1 to 0 and 200 to 199.
    g->bynDireitaClick();
    g->btnDesceClick();
    EXPECT_EQ(g->posicoes(), P({{200, 0}, {200, 0}, {1, 199}}));
    // "&Cancelar" without a layout file keeps the nudged values.
    g->BtnCancelarClick();
    EXPECT_EQ(g->posicoes(), P({{200, 0}, {200, 0}, {1, 199}}));
    EXPECT_FALSE(QFile::exists(arquivo()));
}

TEST_F(PrintBase, PrintsEachFieldsTextAtItsPositionInCourierNew)
{
    auto tela = abrir();
    tela->texto("edtNome", QStringLiteral("MARIA DA SILVA"));
    tela->texto("edtRG", QStringLiteral("12.345.678-9"));
    tela->texto("EdtDia", QString());
    tela->GuiaAlinhamento->setPosicoes(P({{25, 42}, {100, 100}, {0, 0}}));
    // Two resolutions show that positions in layout units scale with the page: u.x and u.y turn
    // units into device pixels for each dpi.
    for (int dpi : {300, 600}) {
        auto pagina = kolvar::test::Gravador::a4(dpi);
        const auto u = kolvar::impressao::Unidades::de(*pagina);
        // The fields are drawn onto a recording A4 page. The new-page callback is passed in, but
        // only one page is expected.
        ASSERT_TRUE(kolvar::impressao::desenhar(
            *pagina,
            kolvar::printbase::desenhoDosCampos(12, {QStringLiteral("MARIA DA SILVA"), QStringLiteral("12.345.678-9"), QString()},
                                                tela->GuiaAlinhamento->posicoes()),
            [&] { pagina->novaPagina(); }));
        EXPECT_EQ(pagina->textos.size(), 2u) << "an empty text draws nothing";
        const auto nome = pagina->um(QStringLiteral("MARIA DA SILVA"));
        EXPECT_EQ(nome.canto, QPoint(u.x(25), u.y(42)));
        EXPECT_EQ(nome.fonte.family(), QStringLiteral("Courier New"));
        EXPECT_EQ(nome.fonte.pointSize(), 12);
        EXPECT_FALSE(nome.fonte.bold());
        EXPECT_EQ(pagina->um(QStringLiteral("12.345.678-9")).canto, QPoint(u.x(100), u.y(100)));
        // Doubling the x of 100 units gives the page width within 2 pixels, so 100 units is half
        // the width at either dpi.
        EXPECT_NEAR(pagina->um(QStringLiteral("12.345.678-9")).canto.x() * 2, pagina->width(), 2) << dpi;
        EXPECT_EQ(pagina->paginas(), 1);
    }

    // Through "Imprimir" into a PDF: the texts where the positions say.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    // Scripts the print dialog to answer Print and points the printer at a full-page PDF in the
    // temporary folder.
    m_msgs.answerPrint(PrintChoice::Print, [&](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setFullPage(true);
    });
    tela->BtnImprimir->click();
    // impressos reaches 1 only because ImprimirCampos reported success.
    EXPECT_EQ(tela->impressos, 1);
    const auto palavras = kolvar::test::palavrasPdf(pdf);
    const auto rg = kolvar::test::acharFrase(palavras, QStringLiteral("12.345.678-9"));
    ASSERT_TRUE(rg);
    // 100 units is half the A4 width (595.3 points).
    EXPECT_NEAR(rg->caixa.left(), 595.3 / 2, 1.5);
    EXPECT_TRUE(kolvar::test::acharFrase(palavras, QStringLiteral("MARIA DA SILVA")));

    // Cancelled: nothing printed.
    m_msgs.answerPrint(PrintChoice::Cancel);
    tela->BtnImprimir->click();
    EXPECT_EQ(tela->impressos, 1);
}

}  // namespace
