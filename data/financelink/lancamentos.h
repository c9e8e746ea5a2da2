#pragma once
// The posting writer: the one place where money is written to the finance
// database. The Ficha's save (budget charges and cancellations), the receipt,
// money out, the reversal and the catalog's item account all write through it.
//
// A posting is a FIN_LANCAMENTO header with its FIN_LANCAMENTO_ITENS lines
// (account, side "D"/"C", a positive amount). What the writer guarantees, on
// top of writing what it is told:
//   - no line of zero amount, and no negative amount (refused);
//   - no posting left without a line, unbalanced, or with a line on an account
//     missing from FIN_PLANOCONTAS: close() checks it before the act ends;
//   - no agent account for owner or shop code 0 (the caller decides what the
//     clerk is told).
// It writes with statements of its own, each kept by the finance transaction
// it runs in (fb::Transaction::statement: prepared once, bound by position),
// in the order the acts write; it commits nothing. An act that fails halfway
// is taken back by the caller's savepoint (fb/savepoint.h).
//
// For the receipt (one per "Adicionar"):
//   PlanoDeContas contas;                           // DtmFinanceLink's QPlanoContas
//   contas.garantirAgente(Agente::Cliente, codProprietario, nomeProprietario);
//   Lancamento l = Lancamento::criar({data, historico, "E"});   // or abrir(CodLcto)
//   ... the chooser writes cheques, cards... against l.codigo()
//   l.lancar("1.01.01", Lado::Debito, dinheiro, Modo::Definir); l.acrescentarRecurso(" DIN");
//   l.lancar(contaCartao, Lado::Debito, bruto, Modo::Somar);    // numbered by l's item counter
//   l.lancar(ContaAgente(Agente::Cliente, cod), Lado::Credito, pago - excesso, Modo::Definir);
//   l.fechar();                                      // balanced, lines, accounts: or LancamentoRecusado
//   QString recurso = l.recurso();
// For money out: Lancamento::criar({hoje, historico, "S", recurso}) then acrescentar() per line
// (appended without lookup, numbered 1, 2, 3), fechar().
// For the reversal: MarcarEstornado(entrada); int espelho = Espelhar(entrada, {agora, historico,
// "S"/"E", "ESTORNO", false, true, true}) (0 when the entry has no line); for a removal Apagar(codigo).
#include <memory>
#include <stdexcept>
#include <QDateTime>
#include <QString>

#include "currency.h"
#include "financelink_export.h"
#include "fb/value.h"

class TDtmFinanceLink;
namespace kolvar {
class Query;
}
namespace kolvar::fb {
class Transaction;
}

namespace kolvar::lancamentos {

enum class Lado { Debito, Credito };  // FLITIPO_LANC "D", "C"
FINANCELINK_EXPORT QString TextoLado(Lado lado);
FINANCELINK_EXPORT Lado Oposto(Lado lado);

// How an upserted line takes its amount: set replaces it, add adds to what the
// line already has (a new line counting as 0).
enum class Modo { Definir, Somar };

enum class Agente { Cliente, Loja };

// An agent account was asked for owner or shop code 0: nobody creates
// "1.01.10.000000", so no line may name it.
class FINANCELINK_EXPORT SemAgente : public std::runtime_error {
public:
    explicit SemAgente(Agente agente);
    Agente agente() const { return m_agente; }

private:
    Agente m_agente;
};

// A posting the writer will not leave behind (close() found it wrong, or a
// line was asked with a negative amount). The message is Portuguese; regra()
// names the rule ("sem-linhas", "desbalanceado", "valor", "conta-inexistente", "lado").
class FINANCELINK_EXPORT LancamentoRecusado : public std::runtime_error {
public:
    LancamentoRecusado(const QString& regra, const QString& mensagem, const QString& conta = QString());
    QString regra() const { return m_regra; }
    QString mensagem() const { return QString::fromUtf8(what()); }
    // The account concerned, for "conta-inexistente".
    QString conta() const { return m_conta; }

private:
    QString m_regra;
    QString m_conta;
};

// "1.01.10." + owner code in six digits (client), "1.01.11." + shop code (shop).
// Throws SemAgente for code 0.
FINANCELINK_EXPORT QString ContaAgente(Agente agente, int codigo);

// The chart of accounts in one finance transaction: by default the finance
// data module's (QPlanoContas's, the Ficha's pending work).
class FINANCELINK_EXPORT PlanoDeContas {
public:
    PlanoDeContas();
    // In the transaction of this FIN_PLANOCONTAS dataset (the dataset itself is left alone).
    explicit PlanoDeContas(Query& qPlanoContas);
    explicit PlanoDeContas(fb::Transaction& transacao);

    // Creates the account when it is missing: FPCCODIGO, FPCDESCRICAO := the
    // description trimmed (cut to the column's 60), FPCSALDO := 0. An account
    // found is left as it is.
    void garantir(const QString& conta, const QString& descricao);
    // Creates the account, or renames the one found; both get the description
    // and FPCSALDO 0 (the catalog's account step).
    void gravar(const QString& conta, const QString& descricao);
    // garantir() on the agent's account; returns its code. Throws SemAgente for code 0.
    QString garantirAgente(Agente agente, int codigo, const QString& nome);
    bool existe(const QString& conta);

private:
    fb::Transaction& transacao() const;
    void incluir(const QString& conta, const QString& descricao);
    fb::Transaction* m_transacao;
};

// A finance transaction of its own and its chart of accounts, on the finance
// data module's connection: for an account that must be committed with
// something else than the Ficha's pending work (the catalog's item).
class FINANCELINK_EXPORT ContasProprias {
public:
    explicit ContasProprias(TDtmFinanceLink* modulo = nullptr);  // null: DtmFinanceLink
    ~ContasProprias();  // what was not committed is rolled back
    ContasProprias(const ContasProprias&) = delete;
    ContasProprias& operator=(const ContasProprias&) = delete;

    PlanoDeContas& plano() { return *m_plano; }
    fb::Transaction& transacao() { return *m_transacao; }

private:
    std::unique_ptr<fb::Transaction> m_transacao;
    std::unique_ptr<PlanoDeContas> m_plano;
};

// What a new header holds (FLCUNIDADE 0, FCFCODIGO 1 always).
struct Cabecalho {
    // FLCDATA: the date alone (receipt, money out) or date and time, as the
    // local wall clock shows it (fb::Value::localDateTime builds one without
    // asking the zone; a local QDateTime converts to the same).
    fb::Value data;
    QString historico;       // FLCHISTORICO, cut to its 60 characters
    QString tipo;            // FLCTIPO_LANCAMENTO: "E", "S", or empty (budget postings)
    QString recurso;         // FLCTIPO_RECURSO, cut to 30; empty: not set
    bool provisionada = false;  // FLCPROVISINADA "S" (the budget's charge posting)
    bool autorizado = false;    // FLCAUTORIZADO "S" (budget and reversal postings)
    bool estornado = false;     // FLCESTORNO "S" (the reversal posting itself)
};

// One posting being written. Lines are numbered by the posting's item
// counter: the first line this object creates gets FLICODIGO 1.
class FINANCELINK_EXPORT Lancamento {
public:
    // Inserts a header (FLCCODIGO from GEN_FIN_LANCAMENTO, unit 0).
    static Lancamento criar(const Cabecalho& cabecalho, TDtmFinanceLink* modulo = nullptr);
    // A header that exists (a receipt's CodLcto).
    static Lancamento abrir(int codigo, int unidade = 0, TDtmFinanceLink* modulo = nullptr);

    int codigo() const { return m_codigo; }
    int unidade() const { return m_unidade; }
    int contador() const { return m_contador; }

    // The line of this posting with this account and side (looked up by
    // FLCCODIGO, FLCUNIDADE, FPCCODIGO, FLITIPO_LANC): appended with the next
    // number of this object's counter when missing, otherwise its amount set
    // or added. A zero
    // amount writes nothing (a set to 0 of a line found deletes it). A negative
    // amount throws LancamentoRecusado.
    void lancar(const QString& conta, Lado lado, Currency valor, Modo modo);
    // A line appended without lookup (money out, a mirror: one line per
    // account and side by construction). Zero writes nothing.
    void acrescentar(const QString& conta, Lado lado, Currency valor);
    // FLCTIPO_RECURSO := trimmed(FLCTIPO_RECURSO + tag), cut to 30 (one edit
    // of the header; " C.DEB C.CRE" appends both in one).
    void acrescentarRecurso(const QString& tag);
    // FLCTIPO_RECURSO as stored now.
    QString recurso();
    // Checks the posting as it stands (the lines pending in this transaction
    // included): at least one line, debits equal to credits, sides D or C,
    // every amount positive, every account in FIN_PLANOCONTAS. Throws
    // LancamentoRecusado otherwise.
    void fechar();

private:
    Lancamento(TDtmFinanceLink* modulo, int codigo, int unidade);
    void novaLinha(const QString& conta, const QString& lado, Currency valor);
    TDtmFinanceLink* m_modulo;
    int m_codigo;
    int m_unidade;
    int m_contador = 0;
};

// FLCESTORNO := "S" on a posting (the entry that is reversed); nothing when it
// does not exist.
FINANCELINK_EXPORT void MarcarEstornado(int codigo, TDtmFinanceLink* modulo = nullptr);

// The mirror of a posting: a new header, then every line of the original
// (in FLITIPO_LANC, FLICODIGO order) on the other side, numbered 1, 2, 3...;
// checked like fechar(). Returns the new code, or 0 when the original has no
// line (nothing is written then).
FINANCELINK_EXPORT int Espelhar(int original, const Cabecalho& cabecalho, TDtmFinanceLink* modulo = nullptr);

// Deletes a posting: its lines first, then the header (never a line left
// without its header, whatever the finance database does on its own).
FINANCELINK_EXPORT void Apagar(int codigo, TDtmFinanceLink* modulo = nullptr);

}  // namespace kolvar::lancamentos
