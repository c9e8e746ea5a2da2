/*
 * Builds the process data module: ten queries, eight of which get SQL text over one table each,
 * plus the commit, rollback and transaction checks on DtmConexao's shared transaction. Seven go
 * through preparar, which gives a select keyed by named parameters and write statements derived
 * from the table. QPendencia gets only the select, and QConsulta and QPesquisa get nothing. As in
 * the consultas module, every query is unbound on liberando and rebound on criada. DtmDados itself
 * is managed by the library-module helper.
 */
#include "untdados.h"

#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/transaction.h"
#include "module_support.h"
#include "tables.h"
#include "untconexao.h"
#include "write_statements.h"
#include "library_module.h"

TDtmDados* DtmDados = nullptr;

namespace {

// Each name serves as both column and parameter: for table T and {A, B} the text is "SELECT * FROM
// T WHERE A=:A AND B=:B". Every caller in this file passes at least one name.
QString selectBy(const QString& table, const QStringList& params)
{
    QStringList conditions;
    for (const QString& p : params)
        conditions << p + QStringLiteral("=:") + p;
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ")
           + conditions.join(QStringLiteral(" AND "));
}

kolvar::Query* novaQuery(const char* name)
{
    auto* q = new kolvar::Query;
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

// An updatable dataset over one table: select by `params`, write back by the
// table's key.
void preparar(kolvar::Query* q, const QString& table, const QStringList& params)
{
    // The select becomes the only line of the dataset's SQL; the write statements come from the
    // columns and key that writableTable reports for the same table name.
    q->sql().setLines({selectBy(table, params)});
    kolvar::data::setWriteStatements(q->updateSql(),
                                     kolvar::data::buildWriteStatements(kolvar::data::writableTable(table)));
}

}  // namespace

TDtmDados::TDtmDados(QObject* parent)
    : QObject(parent)
    , QConsulta(novaQuery("QConsulta"))
    , QPesquisa(novaQuery("QPesquisa"))
    , QProcesso(novaQuery("QProcesso"))
    , QVeiculo(novaQuery("QVeiculo"))
    , QProprietario(novaQuery("QProprietario"))
    , QTaxa(novaQuery("QTaxa"))
    , QValor(novaQuery("QValor"))
    , QPendencia(novaQuery("QPendencia"))
    , QAcesso(novaQuery("QAcesso"))
    , QObservacao(novaQuery("QObservacao"))
{
    setObjectName(QStringLiteral("DtmDados"));
    preparar(QProcesso, QStringLiteral("LCRENAVAM"), {QStringLiteral("LRPROCESSO_DATA"), QStringLiteral("LRPROCESSO_NRO")});
    // LRFICHA is the only field tied to a generator here (ULTIMA_FICHA); the other datasets set
    // none.
    QProcesso->setGeneratorField(QStringLiteral("LRFICHA"), QStringLiteral("ULTIMA_FICHA"));
    preparar(QVeiculo, QStringLiteral("CDVEICULO"), {QStringLiteral("VEICHASSI")});
    preparar(QProprietario, QStringLiteral("CDPROPRIETARIO"), {QStringLiteral("PROCPF_CNPJ")});
    preparar(QTaxa, QStringLiteral("LCRENAVAM_BANCO"), {QStringLiteral("LB_INDICE")});
    preparar(QValor, QStringLiteral("LCRENAVAM_VALOR"),
             {QStringLiteral("LVPROCESSO_DATA"), QStringLiteral("LVPROCESSO_NRO"), QStringLiteral("LVCOD_PLANO_CONTAS")});
    // Pending items are only read: no write statements.
    QPendencia->sql().setLines({selectBy(QStringLiteral("LCRENAVAM_PENDENCIA"),
                                         {QStringLiteral("LPPROCESSO_DATA"), QStringLiteral("LPPROCESSO_NRO"),
                                          QStringLiteral("LPINDICE")})});
    preparar(QAcesso, QStringLiteral("LCRENAVAM_ACESSO"), {QStringLiteral("LAPROCESSO_DATA"), QStringLiteral("LAPROCESSO_NRO")});
    preparar(QObservacao, QStringLiteral("LCRENAVAM_OBSERVACAO"),
             {QStringLiteral("LOPROCESSO_DATA"), QStringLiteral("LOPROCESSO_NRO")});

    // Binding happens only after all SQL is set. Because vincular closes each query first, calling
    // it again when criada fires is harmless to open datasets.
    vincular();
    connect(&avisosConexao(), &TAvisosConexao::liberando, this, &TDtmDados::desvincular);
    connect(&avisosConexao(), &TAvisosConexao::criada, this, &TDtmDados::vincular);
}

TDtmDados::~TDtmDados()
{
    desvincular();
    for (kolvar::Query* q : todas())
        delete q;
}

// The single list of all ten queries. vincular, desvincular and the destructor all walk it, so a
// query missing from here would be neither bound nor deleted.
std::vector<kolvar::Query*> TDtmDados::todas() const
{
    return {QConsulta, QPesquisa, QProcesso, QVeiculo, QProprietario,
            QTaxa,     QValor,    QPendencia, QAcesso, QObservacao};
}

void TDtmDados::vincular()
{
    for (kolvar::Query* q : todas()) {
        q->close();
        q->setConnection(DtmConexao ? DtmConexao->conexao : nullptr);
        q->setTransaction(DtmConexao ? DtmConexao->transacao : nullptr);
    }
}

void TDtmDados::desvincular()
{
    for (kolvar::Query* q : todas()) {
        q->close();
        q->setConnection(nullptr);
        q->setTransaction(nullptr);
    }
}

bool TDtmDados::Comitar()
{
    // With no DtmConexao this returns false without touching any transaction; otherwise it returns
    // what commitRetainingOrRollBack reports.
    return DtmConexao && kolvar::data::commitRetainingOrRollBack(*DtmConexao->transacao);
}

void TDtmDados::Desfazer()
{
    // Does nothing when DtmConexao is absent.
    if (DtmConexao)
        DtmConexao->transacao->rollbackRetaining();
}

bool TDtmDados::EmTransacao() const
{
    // False when there is no DtmConexao, without reaching the transaction.
    return DtmConexao && DtmConexao->transacao->active();
}

void TDtmDados::FecharDataSets()
{
    if (DtmConexao)
        DtmConexao->conexao->closeDataSets();
}

namespace {
// The static helper is templated on the module type and the global DtmDados; criarDtmDados and
// liberarDtmDados only forward to it.
kolvar::data::LibraryModule<TDtmDados, DtmDados> lifetime;
}  // namespace

void criarDtmDados() { lifetime.criar(); }
void liberarDtmDados() { lifetime.liberar(); }
