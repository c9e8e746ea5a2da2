/*
 * Money-out rules that need no database: which postings the payment rows name, the credit each
 * side holds, the refusals, the texts and the posting's lines. LancamentosDasLinhas lists the
 * distinct codes whose "2.01.23" sums are to be read. CreditosDasLinhas folds those sums back per
 * row into the client and shop credit, and ValoresSaida formats that credit for the dialog.
 */
#include "regrassaida.h"

#include <unordered_set>

#include "formato.h"

namespace kolvar::pagamentos {

namespace {

// The posting a row names, or 0 (no posting: no lines).
int lancamentoDe(const Pagamento& p)
{
    bool ok = false;
    // Text that is not a whole number, or a code of 0 or less, counts as no posting: " 12 " gives
    // 12, while "" and "-3" give 0.
    const int codigo = QStringView(p.lancamento).trimmed().toInt(&ok);
    return ok && codigo > 0 ? codigo : 0;
}

}  // namespace

std::vector<int> LancamentosDasLinhas(const std::vector<Pagamento>& linhas)
{
    std::vector<int> codigos;
    codigos.reserve(linhas.size());
    std::unordered_set<int> vistos;
    vistos.reserve(linhas.size());
    for (const Pagamento& p : linhas) {
        const int codigo = lancamentoDe(p);
        // A repeated code fails the insert, so rows naming 5, 7 and 5 give {5, 7}, in the order
        // first seen.
        if (codigo > 0 && vistos.insert(codigo).second)
            codigos.push_back(codigo);
    }
    return codigos;
}

CreditosSaida CreditosDasLinhas(const std::vector<Pagamento>& linhas, const CreditoPorLancamento& porLancamento)
{
    CreditosSaida c;
    for (const Pagamento& p : linhas) {
        // A row without a posting looks up 0 and adds nothing. Two rows naming the same posting
        // each add its sum.
        const auto it = porLancamento.find(lancamentoDe(p));
        if (it != porLancamento.end())
            (p.doCliente() ? c.cliente : c.loja) += it->second;
    }
    return c;
}

QStringList ValoresSaida(const CreditosSaida& creditos)
{
    // A side whose lines hold less than nothing has no credit to hand back.
    const auto texto = [](Currency c) { return formato::valor(c.isNegative() ? Currency() : c); };
    return {texto(creditos.cliente), texto(creditos.loja)};
}

std::optional<QString> ConferirSaida(const PedidoSaida& pedido, int codProprietario, int codLoja)
{
    if ((pedido.saida != QLatin1String("T") && pedido.saida != QLatin1String("A"))
        || (pedido.destino != QLatin1String("C") && pedido.destino != QLatin1String("L")))
        return kSaidaInvalida;
    if (pedido.dinheiro.isNegative() || pedido.cheque.isNegative())
        return kSaidaNegativa;
    // Change is drawn from "2.01.23", so the side's code is checked only for an advance.
    if (pedido.troco())
        return std::nullopt;
    if (pedido.doCliente() && codProprietario == 0)
        return kAdiantamentoSemProprietario;
    if (!pedido.doCliente() && codLoja == 0)
        return kAdiantamentoSemLoja;
    return std::nullopt;
}

std::optional<RecusaRepasse> ConferirRepasse(bool troco, bool cliente, Currency credito, Currency total)
{
    // As the labels show them: rounded to cents.
    const Currency zero;
    // Both values are rounded before any comparison, so a credit of 0,004 counts as zero and the
    // first refusal applies.
    credito = credito.roundedToCents();
    total = total.roundedToCents();
    if (troco && credito == zero && total != zero)
        return RecusaRepasse{cliente ? kClienteSemTroco : kLojaSemTroco, QStringLiteral("CmbRepasse")};
    if (total == zero)
        return RecusaRepasse{kSemValorRepasse, QStringLiteral("EdtDinheiro")};
    if (troco && total > credito)
        return RecusaRepasse{kTrocoMaiorQueCredito, QStringLiteral("EdtDinheiro")};
    return std::nullopt;
}

QString HistoricoSaida(bool troco, const QString& lblProcesso, const QString& lblFicha, const QString& placa)
{
    return (troco ? QStringLiteral("TROCO PROC ") : QStringLiteral("ADIANT PROC ")) + lblProcesso
           + QStringLiteral(" FC ") + lblFicha + QLatin1Char(' ') + placa;
}

QString RecursoSaida(Currency dinheiro, Currency cheque)
{
    const bool din = dinheiro > Currency();
    const bool che = cheque > Currency();
    if (din && che)
        return QStringLiteral("DIN CHE");
    if (din)
        return QStringLiteral("DIN");
    if (che)
        return QStringLiteral("CHE");
    return QString();
}

std::vector<LinhaPlano> PlanejarSaida(const PedidoSaida& pedido, const QString& contaAgente)
{
    std::vector<LinhaPlano> linhas;
    // With 50,00 cash and 20,00 cheque this plans a 70,00 debit, then 50,00 C on "1.01.01" and
    // 20,00 C on "8.01.01", so the posting balances.
    if (pedido.total() > Currency())
        linhas.push_back({pedido.troco() ? kContaCredito : contaAgente, QStringLiteral("D"), pedido.total(), false});
    if (pedido.dinheiro > Currency())
        linhas.push_back({kContaDinheiro, QStringLiteral("C"), pedido.dinheiro, false});
    if (pedido.cheque > Currency())
        linhas.push_back({kContaCheques, QStringLiteral("C"), pedido.cheque, false});
    return linhas;
}

}  // namespace kolvar::pagamentos
