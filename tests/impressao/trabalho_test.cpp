// The print path: printer dialog, preview, PDF, no printer, a printer that
// cannot be used; and drawing on a device of the caller's choice.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include "canvas.h"
#include "gravador.h"
#include "pdf.h"
#include "visualizacao.h"
#include "scripted_messages.h"
#include "trabalho.h"

using kolvar::PrintChoice;
using kolvar::impressao::Desenho;
using kolvar::impressao::Folha;
using kolvar::impressao::NovaPagina;
using kolvar::impressao::Opcoes;
using kolvar::test::Gravador;
using kolvar::test::ScriptedMessages;

namespace {

// Two pages, and a count of how often the document was drawn.
struct Documento {
    // The count goes up by one each time the drawing function runs, whether for a preview repaint
    // or for a print.
    int vezes = 0;
    Desenho desenho()
    {
        // Both texts use the same layout position on separate pages, with a page break between
        // them.
        return [this](QPainter& canvas, const NovaPagina& novaPagina) {
            ++vezes;
            Folha folha(canvas);
            folha.texto(10, 10, QStringLiteral("PRIMEIRA"));
            novaPagina();
            folha.texto(10, 10, QStringLiteral("SEGUNDA"));
        };
    }
};

// Options that list one installed printer, so the dialog opens on a native printer.
Opcoes comImpressora()
{
    Opcoes o;
    o.impressoras = [] { return QStringList{QStringLiteral("Balcao")}; };
    return o;
}

// Returns a dialog hook that redirects the chosen printer to the given PDF file.
auto paraPdf(const QString& arquivo)
{
    return [arquivo](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(arquivo);
    };
}

// Each test gets a fresh temporary folder, scripted message answers and a draw counter.
class Trabalho : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    ScriptedMessages m_msgs;
    Documento m_doc;
};

TEST_F(Trabalho, DrawsOnTheDeviceTheCallerChoosesWithItsOwnPages)
{
    Gravador g(1000, 1400, 300);
    // The page break callback advances the device's page, giving 2 pages in all.
    ASSERT_TRUE(kolvar::impressao::desenhar(g, m_doc.desenho(), [&g] { g.novaPagina(); }));
    EXPECT_EQ(g.paginas(), 2);
    EXPECT_EQ(g.um(QStringLiteral("PRIMEIRA")).pagina, 0);
    EXPECT_EQ(g.um(QStringLiteral("SEGUNDA")).pagina, 1);
    // 10 units become (50, 70) on a 1000 x 1400 page, which is 5 and 7 pixels a unit, as if 200
    // units spanned each side.
    EXPECT_EQ(g.um(QStringLiteral("SEGUNDA")).canto, QPoint(50, 70));
    // The canvas of a new page: "Arial" 10, regular.
    EXPECT_EQ(g.um(QStringLiteral("PRIMEIRA")).fonte.family(), QStringLiteral("Arial"));
    EXPECT_EQ(g.um(QStringLiteral("PRIMEIRA")).fonte.pointSize(), 10);
}

TEST_F(Trabalho, CancellingThePrinterDialogDrawsNothing)
{
    m_msgs.answerPrint(PrintChoice::Cancel);
    EXPECT_FALSE(kolvar::impressao::imprimir(QStringLiteral("Recibo"), m_doc.desenho(), comImpressora()));
    // A cancelled dialog means the document is never drawn and no message is shown.
    EXPECT_EQ(m_doc.vezes, 0);
    EXPECT_TRUE(m_msgs.shown().empty());
}

TEST_F(Trabalho, PrintingToAPdfFileFromTheDialog)
{
    const QString arquivo = m_dir.filePath(QStringLiteral("saida.pdf"));
    QPrinter::OutputFormat formato{};
    QString nome;
    // The hook records the format and name before redirecting, so it sees the printer as the
    // dialog received it.
    m_msgs.answerPrint(PrintChoice::Print, [&](QPrinter* p) {
        formato = p->outputFormat();
        nome = p->docName();
        paraPdf(arquivo)(p);
    });
    EXPECT_TRUE(kolvar::impressao::imprimir(QStringLiteral("Recibo 20261215.001"), m_doc.desenho(), comImpressora()));
    EXPECT_EQ(formato, QPrinter::NativeFormat) << "with a printer installed the dialog opens on it";
    EXPECT_EQ(nome, QStringLiteral("Recibo 20261215.001"));
    EXPECT_EQ(m_doc.vezes, 1);
    const auto palavras = kolvar::test::palavrasPdf(arquivo);
    // The page index checks that each text landed on its own page of the PDF.
    ASSERT_TRUE(kolvar::test::acharFrase(palavras, QStringLiteral("PRIMEIRA"), 0));
    ASSERT_TRUE(kolvar::test::acharFrase(palavras, QStringLiteral("SEGUNDA"), 1));
}

TEST_F(Trabalho, ThePreviewRepaintsAndPrintsOnlyWhenTheClerkPrintsFromIt)
{
    kolvar::test::ScriptedWindows janelas;
    const QString arquivo = m_dir.filePath(QStringLiteral("visto.pdf"));
    m_msgs.answerPrint(PrintChoice::Preview, paraPdf(arquivo));
    kolvar::test::responderVisualizacao(janelas, 3, true);
    EXPECT_TRUE(kolvar::impressao::imprimir(QStringLiteral("Ficha"), m_doc.desenho(), comImpressora()));
    // Three preview repaints plus one print from the preview give 4 draws, and the redirected file
    // exists.
    EXPECT_EQ(m_doc.vezes, 4);
    EXPECT_TRUE(QFile::exists(arquivo));

    // The counter is reset because the same Documento serves the second run.
    m_doc.vezes = 0;
    m_msgs.answerPrint(PrintChoice::Preview);
    kolvar::test::responderVisualizacao(janelas, 2, false);
    EXPECT_FALSE(kolvar::impressao::imprimir(QStringLiteral("Ficha"), m_doc.desenho(), comImpressora()));
    // Two repaints with no print from the preview give 2 draws, and imprimir returns false.
    EXPECT_EQ(m_doc.vezes, 2);
}

// With no printers and a PDF folder set, an information message is shown. The dialog opens in PDF
// format with a file in that folder named by nomeArquivoPdf, where '/' in the title becomes '_'.
TEST_F(Trabalho, WithNoPrinterTheClerkIsToldAndTheDialogOffersAPdfFile)
{
    Opcoes semImpressora;
    semImpressora.impressoras = [] { return QStringList(); };
    semImpressora.pastaPdf = m_dir.filePath(QStringLiteral("PDF"));
    QString oferecido;
    m_msgs.answerPrint(PrintChoice::Print, [&](QPrinter* p) {
        EXPECT_EQ(p->outputFormat(), QPrinter::PdfFormat);
        oferecido = p->outputFileName();
    });
    EXPECT_TRUE(kolvar::impressao::imprimir(QStringLiteral("Ficha 20261215/001"), m_doc.desenho(), semImpressora));
    EXPECT_EQ(oferecido, semImpressora.pastaPdf + QStringLiteral("/Ficha 20261215_001.pdf"));
    EXPECT_TRUE(QFile::exists(oferecido));
    ASSERT_EQ(m_msgs.shown().size(), 1u);
    EXPECT_EQ(m_msgs.shown()[0].kind, kolvar::MessageKind::Information);
    EXPECT_TRUE(m_msgs.lastText().startsWith(QStringLiteral("Não há impressora instalada")));
}

TEST_F(Trabalho, APrinterThatCannotBeUsedIsReported)
{
    // The parent folders do not exist, so the PDF cannot be written: nothing is drawn and one
    // error message names the path.
    const QString arquivo = m_dir.filePath(QStringLiteral("nao/existe/saida.pdf"));
    m_msgs.answerPrint(PrintChoice::Print, paraPdf(arquivo));
    EXPECT_FALSE(kolvar::impressao::imprimir(QStringLiteral("Ficha"), m_doc.desenho(), comImpressora()));
    EXPECT_EQ(m_doc.vezes, 0);
    ASSERT_EQ(m_msgs.shown().size(), 1u);
    EXPECT_EQ(m_msgs.shown()[0].kind, kolvar::MessageKind::Error);
    EXPECT_EQ(m_msgs.lastText(), QStringLiteral("Não foi possível imprimir em \"%1\".").arg(arquivo));
}

TEST(NomeArquivoPdf, KeepsTheNameAndReplacesWhatAFileNameCannotHold)
{
    // Dots are kept and '/', '\\' and ':' become '_'. As the expected values show, a result
    // beginning with '.' and an empty name both get "documento" in front.
    EXPECT_EQ(kolvar::impressao::nomeArquivoPdf(QStringLiteral("Ficha 20261215.001")), QStringLiteral("Ficha 20261215.001.pdf"));
    EXPECT_EQ(kolvar::impressao::nomeArquivoPdf(QStringLiteral("a/b\\c:d")), QStringLiteral("a_b_c_d.pdf"));
    EXPECT_EQ(kolvar::impressao::nomeArquivoPdf(QStringLiteral("../x")), QStringLiteral("documento.._x.pdf"));
    EXPECT_EQ(kolvar::impressao::nomeArquivoPdf(QString()), QStringLiteral("documento.pdf"));
}

}  // namespace
