#pragma once
// What a Ficha loaded of the rows its save writes, so that a save can tell
// whether another user changed them in between (optimistic concurrency, kept
// to the rows the save touches; no column is added to any table).
//
//   complement   the LCRENAVAM_COMPLEMENTO columns the save writes (or no row)
//   observation  LROBSERVACAO (or no process row)
//   budget       (item, shop amount, client amount) of every stored row
//   payments     the codes of the process's payment rows
//
// The screen reads it right after the lookup; a save compares it with what is
// committed before it writes anything and, once committed, replaces it with
// what it made durable.
#include <vector>

#include <QString>
#include <QStringList>

#include "currency.h"
#include "fb/value.h"

namespace kolvar::fb {
class Connection;
class Transaction;
}  // namespace kolvar::fb

namespace kolvar::gravacao {

struct OrcamentoLido {
    int item = 0;
    Currency loja;
    Currency cliente;
    bool operator==(const OrcamentoLido& o) const
    {
        return item == o.item && loja == o.loja && cliente == o.cliente;
    }
    bool operator<(const OrcamentoLido& o) const;
};

struct ProcessoLido {
    QString ProcessoData;
    int ProcessoNro = 0;
    bool lido = false;  // false: nothing was read (no process on screen)

    bool temComplemento = false;
    std::vector<fb::Value> complemento;  // by kColunasComplemento
    bool temProcesso = false;
    QString observacao;
    std::vector<OrcamentoLido> orcamento;  // sorted
    std::vector<int> pagamentos;           // sorted

    bool operator==(const ProcessoLido& o) const;
    bool operator!=(const ProcessoLido& o) const { return !(*this == o); }
};

// The columns of LCRENAVAM_COMPLEMENTO that the save writes (and the lookup reads).
const QStringList& ColunasComplemento();

// The rows of one process as the transaction sees them. Throws fb::Error.
ProcessoLido LerProcesso(fb::Connection& conexao, fb::Transaction& transacao, const QString& data, int nro);

// What differs between two readings of the same process, in words (empty
// when nothing does): "complemento", "observação", "orçamento", "pagamentos".
QStringList Diferencas(const ProcessoLido& antes, const ProcessoLido& agora);

}  // namespace kolvar::gravacao
