#pragma once
// The rules of saving a ficha that need no database: the chart-of-accounts
// codes, the posting histories, and which stored budget rows are deleted,
// appended or edited and what each change posts. The save (fichagravacao.h)
// carries the result out on the data modules, in this same order.
#include <optional>
#include <vector>

#include <QString>

#include "contas.h"
#include "currency.h"

namespace kolvar::gravacao {

using ::ContaCliente;
using ::ContaItem;
using ::ContaLoja;

// FLCHISTORICO holds 60 characters; a longer text (a long process number with
// an owner's CNPJ in place of the plate) is cut there instead of failing the save.
inline constexpr int kTamanhoHistoricoLancamento = 60;
// "ORÇAMENTO PROC " + process + " FC " + ficha + " " + plate.
QString HistoricoOrcamento(const QString& processo, const QString& ficha, const QString& placa);
// "CANCELAMENTO SERVIÇOS PROC " + process + " FC " + ficha + " " + plate.
QString HistoricoCancelamento(const QString& processo, const QString& ficha, const QString& placa);

// One row of CdsOrcamento as the screen holds it.
struct ItemTela {
    int codigo = 0;
    Currency loja;
    Currency cliente;
};

// One stored row of LCRENAVAM_ORCAMENTO (an empty amount reads 0).
struct ItemGravado {
    int lorCodigo = 0;
    int orcamento = 0;
    Currency loja;
    Currency cliente;
};

// One row of CdsCaixa (amounts charged) or CdsEstorno (amounts cancelled);
// an amount left empty counts as 0.
struct Movimento {
    QString conta;
    std::optional<Currency> loja;
    std::optional<Currency> cliente;
    Currency total() const { return loja.value_or(Currency()) + cliente.value_or(Currency()); }
    bool operator==(const Movimento& o) const
    {
        return conta == o.conta && loja == o.loja && cliente == o.cliente;
    }
};

// What the save does with the stored budget, in order.
struct PlanoOrcamento {
    // Stored rows (LORCODIGO) whose item is no longer on screen, in stored order.
    std::vector<int> removidos;
    // Stored rows appended (lorCodigo 0) or edited, in the screen's order.
    struct Gravacao {
        int lorCodigo = 0;  // 0: a new row
        int orcamento = 0;
        Currency loja;
        Currency cliente;
        bool nova() const { return lorCodigo == 0; }
    };
    std::vector<Gravacao> gravacoes;
    std::vector<Movimento> caixa;
    std::vector<Movimento> estorno;
};

// Compares the screen's budget with the stored one:
//  - a stored item missing on screen is deleted; its amounts, when their sum
//    is positive, are cancelled;
//  - a new item is appended; a positive sum is charged;
//  - a changed item whose new sum is positive is edited: only the side that
//    changed is cancelled at its old amount and charged at its new one (a
//    side that changed from or to 0,00 has nothing to cancel or charge there,
//    and a movement of 0,00 is left out: no posting carries no money);
//  - a changed item whose new sum is not positive keeps its stored amounts
//    and posts nothing.
// The stored row of an item is the first one with that item code.
// Throws ErroConversao ("Valor inválido") for a negative amount on screen:
// such a row would make the charge posting's debits differ from its credits.
PlanoOrcamento PlanejarOrcamento(const std::vector<ItemGravado>& gravados,
                                 const std::vector<ItemTela>& tela);

// The sums of a movement list by side (shop, client).
Currency TotalLoja(const std::vector<Movimento>& movimentos);
Currency TotalCliente(const std::vector<Movimento>& movimentos);

// LPGVALOR of a payment row from its "Valor" column: the amount, negative
// when the text shows it between parentheses.
Currency ValorPagamento(const QString& textoValor);
// LPGTIPO from the "Agente" column: its first character ("C" or "L").
QString TipoPagamento(const QString& agente);

}  // namespace kolvar::gravacao
