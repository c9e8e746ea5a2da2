/*
 * Tests TLabelGeraNumExt, a label that writes a double in Portuguese words, with the currency
 * words ("real", "reais", "centavos") on or off. Each case table pairs a value with the exact
 * expected text, and one label object is reused across its cases, so every SetNumero must fully
 * replace the previous text. Further tests cover a fresh label, the Qt properties, the static
 * helpers Extenso and PrimeiraMaiuscula, and the word tables the spelling is built from.
 */
#include <gtest/gtest.h>

#include "labelgeranumext.h"

namespace {

// Converts the UTF-8 literals so accented expectations such as "Três" compare exactly with text().
QString L(const char* s) { return QString::fromUtf8(s); }

struct Caso {
    double valor;
    const char* legenda;
};

TEST(LabelGeraNumExt, ResultadosComMoeda)
{
    // The cases fix rounding at the cent: 0.995 becomes one real while 0.994 stays ninety-nine
    // cents, 1234.005 gains one cent and 1234.001 loses it, and a negative value is spelled by its
    // magnitude.
    const Caso casos[] = {
        {1, "Um real"},
        {1.50, "Um real e cinquenta centavos"},
        {0.01, "Um centavo"},
        {1234.56, "Um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {2000000, "Dois milhões de reais"},
        {1001, "Um mil e um reais"},
        {1000, "Um mil reais"},
        {0, "Zero"},
        {0.50, "Cinquenta centavos"},
        {-1234.56, "Um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {-1, "Um reais"},                 // negative: the plural ending
        {1234.001, "Um mil, duzentos e trinta e quatro reais"},
        {1234.005, "Um mil, duzentos e trinta e quatro reais e um centavo"},
        {100, "Cem reais"},
        {101, "Cento e um reais"},
        {115, "Cento e quinze reais"},
        {240, "Duzentos e quarenta reais"},
        {21, "Vinte e um reais"},
        {10, "Dez reais"},
        {19, "Dezenove reais"},
        {3, "Três reais"},
        {1000000, "Um milhão de reais"},
        {1000001, "Um milhão e um reais"},
        {1001000, "Um milhão, um mil reais"},
        {1000000000, "Um bilhão de reais"},
        {2500000000.0, "Dois bilhões, quinhentos milhões de reais"},
        {999999999999.99,
         "Novecentos e noventa e nove bilhões, novecentos e noventa e nove milhões, novecentos e noventa e nove "
         "mil, novecentos e noventa e nove reais e noventa e nove centavos"},
        {1000000000001.0, "Um reais"},    // from one trillion up only 12 digits are read
        {0.999, "Um real"},               // rounded into the cents: one real
        {1.999, "Dois reais"},
        {0.995, "Um real"},
        {0.994, "Noventa e nove centavos"},
        {-0.999, "Um reais"},
        {1.01, "Um real e um centavo"},
        {12.10, "Doze reais e dez centavos"},
    };
    TLabelGeraNumExt label;
    // Set once before the loop, so every case below is written with the currency words.
    label.SetMoeda(true);
    for (const auto& c : casos) {
        label.SetNumero(c.valor);
        EXPECT_EQ(label.text(), L(c.legenda)) << c.valor;
        // Numero returns the value as set, not rounded: 0.999 reads back 0.999 although its text
        // is one real.
        EXPECT_EQ(label.Numero(), c.valor);
    }
}

TEST(LabelGeraNumExt, ResultadosSemMoeda)
{
    // Without currency the currency words are removed but the blanks and the "de" around them
    // stay, so the expectations keep trailing and doubled spaces exactly.
    const Caso casos[] = {
        {1234.56, "Um mil, duzentos e trinta e quatro  e cinquenta e seis"},  // two blanks
        {1, "Um "},
        {0, "Zero"},
        {2000000, "Dois milhões de"},
        {0.01, "Um"},
        {0.50, "Cinquenta"},
        {1001, "Um mil e um "},
        {15, "Quinze "},
    };
    TLabelGeraNumExt label;
    for (const auto& c : casos) {
        label.SetNumero(c.valor);
        EXPECT_EQ(label.text(), L(c.legenda)) << c.valor;
    }
}

TEST(LabelGeraNumExt, ConstrutorNaoEscreve)
{
    // A fresh label holds zero yet shows no text: construction does not write.
    TLabelGeraNumExt label;
    EXPECT_EQ(label.Numero(), 0.0);
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_FALSE(label.Moeda());
    EXPECT_FALSE(label.SoPrimMaiscula());
    // Properties reach the same setters.
    label.setProperty("Moeda", true);
    // Moeda is set before Numero, so the text written when Numero arrives already has the currency
    // words.
    label.setProperty("Numero", 2.0);
    EXPECT_EQ(label.text(), L("Dois reais"));
    // The text for 2 does not change, since "Dois reais" already has only its first letter in
    // capitals.
    label.setProperty("SoPrimMaiscula", true);
    label.SetNumero(2);
    EXPECT_EQ(label.text(), L("Dois reais"));
}

TEST(LabelGeraNumExt, ValoresNaoFinitosSaoZero)
{
    // NaN and infinity are spelled as zero, while a huge finite value still yields some text.
    EXPECT_EQ(TLabelGeraNumExt::Extenso(std::numeric_limits<double>::quiet_NaN(), true), L("Zero"));
    EXPECT_EQ(TLabelGeraNumExt::Extenso(std::numeric_limits<double>::infinity(), true), L("Zero"));
    EXPECT_FALSE(TLabelGeraNumExt::Extenso(1e300, true).isEmpty());
}

TEST(LabelGeraNumExt, PrimeiraMaiuscula)
{
    EXPECT_EQ(TLabelGeraNumExt::PrimeiraMaiuscula(QString()), QString());
    // Only ASCII letters change case: "Õ" stays upper and a leading "é" is not raised, and a
    // leading blank is kept while the rest is lowered.
    EXPECT_EQ(TLabelGeraNumExt::PrimeiraMaiuscula(L("dOIS MILHÕES")), L("Dois milhÕes"));
    EXPECT_EQ(TLabelGeraNumExt::PrimeiraMaiuscula(L("é")), L("é"));
    EXPECT_EQ(TLabelGeraNumExt::PrimeiraMaiuscula(L(" Um")), L(" um"));
}

TEST(LabelGeraNumExt, Tabelas)
{
    // Dez is indexed by the units digit of 10 to 19, so index 4 is fourteen; Centenas[1] is the
    // bare hundred "Cem", while 101 above uses "Cento".
    EXPECT_EQ(L(Unidades[3]), L("Três"));
    EXPECT_EQ(L(Dez[0]), L("Dez"));
    EXPECT_EQ(L(Dez[4]), L("Quatorze"));
    EXPECT_EQ(L(Dezenas[5]), L("Cinquenta"));
    EXPECT_EQ(L(Centenas[1]), L("Cem"));
    EXPECT_EQ(L(Centenas[9]), L("Novecentos"));
}

}  // namespace
