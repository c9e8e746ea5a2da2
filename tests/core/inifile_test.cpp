// The INI reader and writer: the profile functions' reading rules and a
// writer that keeps order, spelling and every other line.
#include <gtest/gtest.h>

#include <climits>

#include "inifile.h"

using kolvar::ArquivoIni;
using kolvar::inteiroIni;

TEST(InteiroIni, ReadsDecimalAndHexadecimalAndNothingElse)
{
    const struct {
        const char* texto;
        std::optional<int> valor;
    } casos[] = {
        {"12", 12},       {" 12 ", 12},      {"+7", 7},         {"-5", -5},         {"0", 0},
        {"0x1A", 26},     {"0X1a", 26},      {"$1A", 26},       {"0xFFFFFFFF", -1}, {"007", 7},
        {"", {}},         {"  ", {}},        {"abc", {}},       {"12abc", {}},      {"1 2", {}},
        {"0x", {}},       {"0xG", {}},       {"1.5", {}},       {"1,5", {}},        {"99999999999", {}},
        {"2147483647", 2147483647},          {"-2147483648", INT_MIN},              {"2147483648", {}},
        {"0x100000000", {}},                 {"١٢", {}},
    };
    // Spaces around the number are trimmed and a sign is allowed. Leading zeros stay decimal
    // ("007" is 7). Hex takes 0x, 0X or $ and reads 32 bits, so 0xFFFFFFFF wraps to -1 while
    // 0x100000000 fails. Decimal must lie within INT_MIN..INT_MAX. Non-ASCII digits are refused.
    for (const auto& c : casos)
        EXPECT_EQ(inteiroIni(QString::fromUtf8(c.texto)), c.valor) << c.texto;
}

TEST(ArquivoIni, SectionsAndKeysAnyCaseCrLfAndTheFirstOfEachNameWins)
{
    const ArquivoIni ini = ArquivoIni::deTexto(QStringLiteral(
        "; layout\r\n[alinhamento]\r\n  rg_x = 15 \r\nRG_Y=0x1E\r\nRg_X=99\r\nVazio=\r\nsem igual\r\n"
        "[Outra]\r\nNome_X=1\r\n[ALINHAMENTO]\r\nNome_X=2\r\n"));
    // Names match in any case, and the first one wins: rg_x=15 is read and the later Rg_X=99 is
    // ignored.
    EXPECT_EQ(ini.inteiro(QStringLiteral("Alinhamento"), QStringLiteral("Rg_X"), 0), 15);
    EXPECT_EQ(ini.inteiro(QStringLiteral("Alinhamento"), QStringLiteral("RG_Y"), 0), 30);
    // "Vazio=" is present with an empty value; inteiro then falls back to its default of 0.
    EXPECT_EQ(ini.valor(QStringLiteral("Alinhamento"), QStringLiteral("vazio")), QString());
    EXPECT_EQ(ini.inteiro(QStringLiteral("Alinhamento"), QStringLiteral("vazio"), 0), 0);
    // A line with no "=" yields no key at all.
    EXPECT_FALSE(ini.valor(QStringLiteral("Alinhamento"), QStringLiteral("sem igual")));
    // A key of another section, and a second section of the same name, are not read.
    EXPECT_EQ(ini.inteiro(QStringLiteral("Alinhamento"), QStringLiteral("Nome_X"), -1), -1);
    EXPECT_EQ(ini.inteiro(QStringLiteral("outra"), QStringLiteral("nome_x"), -1), 1);
    EXPECT_FALSE(ini.valor(QStringLiteral("Nenhuma"), QStringLiteral("Rg_X")));
}

TEST(ArquivoIni, WritingKeepsOrderSpellingAndOtherLines)
{
    // In a new file the first write creates the section header. Keys follow in write order with
    // the spelling passed in, and every line ends in CRLF.
    ArquivoIni novo;
    novo.escrever(QStringLiteral("Alinhamento"), QStringLiteral("Dia_X"), 40);
    novo.escrever(QStringLiteral("Alinhamento"), QStringLiteral("Dia_Y"), 60);
    novo.escrever(QStringLiteral("Alinhamento"), QStringLiteral("Rg_X"), 150);
    novo.escrever(QStringLiteral("Alinhamento"), QStringLiteral("RG_Y"), 173);
    EXPECT_EQ(novo.texto(), QStringLiteral("[Alinhamento]\r\nDia_X=40\r\nDia_Y=60\r\nRg_X=150\r\nRG_Y=173\r\n"));

    ArquivoIni velho = ArquivoIni::deTexto(QStringLiteral("[Outra]\nA=1\n\n[ALINHAMENTO]\nrg_y=0x10\n; nota\n\n[Fim]\nB=2\n"));
    // An existing key is rewritten in place under its old spelling (rg_y) in the first matching
    // section. Here the new key lands after "; nota", before the blank line, and the LF endings
    // come out as CRLF.
    velho.escrever(QStringLiteral("Alinhamento"), QStringLiteral("RG_Y"), 12);
    velho.escrever(QStringLiteral("Alinhamento"), QStringLiteral("Nome_X"), 3);
    EXPECT_EQ(velho.texto(), QStringLiteral("[Outra]\r\nA=1\r\n\r\n[ALINHAMENTO]\r\nrg_y=12\r\n; nota\r\nNome_X=3\r\n\r\n"
                                            "[Fim]\r\nB=2\r\n"));
    // What was written reads back.
    const ArquivoIni lido = ArquivoIni::deTexto(velho.texto());
    EXPECT_EQ(lido.inteiro(QStringLiteral("alinhamento"), QStringLiteral("Rg_Y"), 0), 12);
    EXPECT_EQ(lido.inteiro(QStringLiteral("alinhamento"), QStringLiteral("nome_x"), 0), 3);

    // Text with no section is kept as the first line, followed by a blank line and the appended
    // section.
    ArquivoIni semSecao = ArquivoIni::deTexto(QStringLiteral("lixo sem seção"));
    semSecao.escrever(QStringLiteral("Alinhamento"), QStringLiteral("X"), 1);
    EXPECT_EQ(semSecao.texto(), QStringLiteral("lixo sem seção\r\n\r\n[Alinhamento]\r\nX=1\r\n"));
}
