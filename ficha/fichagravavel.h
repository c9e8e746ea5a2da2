#pragma once
// What a save of the Ficha writes from the screen, as the screen shows it.
// Compared with the same taken when the screen last matched the databases
// (after a lookup, a save, or "Incluir"), it tells whether closing the screen
// would lose work.
#include <vector>

#include <QString>
#include <QStringList>

#include "currency.h"
#include "pagamento.h"
#include "untficha.h"

struct TFrmFicha::Gravavel {
    QStringList datas;    // the eight date fields, as typed
    QString valor;        // edtValor
    QString observacao;   // edtObservacao
    QString comissao;     // caption of BtnDtComisLoja
    struct Item {
        int codigo = 0;
        Currency loja, cliente;
        bool operator==(const Item& o) const { return codigo == o.codigo && loja == o.loja && cliente == o.cliente; }
    };
    std::vector<Item> orcamento;                           // CdsOrcamento
    std::vector<kolvar::pagamentos::Pagamento> pagamentos;  // LtvPgto and its lists

    bool operator==(const Gravavel& o) const
    {
        return datas == o.datas && valor == o.valor && observacao == o.observacao && comissao == o.comissao
               && orcamento == o.orcamento && pagamentos == o.pagamentos;
    }
    bool operator!=(const Gravavel& o) const { return !(*this == o); }
};
