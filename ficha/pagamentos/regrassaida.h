#pragma once
// The rules of paying money out ("Saída") that need no database: the credit
// each side holds from the "2.01.23" lines of its rows' postings, what is
// refused before anything is written, the history and resource texts, and
// the posting as its lines. The money-out service (saida.h) reads the sums
// and carries the plan out through the posting writer.
#include <map>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "currency.h"
#include "pagamento.h"
#include "regrasrecebimento.h"

namespace kolvar::pagamentos {

// What the money-out dialog returned.
struct PedidoSaida {
    QString saida;    // "T" change, "A" advance; empty: not confirmed
    QString destino;  // "C" client, "L" shop
    Currency dinheiro;  // ValorDinheiro
    Currency cheque;    // ValorDOC: the agency's own cheque
    Currency total() const { return dinheiro + cheque; }
    bool troco() const { return saida == QLatin1String("T"); }
    bool doCliente() const { return destino == QLatin1String("C"); }
};

// The credit each side holds: over the rows of the side, the "2.01.23"
// credits minus debits of the row's posting (a row counts its posting's
// lines once for every row that names it; a row without a posting, 0).
struct CreditosSaida {
    Currency cliente;
    Currency loja;
};

// The "2.01.23" credits minus debits of each posting, by FLCCODIGO.
using CreditoPorLancamento = std::map<int, Currency>;

// The postings the rows name (each once, in order), for the sums to be read.
std::vector<int> LancamentosDasLinhas(const std::vector<Pagamento>& linhas);
CreditosSaida CreditosDasLinhas(const std::vector<Pagamento>& linhas, const CreditoPorLancamento& porLancamento);

// The dialog's Valores: index 0 the client's credit, index 1 the shop's,
// formatted "###,##0.00"; a negative credit shows as "0,00" (nothing to hand back).
QStringList ValoresSaida(const CreditosSaida& creditos);

// An advance is booked on the side's account: a side without its code has
// none. (A change is taken from "2.01.23" and needs no agent account.)
inline const QString kAdiantamentoSemProprietario = QStringLiteral(
    "O processo não tem proprietário cadastrado: não é possível fazer adiantamento ao cliente.");
inline const QString kAdiantamentoSemLoja =
    QStringLiteral("O processo não tem loja cadastrada: não é possível fazer adiantamento à loja.");
inline const QString kSaidaNegativa = QStringLiteral("O valor do repasse não pode ser negativo.");
inline const QString kSaidaInvalida = QStringLiteral("Repasse inválido: informe troco ou adiantamento, ao cliente ou à loja.");

// Why confirmed money out does not start, or nothing: a type other than "T"
// or "A", a side other than "C" or "L", a negative amount, an advance to a
// side without its code.
std::optional<QString> ConferirSaida(const PedidoSaida& pedido, int codProprietario, int codLoja);

// What the dialog's OK refuses, in its order, from the credit and the total
// it shows (the amounts of its two labels): change when the side shows no
// credit and something is to be paid, nothing to pay, change beyond the
// credit. The warning and the object name of the control that gets the focus.
inline const QString kClienteSemTroco = QStringLiteral("O cliente não possue troco a repassar.");
inline const QString kLojaSemTroco = QStringLiteral("A loja não possue troco a repassar.");
inline const QString kSemValorRepasse = QStringLiteral("Você deve informar o valor do repasse.");
inline const QString kTrocoMaiorQueCredito = QStringLiteral("O valor do troco não pode ser maior que o crédito.");
struct RecusaRepasse {
    QString mensagem;
    QString campo;
    bool operator==(const RecusaRepasse& o) const { return mensagem == o.mensagem && campo == o.campo; }
};
std::optional<RecusaRepasse> ConferirRepasse(bool troco, bool cliente, Currency credito, Currency total);

// "TROCO PROC " or "ADIANT PROC ", the process caption, " FC ", the ficha
// caption, one blank, the plate.
QString HistoricoSaida(bool troco, const QString& lblProcesso, const QString& lblFicha, const QString& placa);
// "DIN CHE", "DIN" or "CHE" (empty when neither amount is positive).
QString RecursoSaida(Currency dinheiro, Currency cheque);

// The lines of the posting, in the order they are appended (numbered 1, 2,
// 3): the debit of the total on "2.01.23" (change) or on the side's account
// (advance), then cash on "1.01.01" and the own cheque on "8.01.01" as
// credits, each only when positive.
std::vector<LinhaPlano> PlanejarSaida(const PedidoSaida& pedido, const QString& contaAgente);

}  // namespace kolvar::pagamentos
