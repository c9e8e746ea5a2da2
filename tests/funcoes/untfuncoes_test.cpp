/*
 * Tests the text helpers of untfuncoes: RetornarMoeda parses counter text into a Currency,
 * RetornarMoedaStr and RetornarNumero filter characters, StrPadR pads or cuts, TirarQuebraDeLinha
 * flattens text to one capped line, ValidarCPFOuCNPJ checks check digits, and
 * RetornarMascaraCPFOuCNPJ punctuates by length. Most tests are tables of input and exact expected
 * output, labelled by input on failure.
 */
#include <gtest/gtest.h>

#include "untfuncoes.h"

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TEST(RetornarMoeda, TextosDoBalcao)
{
    const struct {
        const char* text;
        // Currency's raw value holds four decimal places: "1.234,56" is 1234.5600, giving
        // 12345600, and "12,5" gives 125000.
        int64_t raw;
    } cases[] = {
        {"", 0},
        {"   ", 0},
        {"1.234,56", 12345600},
        {"12,5", 125000},
        {"1,2,3", 0},          // two commas: no amount
        {"-7,00", 70000},      // the minus sign is dropped
        {"R$ -1.234,56", 12345600},
        {",", 0},
        {"abc", 0},
        {"1.000", 10000000},   // a point is a thousands point, never decimals
        {"12,3456", 123456},
        {"12,34565", 123457},  // fifth decimal rounds half away from zero
        {"12,34564", 123456},
        {"0,00", 0},
        {"007,50", 75000},
        {"12,", 120000},
        {",75", 7500},
        {"1 2 3,4", 1234000},
        {"99999999999999999999,00", 0},  // beyond Currency: no amount
        {"922.337.203.685.477,5807", INT64_MAX},
        {"\t5,5\r\n", 55000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RetornarMoeda(L(c.text)).raw(), c.raw) << c.text;
}

TEST(RetornarMoeda, NuncaNegativoNemComLixo)
{
    QString lixo;
    // Builds 5000 UTF-16 units below 0xD7FF, so no surrogate halves, stepping by 7919 to spread
    // over many characters; whatever the parse does, it must not return a negative amount.
    for (int i = 0; i < 5000; ++i)
        lixo += QChar(char16_t((i * 7919) % 0xD7FF));
    EXPECT_GE(RetornarMoeda(lixo).raw(), 0);
    // A hundred thousand nines overflow and give no amount, while leading zeros do not count
    // toward overflow: zeros then "1" is 1,0000, raw 10000.
    EXPECT_EQ(RetornarMoeda(QString(100000, QLatin1Char('9'))).raw(), 0);
    EXPECT_EQ(RetornarMoeda(QString(100000, QLatin1Char('0')) + QStringLiteral("1")).raw(), 10000);
}

TEST(RetornarMoedaStr, DigitosEVirgulas)
{
    // Keeps ASCII digits and commas only, dropping points, sign, symbol and blanks, and does not
    // check how many commas remain.
    EXPECT_EQ(RetornarMoedaStr(L("R$ 1.234,56")), L("1234,56"));
    EXPECT_EQ(RetornarMoedaStr(L("1,2,3")), L("1,2,3"));
    EXPECT_EQ(RetornarMoedaStr(L("   ")), QString());
    EXPECT_EQ(RetornarMoedaStr(QString()), QString());
    EXPECT_EQ(RetornarMoedaStr(L("-7,00 ")), L("7,00"));
    EXPECT_EQ(RetornarMoedaStr(L("¹²³٣,5")), L(",5"));  // only the ASCII digits count
}

TEST(RetornarNumero, Digitos)
{
    // Unlike RetornarMoedaStr, commas are dropped too: only the digits remain.
    EXPECT_EQ(RetornarNumero(L("529.982.247-25")), L("52998224725"));
    EXPECT_EQ(RetornarNumero(L("11.222.333/0001-81")), L("11222333000181"));
    EXPECT_EQ(RetornarNumero(L("1,5")), L("15"));
    EXPECT_EQ(RetornarNumero(L("  ")), QString());
    EXPECT_EQ(RetornarNumero(L("abc")), QString());
}

TEST(StrPadR, CortaOuPreencheAEsquerda)
{
    // StrPadR pads on the left up to the length, or keeps the first characters when longer; the
    // pad is added whole until the length is reached, so "xy" with three places to fill adds three
    // copies, giving eight characters.
    const struct {
        const char* text;
        int length;
        const char* pad;
        const char* result;
    } cases[] = {
        {"123,45", 15, " ", "         123,45"},
        {"", 5, " ", "     "},
        {"abc", 3, " ", "abc"},
        {"abcdef", 3, " ", "abc"},
        {"ab", 5, "xy", "xyxyxyab"},  // a longer pad overshoots, as it always did
        {"ab", 5, "", "ab"},
        {"ab", 0, " ", ""},
        {"ab", -3, " ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrPadR(L(c.text), c.length, L(c.pad)), L(c.result)) << c.text << "/" << c.length;

    const QString descricao = QString(50, QLatin1Char('d'));
    // A 50-character description is cut to its first 45, as a fixed-width column needs.
    EXPECT_EQ(StrPadR(descricao, 45, L(" ")), QString(45, QLatin1Char('d')));
    for (int largura : {45, 15, 100, 40})
        EXPECT_EQ(StrPadR(L("Valor"), largura, L(" ")).size(), largura);
}

TEST(TirarQuebraDeLinha, UmaLinha)
{
    // A line feed becomes one space and a carriage return is removed, so CRLF gives a single space
    // and "a\nb\rc" gives "a bc".
    EXPECT_EQ(TirarQuebraDeLinha(L("Primeira\r\nSegunda")), L("Primeira Segunda"));
    EXPECT_EQ(TirarQuebraDeLinha(L("a\nb\rc")), L("a bc"));
    EXPECT_EQ(TirarQuebraDeLinha(QString()), QString());
    // The result is capped at 400 characters, counted after the carriage returns are removed, as
    // the next case shows.
    EXPECT_EQ(TirarQuebraDeLinha(QString(1000, QLatin1Char('x'))), QString(400, QLatin1Char('x')));
    EXPECT_EQ(TirarQuebraDeLinha(QString(400, QLatin1Char('\r')) + L("ok")), L("ok"));
    // A character outside the BMP is kept whole or dropped, never halved.
    const QString longo = QString(399, QLatin1Char('x')) + L("😀") + L("y");
    // The emoji would start at position 399 and end past the cap, so it and what follows are
    // dropped.
    EXPECT_EQ(TirarQuebraDeLinha(longo), QString(399, QLatin1Char('x')));
}

TEST(ValidarCPFOuCNPJ, NumerosPublicados)
{
    // Eleven digits are checked as a CPF and fourteen as a CNPJ; any other count is invalid, and
    // non-digits are ignored before counting.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"529.982.247-25", true},
        {"52998224725", true},
        {"111.444.777-35", true},
        {"100.000.001-08", true},   // first check digit 0 (remainder below 2)
        {"100.000.002-80", true},   // second check digit 0
        {"00000000000", true},      // repeated digits are not refused
        {"529.982.247-26", false},  // second digit changed
        {"529.982.247-35", false},  // first digit changed
        {"52998224752", false},     // digits swapped
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {"11.444.777/0001-61", true},
        {"33.000.167/0001-01", true},
        {"06.990.590/0001-23", true},
        {"10.000.008/0001-01", true},  // first check digit 0
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-71", false},
        {"112223330001", false},    // 12 digits
        {"1122233300018", false},   // 13 digits
        {"5299822472", false},      // 10 digits
        {"", false},
        {"abc.def.ghi-jk", false},
        {"CPF: 529 982 247 25", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValidarCPFOuCNPJ(L(c.text)), c.valid) << c.text;
}

TEST(RetornarMascaraCPFOuCNPJ, Formas)
{
    // After trimming, an 11-character text gets the CPF mask and a 14-character one the CNPJ mask,
    // by position and without filtering digits; other lengths come back trimmed.
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        {"52998224725", "529.982.247-25"},
        {"11222333000181", "11.222.333/0001-81"},
        {"529.982.247-25", "52.9.9.82./247--25"},  // 14 characters: punctuated again as a CNPJ
        {"  123  ", "123"},
        {"123456789012", "123456789012"},
        {"", ""},
        {"abcdefghijk", "abc.def.ghi-jk"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RetornarMascaraCPFOuCNPJ(L(c.text)), L(c.result)) << c.text;
}

}  // namespace
