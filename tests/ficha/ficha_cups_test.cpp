// The ledger sheet through a real printing system: CUPS with a cups-pdf
// queue (the test command starts cupsd and adds the queue, and names it in
// KOLVAR_TEST_CUPS_QUEUE). cups-pdf writes the job, some seconds later, into
// the job owner's ~/PDF; the test waits for that file and reads it back.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

#include "ficha_fixture.h"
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

using FichaCups = FichaTest;

TEST_F(FichaCups, TheLedgerSheetPrintedThroughCupsPdfArrivesAsAPdf)
{
    const QString fila = qEnvironmentVariable("KOLVAR_TEST_CUPS_QUEUE");
    if (fila.isEmpty())
        GTEST_SKIP() << "KOLVAR_TEST_CUPS_QUEUE is not set (scripts/test.sh starts CUPS and sets it)";

    Processo p;
    p.data = QStringLiteral("20261207");
    p.nro = 42;
    processo(p);
    orcamentoGravado(p, 4, QStringLiteral("80.00"), QStringLiteral("0"));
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
    const auto palavras = palavrasPdf(pdf);
    EXPECT_TRUE(acharFrase(palavras, QStringLiteral("SENHA PAGA")));
    EXPECT_TRUE(acharFrase(palavras, QStringLiteral("AUTO CENTRO LESTE")));
    EXPECT_TRUE(acharFrase(palavras, QStringLiteral("80,00")));
    QFile::remove(pdf);
}

}  // namespace
}  // namespace kolvar::test
