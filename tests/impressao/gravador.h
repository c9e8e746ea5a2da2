#pragma once
// (No test framework here: the benchmarks use it too.)
// A paint device that remembers what was drawn on it, page by page: every
// text with its top-left corner, font and clip box, every line and every
// filled box, in device pixels. Documents are drawn on it through the same
// seam as on a printer (impressao::desenhar), at the page size and
// resolution the test chooses.
#include <QColor>
#include <QFont>
#include <QLine>
#include <QPaintDevice>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace kolvar::test {

struct TextoGravado {
    int pagina;
    QString texto;
    QPoint canto;        // top-left corner of the character cell
    QPointF base;        // the point the painter drew at (left end of the baseline)
    QFont fonte;
    int largura;         // advance of the text in its font on this device
    std::optional<QRect> recorte;  // clip box in force, if any
    int ordem = 0;       // place in the drawing order (texts and lines)
};

struct LinhaGravada {
    int pagina;
    QLine linha;
    int ordem = 0;
};

struct CaixaGravada {
    int pagina;
    QRect caixa;
    QColor cor;
};

class Gravador final : public QPaintDevice {
public:
    // A page of largura x altura device pixels at dpi dots per inch.
    Gravador(int largura, int altura, int dpi);
    // The printable area of A4 (210 x 297 mm) at dpi, with no margins.
    static std::unique_ptr<Gravador> a4(int dpi);
    ~Gravador() override;

    QPaintEngine* paintEngine() const override;
    void novaPagina() { ++m_pagina; }
    int paginas() const { return m_pagina + 1; }

    std::vector<TextoGravado> textos;
    std::vector<LinhaGravada> linhas;
    std::vector<CaixaGravada> caixas;

    // Every text with exactly this content (in drawing order).
    std::vector<TextoGravado> achar(const QString& texto) const;
    // The one text with this content; throws when there is not exactly one.
    TextoGravado um(const QString& texto) const;
    bool temLinha(const QLine& linha) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class MotorGravador;
    int m_largura, m_altura, m_dpi;
    int m_pagina = 0;
    int m_ordem = 0;
    std::unique_ptr<QPaintEngine> m_motor;
};

}  // namespace kolvar::test
