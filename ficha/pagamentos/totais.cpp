#include "totais.h"

namespace kolvar::pagamentos {

namespace {

// What a label shows of an amount: rounded to cents, halves away from zero.
Currency mostrado(Currency v)
{
    return v.roundedToCents();
}

// A label's amount read back: its digits and comma, so without the sign.
Currency lido(Currency mostrado)
{
    return mostrado.abs();
}

// Debit and credit of one side cancel each other out.
void compensar(Currency& debito, Currency& credito)
{
    if (debito < credito) {
        credito -= debito;
        debito = Currency();
    } else if (debito > credito) {
        debito -= credito;
        credito = Currency();
    } else {
        debito = Currency();
        credito = Currency();
    }
}

}  // namespace

bool ValoresTotais::operator==(const ValoresTotais& o) const
{
    return orcamentoLoja == o.orcamentoLoja && orcamentoCliente == o.orcamentoCliente
           && recebidoLoja == o.recebidoLoja && recebidoCliente == o.recebidoCliente
           && creditoLoja == o.creditoLoja && creditoCliente == o.creditoCliente && debitoLoja == o.debitoLoja
           && debitoCliente == o.debitoCliente;
}

bool LinhaTotais::operator==(const LinhaTotais& o) const
{
    return orcamento == o.orcamento && recebido == o.recebido && aReceber == o.aReceber && debito == o.debito
           && credito == o.credito;
}

Totais CalcularTotais(const ValoresTotais& entrada)
{
    Totais t;
    ValoresTotais v = entrada;
    const Currency zero;
    const Currency Lo = v.orcamentoLoja;
    const Currency Co = v.orcamentoCliente;
    Currency& Lr = v.recebidoLoja;
    Currency& Cr = v.recebidoCliente;
    Currency& Lc = v.creditoLoja;
    Currency& Cc = v.creditoCliente;
    Currency& Ld = v.debitoLoja;
    Currency& Cd = v.debitoCliente;

    // 1. Budget.
    t.loja.orcamento = mostrado(Lo);
    t.cliente.orcamento = mostrado(Co);
    t.total.orcamento = mostrado(Lo + Co);

    // 2. Money given back beyond what was received is owed to that side.
    if (Cr < zero) {
        Cc += Cr;
        Cr = zero;
    }
    if (Lr < zero) {
        Lc += Lr;
        Lr = zero;
    }

    // 3, 4. What was received beyond the budget becomes credit.
    if (Lr <= Lo) {
        t.loja.recebido = mostrado(Lr);
    } else {
        t.loja.recebido = mostrado(Lo);
        Lc += Lr - Lo;
    }
    if (Cr <= Co) {
        t.cliente.recebido = mostrado(Cr);
    } else {
        t.cliente.recebido = mostrado(Co);
        Cc += Cr - Co;
    }

    // 5. From here on the received amounts are the ones shown.
    t.total.recebido = mostrado(lido(t.loja.recebido) + lido(t.cliente.recebido));
    Lr = lido(t.loja.recebido);
    Cr = lido(t.cliente.recebido);

    // 6. To receive.
    t.loja.aReceber = mostrado(Lo - lido(t.loja.recebido));
    t.cliente.aReceber = mostrado(Co - lido(t.cliente.recebido));
    t.total.aReceber = mostrado(lido(t.loja.aReceber) + lido(t.cliente.aReceber));

    // 7, 8. Netting.
    compensar(Ld, Lc);
    compensar(Cd, Cc);

    // 9. Debit and credit.
    t.loja.debito = mostrado(Ld);
    t.cliente.debito = mostrado(Cd);
    t.total.debito = mostrado(Ld + Cd);
    t.loja.credito = mostrado(Lc);
    t.cliente.credito = mostrado(Cc);
    t.total.credito = mostrado(Lc + Cc);

    t.valores = v;
    return t;
}

Currency DebitoInicial(Currency debitoGravado, Currency recebidoDasLinhas)
{
    const Currency zero;
    const Currency dasLinhas = recebidoDasLinhas < zero ? -recebidoDasLinhas : zero;
    const Currency alem = debitoGravado - dasLinhas;
    return alem > zero ? alem : zero;
}

}  // namespace kolvar::pagamentos
