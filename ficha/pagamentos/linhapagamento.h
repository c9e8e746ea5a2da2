#pragma once
// A payment row the money acts store as they happen (money out, a reversal):
// the next LPGCODIGO from its generator, then the row, in the finance data
// module's registry transaction (TransacaoKolvar), through one prepared
// INSERT. Texts are cut to their columns, as the datasets cut them.
//
//   NovaLinhaPagamento l;  l.processoData = ...; l.financeiro = codLcto; ...
//   const int codigo = GravarLinhaPagamento(l, m_modulo);   // the row's LPGCODIGO
#include <QDateTime>
#include <QString>

#include "currency.h"

class TDtmFinanceLink;

namespace kolvar::pagamentos {

struct NovaLinhaPagamento {
    QString processoData;  // LPGPROCESSO_DATA
    int processoNro = 0;   // LPGPROCESSO_NRO
    QString historico;     // LPGHISTORICO, cut to 100
    Currency valor;        // LPGVALOR
    QString usuario;       // LPGUSUARIO, cut to 40
    QDateTime cadastro;    // LPGCADASTRO as given
    QString tipo;          // LPGTIPO: its first letter ("C" client, "L" shop)
    int financeiro = 0;    // LPGFINANCEIRO: the row's posting
};

// Returns the new row's LPGCODIGO. Throws what the database throws.
int GravarLinhaPagamento(const NovaLinhaPagamento& linha, TDtmFinanceLink* modulo);

}  // namespace kolvar::pagamentos
