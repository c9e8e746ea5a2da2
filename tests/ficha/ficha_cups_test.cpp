// The ledger sheet through a real printing system: CUPS with a cups-pdf
// queue (the test command starts cupsd and adds the queue, and names it in
// KOLVAR_TEST_CUPS_QUEUE). cups-pdf writes the job, some seconds later, into
// the job owner's ~/PDF; the test waits for that file and reads it back.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

#include "ficha_test.h"
#include "pdf.h"
#include "untficha.h"

namespace kolvar::test {
namespace {

// A PDF cups-pdf finished after `desde` whose name holds `nome`, or nothing
// after the time limit.
QString esperarPdf(const QString& pasta, const QString& nome, const QDateTime& desde, int segundos)
{
    QElapsedTimer relogio;
    relogio.start();
    QString achado;
    qint64 tamanho = -1;
    while (relogio.elapsed() < segundos * 1000) {
        for (const QFileInfo& f : QDir(pasta).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time)) {
            if (f.lastModified() < desde || !f.fileName().contains(nome))
                continue;
            // Written whole: the same size twice in a row.
            if (f.filePath() == achado && f.size() == tamanho && tamanho > 0)
                return achado;
            achado = f.filePath();
            tamanho = f.size();
            break;
        }
        QTest::qWait(500);
    }
    return QString();
}

// The first page of a PDF as a grey image at 50 dpi (pdftoppm).
QImage paginaEmImagem(const QString& pdf, const QString& prefixo)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), pdf, prefixo});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    return QImage(prefixo + QStringLiteral(".pgm"));
}

// The box the dark pixels of a page cover.
QRect tinta(const QImage& pagina)
{
    QRect r;
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            if (qGray(pagina.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

class FichaCups : public FichaTest {
protected:
    QTemporaryDir m_saida;
};

TEST_F(FichaCups, TheLedgerSheetPrintedThroughCupsPdfArrivesAsAPdf)
{
    const QString fila = qEnvironmentVariable("KOLVAR_TEST_CUPS_QUEUE");
    if (fila.isEmpty())
        GTEST_SKIP() << "KOLVAR_TEST_CUPS_QUEUE is not set (scripts/test.sh starts CUPS and sets it)";

    Process p;
    p.data = QStringLiteral("20261207");
    p.nro = 42;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 4, "80", "0");
    TFrmFicha* f = abrir(p);
    f->SetCadState(csBrowse);

    const passwd* dono = getpwuid(geteuid());
    ASSERT_TRUE(dono);
    const QString pasta = QString::fromLocal8Bit(dono->pw_dir) + QStringLiteral("/PDF");
    const QDateTime inicio = QDateTime::currentDateTime().addSecs(-2);
    m_msgs->answerPrint(PrintChoice::Print, [fila](QPrinter* printer) {
        EXPECT_EQ(printer->outputFormat(), QPrinter::NativeFormat);
        printer->setPrinterName(fila);
    });
    f->BtnImprimir->click();
    EXPECT_TRUE(m_msgs->shown().empty()) << m_msgs->lastText().toStdString();

    const QString pdf = esperarPdf(pasta, QStringLiteral("20261207.42"), inicio, 120);
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing into " << pasta.toStdString();

    // The printing system keeps the fonts but not their text, so the page is
    // compared with the same sheet printed straight to a PDF (A4, the whole
    // page printable, as the cups-pdf queue has it).
    const QString direto = m_saida.filePath(QStringLiteral("direto.pdf"));
    m_msgs->answerPrint(PrintChoice::Print, [direto](QPrinter* printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(direto);
        printer->setFullPage(true);
    });
    f->BtnImprimir->click();
    ASSERT_TRUE(acharFrase(palavrasPdf(direto), QStringLiteral("SENHA PAGA")));

    const QImage viaCups = paginaEmImagem(pdf, m_saida.filePath(QStringLiteral("cups")));
    const QImage esperada = paginaEmImagem(direto, m_saida.filePath(QStringLiteral("direto")));
    ASSERT_FALSE(viaCups.isNull());
    ASSERT_FALSE(esperada.isNull());
    // The printing system may fit the page a little inside the paper: the
    // sheets are compared within the boxes their ink covers, in small.
    const QRect a = tinta(esperada), b = tinta(viaCups);
    ASSERT_FALSE(a.isEmpty()) << "the sheet is blank";
    ASSERT_FALSE(b.isEmpty()) << "the printed page is blank";
    EXPECT_NEAR(double(b.width()) / b.height(), double(a.width()) / a.height(), 0.02) << "proportions";
    const QSize pequeno(a.width() / 3, a.height() / 3);
    const QImage x = esperada.copy(a).scaled(pequeno, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage y = viaCups.copy(b).scaled(pequeno, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double diferenca = 0;
    for (int j = 0; j < pequeno.height(); ++j)
        for (int i = 0; i < pequeno.width(); ++i)
            diferenca += std::abs(qGray(x.pixel(i, j)) - qGray(y.pixel(i, j)));
    diferenca /= double(pequeno.width()) * pequeno.height();
    EXPECT_LT(diferenca, 12.0) << "mean grey difference between the sheet and the printed page";

    for (const QString& fonte : fontesPdf(pdf))
        EXPECT_TRUE(fonte.startsWith(QStringLiteral("LiberationSans")) || fonte.startsWith(QStringLiteral("LiberationMono")))
            << fonte.toStdString();
    if (!HasFailure()) {
        QFile::remove(pdf);
    } else {
        esperada.save(QDir::temp().filePath(QStringLiteral("kolvar-cups-esperada.png")));
        viaCups.save(QDir::temp().filePath(QStringLiteral("kolvar-cups-recebida.png")));
    }
}

}  // namespace
}  // namespace kolvar::test
