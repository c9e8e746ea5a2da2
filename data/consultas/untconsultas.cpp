/*
 * Owns the three free queries of the consultas module and keeps them bound to DtmConexao's
 * connection and transaction. The constructor binds them once and then follows the connection
 * notices. On liberando every query is closed and unbound, and on criada each is closed and bound
 * again. The global DtmConsultas is created and freed through the library-module helper.
 */
#include "untconsultas.h"

#include "dataset/query.h"
#include "fb/connection.h"
#include "untconexao.h"
#include "library_module.h"

TDtmConsultas* DtmConsultas = nullptr;

TDtmConsultas::TDtmConsultas(QObject* parent)
    : QObject(parent)
    , QConsulta(new kolvar::Query)
    , QPesquisa(new kolvar::Query)
    , QAuxiliar(new kolvar::Query)
{
    setObjectName(QStringLiteral("DtmConsultas"));
    QConsulta->setObjectName(QStringLiteral("QConsulta"));
    QPesquisa->setObjectName(QStringLiteral("QPesquisa"));
    QAuxiliar->setObjectName(QStringLiteral("QAuxiliar"));
    vincular();
    connect(&avisosConexao(), &TAvisosConexao::liberando, this, &TDtmConsultas::desvincular);
    connect(&avisosConexao(), &TAvisosConexao::criada, this, &TDtmConsultas::vincular);
}

TDtmConsultas::~TDtmConsultas()
{
    // Unbinds before deleting, so no query is destroyed while still attached to the shared
    // connection and transaction.
    desvincular();
    delete QAuxiliar;
    delete QPesquisa;
    delete QConsulta;
}

void TDtmConsultas::FecharDataSets()
{
    if (DtmConexao)
        DtmConexao->conexao->closeDataSets();
}

void TDtmConsultas::vincular()
{
    for (kolvar::Query* q : {QConsulta, QPesquisa, QAuxiliar}) {
        q->close();
        // With no DtmConexao the queries end up with null connection and transaction; they are
        // still closed first.
        q->setConnection(DtmConexao ? DtmConexao->conexao : nullptr);
        q->setTransaction(DtmConexao ? DtmConexao->transacao : nullptr);
    }
}

void TDtmConsultas::desvincular()
{
    for (kolvar::Query* q : {QConsulta, QPesquisa, QAuxiliar}) {
        q->close();
        q->setConnection(nullptr);
        q->setTransaction(nullptr);
    }
}

namespace {
kolvar::data::LibraryModule<TDtmConsultas, DtmConsultas> lifetime;
}  // namespace

void criarDtmConsultas() { lifetime.criar(); }
void liberarDtmConsultas() { lifetime.liberar(); }
