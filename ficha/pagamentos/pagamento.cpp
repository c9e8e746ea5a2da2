#include "pagamento.h"

#include "formato.h"

namespace kolvar::pagamentos {

// The amount a row's "Valor" shows, read back (digits and comma: no sign),
// with the sign of its kind.
Currency SaldoDaLinha(const Pagamento& p)
{
    // Counted for every row on every receipt: an amount in whole cents (all
    // of them, as the rows store them) is shown as it is.
    const Currency valor = p.valor.raw() % 100 == 0 ? p.valor : p.valor.roundedToCents();
    const Currency mostrado = valor.abs();
    return p.es.size() == 1 && p.es.front() == u'E' ? mostrado : -mostrado;
}

QString Pagamento::textoValor() const
{
    return TextoValor(valor);
}

bool Pagamento::operator==(const Pagamento& o) const
{
    return data == o.data && es == o.es && agente == o.agente && historico == o.historico && usuario == o.usuario
           && recurso == o.recurso && valor == o.valor && codigo == o.codigo && estorno == o.estorno
           && lancamento == o.lancamento && autorizado == o.autorizado && estornavel == o.estornavel;
}

QString TextoValor(Currency valor)
{
    if (!valor.isNegative())
        return formato::valor(valor);
    return QLatin1Char('(') + formato::valor(valor.abs()) + QLatin1Char(')');
}

Currency SaldoDoLado(const std::vector<Pagamento>& linhas, const QString& agente)
{
    Currency saldo;
    for (const Pagamento& p : linhas)
        if (p.agente == agente)
            saldo += SaldoDaLinha(p);
    return saldo;
}

Currency SaldoSemALinha(const std::vector<Pagamento>& linhas, int excluida)
{
    Currency saldo;
    for (int i = 0; i < int(linhas.size()); ++i)
        if (i != excluida)
            saldo += SaldoDaLinha(linhas[size_t(i)]);
    return saldo;
}

}  // namespace kolvar::pagamentos
