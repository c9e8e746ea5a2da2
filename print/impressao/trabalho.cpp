/*
 * Runs a document's drawing on a paint device and drives the print flow. The printer is set to A4
 * and, when no printer is listed, aimed at a PDF file. The message service's choice then cancels,
 * draws straight on the printer, or opens a preview whose paintRequested runs the drawing again
 * each time. A failure on the direct path is reported to the clerk.
 */
#include "trabalho.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <QApplication>
#include <QPrintPreviewDialog>

#include "canvas.h"
#include "message_service.h"
#include "modal_windows.h"

namespace kolvar::impressao {

bool desenhar(QPaintDevice& device, const Desenho& desenho, const NovaPagina& novaPagina)
{
    QPainter canvas;
    // When begin fails, the canvas is not prepared and the drawing never runs.
    if (!canvas.begin(&device))
        return false;
    prepararCanvas(canvas);
    desenho(canvas, novaPagina);
    canvas.end();
    return true;
}

bool desenhar(QPagedPaintDevice& device, const Desenho& desenho)
{
    QPainter canvas;
    if (!canvas.begin(&device))
        return false;
    prepararCanvas(canvas);
    // A new page keeps nothing of the last one's canvas but the painter's
    // state, which the printer gives back as it was.
    desenho(canvas, [&device] { device.newPage(); });
    canvas.end();
    return true;
}

QString nomeArquivoPdf(const QString& nomeDocumento)
{
    QString nome = nomeDocumento.trimmed();
    // Example: " a/b:c " trims to "a/b:c" and becomes "a_b_c"; control characters below 0x20 are
    // replaced too.
    for (QChar& c : nome)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    // An empty name gives "documento.pdf"; ".x" gives "documento.x.pdf", so the file never starts
    // with a dot.
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('.')))
        nome.prepend(QStringLiteral("documento"));
    return nome + QStringLiteral(".pdf");
}

namespace {

QString destino(const QPrinter& printer)
{
    // For a PDF target the message names the file path, otherwise the printer.
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
}

// Draws on the printer; says so when the printer cannot be used.
bool desenharNaImpressora(QPrinter& printer, const Desenho& desenho)
{
    if (desenhar(printer, desenho))
        return true;
    mostrarErro(QStringLiteral("Não foi possível imprimir em \"%1\".").arg(destino(printer)));
    return false;
}

}  // namespace

bool imprimir(const QString& nomeDocumento, const Desenho& desenho, const Opcoes& opcoes)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(nomeDocumento);
    printer.setPageSize(QPageSize(QPageSize::A4));

    // A list from Opcoes replaces the system's, so the no-printer path can be reached on demand.
    const QStringList impressoras =
        opcoes.impressoras ? opcoes.impressoras() : QPrinterInfo::availablePrinterNames();
    if (impressoras.isEmpty()) {
        const QString pasta = opcoes.pastaPdf.isEmpty() ? QDir::homePath() + QStringLiteral("/PDF") : opcoes.pastaPdf;
        // The folder is made before the dialog opens on a file inside it.
        QDir().mkpath(pasta);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pasta + QLatin1Char('/') + nomeArquivoPdf(nomeDocumento));
        informar(QStringLiteral("Não há impressora instalada neste computador.\n"
                                "O documento pode ser salvo em PDF: confira o arquivo na janela de impressão."));
    }

    // The printer is handed over so the clerk's dialog settings land on it before drawing.
    switch (messages().choosePrint(&printer)) {
    case PrintChoice::Cancel:
        return false;
    case PrintChoice::Print:
        return desenharNaImpressora(printer, desenho);
    case PrintChoice::Preview: {
        // A modal window in the middle of an operation: through the seam.
        QPrintPreviewDialog previa(&printer, QApplication::activeWindow());
        previa.setWindowTitle(QStringLiteral("Visualizar impressão"));
        // desenho is captured by reference; it stays valid because the preview lives only inside
        // this block.
        QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                         [&desenho](QPrinter* p) { desenhar(*p, desenho); });
        // Accepted once the clerk printed (or saved) from the preview.
        return exibirModal(previa) == QDialog::Accepted;
    }
    }
    // Reached only if choosePrint returns a value outside the three cases.
    return false;
}

}  // namespace kolvar::impressao
