/*
 * Pure rules for undoing a payment row: which way applies, whether the remaining balance forbids
 * it, the confirmation text, the reversal row, and the totals with the entry taken out. They work
 * on Pagamento and ValoresTotais values only and touch no database.
 */
#include "regrasestorno.h"

#include "formato.h"

namespace kolvar::pagamentos {

namespace {

// The row's amount as the totals count it: as shown, with the sign of its kind.
Currency contado(const Pagamento& p)
{
    // The stored sign is dropped, so the kind alone sets it.
    const Currency mostrado = p.valor.roundedToCents().abs();
    return p.es == QLatin1String("E") ? mostrado : -mostrado;
}

}  // namespace

ModoEstorno ModoDe(const Pagamento& entrada)
{
    // Any value other than "S", empty included, means removal.
    return entrada.autorizado == QLatin1String("S") ? ModoEstorno::Estornar : ModoEstorno::Remover;
}

bool SaldoImpedeEstorno(const std::vector<Pagamento>& linhas, int entrada)
{
    // An out-of-range index or a non-"E" entry never blocks. Example: if the other rows are E 100
    // and S -250, they sum to -150, so the reversal is refused.
    if (entrada < 0 || entrada >= int(linhas.size()) || linhas[size_t(entrada)].es != QLatin1String("E"))
        return false;
    return SaldoSemALinha(linhas, entrada).isNegative();
}

QString TextoConfirmacao(const Pagamento& entrada)
{
    return QStringLiteral("Deseja estornar o pagamento: \n\nData: ") + entrada.data + QStringLiteral("\nHistórico: ")
           + entrada.historico + QStringLiteral("\nValor: ") + entrada.textoValor()
           + QStringLiteral("\n\nConfirma estorno?");
}

Pagamento LinhaDoEstorno(const Pagamento& entrada, const QDate& hoje, const QString& usuario, int codigo,
                         int lancamento)
{
    const bool entrou = entrada.es == QLatin1String("E");
    const Currency v = entrada.valor.abs();
    Pagamento p;
    p.data = formato::data(hoje);
    p.es = entrou ? QStringLiteral("S") : QStringLiteral("E");
    p.agente = entrada.agente;
    p.historico = QStringLiteral("ESTORNO: ") + entrada.historico;
    p.usuario = usuario;
    p.recurso = QStringLiteral("ESTORNO");
    // Example: an entry of E 250 gives S -250, and an entry of S -250 gives E 250.
    p.valor = entrou ? -v : v;
    p.codigo = QString::number(codigo);
    p.estorno = entrada.codigo;
    p.lancamento = QString::number(lancamento);
    p.autorizado = QStringLiteral("S");
    p.estornavel = QStringLiteral("N");
    return p;
}

ValoresTotais TotaisSemAEntrada(const ValoresTotais& bruto, const Pagamento& entrada)
{
    ValoresTotais v = bruto;
    (entrada.doCliente() ? v.recebidoCliente : v.recebidoLoja) -= contado(entrada);
    return v;
}

Currency CreditoDoLadoSemAEntrada(const ValoresTotais& bruto, const Pagamento& entrada)
{
    const Totais t = CalcularTotais(TotaisSemAEntrada(bruto, entrada));
    return (entrada.doCliente() ? t.cliente.credito : t.loja.credito).abs();
}

}  // namespace kolvar::pagamentos
