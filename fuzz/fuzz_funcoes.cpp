// Whatever a clerk types reaches RetornarMoeda and friends, and whatever sits
// in an identity file reaches Transacao_DeCrip: none of them may crash, and
// the amount and scrambler rules must hold for every byte sequence.
#include <cstdint>
#include <cstdlib>

#include <QByteArrayView>
#include <QString>

#include "formato.h"
#include "untfuncoes.h"
#include "win1252.h"

namespace {

void exige(bool condicao)
{
    if (!condicao)
        std::abort();
}

void amounts(const QString& texto)
{
    const QString filtrado = RetornarMoedaStr(texto);
    for (QChar c : filtrado)
        exige((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(','));
    const Currency valor = RetornarMoeda(texto);
    exige(!valor.isNegative());
    exige(valor == Currency::fromDecimalText(filtrado).value_or(Currency()));
    // What the screens show reads back as the same amount, to the cent.
    exige(RetornarMoeda(kolvar::formato::valor(valor)) == valor.roundedToCents());

    const QString numero = RetornarNumero(texto);
    exige(numero.size() <= filtrado.size());
    (void)ValidarCPFOuCNPJ(texto);
    (void)RetornarMascaraCPFOuCNPJ(texto);
    exige(TirarQuebraDeLinha(texto).size() <= 400);
    exige(StrPadR(texto, int(texto.size() % 64), QStringLiteral(" ")).size() == texto.size() % 64);
    try {
        (void)kolvar::formato::lerData(texto);
    } catch (const kolvar::ErroConversao&) {
    }
}

void scrambler(const QString& texto)
{
    const QString forma = Transacao_Crip(texto);
    exige(forma.size() >= texto.size() && forma.size() <= 3 * texto.size());
    for (QChar c : forma)
        exige(c.isLetterOrNumber() && c.unicode() < 128);
    exige(Transacao_DeCrip(forma) == texto);
    // The input as a damaged identity line: a result or a conversion error.
    try {
        (void)Transacao_DeCrip(texto);
    } catch (const kolvar::ErroConversao&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString texto = kolvar::win1252::decode(QByteArrayView(data, qsizetype(size)));
    amounts(texto);
    scrambler(texto);
    return 0;
}
