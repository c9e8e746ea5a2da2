/*
 * Pins down the Transacao scrambler and GetUsuario, which reads the user name from the first line
 * of usuario.cfg. The scrambler reverses the text and adds a 48-byte key, cycled from its first
 * byte, to each Windows-1252 byte. Each sum is written as one letter when it lands on A–Z or a–z,
 * and otherwise as zero-padded digits. Unscrambling must undo this for every byte and reject any
 * other token. GetUsuario falls back to ZELQUA when the file or its first line is missing or
 * blank, and lets conversion and read errors reach the caller.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "paths.h"
#include "temp_root.h"
#include "untfuncoes.h"
#include "win1252.h"

namespace {

// Returns key byte k as a value from 0 to 255, with k counted from zero, so chave(0) is the key's
// first byte.
int chave(int k) { return static_cast<unsigned char>(ChaveTransacao().at(k)); }

TEST(Scrambler, Chave)
{
    const QByteArray& c = ChaveTransacao();
    // Only the key's size and its mix of byte kinds are checked, never the values themselves.
    ASSERT_EQ(c.size(), 48);
    int letras = 0, digitos = 0, sinais = 0, altos = 0;
    for (char ch : c) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 128)
            ++altos;
        else if (isalpha(b))
            ++letras;
        else if (isdigit(b))
            ++digitos;
        else
            ++sinais;
    }
    EXPECT_GT(letras, 24);
    EXPECT_GT(digitos, 0);
    EXPECT_GT(sinais, 0);
    EXPECT_GT(altos, 0);
}

TEST(Scrambler, VazioEVazio)
{
    // An empty text scrambles to empty and unscrambles back to empty.
    EXPECT_EQ(Transacao_Crip(QString()), QString());
    EXPECT_EQ(Transacao_DeCrip(QString()), QString());
}

TEST(Scrambler, IdaEVoltaDeTodosOsBytes)
{
    // Every byte value, in runs longer than the key so each one meets many
    // key positions.
    for (int inicio = 0; inicio < 256; inicio += 50) {
        // Each run is 256 consecutive byte values; its start moves by 50 each time and the values
        // wrap past 255.
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes += char((inicio + i) % 256);
        const QString texto = kolvar::win1252::decode(bytes);
        const QString forma = Transacao_Crip(texto);
        EXPECT_EQ(Transacao_DeCrip(forma), texto);
        // Each byte gives a token of one to three characters, which bounds the length of the form.
        EXPECT_GE(forma.size(), texto.size());
        EXPECT_LE(forma.size(), 3 * texto.size());
    }
    // Each byte alone, at key position 1.
    for (int b = 0; b < 256; ++b) {
        // A single byte always meets key position 1, so this covers every sum with that key byte.
        const QString texto = kolvar::win1252::decode(QByteArray(1, char(b)));
        EXPECT_EQ(Transacao_DeCrip(Transacao_Crip(texto)), texto) << b;
    }
}

TEST(Scrambler, IdaEVoltaDeNomes)
{
    for (const char* nome : {"ZELQUA", "João da Conceição", "  Maria  ", "ÁÉÍÓÚ àèìòù ç ñ €", "O'Brien-Smith 42"}) {
        const QString texto = QString::fromUtf8(nome);
        EXPECT_EQ(Transacao_DeCrip(Transacao_Crip(texto)), texto) << nome;
    }
}

TEST(Scrambler, TokensPelaSoma)
{
    // A one-character text meets key character 1.
    const int k1 = chave(0);
    // Keeps 64 - k1 and the other codes below from going negative.
    ASSERT_LE(k1, 64);
    auto crip1 = [](int code) { return Transacao_Crip(kolvar::win1252::decode(QByteArray(1, char(code)))); };
    // These are sums just inside and just outside the two letter ranges. 65 and 90 become A and Z,
    // while 64 and 91 become digits; 96 and 97, and 122 and 123, work the same way.
    EXPECT_EQ(crip1(65 - k1), QStringLiteral("A"));
    EXPECT_EQ(crip1(64 - k1), QStringLiteral("064"));
    EXPECT_EQ(crip1(90 - k1), QStringLiteral("Z"));
    EXPECT_EQ(crip1(91 - k1), QStringLiteral("091"));
    EXPECT_EQ(crip1(96 - k1), QStringLiteral("096"));
    EXPECT_EQ(crip1(97 - k1), QStringLiteral("a"));
    EXPECT_EQ(crip1(122 - k1), QStringLiteral("z"));
    EXPECT_EQ(crip1(123 - k1), QStringLiteral("123"));
    // A zero byte leaves the key byte itself. It is written as three padded digits because k1 is
    // at most 64, which is below the letters.
    EXPECT_EQ(crip1(0), QStringLiteral("%1").arg(k1, 3, 10, QLatin1Char('0')));
    // The sum is not reduced modulo 256: 255 plus the key byte is written in full.
    EXPECT_EQ(crip1(255), QString::number(255 + k1));
}

TEST(Scrambler, OrdemInvertidaEChaveCircular)
{
    // The form follows the reversed text: the last character meets key
    // character 1. Zero bytes show the key itself.
    QByteArray zeros(49, '\0');
    const QString forma = Transacao_Crip(kolvar::win1252::decode(zeros));
    QString esperado;
    for (int i = 0; i < 49; ++i) {
        const int n = chave(i % 48);
        esperado += (n >= 65 && n <= 90) || (n >= 97 && n <= 122) ? QString(QChar(n))
                                                                  : QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    }
    EXPECT_EQ(forma, esperado);

    // The 49th character of the reversed text (the first of the text) is
    // combined with key character 1 again: same token as the 1st.
    QByteArray texto(49, 'x');
    // Both ends hold the byte that meets the first key byte as A, because reversed positions 1 and
    // 49 both use key index 0.
    texto[0] = char(65 - chave(0));   // reversed position 49
    texto[48] = char(65 - chave(0));  // reversed position 1
    const QString f = Transacao_Crip(kolvar::win1252::decode(texto));
    EXPECT_TRUE(f.startsWith(QLatin1Char('A')));
    EXPECT_TRUE(f.endsWith(QLatin1Char('A')));
}

TEST(Scrambler, FormaDanificadaEhErroDeConversao)
{
    const QString valido = Transacao_Crip(QStringLiteral("ZELQUA"));
    // Refused forms include a non-digit in a numeric token, a leading or trailing blank, a sign, a
    // non-ASCII character, and a blank after a valid form.
    for (const QString& forma : {QStringLiteral("#12"), QStringLiteral("0A1"), QStringLiteral("12 "),
                                 QStringLiteral(" 12"), QStringLiteral("-12"), QStringLiteral("1é2"),
                                 valido + QStringLiteral(" "), QStringLiteral("é"), QStringLiteral("AB0x1")}) {
        EXPECT_THROW(Transacao_DeCrip(forma), kolvar::ErroConversao) << qPrintable(forma);
    }
    try {
        // A and B are read as letter tokens first; the message then quotes the three-character
        // group that follows them.
        Transacao_DeCrip(QStringLiteral("AB0x1"));
        FAIL();
    } catch (const kolvar::ErroConversao& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("'0x1' não é um valor inteiro válido"));
    }
}

TEST(Scrambler, FormaCurtaNoFimLeMenosDigitos)
{
    // "fewer when the form ends sooner": a final "65" is the number 65.
    const QString texto = Transacao_DeCrip(QStringLiteral("65"));
    ASSERT_EQ(texto.size(), 1);
    // Unscrambling subtracts the key modulo 256, so 65 minus the first key byte wraps into the
    // range 0–255.
    EXPECT_EQ(kolvar::win1252::encode(texto).at(0), char((65 - chave(0) + 256) % 256));
    // The padded and the shortened spellings read as the same number.
    EXPECT_EQ(Transacao_DeCrip(QStringLiteral("065")), texto);
}

TEST(Scrambler, CaractereForaDaPaginaViraInterrogacao)
{
    // A character that Windows-1252 cannot hold comes back as '?', and the letters on either side
    // survive.
    EXPECT_EQ(Transacao_DeCrip(Transacao_Crip(QStringLiteral("a\u4E2Db"))), QStringLiteral("a?b"));
}

class Identidade : public ::testing::Test {
protected:
    // Gives each test its own config root, so usuario.cfg starts out absent.
    kolvar::test::TempRoot root;
};

TEST_F(Identidade, SemArquivoEhZelqua)
{
    EXPECT_EQ(GetUsuario(), QStringLiteral("ZELQUA"));
}

TEST_F(Identidade, LinhaEmBrancoEhZelqua)
{
    // Only the first line counts: a blank or whitespace-only first line gives ZELQUA even when
    // later lines hold text.
    for (const char* conteudo : {"", "   \r\nxyz\r\n", "\n", "\t \n"}) {
        root.writeConfig(QStringLiteral("usuario.cfg"), QByteArray(conteudo));
        EXPECT_EQ(GetUsuario(), QStringLiteral("ZELQUA")) << conteudo;
    }
}

TEST_F(Identidade, PrimeiraLinhaDesembaralhada)
{
    const QString nome = QStringLiteral("José Antônio");
    const QByteArray forma = Transacao_Crip(nome).toLatin1();
    // Line endings \r\n, \n and a lone \r are all stripped, and any later lines are ignored.
    for (const QByteArray& conteudo : {forma, forma + "\r\n", forma + "\n" + "lixo\n", forma + "\r"}) {
        root.writeConfig(QStringLiteral("usuario.cfg"), conteudo);
        EXPECT_EQ(GetUsuario(), nome);
    }
}

TEST_F(Identidade, LinhaDanificadaVaiAoChamador)
{
    root.writeConfig(QStringLiteral("usuario.cfg"), "12#4\r\n");
    // '#' cannot begin any token, so the conversion error reaches the caller instead of falling
    // back to ZELQUA.
    EXPECT_THROW(GetUsuario(), kolvar::ErroConversao);
    // Blanks are not removed before unscrambling.
    root.writeConfig(QStringLiteral("usuario.cfg"), Transacao_Crip(QStringLiteral("Ana")).toLatin1() + " \n");
    EXPECT_THROW(GetUsuario(), kolvar::ErroConversao);
}

TEST_F(Identidade, ArquivoIlegivelVaiAoChamador)
{
    // A file that opens but fails on reading (even for root): the process's
    // own memory at offset 0, which is never mapped.
    root.writeConfig(QStringLiteral("outro.cfg"), "x");
    const QString caminho = kolvar::paths::configFile(QStringLiteral("usuario.cfg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), caminho));
    // GetUsuario must pass on the failed read rather than fall back to ZELQUA.
    EXPECT_THROW(GetUsuario(), kolvar::ErroEntradaSaida);
}

}  // namespace
