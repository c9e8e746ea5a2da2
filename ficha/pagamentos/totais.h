#pragma once
// The Ficha's totals table "Status da Ficha" as a pure function: budget,
// received, to receive, debit and credit of the shop, of the client and of
// both, from the eight amounts the screen keeps (VLOrcamento, VCOrcamento,
// VLRecebido, VCRecebido, VLCredito, VCCredito, VLDebito, VCDebito).
//
// The table has always been worked out in nine steps, and those steps change
// some of their own inputs: money given back beyond what was received becomes
// a negative credit, what was received beyond the budget is capped at the
// budget and the excess moved into the credit, the received amounts become
// the ones shown (rounded to cents), and debit and credit of one side are
// netted. CalcularTotais returns those changed amounts too (Totais::valores),
// so MostrarValores stores them back exactly as before:
//
//   const Totais t = CalcularTotais(valoresDaTela);
//   ... labels from t.loja, t.cliente, t.total ...
//   valoresDaTela = t.valores;
//
// Because the steps change their inputs, running them again on amounts left
// by an earlier run is only right while nothing changed in between. After a
// change of the budget, or of the payment rows, the screen works the table
// out again from the raw amounts (TFrmFicha::RecalcularTotais): the budget
// sums, the signed sum of the payment rows of each side, and the credit and
// debit the process started from (credit 0 and the stored debit beyond what
// the rows count, DebitoInicial, after a lookup). A save stores the credit and debit of that same computation, so a
// reload of the process shows what was saved. The money acts (receipt, money
// out, reversal) change the payment rows and then recompute the same way.
//
// A label shows its amount rounded to cents ("###,##0.00"); read back, it
// loses its sign (RetornarMoeda keeps digits and the comma). Where the steps
// read a label back, the function does the same.
#include "currency.h"

namespace kolvar::pagamentos {

// The eight amounts the totals are made from.
struct ValoresTotais {
    Currency orcamentoLoja, orcamentoCliente;  // budget
    Currency recebidoLoja, recebidoCliente;    // received (payment rows, signed)
    Currency creditoLoja, creditoCliente;      // credit
    Currency debitoLoja, debitoCliente;        // debit

    bool operator==(const ValoresTotais& o) const;
    bool operator!=(const ValoresTotais& o) const { return !(*this == o); }
};

// One row of the table: what its five labels show ("Orçamento", "Recebido",
// "A Receber", "Débito (-)", "Crédito (+)"), rounded to cents, with the sign
// the label would show.
struct LinhaTotais {
    Currency orcamento, recebido, aReceber, debito, credito;

    bool operator==(const LinhaTotais& o) const;
};

struct Totais {
    LinhaTotais loja, cliente, total;
    // The eight amounts as the steps leave them: received capped and rounded,
    // the excess and the money given back moved into the credit, debit and
    // credit netted.
    ValoresTotais valores;
};

Totais CalcularTotais(const ValoresTotais& entrada);

// The debit of a side a lookup starts from. The stored debit (LCODEBITO_*)
// is what the last save showed, and the money paid out to the side beyond
// what it paid is in it; the payment rows loaded with it count that same
// money again (money out is a negative row, which the steps turn into a
// negative credit that nets into the debit). So the part the rows count,
// what they give on their own (their negative sum, 0 when it is not
// negative), is taken out of the stored debit, and only what it holds beyond
// the rows stays (never below 0). A debit saved by this screen is then shown
// again exactly as it was saved, however often it is saved and reloaded.
Currency DebitoInicial(Currency debitoGravado, Currency recebidoDasLinhas);

}  // namespace kolvar::pagamentos
