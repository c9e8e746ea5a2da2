#pragma once
// Printing a document. A document is a drawing: a function that draws every
// page onto the canvas it is given, asking for the next page in between. The
// drawing is the document's whole output and nothing else: a print preview
// runs it several times (each zoom, page setup, and the final print), so it
// changes nothing outside the canvas. What a screen does after printing
// (clearing its fields, moving a table's row) it does once, after imprimir()
// returned true.
//
// The seam for tests is the device: desenhar() draws on any paint device the
// caller chooses (a recording device, a PDF writer at a given resolution).
#include <QString>
#include <QStringList>
#include <functional>

#include "impressao_export.h"

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;

namespace kolvar::impressao {

// Starts the next page of the document being drawn.
using NovaPagina = std::function<void()>;
// Draws the whole document; the printable area is canvas.device()'s
// width() x height() in device pixels, with the origin at its top-left corner.
using Desenho = std::function<void(QPainter& canvas, const NovaPagina& novaPagina)>;

// Draws the document on device: begins a painter, prepares the canvas as a
// printer's (prepararCanvas), runs the drawing and ends the painter.
// novaPagina is what starting a page means on that device. False when no
// painter can be begun on the device (nothing is drawn).
IMPRESSAO_EXPORT bool desenhar(QPaintDevice& device, const Desenho& desenho, const NovaPagina& novaPagina);
// The same on a printer or a PDF writer, whose pages are its own.
IMPRESSAO_EXPORT bool desenhar(QPagedPaintDevice& device, const Desenho& desenho);

struct Opcoes {
    // The printers installed on this computer (tests give their own list).
    std::function<QStringList()> impressoras;
    // Where a document is saved as PDF when there is no printer (default ~/PDF).
    QString pastaPdf;
};

// The print path of every screen: the printer dialog (through the message
// service) on A4 paper; then the printer, the print preview ("Visualizar" in
// the dialog; a QPrintPreviewDialog shown through the modal-window seam) or a
// PDF file ("Print to File (PDF)" in the dialog or the
// preview). With no printer installed the clerk is told so and the dialog
// opens on a PDF file in ~/PDF named after the document. True when the
// document was printed or saved; false when the clerk cancelled (the dialog
// or the preview) or the printer could not be used (an error was shown).
IMPRESSAO_EXPORT bool imprimir(const QString& nomeDocumento, const Desenho& desenho, const Opcoes& opcoes = {});

// The file name a document is saved under as PDF: its name with the
// characters a file name cannot hold replaced, and ".pdf".
IMPRESSAO_EXPORT QString nomeArquivoPdf(const QString& nomeDocumento);

}  // namespace kolvar::impressao
