#pragma once
// The card, deposit or financing rows of one posting, as the family's dialog
// writes them through the finance data module's dataset its description
// names (QCartao, QDeposito, QFinanciamento), inside the finance transaction
// (nothing is committed here).
//
// One opening of the dialog is one "abertura": what it writes can be taken
// back as a whole (desfazerAbertura) or kept (confirmarAbertura). Either way
// the dataset stays open on the posting's rows as they then stand.
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "currency.h"
#include "descricao.h"
#include "regras.h"

class TDtmFinanceLink;

namespace kolvar {
class Query;
}

namespace kolvar::fb {
class Savepoint;
}

namespace kolvar::formaspgto {

struct Conta {
    QString codigo;     // FPCCODIGO
    QString descricao;  // FPCDESCRICAO
};

struct Totais {
    Currency liquido;   // sum of the amounts
    Currency comJuros;  // sum of the amounts with interest (0 for a member without them)
};

class Movimentos {
public:
    Movimentos(TDtmFinanceLink& dtm, const DescricaoMovimento& descricao);
    ~Movimentos();

    const DescricaoMovimento& descricao() const { return m_d; }
    Query& dados() const;

    // The member's accounts in code order ("... WHERE FPCCODIGO LIKE :CONTA",
    // "ORDER BY FPCCODIGO" through the free query).
    std::vector<Conta> lerContas();

    // Opens the dataset on the posting's rows with the member's statement
    // (the first row current) and starts this opening.
    void carregar(int codLcto, int codUnid, const QString& tipo);
    Totais totais() const;

    // A new row of this posting in insert mode, its fixed fields set.
    void adicionar();
    // The current row in edit mode; false when there is none.
    bool alterar();
    // The account (FPCCODIGO) of the row being entered, now.
    void definirConta(const QString& conta);
    // The account of the row being entered, as the row holds it.
    QString contaAtual() const;
    // Writes the row being entered with this account and these amounts; the
    // row stays current. On failure the row is still being entered and the
    // error is thrown.
    void gravar(const QString& conta, const ValoresMovimento& valores);
    void cancelarEntrada();
    // Deletes the current row; false when there is none.
    bool excluir();

    void confirmarAbertura();
    void desfazerAbertura();

private:
    void abrir();

    TDtmFinanceLink& m_dtm;
    const DescricaoMovimento& m_d;
    int m_codLcto = 0;
    int m_codUnid = 0;
    QString m_tipo;
    std::unique_ptr<fb::Savepoint> m_abertura;
};

}  // namespace kolvar::formaspgto
