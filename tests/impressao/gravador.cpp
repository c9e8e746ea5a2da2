/*
 * Records QPainter output on a fake page instead of rasterising it. MotorGravador is the paint
 * engine that the Gravador device hands to QPainter: each text, line or rectangle call appends an
 * entry to the owning Gravador's vectors, tagged with the device's current page. Texts and lines
 * share one drawing-order counter, and boxes carry no order. The engine tracks the painter's clip
 * through updateState, so each text records the clip in force when it was drawn. Gravador reports
 * A4 pixel metrics for the chosen dpi and offers lookups over what was recorded.
 */
#include "gravador.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QTextItem>
#include <cmath>
#include <climits>
#include <stdexcept>

namespace kolvar::test {

// Claiming AllFeatures tells QPainter this engine handles every feature itself. m_g is the device
// that owns this engine and receives every recorded item.
class MotorGravador final : public QPaintEngine {
public:
    explicit MotorGravador(Gravador* g) : QPaintEngine(QPaintEngine::AllFeatures), m_g(g) {}

    // begin and end only have to succeed, so that QPainter::begin on a Gravador works; there is no
    // state to set up or flush.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only clip changes are acted on. The clip's bounding box is aligned outward to whole pixels;
    // it is reset when clipping is turned off, so later texts record no clip.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath)) {
            if (painter()->hasClipping())
                m_recorte = painter()->clipBoundingRect().toAlignedRect();
            else
                m_recorte.reset();
        }
    }

    // The corner is the rounded baseline point moved up by the font's ascent, measured on this
    // device's dpi. For example, a draw at (120, 355.4) with ascent 15 gives 355 - 15 = 340 and a
    // corner of (120, 340). The width is the advance of the whole item text.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QFont fonte = painter()->font();
        const QFontMetrics fm(fonte, m_g);
        const QString texto = item.text();
        m_g->textos.push_back({m_g->m_pagina, texto,
                               QPoint(int(std::lround(p.x())), int(std::lround(p.y())) - fm.ascent()), p, fonte,
                               fm.horizontalAdvance(texto), m_recorte, m_g->m_ordem++});
    }

    // Each line is rounded to integer endpoints before it is stored, so temLinha compares whole
    // pixels.
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_g->linhas.push_back({m_g->m_pagina, lines[i].toLine(), m_g->m_ordem++});
    }

    // toAlignedRect takes the smallest integer rectangle that covers the float one. Only the brush
    // colour is kept, whatever the brush style.
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_g->caixas.push_back({m_g->m_pagina, rects[i].toAlignedRect(), painter()->brush().color()});
    }

    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_g->caixas.push_back({m_g->m_pagina, rects[i], painter()->brush().color()});
    }

    // Pixmaps and polygons are accepted and dropped; they never reach any vector.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

private:
    Gravador* m_g;
    std::optional<QRect> m_recorte;
};

Gravador::Gravador(int largura, int altura, int dpi)
    : m_largura(largura), m_altura(altura), m_dpi(dpi), m_motor(std::make_unique<MotorGravador>(this))
{
}

std::unique_ptr<Gravador> Gravador::a4(int dpi)
{
    // The millimetre sizes are converted to whole pixels: at 300 dpi, 210 mm gives 2480.3, which
    // rounds to 2480, and 297 mm gives 3507.9, which rounds to 3508.
    const auto px = [dpi](double mm) { return int(std::lround(mm / 25.4 * dpi)); };
    return std::make_unique<Gravador>(px(210), px(297), dpi);
}

Gravador::~Gravador() = default;

QPaintEngine* Gravador::paintEngine() const
{
    return m_motor.get();
}

int Gravador::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_largura;
    case PdmHeight:
        return m_altura;
    case PdmWidthMM:
        // The millimetre size is taken back from the pixels, so 2480 px at 300 dpi gives 209.97,
        // reported as 210.
        return int(std::lround(m_largura * 25.4 / m_dpi));
    case PdmHeightMM:
        return int(std::lround(m_altura * 25.4 / m_dpi));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

// A linear scan with exact string equality keeps the drawing order, and partial matches are never
// returned.
std::vector<TextoGravado> Gravador::achar(const QString& texto) const
{
    std::vector<TextoGravado> r;
    for (const TextoGravado& t : textos)
        if (t.texto == texto)
            r.push_back(t);
    return r;
}

TextoGravado Gravador::um(const QString& texto) const
{
    const auto r = achar(texto);
    // Both zero matches and duplicates throw, and the message carries the count, so a text drawn
    // twice reads "... drawn 2 times".
    if (r.size() != 1)
        throw std::runtime_error("\"" + texto.toStdString() + "\" drawn " + std::to_string(r.size()) + " times");
    return r.front();
}

// A line matches in either direction, with the endpoints swapped or not, after the integer
// rounding done in drawLines.
bool Gravador::temLinha(const QLine& linha) const
{
    for (const LinhaGravada& l : linhas)
        if (l.linha == linha || (l.linha.p1() == linha.p2() && l.linha.p2() == linha.p1()))
            return true;
    return false;
}

}  // namespace kolvar::test
