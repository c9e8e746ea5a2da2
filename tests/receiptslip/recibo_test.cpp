// The receipt slip's drawing on A4 at 300 and 600 dpi: places, fonts,
// copies, the observation's four lines, the clipped model, the issue line.
#include <gtest/gtest.h>

#include <QPainter>

#include "documento_a4.h"
#include "gravador.h"
#include "recibo.h"
#include "unidades.h"

using kolvar::recibo::Recibo;
using kolvar::test::Gravador;

namespace {

// Fills every field. The observation is four runs of 64 letters plus "EEEE", 260 characters, so
// anything past four lines of 64 starts with E and is easy to spot. The address comes from
// linhaEndereco, and the test below expects it as one joined line with a double space before the
// district.
Recibo recibo(int vias)
{
    Recibo r;
    r.vias = vias;
    r.fantasia = QStringLiteral("DESPACHANTE MODELO");
    r.endereco = kolvar::recibo::linhaEndereco(QStringLiteral("RUA A"), QStringLiteral("10"), QStringLiteral("CENTRO"),
                                               QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QStringLiteral("1933334444"));
    r.valor = QStringLiteral("1.234,56");
    r.cliente = QStringLiteral("JOAO DA SILVA");
    // The double space is kept on purpose: the test expects exactly this text back, showing the
    // field is drawn unchanged.
    r.extenso = QStringLiteral("Um mil, duzentos e trinta e quatro  e cinquenta e seis");
    r.placa = QStringLiteral("KLV1A23");
    r.modelo = QStringLiteral("VOLKSWAGEN/GOL 1.0 TREND PLUS 4 PORTAS FLEX");
    r.chassi = QStringLiteral("9BWZZZ377VT004251");
    r.vendedor = QStringLiteral("7");
    r.observacao = QString(64, QLatin1Char('A')) + QString(64, QLatin1Char('B')) + QString(64, QLatin1Char('C'))
                   + QString(64, QLatin1Char('D')) + QStringLiteral("EEEE");
    r.cheque = QStringLiteral("000123");
    r.valorCheque = QStringLiteral("1.234,56");
    r.emissao = QStringLiteral("Emitido por MARIA em 15/12/2026 10:30");
    return r;
}

class ReciboTest : public kolvar::test::DocumentoEmA4 {
protected:
    std::unique_ptr<Gravador> desenhar(const Recibo& r)
    {
        // The lambda captures r by reference and hands desenharRecibo the painter and the new-page
        // callback supplied by the base fixture.
        return DocumentoEmA4::desenhar([&r](QPainter& c, const kolvar::impressao::NovaPagina& nova) {
            kolvar::recibo::desenharRecibo(c, r, nova);
        });
    }
};

// For each fixed label and each filled field, the test checks the corner where the text is drawn,
// the font family, the point size and the italic flag, and that none is bold; labels use Arial and
// filled values use Courier New.
TEST_P(ReciboTest, OneCopyAtItsPlacesAndFonts)
{
    const auto g = desenhar(recibo(1));
    EXPECT_EQ(g->paginas(), 1);
    const struct {
        const char* texto;
        double x, y;
        const char* fonte;
        int pontos;
        bool italico;
    } casos[] = {
        {"RECIBO", 160, 6, "Arial", 14, false},
        {"R$", 155, 11, "Arial", 10, true},
        {"DESPACHANTE MODELO", 10, 7, "Arial", 12, false},
        {"RUA A, 10  CENTRO - CAMPINAS/SP Fone:1933334444", 10, 11, "Arial", 8, false},
        {"Recebi(emos) do(s) Sr.(s): ", 10, 18, "Arial", 10, false},
        {"Proveniente a documentação a ser realizada junto ao Detran", 45, 35, "Arial", 12, true},
        {"Placa.: ", 20, 42, "Arial", 10, false},
        {"Recebido.: ", 120, 80, "Arial", 10, false},
        {"JOAO DA SILVA", 53, 18, "Courier New", 12, false},
        {"Um mil, duzentos e trinta e quatro  e cinquenta e seis", 53, 23, "Courier New", 12, false},
        {"KLV1A23", 33, 42, "Courier New", 10, false},
        {"9BWZZZ377VT004251", 145, 42, "Courier New", 10, false},
        {"7", 30, 50, "Courier New", 10, false},
        {"000123", 32, 80, "Courier New", 12, false},
        {"_____________________", 140, 80, "Courier New", 12, false},
    };
    for (const auto& c : casos) {
        const auto t = g->um(QString::fromUtf8(c.texto));
        EXPECT_EQ(t.canto, em(c.x, c.y)) << c.texto;
        EXPECT_EQ(t.fonte.family(), QString::fromLatin1(c.fonte)) << c.texto;
        EXPECT_EQ(t.fonte.pointSize(), c.pontos) << c.texto;
        EXPECT_EQ(t.fonte.italic(), c.italico) << c.texto;
        EXPECT_FALSE(t.fonte.bold()) << c.texto;
    }
    // The amount in figures, italic, and the cheque's value.
    const auto valores = g->achar(QStringLiteral("1.234,56"));
    ASSERT_EQ(valores.size(), 2u);
    EXPECT_EQ(valores[0].canto, em(165, 11));
    EXPECT_TRUE(valores[0].fonte.italic());
    EXPECT_EQ(valores[1].canto, em(86, 80));
    EXPECT_FALSE(valores[1].fonte.italic());
    // The frame and the rules.
    for (const QLine& l : {QLine(em(5, 5), em(195, 5)), QLine(em(5, 5), em(5, 90)), QLine(em(195, 5), em(195, 90)),
                           QLine(em(5, 90), em(195, 90)), QLine(em(10, 15), em(190, 15)), QLine(em(10, 33), em(190, 33))})
        EXPECT_TRUE(g->temLinha(l));
    // The model is cut at X 128.
    const auto modelo = g->um(QStringLiteral("VOLKSWAGEN/GOL 1.0 TREND PLUS 4 PORTAS FLEX"));
    EXPECT_EQ(modelo.canto, em(75, 42));
    // The model text is drawn with a clip whose right edge plus one equals the X of 128, so the
    // clip is half-open and ends exactly there.
    ASSERT_TRUE(modelo.recorte);
    EXPECT_EQ(modelo.recorte->right() + 1, u->x(128));
    // The text's own width reaches past 128, so the clip really cuts something and the check above
    // is not passing on a string that already fits.
    EXPECT_GT(modelo.canto.x() + modelo.largura, u->x(128));
    // The issue line ends at X 195, in 8 points.
    const auto emissao = g->um(QStringLiteral("Emitido por MARIA em 15/12/2026 10:30"));
    // The issue line is right-aligned: corner plus width lands on 195. Its top at 91 is one unit
    // below the frame's bottom edge at 90.
    EXPECT_EQ(emissao.canto.x() + emissao.largura, u->x(195));
    EXPECT_EQ(emissao.canto.y(), u->y(91));
    EXPECT_EQ(emissao.fonte.pointSize(), 8);
}

TEST_P(ReciboTest, TheObservationGoesOnFourLinesOf64AndTheRestIsNotPrinted)
{
    const auto g = desenhar(recibo(1));
    const char letras[] = {'A', 'B', 'C', 'D'};
    for (int i = 0; i < 4; ++i) {
        const auto t = g->um(QString(64, QLatin1Char(letras[i])));
        // Lines go 5 apart from 60: A at 60, B at 65, C at 70, D at 75, each starting at X 35.
        EXPECT_EQ(t.canto, em(35, 60 + 5 * i));
        EXPECT_EQ(t.fonte.pointSize(), 12);
    }
    // contains() rather than equality, so "EEEE" is absent even as the tail of some longer drawn
    // string.
    for (const auto& t : g->textos)
        EXPECT_FALSE(t.texto.contains(QStringLiteral("EEEE"))) << t.texto.toStdString();
}

// Each copy is shifted down by 100. The second title sits at 106 = 6 + 100, the second frame's
// bottom edge at 190 = 90 + 100, and its issue line at 191.
TEST_P(ReciboTest, TwoCopiesShareAPageAndTheThirdStartsTheNext)
{
    auto g = desenhar(recibo(2));
    EXPECT_EQ(g->paginas(), 1);
    auto titulos = g->achar(QStringLiteral("RECIBO"));
    ASSERT_EQ(titulos.size(), 2u);
    EXPECT_EQ(titulos[0].canto, em(160, 6));
    EXPECT_EQ(titulos[1].canto, em(160, 106));
    EXPECT_TRUE(g->temLinha(QLine(em(5, 190), em(195, 190))));
    EXPECT_EQ(g->achar(QStringLiteral("Emitido por MARIA em 15/12/2026 10:30"))[1].canto.y(), u->y(191));

    // A third copy does not fit below the second. It starts page index 1 (pages count from 0) at
    // the first copy's position, Y 6.
    g = desenhar(recibo(3));
    EXPECT_EQ(g->paginas(), 2);
    titulos = g->achar(QStringLiteral("RECIBO"));
    ASSERT_EQ(titulos.size(), 3u);
    EXPECT_EQ(titulos[2].pagina, 1);
    EXPECT_EQ(titulos[2].canto, em(160, 6));
    EXPECT_EQ(titulos[1].pagina, 0);
}

// Every test runs once per value, with names ending in "300dpi" and "600dpi", so each expected
// position must hold at both.
INSTANTIATE_TEST_SUITE_P(A4, ReciboTest, ::testing::Values(300, 600),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

}  // namespace
