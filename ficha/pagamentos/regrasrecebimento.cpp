/*
 * Pure rules of a receipt: validating the request, finding the surplus that becomes credit,
 * checking the chooser's amounts against the rows the method dialogs wrote, and planning the
 * posting's lines. PlanejarRecebimento takes the amounts ConferirFormas accepted. It uses
 * CreditoExcedente and the local helpers to build a debit line per method, plus credit lines for
 * the agent, the interest and the surplus.
 */
#include "regrasrecebimento.h"

#include <algorithm>

namespace kolvar::pagamentos {

namespace {

const QString kDebito = QStringLiteral("D");
const QString kCredito = QStringLiteral("C");

// Interest is merged by account, so several cards sharing an interest account give one credit
// line.
void acumular(std::vector<JurosConta>& juros, const QString& conta, Currency valor)
{
    auto it = std::find_if(juros.begin(), juros.end(), [&](const JurosConta& j) { return j.conta == conta; });
    if (it == juros.end())
        juros.push_back({conta, valor});
    else
        it->valor += valor;
}

void linha(PlanoRecebimento& p, const QString& conta, const QString& lado, Currency valor, bool somar)
{
    if (!valor.isZero())
        p.linhas.push_back({conta, lado, valor, somar});
}

// The comparison is on trimmed text; a card classified neither "D" nor "C" counts in neither sum.
Currency somaCartoes(const std::vector<CartaoRecebido>& cartoes, const QString& classificacao)
{
    Currency soma;
    for (const CartaoRecebido& c : cartoes)
        if (c.classificacao.trimmed() == classificacao)
            soma += c.valor;
    return soma;
}

}  // namespace

std::optional<RecusaRecebimento> ConferirPedido(const PedidoRecebimento& pedido)
{
    if (pedido.historico.trimmed().isEmpty())
        return RecusaRecebimento{kSemHistorico, QStringLiteral("edtHistoricoPgto")};
    // The field's text is compared, so only an amount shown exactly as "0,00" is refused here.
    if (pedido.valor.trimmed() == QLatin1String("0,00"))
        return RecusaRecebimento{kSemValorRecebido, QStringLiteral("edtValorPgto")};
    if (pedido.agente != kAgenteCliente && pedido.agente != kAgenteLoja)
        return RecusaRecebimento{kSemAgente, QStringLiteral("CmbAgente")};
    if (pedido.agente == kAgenteCliente && pedido.codProprietario == 0)
        return RecusaRecebimento{kSemProprietario, QStringLiteral("CmbAgente")};
    if (pedido.agente == kAgenteLoja && pedido.codLoja == 0)
        return RecusaRecebimento{kSemLoja, QStringLiteral("CmbAgente")};
    return std::nullopt;
}

// Example: saldo 300, total 500 and valor 300 give 100 of credit; a saldo of 600 makes all 300
// credit; a saldo of 100 gives 0.
Currency CreditoExcedente(Currency saldo, Currency total, Currency valor)
{
    if (saldo > total)
        return valor;
    if (saldo + valor > total)
        return saldo + valor - total;
    return Currency();
}

ConferenciaFormas ConferirFormas(Currency valor, const FormasRecebidas& f, const MovimentosRecebidos& m)
{
    // Negatives are rejected before the zero test, so a negative and a positive that sum to zero
    // count as not matching, not as abandoned.
    for (Currency v : {f.dinheiro, f.cheque, f.ctDebito, f.ctCredito, f.doc, f.financiamento})
        if (v.isNegative())
            return ConferenciaFormas::NaoConfere;
    if (f.total().isZero())
        return ConferenciaFormas::Abandonado;
    if (f.total() != valor)
        return ConferenciaFormas::NaoConfere;

    Currency cheques;
    for (Currency c : m.cheques)
        cheques += c;
    Currency depositos;
    for (const DepositoRecebido& d : m.depositos)
        depositos += d.valor;
    Currency financiamentos;
    for (const FinanciamentoRecebido& fi : m.financiamentos)
        financiamentos += fi.valor;
    const Currency debito = somaCartoes(m.cartoes, kDebito);
    const Currency credito = somaCartoes(m.cartoes, kCredito);
    Currency cartoes;
    for (const CartaoRecebido& c : m.cartoes)
        cartoes += c.valor;

    // Cash has no rows to check. The cartoes test fails when any card is classified neither debit
    // nor credit.
    const bool confere = cheques == f.cheque && debito == f.ctDebito && credito == f.ctCredito
                         && cartoes == debito + credito && depositos == f.doc && financiamentos == f.financiamento;
    return confere ? ConferenciaFormas::Confere : ConferenciaFormas::NaoConfere;
}

QString ContaJurosCartao(const QString& contaCartao)
{
    // The interest account depends on the card account's seven-character prefix; any other prefix
    // gives an empty string, and that interest gets no credit line.
    const QString prefixo = contaCartao.left(7);
    if (prefixo == QLatin1String("1.01.09"))
        return kJurosCartaoDebito;
    if (prefixo == QLatin1String("1.01.08"))
        return kJurosCartaoCredito;
    return QString();
}

PlanoRecebimento PlanejarRecebimento(const EntradaPlano& e)
{
    PlanoRecebimento p;
    const FormasRecebidas& f = e.formas;
    p.credito = CreditoExcedente(e.saldo, e.total, e.valor);

    if (f.dinheiro > Currency()) {
        linha(p, kContaDinheiro, kDebito, f.dinheiro, false);
        p.tags += QLatin1String(" DIN");
    }
    if (f.cheque > Currency()) {
        linha(p, kContaCheques, kDebito, f.cheque, false);
        p.tags += QLatin1String(" CHE");
    }
    if (f.ctDebito + f.ctCredito > Currency()) {
        for (const CartaoRecebido& c : e.movimentos.cartoes) {
            // Each card is debited with the larger of its amount and its amount with interest; the
            // difference is credited to the interest account further down.
            linha(p, c.conta, kDebito, std::max(c.comJuros, c.valor), true);
            if (c.comJuros > c.valor) {
                const QString juros = ContaJurosCartao(c.conta);
                if (!juros.isEmpty())
                    acumular(p.jurosCartao, juros, c.comJuros - c.valor);
            }
        }
        if (f.ctDebito > Currency())
            p.tags += QLatin1String(" C.DEB");
        if (f.ctCredito > Currency())
            p.tags += QLatin1String(" C.CRE");
    }
    if (f.doc > Currency()) {
        for (const DepositoRecebido& d : e.movimentos.depositos) {
            linha(p, d.conta, kDebito, d.valor, true);
            p.tags += QLatin1String(" DEPOS");
        }
    }
    if (f.financiamento > Currency()) {
        for (const FinanciamentoRecebido& fi : e.movimentos.financiamentos) {
            linha(p, fi.conta, kDebito, std::max(fi.comJuros, fi.valor), true);
            if (fi.comJuros > fi.valor)
                acumular(p.jurosFinanciamento, kJurosFinanciamento, fi.comJuros - fi.valor);
        }
        p.tags += QLatin1String(" FIN");
    }
    // The agent is credited only while the side still owed, and the surplus goes to kContaCredito
    // instead. Example: 300 received with 100 of surplus credits 200 to the agent and 100 to the
    // credit account.
    if (e.saldo < e.total)
        linha(p, e.contaAgente, kCredito, f.total() - p.credito, false);
    for (const JurosConta& j : p.jurosCartao)
        linha(p, j.conta, kCredito, j.valor, true);
    for (const JurosConta& j : p.jurosFinanciamento)
        linha(p, j.conta, kCredito, j.valor, true);
    if (p.credito > Currency())
        linha(p, kContaCredito, kCredito, p.credito, true);
    return p;
}

QString ColunaCredito(int agente)
{
    // Any agent other than the client names the shop's column.
    return agente == kAgenteCliente ? QStringLiteral("LCOCREDITO_CLIENTE") : QStringLiteral("LCOCREDITO_LOJA");
}

}  // namespace kolvar::pagamentos
