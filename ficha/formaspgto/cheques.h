#pragma once
// The cheques of one posting, as the cheque dialog writes them: FIN_CHEQUE
// rows linked to the posting by FIN_LANC_CHEQUE rows, through the finance
// data module's QCheque and QLancamento_Cheque, inside its finance
// transaction (nothing is committed here).
//
// One opening of the dialog is one "abertura": what it writes can be taken
// back as a whole (desfazerAbertura) or kept (confirmarAbertura). Each cheque
// confirmed or deleted is written all or nothing: a failure leaves neither a
// cheque without its link nor a link without its cheque, and the entry as it
// was, ready to be corrected or retried.
#include <memory>
#include <optional>

#include "currency.h"
#include "regras.h"

class TDtmFinanceLink;

namespace kolvar {
class Query;
}

namespace kolvar::fb {
class Savepoint;
}

namespace kolvar::formaspgto {

class Cheques {
public:
    explicit Cheques(TDtmFinanceLink& dtm);
    ~Cheques();

    Query& dados() const;

    // Opens QCheque on the posting's cheques (its first row current) and
    // starts this opening: what follows can be taken back up to here.
    void carregar(int codLcto, int codUnid);
    int codLcto() const { return m_codLcto; }
    int codUnid() const { return m_codUnid; }
    // The sum of FCHVALOR over the posting's cheques as QCheque holds them.
    Currency total() const;

    // "SELECT * FROM FIN_BANCO ORDER BY FBCNOME" through the free query.
    ListaBancos lerBancos();

    // A new cheque of this posting in insert mode (date today, unit and kind set).
    void adicionar();
    // The current cheque in edit mode; false when the list is empty.
    bool alterar();
    // The bank of the cheque being entered.
    void definirBanco(int codigo);
    // Writes the cheque being entered with these values and, when it is new,
    // its link to the posting. All or nothing; on failure the entry is back
    // in insert or edit mode with what was typed, and the error is thrown.
    void gravar(const ValoresCheque& valores);
    // Drops the cheque being entered (a new one disappears).
    void cancelarEntrada();
    // Deletes the current cheque's link, then the cheque; false when the list
    // is empty. All or nothing.
    bool excluir();

    // Keeps what this opening wrote.
    void confirmarAbertura();
    // Takes back what this opening wrote and reloads the posting's cheques.
    void desfazerAbertura();

private:
    void abrir();
    Query& link() const;
    void localizarLink(int fchCodigo);

    TDtmFinanceLink& m_dtm;
    int m_codLcto = 0;
    int m_codUnid = 0;
    std::unique_ptr<fb::Savepoint> m_abertura;
};

}  // namespace kolvar::formaspgto
