#pragma once
// TDtmFinanceLink: every access to the finance database (Quorvo), plus a
// private second connection to the registry database for the rows that must
// become durable together with the finance postings (payment rows, budget
// rows, the process complement).
//
//   Conexao / Transacao              the finance database ("params.ini", QUORVO/PATH)
//   ConexaoKolvar / TransacaoKolvar  the registry database (LOCAL_BD.CFG, IP.CFG)
//
// Both connections are opened silently at creation (a failure leaves them
// closed; the first statement then fails with the database's error); both
// transactions are "read_committed", "rec_version", "nowait" and are only ever
// committed or rolled back with retaining, so they stay active for the run.
//
// Datasets on Conexao (their write statements are in updateSql()):
//   QLancamento         FIN_LANCAMENTO by FLCCODIGO (FLCUNIDADE=0); FLCCODIGO from GEN_FIN_LANCAMENTO
//   QLancamentoItens    FIN_LANCAMENTO_ITENS by FLCCODIGO, FLCUNIDADE, FPCCODIGO, FLITIPO_LANC
//                       (written back by those four: one line per header, unit, account and side)
//   QLancamento_Cheque  FIN_LANC_CHEQUE by its four key columns
//   QCheque             the cheques of a posting (FLCCODIGO, FLCUNIDADE); FCHCODIGO from GEN_FIN_CHEQUE;
//                       calculated FCHBANCO_NOME (the bank's name), FCHVALOR_FORMATADO (never filled)
//   QCartao             "SELECT * FROM FIN_CARTAO" until a screen replaces it; FCTCODIGO from GEN_FIN_CARTAO;
//                       calculated FCTPLANOCONTA_NOME, FCTVALOR_FORMATADO
//   QDeposito           "SELECT * FROM FIN_DEPOSITO_BANCO"; FDBCODIGO from GEN_FIN_DEPOSITO_BANCO;
//                       calculated FDBPLANOCONTA_NOME, FDBVALOR_FORMATADO
//   QFinanciamento      FIN_FINANCIAMENTO by FINCODIGO; FINCODIGO from GEN_FIN_FINANCIAMENTO;
//                       calculated FINPLANOCONTA_NOME
//   QPlanoContas        FIN_PLANOCONTAS by FPCCODIGO (the account-name fields reuse it)
//   QConsulta           a free query
// Datasets on ConexaoKolvar:
//   QPagamento          LCRENAVAM_PAGAMENTO by LPGCODIGO; LPGCODIGO from GEN_LCRENAVAM_PAGAMENTO
//   QOrcamento          LCRENAVAM_ORCAMENTO by LORPROCESSO_DATA, LORPROCESSO_NRO (key LORCODIGO,
//                       from GEN_LCRENAVAM_ORCAMENTO)
//   QComplemento        LCRENAVAM_COMPLEMENTO by LCOPROCESSO_DATA, LCOPROCESSO_NRO
//   QConexao            a free query
#include <QObject>
#include <QString>

#include "financelink_export.h"

namespace kolvar {
class DataSet;
class Field;
class Query;
}  // namespace kolvar
namespace kolvar::fb {
class Connection;
class Transaction;
}  // namespace kolvar::fb

// The letters that name the two databases in a commit that spans them
// (fb/atomic_commit.h); every program of the system uses the same ones.
inline constexpr char kBancoRegistro = 'R';
inline constexpr char kBancoFinanceiro = 'F';

class FINANCELINK_EXPORT TDtmFinanceLink : public QObject {
    Q_OBJECT
public:
    explicit TDtmFinanceLink(QObject* parent = nullptr);
    ~TDtmFinanceLink() override;

    kolvar::fb::Connection* const Conexao;
    kolvar::fb::Transaction* const Transacao;
    kolvar::fb::Connection* const ConexaoKolvar;
    kolvar::fb::Transaction* const TransacaoKolvar;

    kolvar::Query* const QLancamento;
    kolvar::Query* const QLancamentoItens;
    kolvar::Query* const QLancamento_Cheque;
    kolvar::Query* const QCheque;
    kolvar::Query* const QCartao;
    kolvar::Query* const QDeposito;
    kolvar::Query* const QFinanciamento;
    kolvar::Query* const QPlanoContas;
    kolvar::Query* const QConsulta;

    kolvar::Query* const QPagamento;
    kolvar::Query* const QOrcamento;
    kolvar::Query* const QComplemento;
    kolvar::Query* const QConexao;

    // Commits Transacao and TransacaoKolvar together, both retaining; true.
    // When the commit is refused, both are rolled back (retaining) and false
    // is returned; no message, no error. The two commits are one: prepared
    // first, then committed finance first (fb/atomic_commit.h), so the finance
    // work is never committed without its registry side or the reverse.
    bool ComitarFinances();
    // Decides what a save cut short by a crash left in limbo on the two
    // databases (fb::resolveLimbo). Run at creation; never throws.
    void ResolverGravacoesInterrompidas() noexcept;
    // Rolls back Transacao, then TransacaoKolvar, both retaining. Each side is
    // rolled back even when the other fails; the first error is then thrown.
    // A side that is not active (its connection failed) is left alone.
    void DesfazerFinances();
    // Closes every dataset open on Conexao, then every one open on ConexaoKolvar.
    void FecharDataSets();

    // Builds both database names and connects silently (constructor).
    void DataModuleCreate();
    // Closes the datasets open on Conexao and Conexao itself, then the same for
    // ConexaoKolvar (destructor).
    void DataModuleDestroy();

    // Event handlers bound to the datasets.
    void QChequeAfterInsert(kolvar::DataSet& dataSet);
    void QCartaoAfterInsert(kolvar::DataSet& dataSet);
    void QDepositoAfterInsert(kolvar::DataSet& dataSet);
    void QChequeCalcFields(kolvar::DataSet& dataSet);
    void QCartaoCalcFields(kolvar::DataSet& dataSet);
    void QDepositoCalcFields(kolvar::DataSet& dataSet);
    void QFinanciamentoCalcFields(kolvar::DataSet& dataSet);

private:
    // "FPCCODIGO FPCDESCRICAO" of an account read through QPlanoContas; a single
    // blank when there is no such account.
    QString nomeConta(const QString& codigo);
    // FBCNOME of a bank code; empty when there is no such bank.
    QString nomeBanco(const kolvar::Field& codigo);
    kolvar::Query* const m_banco;
};

extern FINANCELINK_EXPORT TDtmFinanceLink* DtmFinanceLink;

FINANCELINK_EXPORT void criarDtmFinanceLink();
FINANCELINK_EXPORT void liberarDtmFinanceLink();
