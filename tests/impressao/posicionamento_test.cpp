// PrintText, PrintCenter, PrintLeft and the plain text output, on pages of
// two resolutions.
#include <gtest/gtest.h>

#include <QPainter>

#include "canvas.h"
#include "gravador.h"
#include "untfuncoes.h"

using kolvar::test::Gravador;

namespace {

// Each test gets a fresh A4 Gravador at the parameter's dpi and a painter begun on it and prepared
// by prepararCanvas. Courier New 10 is set after that preparation, so every text width comes from
// that font.
class Posicionamento : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        m_pagina = Gravador::a4(GetParam());
        // A fatal failure here skips the test body, so nothing runs against an unopened painter.
        ASSERT_TRUE(m_canvas.begin(m_pagina.get()));
        kolvar::impressao::prepararCanvas(m_canvas);
        QFont f(QStringLiteral("Courier New"));
        f.setPointSize(10);
        m_canvas.setFont(f);
    }
    // Ends the painter while the recording device is still alive.
    void TearDown() override { m_canvas.end(); }

    // Widths come from the painter's own metrics on the device, the same value the engine records
    // as largura.
    int largura(const QString& texto) { return m_canvas.fontMetrics().horizontalAdvance(texto); }

    std::unique_ptr<Gravador> m_pagina;
    QPainter m_canvas;
};

TEST_P(Posicionamento, TextOutPutsTheTopLeftCornerOfTheTextAtThePoint)
{
    TextOut(m_canvas, 120, 340, QStringLiteral("Placa:"));
    const auto t = m_pagina->um(QStringLiteral("Placa:"));
    EXPECT_EQ(t.canto, QPoint(120, 340));
    EXPECT_FALSE(t.recorte);
    TextOut(m_canvas, 5, 5, QString());
    // Nothing is recorded for the empty text, so the count stays at the one earlier text.
    EXPECT_EQ(m_pagina->textos.size(), 1u) << "an empty text draws nothing";
}

// The start is (band - width) / 2 with halves going to the even neighbour. For w + 5 that is 2.5,
// giving 2; w + 7 gives 3.5 and then 4; w - 5 gives -2.5 and then -2; w - 7 gives -3.5 and then
// -4. The texts are cleared for each case so that um finds only the latest one.
TEST_P(Posicionamento, PrintCenterRoundsAnOddDifferenceToTheEvenNeighbour)
{
    const QString titulo = QStringLiteral("PAGAMENTO(S)");
    const int w = largura(titulo);
    const struct {
        int banda;
        int x;
    } casos[] = {{w + 5, 2}, {w + 7, 4}, {w + 4, 2}, {w, 0}, {w - 5, -2}, {w - 7, -4}, {w + 1000, 500}};
    for (const auto& c : casos) {
        m_pagina->textos.clear();
        PrintCenter(m_canvas, c.banda, 77, titulo);
        const auto t = m_pagina->um(titulo);
        EXPECT_EQ(t.canto, QPoint(c.x, 77)) << "band " << c.banda << ", text " << w;
    }
}

TEST_P(Posicionamento, PrintCenterAcrossThePageWidthCentresATitle)
{
    const int pagina = m_pagina->width();
    PrintCenter(m_canvas, pagina, 10, QStringLiteral("RECIBO"));
    const auto t = m_pagina->um(QStringLiteral("RECIBO"));
    // A one-pixel tolerance absorbs the rounding of an odd half.
    EXPECT_LE(std::abs((t.canto.x() + t.largura / 2) - pagina / 2), 1);
}

TEST_P(Posicionamento, PrintLeftEndsAmountsOfDifferentLengthsAtTheSameX)
{
    const int margem = m_pagina->width() - 30;
    PrintLeft(m_canvas, margem, 100, QStringLiteral("1.234.567,89"));
    PrintLeft(m_canvas, margem, 200, QStringLiteral("5,00"));
    for (const QString& valor : {QStringLiteral("1.234.567,89"), QStringLiteral("5,00")}) {
        const auto t = m_pagina->um(valor);
        // Right alignment means the corner plus the advance lands exactly on x, whatever the
        // text's length.
        EXPECT_EQ(t.canto.x() + t.largura, margem) << valor.toStdString();
    }
    // Wider than x: it starts left of the printable area.
    PrintLeft(m_canvas, 10, 300, QStringLiteral("1.234.567,89"));
    // back() picks this third drawing, because the amount at row 100 has the same content.
    EXPECT_EQ(m_pagina->achar(QStringLiteral("1.234.567,89")).back().canto.x(), 10 - largura(QStringLiteral("1.234.567,89")));
}

TEST_P(Posicionamento, PrintTextClipsToItsBoxAndFillsItWithTheBrush)
{
    const QString modelo = QStringLiteral("VOLKSWAGEN/GOL 1.0 PLUS TREND 4P");
    // A box one third of the text's width forces the text to be clipped.
    const int direita = 300 + largura(modelo) / 3;
    PrintText(m_canvas, 300, 400, direita, 440, modelo);
    const auto t = m_pagina->um(modelo);
    EXPECT_EQ(t.canto, QPoint(300, 400));
    ASSERT_TRUE(t.recorte);
    // The recorded clip runs to right - 1 and bottom - 1, so the box's right and bottom edges are
    // excluded; the fill box must be the same rectangle.
    EXPECT_EQ(*t.recorte, QRect(QPoint(300, 400), QPoint(direita - 1, 439)));
    ASSERT_EQ(m_pagina->caixas.size(), 1u);
    EXPECT_EQ(m_pagina->caixas[0].caixa, *t.recorte);
    EXPECT_EQ(m_pagina->caixas[0].cor, QColor(Qt::white));

    // Transparent brush: only the text.
    m_canvas.setBrush(Qt::NoBrush);
    PrintText(m_canvas, 10, 10, 50, 50, QStringLiteral("X"));
    // With no brush, no box is recorded, so the count stays at the one from the first call.
    EXPECT_EQ(m_pagina->caixas.size(), 1u);
    // An empty text: only the fill, when there is a brush.
    m_canvas.setBrush(QColor(Qt::yellow));
    PrintText(m_canvas, 10, 60, 50, 90, QString());
    ASSERT_EQ(m_pagina->caixas.size(), 2u);
    EXPECT_EQ(m_pagina->caixas[1].cor, QColor(Qt::yellow));
    // Only the model and "X" were recorded as texts; the empty text added a box and no text.
    EXPECT_EQ(m_pagina->textos.size(), 2u);
}

// With a non-default brush set, the three routines must leave the font, pen, brush colour and
// clipping as they found them.
TEST_P(Posicionamento, TheRoutinesLeaveThePaintersSettingsAsTheyFoundThem)
{
    m_canvas.setBrush(QColor(Qt::yellow));
    const QFont fonte = m_canvas.font();
    const QPen caneta = m_canvas.pen();
    PrintText(m_canvas, 10, 10, 40, 40, QStringLiteral("ABC"));
    PrintCenter(m_canvas, 500, 10, QStringLiteral("ABC"));
    PrintLeft(m_canvas, 500, 10, QStringLiteral("ABC"));
    EXPECT_EQ(m_canvas.font(), fonte);
    EXPECT_EQ(m_canvas.pen(), caneta);
    EXPECT_EQ(m_canvas.brush().color(), QColor(Qt::yellow));
    EXPECT_FALSE(m_canvas.hasClipping());
    // A text after PrintText is not clipped by its box.
    TextOut(m_canvas, 1000, 1000, QStringLiteral("depois"));
    EXPECT_FALSE(m_pagina->um(QStringLiteral("depois")).recorte);
}

// Runs every test at 300 and 600 dpi, with names ending in "300dpi" or "600dpi".
INSTANTIATE_TEST_SUITE_P(A4, Posicionamento, ::testing::Values(300, 600),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

}  // namespace
