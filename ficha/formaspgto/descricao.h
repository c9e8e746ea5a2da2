#pragma once
// The card, deposit and financing dialogs are one dialog driven by a
// description of each member. Everything in which the debit-card dialog,
// the credit-card dialog, the bank-deposit dialog and the financing dialog
// differ is here; the dialog and its service read nothing else.
#include <vector>

#include <QString>
#include <QStringList>
#include <Qt>

class TDtmFinanceLink;

namespace kolvar {
class Query;
}

namespace kolvar::formaspgto {

// A column of the record panels: the field shown, its caption, and where it
// sits in a panel (the caption is drawn just above the value's box).
struct ColunaPainel {
    QString campo;
    QString titulo;
    int x = 0;
    int largura = 0;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
};

struct DescricaoMovimento {
    // ---- the window
    QString objeto;            // object name, e.g. "FrmCartao_Debito"
    QString titulo;            // window caption
    QString tituloPainel;      // the entry panel's title
    QString rotuloConta;       // the combo's label
    QString nomeCombo;         // object name of the combo ("CbBanco", "CBBanco")
    QString nomePainel;        // object name of the entry panel ("PnCartao", ...)
    std::vector<ColunaPainel> colunas;
    bool mostraTotalComJuros = false;  // "Total Com Juros" beside "Total Líquido"
    bool enterComoTab = true;          // Enter steps to the next field

    // ---- the data
    // The finance data module's dataset the member works on.
    Query* const TDtmFinanceLink::*dataset = nullptr;
    QString tabela;            // for messages and tests only
    QString prefixoContas;     // CONTA of the account list, e.g. "1.01.09.%"
    QStringList sql;           // the statement that lists the posting's rows (:LANC, :CLASS)
    QString classe;            // CLASS of the statement and the class written; empty: none
    QString campoChave;        // the row's key (FCTCODIGO, FDBCODIGO, FINCODIGO)
    QString campoValor;        // net amount
    QString campoComJuros;     // amount with interest; empty when the member has none
    QString campoTipo;         // written with Tipo
    QString campoClassificacao;  // written with `classe`; empty: none
    bool gravaUnidade = true;  // FLCUNIDADE := CodUnid on adding (else it stays 0)
    QString contaProvisoria;   // FPCCODIGO set on adding until an account is chosen; empty: none

    // ---- the behaviour
    bool contaAoSairDoCombo = false;  // the account is also taken when the combo is left
    bool comJurosDoValor = false;     // leaving the amount fills an empty amount with interest
    QString semConta;                 // warning when no account is chosen
    // Object names of the panel's amount edits.
    QString editValor;
    QString editComJuros;
};

// The four members.
const DescricaoMovimento& cartaoDebito();
const DescricaoMovimento& cartaoCredito();
const DescricaoMovimento& depositoBanco();
const DescricaoMovimento& financiamento();

}  // namespace kolvar::formaspgto
