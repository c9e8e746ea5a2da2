// tela::textoInteiro at and around the limit: a text keeps the label's own
// font exactly when it fits there as measured, and is otherwise drawn at the
// largest size, in steps of half a point, at which it fits (never cut). Fonts
// with kerning, letter spacing, pixel sizes and large sizes, amounts of every
// length, and texts with other characters.
#include "formato.h"
#include "widgets.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace kolvar::test {
namespace {

std::vector<QFont> fontes()
{
    std::vector<QFont> f;
    f.push_back(QFont());
    QFont negrito;
    negrito.setBold(true);
    f.push_back(negrito);
    f.push_back(QFont(QStringLiteral("DejaVu Serif"), 11));
    f.push_back(QFont(QStringLiteral("Liberation Sans"), 9));
    f.push_back(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
    QFont pixels(QStringLiteral("Nimbus Sans"));
    pixels.setPixelSize(13);
    f.push_back(pixels);
    QFont espacado(QStringLiteral("Liberation Serif"), 10);
    espacado.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    f.push_back(espacado);
    f.push_back(QFont(QStringLiteral("URW Gothic"), 26));
    return f;
}

std::vector<QString> textos()
{
    std::vector<QString> t = {QStringLiteral("0,00"),          QStringLiteral("-0,01"),
                              QStringLiteral("1.111.111,11"),   QStringLiteral("19.999.999.999.999,98"),
                              QStringLiteral("-7.474.747,47"),  QStringLiteral("R$ 1.234,56"),
                              QStringLiteral("Total: 10,00")};
    QRandomGenerator aleatorio(20261217);
    for (int i = 0; i < 40; ++i) {
        const qint64 digitos = aleatorio.bounded(1, 16);
        qint64 centavos = 0;
        for (qint64 d = 0; d < digitos; ++d)
            centavos = centavos * 10 + aleatorio.bounded(10);
        t.push_back(formato::valor(Currency::fromCents(aleatorio.bounded(4) == 0 ? -centavos : centavos)));
    }
    return t;
}

TEST(TextoInteiro, OwnFontExactlyWhenTheTextFitsAtAndAroundTheLimit)
{
    for (const QFont& propria : fontes()) {
        for (const QString& texto : textos()) {
            const int medida = QFontMetrics(propria).horizontalAdvance(texto);
            for (int diferenca = -2; diferenca <= 2; ++diferenca) {
                const int largura = medida + diferenca;
                SCOPED_TRACE((propria.toString() + QLatin1Char(' ') + texto + QLatin1Char(' ') +
                              QString::number(largura))
                                 .toStdString());
                QLabel label;
                label.setFont(propria);
                label.resize(largura, 20);
                tela::textoInteiro(&label, texto);
                EXPECT_EQ(label.text(), texto);
                if (largura >= medida) {
                    EXPECT_EQ(label.font(), propria);
                    continue;
                }
                // Smaller, at the largest half-point step that fits.
                const QFont menor = label.font();
                const qreal tamanhoProprio =
                    propria.pointSizeF() > 0 ? propria.pointSizeF() : QFontInfo(propria).pointSizeF();
                ASSERT_LT(menor.pointSizeF(), tamanhoProprio);
                if (menor.pointSizeF() >= 5.5)
                    EXPECT_LE(QFontMetrics(menor).horizontalAdvance(texto), largura);
                if (menor.pointSizeF() + 0.5 < tamanhoProprio) {
                    QFont seguinte = menor;
                    seguinte.setPointSizeF(menor.pointSizeF() + 0.5);
                    EXPECT_GT(QFontMetrics(seguinte).horizontalAdvance(texto), largura);
                }
                // Room again: back to its own font, also exactly at the limit.
                label.resize(medida, 20);
                tela::textoInteiro(&label, texto);
                EXPECT_EQ(label.font(), propria);
                // And smaller again when the room goes.
                label.resize(largura, 20);
                tela::textoInteiro(&label, texto);
                EXPECT_EQ(label.font(), menor);
            }
        }
    }
}

}  // namespace
}  // namespace kolvar::test
