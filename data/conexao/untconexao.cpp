/*
 * Creates the shared registry module, connecting with the Windows-1252 character set, and wraps
 * its lifetime so that observers hear of each new instance and each impending free.
 */
#include "untconexao.h"

#include "database_config.h"
#include "fb/connection.h"
#include "fb/transaction.h"
#include "module_support.h"
#include "library_module.h"

TDtmConexao* DtmConexao = nullptr;

TDtmConexao::TDtmConexao(QObject* parent)
    : QObject(parent)
    , conexao(new kolvar::fb::Connection)
    , transacao(new kolvar::fb::Transaction(conexao))
{
    setObjectName(QStringLiteral("DtmConexao"));
    DataModuleCreate();
}

TDtmConexao::~TDtmConexao()
{
    DataModuleDestroy();
    delete transacao;
    delete conexao;
}

void TDtmConexao::DataModuleCreate()
{
    kolvar::data::connectRegistrySilently(*conexao, *transacao, true);
}

void TDtmConexao::DataModuleDestroy()
{
    kolvar::data::closeConnection(*conexao);
}

TAvisosConexao& avisosConexao()
{
    // A function-local static, built on first use, so the notices exist independently of any
    // DtmConexao.
    static TAvisosConexao avisos;
    return avisos;
}

namespace {
// Tells the modules bound to the shared connection when it comes and goes.
void avisarCriada() { emit avisosConexao().criada(); }
// Runs before the delete, while DtmConexao and its connection still exist, so receivers can unbind
// from them.
void avisarLiberando() { emit avisosConexao().liberando(); }
kolvar::data::LibraryModule<TDtmConexao, DtmConexao> lifetime(avisarCriada, avisarLiberando);
}  // namespace

void criarDtmConexao() { lifetime.criar(); }
void liberarDtmConexao() { lifetime.liberar(); }
