// Placing one line of text on a printed page (PrintText, PrintCenter,
// PrintLeft). The pages come from many places (printer, preview, PDF, a
// test's recording device); all the routines need is a painter on it.
#include "untfuncoes.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace {

int larguraDoTexto(const QPainter& canvas, const QString& texto)
{
    return canvas.fontMetrics().horizontalAdvance(texto);
}

}  // namespace

void TextOut(QPainter& canvas, int x, int y, const QString& texto)
{
    if (texto.isEmpty())
        return;
    // The painter places text by its baseline; the page's coordinates name
    // the top of the character cell.
    canvas.drawText(x, y + canvas.fontMetrics().ascent(), texto);
}

void PrintText(QPainter& canvas, int left, int top, int right, int bottom, const QString& texto)
{
    const QRect caixa(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    canvas.save();
    if (canvas.brush().style() != Qt::NoBrush && !caixa.isEmpty())
        canvas.fillRect(caixa, canvas.brush());
    canvas.setClipRect(caixa, canvas.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    TextOut(canvas, left, top, texto);
    canvas.restore();
}

void PrintCenter(QPainter& canvas, int largura, int y, const QString& texto)
{
    // Halves go to the even neighbour: the rounding of the default
    // floating-point mode.
    const int x = int(std::lrint((largura - larguraDoTexto(canvas, texto)) / 2.0));
    TextOut(canvas, x, y, texto);
}

void PrintLeft(QPainter& canvas, int x, int y, const QString& texto)
{
    TextOut(canvas, x - larguraDoTexto(canvas, texto), y, texto);
}
