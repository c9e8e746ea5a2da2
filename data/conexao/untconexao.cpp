#include "untconexao.h"

#include "database_config.h"
#include "fb/connection.h"
#include "fb/transaction.h"
#include "module_support.h"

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
    static TAvisosConexao avisos;
    return avisos;
}

void criarDtmConexao()
{
    liberarDtmConexao();
    DtmConexao = new TDtmConexao;
    emit avisosConexao().criada();
}

void liberarDtmConexao()
{
    if (!DtmConexao)
        return;
    emit avisosConexao().liberando();
    delete DtmConexao;
    DtmConexao = nullptr;
}

namespace {
// The module lives exactly as long as the library: created when it is loaded,
// freed when it is unloaded. Not owned by the application object, whose
// lifetime a library cannot rely on (it may be gone before the library is).
struct LibraryLifetime {
    LibraryLifetime() { criarDtmConexao(); }
    ~LibraryLifetime() { liberarDtmConexao(); }
} lifetime;
}  // namespace
