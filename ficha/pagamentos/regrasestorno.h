#pragma once
// The rules of undoing a payment row ("Estorno" / "Remover") that need no
// database: whether the entry may be undone at all, which of the two ways
// applies, the confirmation text, the row a reversal adds, and the totals
// once the entry no longer counts. The reversal's service (estorno.h) does
// the database work.
#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "currency.h"
#include "pagamento.h"
#include "totais.h"

namespace kolvar::pagamentos {

// A reversal of money received while the other rows add up to less than 0
// would leave the process having paid out more than it took in.
inline const QString kAvisoSaldoNegativo =
    QStringLiteral("Você não pode estornar este lançamento.\nEstorne antes o valor de saída.");
inline const QString kEstornoJaFeito =
    QStringLiteral("Este pagamento já foi estornado. Feche a ficha e abra o processo novamente para ver o estorno.");
inline const QString kLancamentoSumiu = QStringLiteral(
    "O lançamento financeiro deste pagamento não foi encontrado (foi apagado no financeiro).\n"
    "Nada foi alterado: acerte o pagamento no financeiro.");
inline const QString kLancamentoSemItens = QStringLiteral(
    "O lançamento financeiro deste pagamento não tem itens: não há o que estornar.\n"
    "Nada foi alterado: acerte o lançamento no financeiro.");
inline const QString kAutorizacaoMudou = QStringLiteral(
    "A autorização deste lançamento mudou no financeiro depois que a ficha foi aberta.\n"
    "Nada foi alterado: feche a ficha e abra o processo novamente.");
inline const QString kPagamentoSumiu = QStringLiteral(
    "Este pagamento foi apagado por outro usuário depois que a ficha foi aberta.\n"
    "Nada foi alterado: feche a ficha e abra o processo novamente.");
inline const QString kNaoEstornavel = QStringLiteral("Este lançamento não pode ser estornado nem removido.");
inline const QString kMensagemLiberado = QStringLiteral("A função ESTORNO está liberada!");

// The two ways: an authorised entry is answered by a reversal, any other is removed.
enum class ModoEstorno { Estornar, Remover };
ModoEstorno ModoDe(const Pagamento& entrada);

// Step one of both ways: a reversal or removal of money received ("E") is
// refused while the other rows, both sides together, add up to less than 0.
// Money paid out has no such check.
bool SaldoImpedeEstorno(const std::vector<Pagamento>& linhas, int entrada);

// The question asked before a reversal.
QString TextoConfirmacao(const Pagamento& entrada);

// The row a reversal adds at the end of the list: today, the other kind,
// the same side, "ESTORNO: " + the entry's history, the operator, "ESTORNO",
// the entry's amount with the other sign; stored already (codigo), its posting
// (lancamento) authorised, naming the entry (estorno), not reversible.
Pagamento LinhaDoEstorno(const Pagamento& entrada, const QDate& hoje, const QString& usuario, int codigo,
                         int lancamento);

// The raw amounts of the totals once the entry no longer counts (a reversal
// adds its opposite, a removal takes it away: the same for the totals).
ValoresTotais TotaisSemAEntrada(const ValoresTotais& bruto, const Pagamento& entrada);

// The credit the entry's side shows once the entry no longer counts, as its
// label reads back (without sign): what the complement keeps for that side.
Currency CreditoDoLadoSemAEntrada(const ValoresTotais& bruto, const Pagamento& entrada);

}  // namespace kolvar::pagamentos
