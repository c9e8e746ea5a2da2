/*
 * Turns typed text into amounts and digit strings, pads and cleans texts, and checks and
 * punctuates CPF and CNPJ numbers. It also scrambles and reads the operator identity file.
 * Transacao_Crip walks the Windows-1252 bytes from the end. Transacao_DeCrip prepends each byte it
 * recovers, so both routines use ChaveTransacao's 48 bytes from index 0 in the same order.
 * GetUsuario reads the first line of the configuration file and unscrambles it with
 * Transacao_DeCrip.
 */
#include "untfuncoes.h"

#include <QFile>
#include <QFileInfo>

#include "paths.h"
#include "win1252.h"

namespace kolvar {
ErroEntradaSaida::ErroEntradaSaida(const QString& mensagem)
    : std::runtime_error(mensagem.toStdString())
{
}
}  // namespace kolvar

namespace {

constexpr int kTamanhoLinha = 400;

bool ehDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool ehLetraAscii(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool ehCodigoDeLetra(int n)
{
    // 65 to 90 and 97 to 122 are ASCII A-Z and a-z; a scrambled sum in those ranges is stored as
    // the letter itself.
    return (n >= 65 && n <= 90) || (n >= 97 && n <= 122);
}

// Blanks and control characters off both ends.
QString aparar(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // Anything at or below U+0020 counts as blank, so tabs and line breaks are trimmed as well.
    while (inicio < fim && texto.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 0x20)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString filtrar(const QString& texto, bool comVirgula)
{
    QString out;
    for (QChar c : texto)
        if (ehDigito(c) || (comVirgula && c == QLatin1Char(',')))
            out += c;
    return out;
}

// Modulo-11 check digit of a digit string; the weights start at 2 on the
// rightmost digit and, when `teto` is above 0, start again at 2 after it.
int digitoVerificador(const QString& digitos, int teto)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos.at(i).unicode() - '0') * peso;
        ++peso;
        if (teto > 0 && peso > teto)
            peso = 2;
    }
    const int r = soma % 11;
    // Remainders 0 and 1 both give check digit 0. A sum of 23 leaves 1 and gives 0; a sum of 30
    // leaves 8 and gives 3.
    return r < 2 ? 0 : 11 - r;
}

bool confere(const QString& digitos, int base, int teto)
{
    QString parte = digitos.left(base);
    const int primeiro = digitoVerificador(parte, teto);
    parte += QChar(u'0' + primeiro);
    // The second check digit is computed over the base plus the first digit just found, so the
    // weights shift by one position.
    const int segundo = digitoVerificador(parte, teto);
    return digitos.at(base).unicode() - '0' == primeiro
        && digitos.at(base + 1).unicode() - '0' == segundo;
}

}  // namespace

Currency RetornarMoeda(const QString& texto)
{
    return Currency::fromDecimalText(RetornarMoedaStr(texto), QLatin1Char(',')).value_or(Currency());
}

QString RetornarMoedaStr(const QString& texto)
{
    return filtrar(texto, true);
}

QString RetornarNumero(const QString& texto)
{
    return filtrar(texto, false);
}

QString StrPadR(const QString& texto, int tamanho, const QString& preenchimento)
{
    if (texto.size() >= tamanho)
        return tamanho > 0 ? texto.left(tamanho) : QString();
    // With a longer pad the result overshoots: "7", 3, "ab" gives "abab7".
    return preenchimento.repeated(tamanho - texto.size()) + texto;
}

QString TirarQuebraDeLinha(const QString& texto)
{
    QString linha = texto;
    linha.remove(QLatin1Char('\r'));
    linha.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (linha.size() <= kTamanhoLinha)
        return linha;
    // Never keep half of a character that needs two UTF-16 units.
    const qsizetype corte = linha.at(kTamanhoLinha - 1).isHighSurrogate() ? kTamanhoLinha - 1 : kTamanhoLinha;
    return linha.left(corte);
}

bool ValidarCPFOuCNPJ(const QString& texto)
{
    const QString digitos = RetornarNumero(texto);
    // CPF weights run without restart (2 to 10, then 2 to 11), while CNPJ weights cycle through 2
    // to 9.
    if (digitos.size() == 11)
        return confere(digitos, 9, 0);
    if (digitos.size() == 14)
        return confere(digitos, 12, 9);
    return false;
}

QString RetornarMascaraCPFOuCNPJ(const QString& t)
{
    if (t.size() == 11)
        return t.mid(0, 3) + u'.' + t.mid(3, 3) + u'.' + t.mid(6, 3) + u'-' + t.mid(9, 2);
    if (t.size() == 14)
        return t.mid(0, 2) + u'.' + t.mid(2, 3) + u'.' + t.mid(5, 3) + u'/' + t.mid(8, 4) + u'-' + t.mid(12, 2);
    return aparar(t);
}

const QByteArray& ChaveTransacao()
{
    // Mostly letters, with digits, signs and three letters above 127 (ç, Ã, õ).
    static const QByteArray chave(
        "7kQmTzRb#vLpNcHx4W!dJgSu"
        "\xE7"
        "FiXo&hBqV2nMs"
        "\xC3"
        "tKw?GyPj"
        "\xF5",
        48);
    return chave;
}

QString Transacao_Crip(const QString& texto)
{
    const QByteArray& chave = ChaveTransacao();
    const QByteArray bytes = kolvar::win1252::encode(texto);
    QString forma;
    forma.reserve(bytes.size() * 3);
    int k = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        // Sums run from 0 to 510. Padding non-letters to three digits lets the reader take fixed
        // three-character tokens.
        const int n = static_cast<unsigned char>(bytes[i]) + static_cast<unsigned char>(chave[k]);
        if (ehCodigoDeLetra(n))
            forma += QChar(n);
        else
            forma += kolvar::formato::zeros(n, 3);
        k = (k + 1) % chave.size();
    }
    return forma;
}

QString Transacao_DeCrip(const QString& forma)
{
    const QByteArray& chave = ChaveTransacao();
    QByteArray bytes;
    bytes.reserve(forma.size());
    qsizetype p = 0;
    int k = 0;
    while (p < forma.size()) {
        int n = 0;
        if (ehLetraAscii(forma.at(p))) {
            n = forma.at(p).unicode();
            p += 1;
        } else {
            const QString token = forma.mid(p, 3);
            for (QChar c : token)
                if (!ehDigito(c))
                    throw kolvar::ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(token));
            n = token.toInt();
            p += 3;
        }
        // Subtracting the key byte undoes the writer's addition, and the double modulo folds a
        // negative difference into 0 to 255: 10 - 200 gives 66.
        const int b = ((n - static_cast<unsigned char>(chave[k])) % 256 + 256) % 256;
        // Prepending restores the original order, because the writer began at the last byte.
        bytes.prepend(char(b));
        k = (k + 1) % chave.size();
    }
    return kolvar::win1252::decode(bytes);
}

QString GetUsuario()
{
    const QString padrao = QStringLiteral("ZELQUA");
    const QString caminho = kolvar::paths::configFile(QStringLiteral("usuario.cfg"));
    const QFileInfo info(caminho);
    // A missing file, or a folder with that name, is not an error; the default operator is
    // returned.
    if (!info.exists() || info.isDir())
        return padrao;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw kolvar::ErroEntradaSaida(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(caminho, arquivo.errorString()));
    QByteArray linha = arquivo.readLine();
    if (arquivo.error() != QFileDevice::NoError)
        throw kolvar::ErroEntradaSaida(
            QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(caminho, arquivo.errorString()));
    // A line ends at a line feed, a carriage return or both.
    const qsizetype fim = linha.indexOf('\r');
    if (fim >= 0)
        linha.truncate(fim);
    if (linha.endsWith('\n'))
        linha.chop(1);
    const QString texto = kolvar::win1252::decode(linha);
    // A line of blanks counts as missing. Otherwise the untrimmed text is what gets unscrambled.
    if (aparar(texto).isEmpty())
        return padrao;
    return Transacao_DeCrip(texto);
}
