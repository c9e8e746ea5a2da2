#pragma once
// The rules of taking a payment ("Adicionar") that need no database: what is
// refused before anything is written, the credit beyond the budget, whether
// the amounts the chooser returned can be posted, and the posting itself as a
// plan (its lines in the order they are written, the resource text, the
// interest gathered per account, the credit the complement grows by). The
// receipt's service (recebimento.h) carries the plan out through the posting
// writer inside one savepoint per receipt.
#include <optional>
#include <vector>

#include <QString>

#include "currency.h"

namespace kolvar::pagamentos {

// ---------------------------------------------------------------- before writing

// Why a receipt does not start: the warning and the object name of the
// control that gets the focus.
struct RecusaRecebimento {
    QString mensagem;
    QString campo;
    bool operator==(const RecusaRecebimento& o) const { return mensagem == o.mensagem && campo == o.campo; }
};

inline const QString kSemHistorico = QStringLiteral("Você deve preencher o histórico do pagamento.");
inline const QString kSemValorRecebido = QStringLiteral("Você deve preencher o valor recebido.");
inline const QString kSemAgente = QStringLiteral("Você deve escolher quem está pagando (cliente ou loja).");
// The client's account is "1.01.10." + the owner's code and the shop's
// "1.01.11." + the shop's code: a side without its code has no account the
// money could be booked to.
inline const QString kSemProprietario =
    QStringLiteral("O processo não tem proprietário cadastrado: não é possível receber do cliente.");
inline const QString kSemLoja =
    QStringLiteral("O processo não tem loja cadastrada: não é possível receber da loja.");

// CmbAgente's items.
inline constexpr int kAgenteCliente = 0;
inline constexpr int kAgenteLoja = 1;

// What the clerk typed in the payments panel, and the codes of the two sides.
struct PedidoRecebimento {
    QString historico;    // edtHistoricoPgto
    QString valor;        // edtValorPgto, as typed
    int agente = -1;      // CmbAgente's index
    int codProprietario = 0;
    int codLoja = 0;
};

// In this order: an empty history (trimmed), an amount text of exactly
// "0,00" (trimmed; any other text passes, an empty one included), no side
// chosen, a client side without owner or a shop side without shop.
std::optional<RecusaRecebimento> ConferirPedido(const PedidoRecebimento& pedido);

// ---------------------------------------------------------------- the budget

// The budget total of a side; an empty budget (no lines, so no sum) is 0,00.
inline Currency TotalDoLado(const std::optional<Currency>& soma) { return soma.value_or(Currency()); }

// The part of the amount received beyond the side's budget total: all of it
// when the side had already passed its total, the part beyond it when this
// receipt passes it, otherwise 0. Both comparisons are strict.
Currency CreditoExcedente(Currency saldo, Currency total, Currency valor);

// ---------------------------------------------------------------- what the chooser returned

// The six method amounts of the chooser.
struct FormasRecebidas {
    Currency dinheiro, cheque, ctDebito, ctCredito, doc, financiamento;
    Currency total() const { return dinheiro + cheque + ctDebito + ctCredito + doc + financiamento; }
};

// The rows the method dialogs wrote for the posting, as the database returns them.
struct CartaoRecebido {
    QString conta;           // FPCCODIGO
    QString classificacao;   // FCTCLASSIFICACAO: "D" debit card, "C" credit card
    Currency valor;          // FCTVALOR (net)
    Currency comJuros;       // FCTVALOR_COM_JUROS (gross)
};
struct DepositoRecebido {
    QString conta;   // FPCCODIGO
    Currency valor;  // RDBVALOR
};
struct FinanciamentoRecebido {
    QString conta;      // FPCCODIGO
    Currency valor;     // FINVALOR (net)
    Currency comJuros;  // FINVALOR_COM_JUROS (gross)
};
struct MovimentosRecebidos {
    std::vector<Currency> cheques;  // FCHVALOR of the posting's cheques
    std::vector<CartaoRecebido> cartoes;
    std::vector<DepositoRecebido> depositos;
    std::vector<FinanciamentoRecebido> financiamentos;
};

enum class ConferenciaFormas {
    Confere,     // posts
    Abandonado,  // nothing paid: the receipt is abandoned
    NaoConfere,  // never posts: the clerk is told and nothing stays written
};

inline const QString kFormasNaoConferem = QStringLiteral(
    "Os valores das formas de pagamento não conferem com o valor recebido. Nenhum lançamento foi feito.");

// Whatever the chooser returned: nothing paid is an abandoned receipt; it
// posts only when no amount is negative, the six amounts add up to the
// amount received, and each method's amount is what its rows hold (cheques,
// debit cards, credit cards, deposits, financings; cash has no rows). The
// posting's lines are made from the rows and its agent line from the
// amounts, so amounts that disagree with the rows would not balance.
ConferenciaFormas ConferirFormas(Currency valor, const FormasRecebidas& formas, const MovimentosRecebidos& movimentos);

// ---------------------------------------------------------------- the posting

// Interest accounts.
inline const QString kJurosCartaoDebito = QStringLiteral("5.04.06");
inline const QString kJurosCartaoCredito = QStringLiteral("5.04.07");
inline const QString kJurosFinanciamento = QStringLiteral("5.04.11");
inline const QString kContaDinheiro = QStringLiteral("1.01.01");
inline const QString kContaCheques = QStringLiteral("8.01.01");
inline const QString kContaCredito = QStringLiteral("2.01.23");

// The interest account of a card account: debit-card brands ("1.01.09...")
// book theirs on 5.04.06, credit-card administrators ("1.01.08...") on
// 5.04.07; any other account has none (empty).
QString ContaJurosCartao(const QString& contaCartao);

// One upsert of a posting line: the line with this account and side is
// appended when missing, then its amount is set or added to.
struct LinhaPlano {
    QString conta;
    QString lado;  // "D" or "C"
    Currency valor;
    bool somar = false;  // false: set the amount
    bool operator==(const LinhaPlano& o) const
    {
        return conta == o.conta && lado == o.lado && valor == o.valor && somar == o.somar;
    }
};

// One entry of an interest accumulator (CdsCartao, CdsFinanciamento).
struct JurosConta {
    QString conta;  // CONTA
    Currency valor;  // VALOR
    bool operator==(const JurosConta& o) const { return conta == o.conta && valor == o.valor; }
};

struct EntradaPlano {
    Currency saldo;  // what the side has paid so far (its rows, "E" added, others subtracted)
    Currency total;  // the side's budget total
    Currency valor;  // the amount received
    FormasRecebidas formas;
    MovimentosRecebidos movimentos;
    QString contaAgente;  // "1.01.10."/"1.01.11." + six digits
};

struct PlanoRecebimento {
    std::vector<LinhaPlano> linhas;  // in the order they are written
    // The tags appended to the resource text, in order: " DIN", " CHE",
    // " C.DEB", " C.CRE", " DEPOS" once per deposit row, " FIN".
    QString tags;
    std::vector<JurosConta> jurosCartao;         // CdsCartao, entries in order of creation
    std::vector<JurosConta> jurosFinanciamento;  // CdsFinanciamento
    Currency credito;  // the excess credit: the "2.01.23" line and the complement's credit
};

// The posting of one receipt, line by line:
//   cash        "1.01.01" D set;  cheques "8.01.01" D set;
//   each card row: its account D add the larger of gross and net, the
//     interest (gross - net) gathered per interest account;
//   each deposit row: its account D add the amount;
//   each financing row: its account D add the larger of gross and net, the
//     interest gathered on "5.04.11";
//   the agent's account C set (paid - excess credit), only while the side
//     was below its budget total (strictly);
//   each card interest entry C add; each financing interest entry C add;
//   "2.01.23" C add the excess credit, when there is one.
// Lines of zero amount are not planned (the writer writes none).
PlanoRecebimento PlanejarRecebimento(const EntradaPlano& entrada);

// The complement's column that keeps the side's credit.
QString ColunaCredito(int agente);

}  // namespace kolvar::pagamentos
