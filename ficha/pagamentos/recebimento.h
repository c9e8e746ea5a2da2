#pragma once
// Taking a payment ("Adicionar"): the receipt's database work, apart from the
// screen. The screen copies what it shows into ValoresFicha, hands over how
// the chooser is opened, and applies what comes back (the new payment row,
// the interest gathered, the next history).
//
//   Recebimento recebimento;
//   const ResultadoRecebimento r = recebimento.Receber(ValoresDaFicha(), abrirEscolha);
//
// One receipt is one act, all or nothing. It sets a savepoint in both of the
// finance data module's transactions (the finance database, and its registry
// side where the complement's credit is written) before its first write, and
// the chooser and the method dialogs write their rows inside it:
//   - posted: the savepoints are released; everything stays pending until the
//     ficha is saved, or is rolled back when it is closed without saving;
//   - nothing paid (the chooser cancelled): the savepoints are rolled back.
//     The header, the agents' accounts and whatever the method dialogs wrote
//     go; nothing is committed, so the books are exactly as before the click
//     and the other receipts pending on the ficha stay pending;
//   - refused (amounts that do not add up, a posting the writer refuses) or
//     failed (a database error, a lock held by another workstation): rolled
//     back the same way, then the error is reported or thrown. The next
//     receipt starts with a new header; nothing of this one is left to grow.
#include <functional>
#include <optional>

#include <QDate>

#include "currency.h"
#include "pagamento.h"
#include "relogio.h"
#include "regrasrecebimento.h"
#include "valoresficha.h"

class TDtmFinanceLink;

namespace kolvar::pagamentos {

// Opens the payment-method chooser for the amount to receive and the posting
// being built (CodLcto, CodUnid), and returns its six amounts whatever way it
// was closed.
using EscolherFormas = std::function<FormasRecebidas(Currency valor, int codLcto, int codUnid)>;

struct ResultadoRecebimento {
    enum class Desfecho {
        Recusado,    // refused before anything was written: `recusa` says why
        Abandonado,  // nothing paid: nothing stays written
        NaoConfere,  // the chooser's amounts did not add up: nothing stays written
        Lancado,     // posted: `linha` is the new payment row
    };
    Desfecho desfecho = Desfecho::Recusado;
    std::optional<RecusaRecebimento> recusa;
    int codLcto = 0;           // the posting (Lancado)
    Pagamento linha;           // the row LtvPgto gets (Lancado)
    PlanoRecebimento plano;    // what was posted, the interest gathered included
};

class Recebimento {
public:
    explicit Recebimento(TDtmFinanceLink* modulo = nullptr);  // null: DtmFinanceLink

    // The receipt, steps and rules as the header above says. `hoje` dates the
    // header and the row. Throws what the databases throw (after taking the
    // receipt's writes back) and lancamentos::LancamentoRecusado when the
    // writer refuses the posting.
    ResultadoRecebimento Receber(const ValoresFicha& ficha, const EscolherFormas& escolher,
                                 const QDate& hoje = relogio::hoje());

private:
    MovimentosRecebidos lerMovimentos(int codLcto, int codUnid);
    void creditarComplemento(const ValoresFicha& ficha, Currency credito);
    TDtmFinanceLink* m_modulo;
};

}  // namespace kolvar::pagamentos
