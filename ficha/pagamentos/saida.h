#pragma once
// Paying money out ("Saída"): change handed back out of a credit a side
// holds ("troco"), or an advance paid to a side ("adiantamento"). The
// database work, apart from the screen and its dialog:
//
//   Saida saida;                                            // DtmFinanceLink
//   const CreditosSaida c = saida.Creditos(ficha.pagamentos);   // what the dialog shows
//   ... the dialog returns a PedidoSaida ...
//   const ResultadoSaida r = saida.Pagar(ficha, pedido);
//   if (r.desfecho == ResultadoSaida::Desfecho::Lancado) ... add r.linha to the list ...
//
// One payment out is one act, all or nothing. It sets a savepoint in both of
// the finance data module's transactions before its first write; the agents'
// accounts, the "S" posting (through the posting writer) and the payment row
// in LCRENAVAM_PAGAMENTO are written inside it. The row is stored at once (it
// has its LPGCODIGO when Pagar returns, so the save does not store it again),
// but like the posting it stays pending in the open transactions until the
// ficha is saved, and goes when the ficha is closed without saving: the
// posting and its row are committed or rolled back together. An act that
// throws (a database error, a lock held elsewhere, a posting the writer
// refuses) leaves nothing of itself behind.
//
// The dialog refuses change beyond the credit it shows (ConferirRepasse, with
// the credits of Creditos); Pagar books what it is given (an advance is never
// compared with a credit). A caller without the dialog applies the same check.
#include <optional>

#include <QDateTime>

#include "pagamento.h"
#include "regrassaida.h"
#include "valoresficha.h"

class TDtmFinanceLink;

namespace kolvar::pagamentos {

struct ResultadoSaida {
    enum class Desfecho {
        Nada,      // not confirmed, or nothing to pay: nothing written
        Recusado,  // refused before anything was written: `recusa` says why
        Lancado,   // booked: `linha` is the new payment row, stored already
    };
    Desfecho desfecho = Desfecho::Nada;
    QString recusa;
    int codLcto = 0;  // the posting (Lancado)
    Pagamento linha;  // the row LtvPgto gets (Lancado): its PgtoCodigos entry is the LPGCODIGO
};

class Saida {
public:
    explicit Saida(TDtmFinanceLink* modulo = nullptr);  // null: DtmFinanceLink

    // The credit each side holds, read in the finance transaction (pending
    // lines included). One statement for many postings at a time.
    CreditosSaida Creditos(const std::vector<Pagamento>& linhas);

    // The payment out of `pedido` for the ficha's process, as the header says.
    // `agora` dates the posting (its day), the row's LPGCADASTRO and "Data".
    // Throws what the databases throw and lancamentos::LancamentoRecusado,
    // after taking its own writes back.
    ResultadoSaida Pagar(const ValoresFicha& ficha, const PedidoSaida& pedido,
                         const QDateTime& agora = QDateTime::currentDateTime());

private:
    CreditoPorLancamento lerCreditos(const std::vector<int>& lancamentos);
    TDtmFinanceLink* m_modulo;
};

}  // namespace kolvar::pagamentos
