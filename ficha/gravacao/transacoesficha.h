#pragma once
// The Ficha's three open transactions, and the one place that makes them
// durable: the save, and after it the receipt, money out and reversal.
//
//   shared registry transaction  DtmConexao.transacao (DtmDados): the access history
//   finance transaction          DtmFinanceLink.Transacao: accounts and postings
//   the finance module's         DtmFinanceLink.TransacaoKolvar: complement,
//   registry side                observation, budget rows and payment rows
//
//   auto marca = TransacoesFicha::Marcar();   // a savepoint in each
//   ...the act's writes...                    // a throw takes back exactly these
//   marca->release();
//   const TransacoesFicha::Resultado r = TransacoesFicha::Comitar();
//
// Comitar makes the three durable together (fb/atomic_commit.h): all are
// prepared, then committed in the order shared registry, finance, registry
// side. A refusal (a commit trigger, a lost connection while preparing) rolls
// all three back, retaining them: nothing of the save is written, and every
// write the money operations left pending on the open ficha is gone too, so
// the screen has to show again what the databases hold. A process killed
// between the commits leaves the rest in limbo; the finance data module
// finishes it when it next connects (the first commit decided it).
#include <memory>
#include <QString>

#include "fb/atomic_commit.h"

namespace kolvar::fb {
class Savepoints;
}

namespace kolvar::gravacao {

class TransacoesFicha {
public:
    struct Resultado {
        fb::CommitOutcome desfecho = fb::CommitOutcome::Committed;
        QString erro;  // the database's text, unless committed
        bool comitado() const { return desfecho == fb::CommitOutcome::Committed; }
    };

    // One savepoint in each of the three (released by the caller when its act
    // is done; rolled back otherwise). Throws fb::Error.
    static std::unique_ptr<fb::Savepoints> Marcar();
    // The three committed together, retaining them. Never throws.
    static Resultado Comitar();
    // The three rolled back, retaining them (the Ficha closed without saving).
    // Each is rolled back even when another fails; the first error is thrown.
    static void Desfazer();
};

}  // namespace kolvar::gravacao
