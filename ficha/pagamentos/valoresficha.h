#pragma once
// The services folder of the Ficha's money acts: taking a payment ("Adicionar"),
// paying money out ("Saída") and reversing or removing an entry ("Estorno" /
// "Remover"). They follow the save's template (ficha/gravacao): the screen
// copies what an act reads into plain values, a service does the database
// work through the data modules and the posting writer, and the screen then
// applies what came back:
//
//   kolvar::pagamentos::ValoresFicha v = ValoresDaFicha();   // TFrmFicha, from the screen
//   ... the act's service works on v (recebimento.h, saida.h, estorno.h) ...
//   {
//       kolvar::ficha::ListaPagamentos::Alteracao alteracao(Pagamentos());
//       Pagamentos().adicionar(linhaNova);      // rows and their five entries, in one call each
//       Pagamentos().marcarEstornado(i);
//       alteracao.confirmar();                  // not reached: the list is as it was
//   }
//   RecalcularTotais();                         // the totals follow from the rows
//
// What lives here and what every act shares:
//   pagamento.h    one payment row as a value, the "Valor" text, the balances
//                  a receipt and a reversal count before they book
//   totais.h       the totals table as a pure function
//   valoresficha.h what the acts read from the screen (below)
// The acts' own services come with their issues; their rules that need no
// database go in this folder's rules library (FichaPagamentosRegras), with
// table tests, as ficha/gravacao's do.
//
// The totals of an act: an act changes the payment rows (a receipt adds its
// row, money out adds a negative one, a reversal adds the opposite row, a
// removal takes the row away) and the screen recomputes every total from the
// rows (RecalcularTotais). Adding the act's amount to a received or debit
// amount as well would count it twice.
#include <optional>
#include <vector>

#include <QString>

#include "currency.h"
#include "pagamento.h"
#include "totais.h"

namespace kolvar::pagamentos {

// Everything a money act reads from the Ficha, as plain values.
struct ValoresFicha {
    // The process on the screen.
    QString ProcessoData;
    int ProcessoNro = 0;
    QString LblProcesso;  // caption: "20261201.1", for the histories
    QString LblFicha;     // caption: the ficha number
    int CodProprietario = 0;
    QString NomeProprietario;
    int CodLoja = 0;
    QString NomeLoja;
    QString Placa;    // plate, or the owner's CPF/CNPJ
    QString Usuario;  // the operator's name
    bool editando = false;  // csInsert or csEdit: the money buttons are enabled

    // The payment being typed in the payments panel.
    int agente = -1;          // CmbAgente: 0 "CLIENTE", 1 "LOJA", -1 none chosen
    QString textoAgente;      // CmbAgente's text
    QString historico;        // edtHistoricoPgto
    QString valor;            // edtValorPgto, as typed
    int CodLcto = 0;          // posting of a receipt left halfway (0: none)
    int CodUnid = 0;

    // The budget sums (CdsOrcamentoTOTAL_LOJA, CdsOrcamentoTOTAL_CLIENTE): no
    // value for an empty budget.
    std::optional<Currency> totalLoja;
    std::optional<Currency> totalCliente;
    // The raw amounts of the totals table, and the table they give.
    ValoresTotais totais;
    Totais mostrados;

    // LtvPgto with its five lists, in list order, and the selected row (-1: none).
    LinhasPagamento pagamentos;
    int selecionado = -1;
    // SaldoDoLado(pagamentos, textoAgente) when the screen's list keeps it
    // (no value: worked out from the rows).
    std::optional<Currency> saldoDoAgente;
};

}  // namespace kolvar::pagamentos
