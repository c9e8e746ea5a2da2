/*
 * Writes a number out in Brazilian Portuguese words. Extenso turns the value, rounded to cents,
 * into a fixed 15-character text and names each three-digit group with grupo. It then adds the
 * scale words and the reais and centavos endings. PrimeiraMaiuscula lowers every ASCII letter
 * after the first. SetNumero stores the value and puts Extenso's result on the label, reading
 * Moeda at that moment.
 */
#include "labelgeranumext.h"

#include <cmath>

#include "formato.h"

const char* const Unidades[10] = {"", "Um", "Dois", "Três", "Quatro", "Cinco", "Seis", "Sete", "Oito", "Nove"};
const char* const Dez[10] = {"Dez", "Onze", "Doze", "Treze", "Quatorze", "Quinze",
                             "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};
const char* const Dezenas[10] = {"", "", "Vinte", "Trinta", "Quarenta", "Cinquenta",
                                 "Sessenta", "Setenta", "Oitenta", "Noventa"};
const char* const Centenas[10] = {"", "Cem", "Duzentos", "Trezentos", "Quatrocentos", "Quinhentos",
                                  "Seiscentos", "Setecentos", "Oitocentos", "Novecentos"};

namespace {

const QString kE = QStringLiteral(" e ");
const QString kVirgula = QStringLiteral(", ");

int digito(const QString& s, int i)
{
    return s.at(i).unicode() - '0';
}

// Words of a group of three digits ("021" -> "Vinte e Um", "000" -> "").
QString grupo(const QString& htu)
{
    const int h = digito(htu, 0);
    const int t = digito(htu, 1);
    const int u = digito(htu, 2);
    QString out = QString::fromUtf8(Centenas[h]);
    // Centenas[1] is "Cem"; with a leading 1 the text compare is true for 101 to 199, which take
    // "Cento": "115" gives "Cento e Quinze".
    if (h == 1 && htu > QLatin1String("100"))
        out = QStringLiteral("Cento");
    // A tens digit of 1 means ten to nineteen, so the unit picks the word from Dez and no separate
    // unit follows: "017" gives "Dezessete".
    if (t == 1) {
        if (!out.isEmpty())
            out += kE;
        return out + QString::fromUtf8(Dez[u]);
    }
    // " e " joins hundreds and tens only when both exist; "205" skips it here and gets it before
    // the unit instead, giving "Duzentos e Cinco".
    if (!out.isEmpty() && t > 0)
        out += kE;
    if (t > 1)
        out += QString::fromUtf8(Dezenas[t]);
    if (u > 0) {
        if (!out.isEmpty())
            out += kE;
        out += QString::fromUtf8(Unidades[u]);
    }
    return out;
}

}  // namespace

TLabelGeraNumExt::TLabelGeraNumExt(QWidget* owner)
    : QLabel(owner)
{
}

void TLabelGeraNumExt::SetNumero(double valor)
{
    m_numero = valor;
    setText(Extenso(valor, m_moeda));
}

QString TLabelGeraNumExt::Extenso(double x, bool moeda)
{
    if (!std::isfinite(x))
        x = 0;
    // 12 integer digits, the comma and 2 decimals; a longer text keeps its end.
    const QString completo = kolvar::formato::fixo(std::fabs(x), 2);
    QString n = completo;
    if (n.size() < 15)
        n.prepend(QString(15 - n.size(), QLatin1Char('0')));
    else
        n = n.right(15);
    // The endings follow the reais being written, i.e. the value rounded to
    // cents: 0,999 is "Um real", not an empty caption, and 1,999 "Dois reais".
    const QString reais = completo.left(completo.size() - 3);
    const bool umReal = x > 0 && reais == QLatin1String("1");
    const bool semReais = reais == QLatin1String("0");
    // Uses x itself, not the cents, and only chooses ", " or " e " before the last group: 1100
    // reads "Um Mil e Cem", and 1100.5 reads "Um Mil, Cem".
    const bool temFracao = std::trunc(x) != x;

    QString r = grupo(n.mid(0, 3));
    if (n.mid(0, 3).toInt() == 1)
        r += QStringLiteral(" Bilhão");
    else if (!r.isEmpty())
        r += QStringLiteral(" Bilhões");

    const QString milhoes = grupo(n.mid(3, 3));
    if (!milhoes.isEmpty()) {
        if (!r.isEmpty())
            r += kVirgula;
        r += milhoes + (n.mid(3, 3).toInt() == 1 ? QStringLiteral(" Milhão") : QStringLiteral(" Milhões"));
    }

    const QString milhares = grupo(n.mid(6, 3));
    if (!milhares.isEmpty()) {
        if (!r.isEmpty())
            r += kVirgula;
        r += milhares + QStringLiteral(" Mil");
    }

    const QString centenas = grupo(n.mid(9, 3));
    if (!centenas.isEmpty()) {
        if (!r.isEmpty())
            r += temFracao ? kVirgula : kE;
        r += centenas;
    }

    QString final;
    // Zero thousands and units mean a round number of millions or billions, which takes "de":
    // 2000000 with Moeda gives "Dois Milhões de Reais".
    if (n.mid(6, 6) == QLatin1String("000000"))
        final = moeda ? QStringLiteral(" de Reais") : QStringLiteral(" de");
    else if (umReal)
        final = moeda ? QStringLiteral(" Real") : QStringLiteral(" ");
    else
        final = moeda ? QStringLiteral(" Reais") : QStringLiteral(" ");
    r += final;

    // For 0.50 every group is 000, so r holds only " de Reais" at this point; clearing it leaves
    // just the cents, "Cinquenta Centavos".
    if (semReais)
        r.clear();

    // The leading 0 makes grupo read the two cent digits as tens and units. Only the text "Um"
    // takes the singular ending.
    const QString centavos = grupo(QLatin1Char('0') + n.mid(13, 2));
    if (!centavos.isEmpty()) {
        if (!r.isEmpty())
            r += kE;
        r += centavos;
        if (moeda)
            r += centavos == QLatin1String("Um") ? QStringLiteral(" Centavo") : QStringLiteral(" Centavos");
    }

    if (x == 0)
        r = QStringLiteral("Zero");
    return PrimeiraMaiuscula(r);
}

QString TLabelGeraNumExt::PrimeiraMaiuscula(const QString& texto)
{
    QString out = texto;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        // Shifting by 32 moves between the ASCII upper- and lower-case ranges, so "Um Mil" becomes
        // "Um mil".
        if (i == 0 && c >= u'a' && c <= u'z')
            out[i] = QChar(char16_t(c - 32));
        else if (i > 0 && c >= u'A' && c <= u'Z')
            out[i] = QChar(char16_t(c + 32));
    }
    return out;
}
