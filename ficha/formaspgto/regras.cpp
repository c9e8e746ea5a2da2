/*
 * Pure rules of the payment dialogs, with no database or window: bank lookup in three parallel
 * lists, the date typing aid, the chooser's total check, and the readers that turn panel texts
 * into values or into a Recusa naming the edit to focus. lerValor is the one amount reader that
 * both lerCheque and lerMovimento use, so every panel refuses the same amounts.
 */
#include "regras.h"

#include <limits>

#include "formato.h"
#include "untfuncoes.h"

namespace kolvar::formaspgto {

int localizarBanco(const ListaBancos& bancos, const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return -1;
    // The lists are tried in this order and the first exact, case-sensitive match wins, so a text
    // that is a code in one list and a name in another is taken as the code.
    for (const QStringList* lista : {&bancos.codigos, &bancos.febraban, &bancos.nomes}) {
        const qsizetype i = lista->indexOf(t);
        if (i >= 0)
            return int(i);
    }
    return -1;
}

QString ajudaData(const QString& texto)
{
    // A 2-character text is the day ("12" becomes "12/") and a 5-character one is day and month
    // ("12/05" becomes "12/05/"); "12/05/2" is returned unchanged.
    if (texto.size() == 2 || texto.size() == 5)
        return texto + QLatin1Char('/');
    return texto;
}

Conferencia conferirFormas(Currency aReceber, Currency pago)
{
    // Comparing the shown texts ignores fractions of a cent: 10.004 received against 10.00 paid
    // both show "10,00" and confere, while a paid 0.004 shows "0,00" and is SemValor.
    const QString totalPago = formato::valor(pago);
    if (totalPago == QLatin1String("0,00"))
        return Conferencia::SemValor;
    if (formato::valor(aReceber) != totalPago)
        return Conferencia::TotalDiferente;
    return Conferencia::Confere;
}

QString mensagem(Conferencia c)
{
    switch (c) {
    case Conferencia::SemValor:
        return QStringLiteral("Você deve entrar com o valor.");
    case Conferencia::TotalDiferente:
        return QStringLiteral("O total pago deve ser igual ao total informado.");
    case Conferencia::Confere:
        break;
    }
    return {};
}

std::optional<Currency> lerValor(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // What the amount edits show and take: digits, the thousands points and
    // one decimal comma. A sign or a letter is not an amount.
    for (QChar c : t) {
        // A text that gets past this check but that the conversion cannot read, such as "1,2,3",
        // still gives nothing below.
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(','))
            return std::nullopt;
    }
    const auto v = Currency::fromDecimalText(RetornarMoedaStr(t), QLatin1Char(','));
    if (!v)
        return std::nullopt;
    // The parsed amount is rounded to the cent before it is returned.
    return v->roundedToCents();
}

namespace {

// A text column: trimmed, refused when longer than the column.
std::optional<Recusa> texto(const QString& digitado, int tamanho, const QString& rotulo, const QString& campo,
                            QString& destino)
{
    // The trimmed text is stored even when it is then refused.
    destino = digitado.trimmed();
    if (destino.size() > tamanho)
        return Recusa{QStringLiteral("%1: no máximo %2 caracteres.").arg(rotulo).arg(tamanho), campo};
    return std::nullopt;
}

std::optional<Recusa> data(const QString& digitado, const QString& rotulo, const QString& campo,
                           std::optional<QDate>& destino)
{
    try {
        destino = formato::lerData(digitado);
        return std::nullopt;
    } catch (const ErroConversao& e) {
        // The conversion's own message follows the field label, e.g. "Data: " and then the
        // message.
        return Recusa{rotulo + QStringLiteral(": ") + e.mensagem(), campo};
    }
}

}  // namespace

std::variant<ValoresCheque, Recusa> lerCheque(const TextosCheque& t)
{
    ValoresCheque v;
    // Fields are checked in the panel's tab order and the first refusal is returned, so the clerk
    // is sent to the earliest bad edit; the bank is not read here.
    if (auto r = texto(t.agencia, 6, QStringLiteral("Agência"), QStringLiteral("DBEdit1"), v.agencia))
        return *r;
    if (auto r = texto(t.conta, 12, QStringLiteral("Ct.Corrente"), QStringLiteral("DBEdit2"), v.conta))
        return *r;
    if (auto r = data(t.dataConta, QStringLiteral("Dt. Ct.Corrente"), QStringLiteral("DBEdit3"), v.dataConta))
        return *r;
    const QString numero = t.numero.trimmed();
    if (!numero.isEmpty()) {
        bool ok = false;
        // toLongLong alone would accept a sign, so only digits are also required; "2147483648"
        // parses but is above the int range and is refused.
        const qlonglong n = numero.toLongLong(&ok);
        const bool soDigitos = std::all_of(numero.begin(), numero.end(), [](QChar c) { return c.isDigit(); });
        if (!ok || !soDigitos || n > std::numeric_limits<int>::max())
            return Recusa{QStringLiteral("Cheque Nº: '%1' não é um número válido.").arg(numero),
                          QStringLiteral("DBEdit4")};
        v.numero = int(n);
    }
    if (auto r = texto(t.cpfCnpj, 14, QStringLiteral("Emitente CPF/CNPJ"), QStringLiteral("DBEdit5"), v.cpfCnpj))
        return *r;
    if (auto r = texto(t.nome, 40, QStringLiteral("Emitente Nome"), QStringLiteral("DBEdit6"), v.nome))
        return *r;
    if (auto r = data(t.data, QStringLiteral("Data"), QStringLiteral("DBEdit7"), v.data))
        return *r;
    if (auto r = data(t.dataBom, QStringLiteral("Data Pré"), QStringLiteral("DBEdit8"), v.dataBom))
        return *r;
    // A blank amount and a zero one ("0,00") both give the missing-value message; only text that
    // cannot be read gives kValorInvalido.
    if (t.valor.trimmed().isEmpty())
        return Recusa{kSemValor, QStringLiteral("DBEdit9")};
    const auto valor = lerValor(t.valor);
    if (!valor)
        return Recusa{kValorInvalido, QStringLiteral("DBEdit9")};
    if (valor->isZero())
        return Recusa{kSemValor, QStringLiteral("DBEdit9")};
    v.valor = *valor;
    return v;
}

std::variant<ValoresMovimento, Recusa> lerMovimento(const QString& valor, const QString& campoValor,
                                                     const std::optional<QString>& comJuros,
                                                     const QString& campoJuros)
{
    if (valor.trimmed().isEmpty())
        return Recusa{kSemValor, campoValor};
    const auto liquido = lerValor(valor);
    if (!liquido)
        return Recusa{kValorInvalido, campoValor};
    if (liquido->isZero())
        return Recusa{kSemValor, campoValor};
    ValoresMovimento v{*liquido, std::nullopt};
    // No comJuros text means the member has no such column, and the result has none.
    if (!comJuros)
        return v;
    if (comJuros->trimmed().isEmpty()) {
        // A blank amount with interest copies the amount: "100,00" and "" give 100,00 for both.
        v.comJuros = *liquido;
        return v;
    }
    const auto bruto = lerValor(*comJuros);
    if (!bruto)
        return Recusa{kValorInvalido, campoJuros};
    // An equal amount is accepted; "100,00" with "90,00" is refused on the interest edit, and with
    // "120,00" it passes.
    if (*bruto < *liquido)
        return Recusa{kJurosMenorQueValor, campoJuros};
    v.comJuros = *bruto;
    return v;
}

}  // namespace kolvar::formaspgto
