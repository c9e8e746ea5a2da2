/*
 * Turns Currency amounts, doubles, integers and dates into the office's display texts, and reads
 * typed dates back. A Currency amount is rounded to whole cents by toScaled and written right to
 * left into a stack buffer. A double goes through fixo, which rounds on the decimal digits of a
 * 15-significant-digit rendering; valor(double) then adds the thousands points with agruparFixo.
 * Dates are written digit by digit. lerData splits a masked text on slashes, treats an all-blank
 * text as no date, and throws ErroConversao for anything else that is not a real date.
 */
#include "formato.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QStringList>
#include <cstring>

namespace kolvar {

// toStdString yields UTF-8, which is what mensagem() decodes again with fromUtf8, so accented
// Portuguese messages survive the round trip.
ErroConversao::ErroConversao(const QString& mensagem)
    : std::runtime_error(mensagem.toStdString())
{
}

namespace formato {

namespace {

// Puts a point before every third digit from the right of a digit run.
QString agrupar(const QString& inteiros)
{
    QString out;
    out.reserve(inteiros.size() + inteiros.size() / 3);
    for (qsizetype i = 0; i < inteiros.size(); ++i) {
        // A point goes before position i when the digits left from i on are a multiple of three:
        // "1234567" gets points before i=1 (6 left) and i=4 (3 left), giving "1.234.567"; the i >
        // 0 test keeps a point off the front of "123".
        if (i > 0 && (inteiros.size() - i) % 3 == 0)
            out += QLatin1Char('.');
        out += inteiros.at(i);
    }
    return out;
}

// "-1234,56" -> "-1.234,56"
QString agruparFixo(const QString& fixoTexto)
{
    const bool negativo = fixoTexto.startsWith(QLatin1Char('-'));
    const QString corpo = negativo ? fixoTexto.mid(1) : fixoTexto;
    // Only the part before the comma is grouped; a text without a comma is grouped whole and
    // nothing follows it.
    const qsizetype virgula = corpo.indexOf(QLatin1Char(','));
    const QString inteiros = virgula < 0 ? corpo : corpo.left(virgula);
    const QString resto = virgula < 0 ? QString() : corpo.mid(virgula);
    return (negativo ? QStringLiteral("-") : QString()) + agrupar(inteiros) + resto;
}

bool soDigitos(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

[[noreturn]] void dataInvalida(const QString& texto)
{
    throw ErroConversao(QStringLiteral("'%1' não é uma data válida").arg(texto));
}

}  // namespace

QString valor(Currency v)
{
    // Whole cents, halves away from zero: raw 12345 (1,2345) gives 123, and raw 12350 gives 124.
    const int64_t centavos = v.toScaled(-2);
    // The magnitude is taken in unsigned arithmetic, so the most negative int64_t is negated
    // without overflow.
    uint64_t resto = centavos < 0 ? uint64_t(0) - uint64_t(centavos) : uint64_t(centavos);
    // Written from the right into a small buffer, so that the only text
    // allocated is the result: screens format hundreds of amounts at a time.
    char16_t buf[32];
    int pos = 32;
    // The two cent digits are written first, so 5 cents gives "0,05".
    for (int i = 0; i < 2; ++i) {
        buf[--pos] = char16_t(u'0' + resto % 10);
        resto /= 10;
    }
    buf[--pos] = u',';
    int digitos = 0;
    // The do-while writes at least one integer digit, so any amount under one real gets its
    // leading "0".
    do {
        if (digitos > 0 && digitos % 3 == 0)
            buf[--pos] = u'.';
        buf[--pos] = char16_t(u'0' + resto % 10);
        resto /= 10;
        ++digitos;
    } while (resto != 0);
    // The sign follows the rounded cents: raw -49 rounds to 0 cents and shows "0,00" with no
    // minus.
    if (centavos < 0)
        buf[--pos] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + pos), 32 - pos);
}

QString fixo(double v, int decimais)
{
    // A negative count of decimals is taken as zero, and NaN or an infinity is formatted as 0.
    if (decimais < 0)
        decimais = 0;
    if (!std::isfinite(v))
        v = 0;
    // 15 significant digits, as the value was typed or computed; the rounding
    // to the wanted decimals is then done on decimal digits.
    char buf[64];
    // "%.14e" gives one digit, a point, 14 digits and the exponent. For example 1.005 becomes
    // "1.00500000000000e+00": mantissa "100500000000000", exponent 0.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    QString mantissa;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mantissa += QLatin1Char(*p);
    const char* e = std::strchr(buf, 'e');
    const int expoente = e ? std::atoi(e + 1) : 0;

    // digitos holds integer digits then decimal digits; nInteiros of them
    // are integer digits.
    QString digitos;
    // An exponent of -2 (0.05) gives nInteiros -1, so two zeros are put in front: "00500…", with
    // the first zero as the integer part.
    int nInteiros = expoente + 1;
    if (nInteiros <= 0) {
        digitos = QString(1 - nInteiros, QLatin1Char('0')) + mantissa;
        nInteiros = 1;
    } else {
        digitos = mantissa;
        // Large values have more integer places than the 15 mantissa digits; 1e20 needs 21, so six
        // zeros are added.
        if (digitos.size() < nInteiros)
            digitos += QString(nInteiros - digitos.size(), QLatin1Char('0'));
    }
    const int total = nInteiros + decimais;
    if (digitos.size() < total)
        digitos += QString(total - digitos.size(), QLatin1Char('0'));
    // The digit just past the wanted decimals decides, on the magnitude, so rounding is half away
    // from zero. For 1.005 with 2 decimals, "100" is followed by '5', so the digits become "101"
    // and the text "1,01".
    const bool sobe = digitos.size() > total && digitos.at(total) >= QLatin1Char('5');
    digitos.truncate(total);
    // A carry turns each 9 into 0 and moves left. If every digit was 9 (9.995 gives "999"), a '1'
    // is prepended and the integer part grows, giving "10,00".
    if (sobe) {
        int i = total - 1;
        for (; i >= 0; --i) {
            if (digitos.at(i) == QLatin1Char('9')) {
                digitos[i] = QLatin1Char('0');
            } else {
                digitos[i] = QChar(digitos.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            digitos.prepend(QLatin1Char('1'));
            ++nInteiros;
        }
    }
    QString inteiros = digitos.left(nInteiros);
    // Leading zeros are stripped, keeping one.
    while (inteiros.size() > 1 && inteiros.startsWith(QLatin1Char('0')))
        inteiros.remove(0, 1);
    const QString fracao = digitos.mid(nInteiros);
    QString texto = inteiros;
    if (decimais > 0)
        texto += QLatin1Char(',') + fracao;
    // The zero test runs over the rounded digits, so -0.001 with 2 decimals gives "0,00" with no
    // minus.
    bool zero = true;
    for (QChar c : digitos)
        zero = zero && c == QLatin1Char('0');
    if (v < 0 && !zero)
        texto.prepend(QLatin1Char('-'));
    return texto;
}

QString valor(double v)
{
    return agruparFixo(fixo(v, 2));
}

QString zeros(qint64 n, int digitos)
{
    // Unsigned magnitude, so INT64_MIN does not overflow.
    const uint64_t abs = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    QString texto = QString::number(abs);
    // Padding counts digits only and the minus goes in front afterwards: zeros(-5, 3) gives
    // "-005".
    if (texto.size() < digitos)
        texto.prepend(QString(digitos - texto.size(), QLatin1Char('0')));
    if (n < 0)
        texto.prepend(QLatin1Char('-'));
    return texto;
}

QString data(const QDate& d)
{
    if (!d.isValid())
        return QString();
    int dia = 0, mes = 0, ano = 0;
    d.getDate(&ano, &mes, &dia);
    // The fixed ten-character layout holds only four-digit years; other years go through
    // QDate::toString.
    if (ano < 1 || ano > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    // Written digit by digit: QDate::toString goes through the locale's
    // general date formatter, which costs far more than these ten characters.
    const char16_t texto[10] = {
        char16_t(u'0' + dia / 10),  char16_t(u'0' + dia % 10),         u'/',
        char16_t(u'0' + mes / 10),  char16_t(u'0' + mes % 10),         u'/',
        char16_t(u'0' + ano / 1000), char16_t(u'0' + ano / 100 % 10),
        char16_t(u'0' + ano / 10 % 10), char16_t(u'0' + ano % 10)};
    return QString(reinterpret_cast<const QChar*>(texto), 10);
}

QString dataHora(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
}

QString dataEdicao(const std::optional<QDate>& d)
{
    // No date and an invalid date both give the blank mask text.
    if (!d || !d->isValid())
        return QString::fromLatin1(kDataVazia);
    return data(*d);
}

std::optional<QDate> lerData(const QString& texto)
{
    // The mask's placeholders and blanks both mean "not typed".
    QString limpo = texto;
    // Underscores become blanks so that trimming empties the fields: "__/__/____" gives three
    // empty fields.
    limpo.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QStringList partes = limpo.split(QLatin1Char('/'));
    QStringList campos;
    for (const QString& p : partes)
        campos << p.trimmed();
    bool vazio = true;
    for (const QString& c : campos)
        vazio = vazio && c.isEmpty();
    // "" splits into one empty field and "//" into three; both count as nothing typed.
    if (vazio)
        return std::nullopt;
    // Once something was typed, exactly three fields are required.
    if (campos.size() != 3)
        dataInvalida(texto);
    for (const QString& c : campos)
        if (c.isEmpty() || c.size() > 4 || !soDigitos(c))
            dataInvalida(texto);
    const QString& textoAno = campos.at(2);
    // Day and month take at most two digits; a year may have 1, 2 or 4 digits.
    if (campos.at(0).size() > 2 || campos.at(1).size() > 2 || textoAno.size() == 3)
        dataInvalida(texto);
    int ano = textoAno.toInt();
    if (textoAno.size() <= 2) {
        // A window of a hundred years starting 50 before the current year. If inicio works out to
        // 1980, "85" gives 1985, and "12" gives 1912, which is below inicio, so it becomes 2012.
        const int inicio = QDate::currentDate().year() - 50;
        ano += inicio / 100 * 100;
        if (ano < inicio)
            ano += 100;
    }
    // QDate takes year, month, day, and is invalid for a day the month lacks, such as 31/02.
    const QDate d(ano, campos.at(1).toInt(), campos.at(0).toInt());
    if (!d.isValid())
        dataInvalida(texto);
    return d;
}

}  // namespace formato
}  // namespace kolvar
