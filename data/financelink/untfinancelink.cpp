/*
 * Owns two database connections, each with one transaction, and the named queries that read and
 * write finance postings and the registry rows saved with them. The constructor builds every query
 * on the connection it belongs to and gives it its SELECT text, generated write statements,
 * generator-filled key, calculated fields, display masks and handlers. Only after that does it
 * open both connections and settle interrupted saves. ComitarFinances and DesfazerFinances end the
 * work of both transactions together. The calculation handlers look up account and bank names
 * through QPlanoContas and a private bank query, so those two queries are closed and reopened
 * while a row's calculated fields are worked out.
 */
#include "untfinancelink.h"

#include <exception>

#include "database_config.h"
#include "dataset/query.h"
#include "fb/atomic_commit.h"
#include "fb/connection.h"
#include "fb/transaction.h"
#include "formato.h"
#include "module_support.h"
#include "relogio.h"
#include "tables.h"
#include "write_statements.h"
#include "library_module.h"

// Global instance pointer handed to the LibraryModule below as a template argument; nothing in
// this file assigns it directly.
TDtmFinanceLink* DtmFinanceLink = nullptr;

namespace {

// Currency mask shared by every value field, built once from the formato constant.
const QString kMascaraValor = QString::fromLatin1(kolvar::formato::kMascaraValor);
// Date mask applied to the three cheque date fields.
const QString kMascaraData = QStringLiteral("dd/MM/yyyy");

// Every query is created on its connection and transaction and given an object name; the caller
// owns the result, and the destructor deletes each one.
kolvar::Query* novaQuery(kolvar::fb::Connection* c, kolvar::fb::Transaction* t, const char* name)
{
    auto* q = new kolvar::Query(c, t);
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

// Builds the write statements for one writable table and stores them in the query's updateSql().
void escrevePor(kolvar::Query* q, const char* table)
{
    kolvar::data::setWriteStatements(
        q->updateSql(), kolvar::data::buildWriteStatements(kolvar::data::writableTable(QString::fromLatin1(table))));
}

// Applies one display format to each listed field; DataSet::setDisplayFormat keys it by upper-case
// name, so it reaches the field at the next open even while the query is closed.
void formatos(kolvar::Query* q, const QStringList& fields, const QString& format)
{
    for (const QString& f : fields)
        q->setDisplayFormat(f, format);
}

}  // namespace

// Members are initialised in their header order, so each transaction is built on its connection
// before any query uses the pair; m_banco is declared last and is created last, on the finance
// connection.
TDtmFinanceLink::TDtmFinanceLink(QObject* parent)
    : QObject(parent)
    , Conexao(new kolvar::fb::Connection)
    , Transacao(new kolvar::fb::Transaction(Conexao))
    , ConexaoKolvar(new kolvar::fb::Connection)
    , TransacaoKolvar(new kolvar::fb::Transaction(ConexaoKolvar))
    , QLancamento(novaQuery(Conexao, Transacao, "QLancamento"))
    , QLancamentoItens(novaQuery(Conexao, Transacao, "QLancamentoItens"))
    , QLancamento_Cheque(novaQuery(Conexao, Transacao, "QLancamento_Cheque"))
    , QCheque(novaQuery(Conexao, Transacao, "QCheque"))
    , QCartao(novaQuery(Conexao, Transacao, "QCartao"))
    , QDeposito(novaQuery(Conexao, Transacao, "QDeposito"))
    , QFinanciamento(novaQuery(Conexao, Transacao, "QFinanciamento"))
    , QPlanoContas(novaQuery(Conexao, Transacao, "QPlanoContas"))
    , QConsulta(novaQuery(Conexao, Transacao, "QConsulta"))
    , QPagamento(novaQuery(ConexaoKolvar, TransacaoKolvar, "QPagamento"))
    , QOrcamento(novaQuery(ConexaoKolvar, TransacaoKolvar, "QOrcamento"))
    , QComplemento(novaQuery(ConexaoKolvar, TransacaoKolvar, "QComplemento"))
    , QConexao(novaQuery(ConexaoKolvar, TransacaoKolvar, "QConexao"))
    , m_banco(novaQuery(Conexao, Transacao, "QBancoNome"))
{
    setObjectName(QStringLiteral("DtmFinanceLink"));
    using namespace std::placeholders;

    // FLCUNIDADE is fixed at 0 in the text, so only FLCCODIGO is bound and only unit 0 postings
    // are read.
    QLancamento->sql().setLines({"SELECT", "  *", "FROM", "  FIN_LANCAMENTO", "WHERE ", "  FLCCODIGO=:FLCCODIGO AND",
                                 "  FLCUNIDADE=0"});
    escrevePor(QLancamento, "FIN_LANCAMENTO");
    // FLCCODIGO is filled on each new row from GEN_FIN_LANCAMENTO; DataSet::startNewRow runs
    // generators before any afterInsert handler.
    QLancamento->setGeneratorField(QStringLiteral("FLCCODIGO"), QStringLiteral("GEN_FIN_LANCAMENTO"));

    QLancamentoItens->sql().setLines({"SELECT", "  *", "FROM ", "  FIN_LANCAMENTO_ITENS", "WHERE",
                                      "  FLCCODIGO=:FLCCODIGO AND", "  FLCUNIDADE=:FLCUNIDADE AND",
                                      "  FPCCODIGO=:FPCCODIGO AND", "  FLITIPO_LANC=:FLITIPO_LANC"});
    escrevePor(QLancamentoItens, "FIN_LANCAMENTO_ITENS");
    formatos(QLancamentoItens, {"FLIVALOR"}, kMascaraValor);

    QLancamento_Cheque->sql().setLines({"SELECT * FROM FIN_LANC_CHEQUE WHERE", "FLCCODIGO=:FLCCODIGO AND",
                                        "FCHCODIGO=:FCHCODIGO AND", "FLCUNIDADE=:FLCUNIDADE AND",
                                        "FCHUNIDADE=:FCHUNIDADE", ""});
    escrevePor(QLancamento_Cheque, "FIN_LANC_CHEQUE");

    // Reads the cheques of one posting through the link table; FLCCODIGO and FLCUNIDADE must both
    // be set before opening, while writes go to FIN_CHEQUE alone.
    QCheque->sql().setLines({"SELECT CH.* FROM FIN_CHEQUE CH INNER JOIN FIN_LANC_CHEQUE LC ON "
                             "LC.FCHCODIGO=CH.FCHCODIGO AND LC.FCHUNIDADE=CH.FCHUNIDADE WHERE "
                             "LC.FLCCODIGO=:FLCCODIGO AND FLCUNIDADE=:FLCUNIDADE"});
    escrevePor(QCheque, "FIN_CHEQUE");
    QCheque->setGeneratorField(QStringLiteral("FCHCODIGO"), QStringLiteral("GEN_FIN_CHEQUE"));
    // Calculated fields must be added while the query is closed, since addCalculatedField throws
    // on an open dataset; setCurrentValue cuts text longer than the given size.
    QCheque->addCalculatedField(QStringLiteral("FCHBANCO_NOME"), kolvar::FieldType::String, 40);
    QCheque->addCalculatedField(QStringLiteral("FCHVALOR_FORMATADO"), kolvar::FieldType::String, 15);
    formatos(QCheque, {"FCHVALOR"}, kMascaraValor);
    formatos(QCheque, {"FCHDATA", "FCHDATA_BOM", "FCHDATA_CONTA"}, kMascaraData);
    // Both handlers capture this; the destructor deletes every query before this object is gone.
    QCheque->afterInsert = std::bind(&TDtmFinanceLink::QChequeAfterInsert, this, _1);
    QCheque->onCalcFields = std::bind(&TDtmFinanceLink::QChequeCalcFields, this, _1);
    // Separate lookup query for nomeBanco, so filling a cheque's bank name never disturbs
    // QCheque's own rows.
    m_banco->sql().setLines({"SELECT FBCNOME FROM FIN_BANCO WHERE FBCCODIGO=:COD"});

    QCartao->sql().setLines({"SELECT * FROM FIN_CARTAO"});
    escrevePor(QCartao, "FIN_CARTAO");
    QCartao->setGeneratorField(QStringLiteral("FCTCODIGO"), QStringLiteral("GEN_FIN_CARTAO"));
    QCartao->addCalculatedField(QStringLiteral("FCTVALOR_FORMATADO"), kolvar::FieldType::String, 15);
    QCartao->addCalculatedField(QStringLiteral("FCTPLANOCONTA_NOME"), kolvar::FieldType::String, 50);
    formatos(QCartao, {"FCTVALOR", "FCTVALOR_COM_JUROS"}, kMascaraValor);
    QCartao->afterInsert = std::bind(&TDtmFinanceLink::QCartaoAfterInsert, this, _1);
    QCartao->onCalcFields = std::bind(&TDtmFinanceLink::QCartaoCalcFields, this, _1);

    QDeposito->sql().setLines({"SELECT * FROM FIN_DEPOSITO_BANCO"});
    escrevePor(QDeposito, "FIN_DEPOSITO_BANCO");
    QDeposito->setGeneratorField(QStringLiteral("FDBCODIGO"), QStringLiteral("GEN_FIN_DEPOSITO_BANCO"));
    QDeposito->addCalculatedField(QStringLiteral("FDBPLANOCONTA_NOME"), kolvar::FieldType::String, 50);
    QDeposito->addCalculatedField(QStringLiteral("FDBVALOR_FORMATADO"), kolvar::FieldType::String, 15);
    formatos(QDeposito, {"RDBVALOR"}, kMascaraValor);
    QDeposito->afterInsert = std::bind(&TDtmFinanceLink::QDepositoAfterInsert, this, _1);
    QDeposito->onCalcFields = std::bind(&TDtmFinanceLink::QDepositoCalcFields, this, _1);

    QFinanciamento->sql().setLines({"SELECT", "  *", "FROM", "  FIN_FINANCIAMENTO", "WHERE", "  FINCODIGO=:FINCODIGO"});
    escrevePor(QFinanciamento, "FIN_FINANCIAMENTO");
    QFinanciamento->setGeneratorField(QStringLiteral("FINCODIGO"), QStringLiteral("GEN_FIN_FINANCIAMENTO"));
    QFinanciamento->addCalculatedField(QStringLiteral("FINPLANOCONTA_NOME"), kolvar::FieldType::String, 78);
    formatos(QFinanciamento, {"FINVALOR", "FINVALOR_COM_JUROS"}, kMascaraValor);
    // No afterInsert is bound here, unlike the cheque, card and deposit queries.
    QFinanciamento->onCalcFields = std::bind(&TDtmFinanceLink::QFinanciamentoCalcFields, this, _1);

    QPlanoContas->sql().setLines({"SELECT * FROM FIN_PLANOCONTAS", "WHERE FPCCODIGO=:FPCCODIGO"});
    escrevePor(QPlanoContas, "FIN_PLANOCONTAS");
    formatos(QPlanoContas, {"FPCSALDO"}, kMascaraValor);

    // The registry queries run on ConexaoKolvar and TransacaoKolvar; ComitarFinances commits them
    // together with the finance side.
    QPagamento->sql().setLines({"SELECT ", "  *", "FROM", "  LCRENAVAM_PAGAMENTO", "WHERE", "  LPGCODIGO=:LPGCODIGO"});
    escrevePor(QPagamento, "LCRENAVAM_PAGAMENTO");
    QPagamento->setGeneratorField(QStringLiteral("LPGCODIGO"), QStringLiteral("GEN_LCRENAVAM_PAGAMENTO"));

    QOrcamento->sql().setLines({"SELECT", "  *", "FROM", "  LCRENAVAM_ORCAMENTO", "WHERE",
                                "  LORPROCESSO_DATA=:LORPROCESSO_DATA AND", "  LORPROCESSO_NRO=:LORPROCESSO_NRO"});
    escrevePor(QOrcamento, "LCRENAVAM_ORCAMENTO");
    QOrcamento->setGeneratorField(QStringLiteral("LORCODIGO"), QStringLiteral("GEN_LCRENAVAM_ORCAMENTO"));

    QComplemento->sql().setLines({"SELECT", "  *", "FROM", "  LCRENAVAM_COMPLEMENTO", "WHERE",
                                  "  LCOPROCESSO_DATA=:LCOPROCESSO_DATA AND", "  LCOPROCESSO_NRO=:LCOPROCESSO_NRO"});
    escrevePor(QComplemento, "LCRENAVAM_COMPLEMENTO");

    // Runs last, so every query is configured before the connections open and before
    // ResolverGravacoesInterrompidas reads either database.
    DataModuleCreate();
}

TDtmFinanceLink::~TDtmFinanceLink()
{
    // Connections are closed before the queries are deleted; then each transaction goes before its
    // connection, the reverse of construction.
    DataModuleDestroy();
    for (kolvar::Query* q : {QLancamento, QLancamentoItens, QLancamento_Cheque, QCheque, QCartao, QDeposito,
                             QFinanciamento, QPlanoContas, QConsulta, QPagamento, QOrcamento, QComplemento, QConexao,
                             m_banco})
        delete q;
    delete TransacaoKolvar;
    delete ConexaoKolvar;
    delete Transacao;
    delete Conexao;
}

void TDtmFinanceLink::DataModuleCreate()
{
    using namespace kolvar::data;
    // Each connection is built on its own: a configuration file that cannot be
    // read is reported and leaves only its own connection closed.
    try {
        // Only ConfigReadError is caught; any other exception from either connect leaves the
        // constructor.
        connectSilently(*ConexaoKolvar, *TransacaoKolvar, registryDatabaseName(), registryParams(false));
    } catch (const ConfigReadError& e) {
        reportCreationError(e.message());
    }
    try {
        connectSilently(*Conexao, *Transacao, financeDatabaseName(), financeParams());
    } catch (const ConfigReadError& e) {
        reportCreationError(e.message());
    }
    // A save cut short by a crash is finished (or undone) before anything
    // reads its rows.
    ResolverGravacoesInterrompidas();
}

void TDtmFinanceLink::DataModuleDestroy()
{
    // The finance connection closes first, then the registry one.
    kolvar::data::closeConnection(*Conexao);
    kolvar::data::closeConnection(*ConexaoKolvar);
}

bool TDtmFinanceLink::ComitarFinances()
{
    // Both or neither: a posting is never committed without the registry rows
    // booked with it, nor the reverse.
    const kolvar::fb::CommitResult r = kolvar::fb::commitTogether({{Transacao, kBancoFinanceiro},
                                                                   {TransacaoKolvar, kBancoRegistro}});
    // Any other outcome from commitTogether gives false; the caller gets no error text.
    return r.outcome == kolvar::fb::CommitOutcome::Committed;
}

void TDtmFinanceLink::ResolverGravacoesInterrompidas() noexcept
{
    try {
        // The letters pair each database with its connection; an exception from either is absorbed
        // below, which keeps the noexcept promise.
        kolvar::fb::resolveLimbo({{kBancoRegistro, ConexaoKolvar}, {kBancoFinanceiro, Conexao}});
    } catch (...) {
        // A database that cannot be read now is decided at the next start.
    }
}

void TDtmFinanceLink::DesfazerFinances()
{
    // Holds only the first failure, so each transaction still gets its rollback. Example: if
    // Transacao throws, TransacaoKolvar is still rolled back and Transacao's error is rethrown.
    std::exception_ptr first;
    for (kolvar::fb::Transaction* t : {Transacao, TransacaoKolvar}) {
        // A side whose connection failed at creation has nothing to undo.
        if (!t->active())
            continue;
        try {
            // Retaining keeps the transaction active, so datasets built on it stay usable after
            // the undo.
            t->rollbackRetaining();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void TDtmFinanceLink::FecharDataSets()
{
    // Closes datasets only; both connections stay open.
    Conexao->closeDataSets();
    ConexaoKolvar->closeDataSets();
}

void TDtmFinanceLink::QChequeAfterInsert(kolvar::DataSet& dataSet)
{
    // New cheques start dated today at midnight, with unit 0 and status 1; FCHCODIGO has already
    // come from its generator.
    dataSet.fieldByName(QStringLiteral("FCHDATA"))
        .setValue(kolvar::fb::Value::localDateTime(kolvar::relogio::hoje(), QTime(0, 0)));
    dataSet.fieldByName(QStringLiteral("FCHUNIDADE")).setAsInteger(0);
    dataSet.fieldByName(QStringLiteral("FCHSTATUS")).setAsInteger(1);
}

void TDtmFinanceLink::QCartaoAfterInsert(kolvar::DataSet& dataSet)
{
    // Card and deposit rows both get FLCUNIDADE 0 on insert; if the field is missing from the
    // result, fieldByName throws.
    dataSet.fieldByName(QStringLiteral("FLCUNIDADE")).setAsInteger(0);
}

void TDtmFinanceLink::QDepositoAfterInsert(kolvar::DataSet& dataSet)
{
    dataSet.fieldByName(QStringLiteral("FLCUNIDADE")).setAsInteger(0);
}

QString TDtmFinanceLink::nomeConta(const QString& codigo)
{
    // Closing first lets the statement and parameter be replaced. The text set here stays on
    // QPlanoContas, so code that uses it afterwards must set its own SQL and parameter again.
    QPlanoContas->close();
    QPlanoContas->sql().setLines({QStringLiteral("SELECT * FROM FIN_PLANOCONTAS WHERE FPCCODIGO=:COD")});
    QPlanoContas->setParam(QStringLiteral("COD"), codigo);
    QPlanoContas->open();
    // An unknown code yields one blank, not an empty string.
    if (QPlanoContas->isEmpty())
        return QStringLiteral(" ");
    // Example: code 3.2 with description Bank fees gives "3.2 Bank fees".
    return QPlanoContas->fieldByName(QStringLiteral("FPCCODIGO")).asString() + QLatin1Char(' ')
           + QPlanoContas->fieldByName(QStringLiteral("FPCDESCRICAO")).asString();
}

// The cheque list shows the name of each cheque's bank.
QString TDtmFinanceLink::nomeBanco(const kolvar::Field& codigo)
{
    // A null bank code returns an empty name without touching m_banco.
    if (codigo.isNull())
        return {};
    m_banco->close();
    m_banco->setParam(QStringLiteral("COD"), codigo.asInteger());
    m_banco->open();
    const QString nome = m_banco->isEmpty() ? QString() : m_banco->fieldByName(QStringLiteral("FBCNOME")).asString();
    // Unlike nomeConta, this closes the lookup query again before returning.
    m_banco->close();
    return nome;
}

void TDtmFinanceLink::QChequeCalcFields(kolvar::DataSet& dataSet)
{
    // Runs inside DataSet::computeCalcFields with the cursor on the row being calculated, so
    // fieldByName reads that row; while calculating, setCurrentValue accepts only calculated
    // fields.
    dataSet.fieldByName(QStringLiteral("FCHBANCO_NOME"))
        .setAsString(nomeBanco(dataSet.fieldByName(QStringLiteral("FCHBANCO"))));
}

void TDtmFinanceLink::QCartaoCalcFields(kolvar::DataSet& dataSet)
{
    // Each card row reopens QPlanoContas, but only when its calculated fields are read, since rows
    // are worked out lazily.
    dataSet.fieldByName(QStringLiteral("FCTPLANOCONTA_NOME"))
        .setAsString(nomeConta(dataSet.fieldByName(QStringLiteral("FPCCODIGO")).asString()));
    dataSet.fieldByName(QStringLiteral("FCTVALOR_FORMATADO"))
        .setAsString(kolvar::formato::valor(dataSet.fieldByName(QStringLiteral("FCTVALOR")).asCurrency()));
}

void TDtmFinanceLink::QDepositoCalcFields(kolvar::DataSet& dataSet)
{
    dataSet.fieldByName(QStringLiteral("FDBPLANOCONTA_NOME"))
        .setAsString(nomeConta(dataSet.fieldByName(QStringLiteral("FPCCODIGO")).asString()));
    // The value comes from RDBVALOR, the field that received the currency mask in the constructor.
    dataSet.fieldByName(QStringLiteral("FDBVALOR_FORMATADO"))
        .setAsString(kolvar::formato::valor(dataSet.fieldByName(QStringLiteral("RDBVALOR")).asCurrency()));
}

void TDtmFinanceLink::QFinanciamentoCalcFields(kolvar::DataSet& dataSet)
{
    dataSet.fieldByName(QStringLiteral("FINPLANOCONTA_NOME"))
        .setAsString(nomeConta(dataSet.fieldByName(QStringLiteral("FPCCODIGO")).asString()));
    // Only this handler closes QPlanoContas after the lookup; the card and deposit handlers leave
    // it open on the last account read.
    QPlanoContas->close();
}

namespace {
// File-scope holder driven by criarDtmFinanceLink and liberarDtmFinanceLink; its template
// arguments are the class and the global pointer.
kolvar::data::LibraryModule<TDtmFinanceLink, DtmFinanceLink> lifetime;
}  // namespace

void criarDtmFinanceLink() { lifetime.criar(); }
void liberarDtmFinanceLink() { lifetime.liberar(); }
