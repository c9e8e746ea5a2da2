#pragma once
// The printer's drawing surface as the documents are written for it: a page
// begins with a black pen one device pixel wide, a solid white brush and
// black "Arial" 10, and a document changes the font's name, size and style
// one at a time, each setting carrying over to the next texts until changed.
//
// Folha binds a painter to the layout units of its page, so a document's
// drawing reads like its table of positions: folha.texto(20, 10, nome).
#include <QString>

#include "impressao_export.h"
#include "unidades.h"

class QPainter;

namespace kolvar::impressao {

// Font styles, combined with |.
enum Estilo : int { Regular = 0, Negrito = 1, Italico = 2 };

// Pen, brush and font of a new page.
IMPRESSAO_EXPORT void prepararCanvas(QPainter& canvas);

class IMPRESSAO_EXPORT Folha {
public:
    // The painter must be active on the page; the units are its device's.
    explicit Folha(QPainter& canvas);
    Folha(QPainter& canvas, const Unidades& unidades);

    QPainter& canvas() const { return m_canvas; }
    const Unidades& unidades() const { return m_u; }

    // ---- font (only what is named changes)
    void fonte(const char* nome, int pontos, int estilo);
    void nome(const char* nome);
    void tamanho(int pontos);
    void estilo(int estilo);

    // ---- texts, positions in layout units
    // Top-left corner at (x, y), neither clipped nor wrapped.
    void texto(double x, double y, const QString& texto);
    // Ending at x (PrintLeft).
    void esquerda(double x, double y, const QString& texto);
    // Centred across the band from 0 to largura (PrintCenter).
    void centro(double largura, double y, const QString& texto);
    // Clipped to the box (PrintText).
    void caixa(double esquerda, double topo, double direita, double base, const QString& texto);
    // A line with the current pen.
    void linha(double x1, double y1, double x2, double y2);

private:
    QPainter& m_canvas;
    Unidades m_u;
};

}  // namespace kolvar::impressao
