/*
 * Builds the catalog module: its own connection and transaction, a free query, and QOrcamento over
 * CDORCAMENTO with hand-written statements that write rows back. It then connects silently, and
 * the library-scope LibraryModule creates it on load and frees it on unload. Comitar and Desfazer
 * act only on this module's transaction.
 */
#include "untcadastros.h"

#include "database_config.h"
#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/transaction.h"
#include "module_support.h"
#include "library_module.h"

TDtmCadastros* DtmCadastros = nullptr;

// Members are initialised in declaration order, which matches this list, so transacao receives a
// conexao that already exists and both queries receive both.
TDtmCadastros::TDtmCadastros(QObject* parent)
    : QObject(parent)
    , conexao(new kolvar::fb::Connection)
    , transacao(new kolvar::fb::Transaction(conexao))
    , QConsulta(new kolvar::Query(conexao, transacao))
    , QOrcamento(new kolvar::Query(conexao, transacao))
{
    setObjectName(QStringLiteral("DtmCadastros"));
    QConsulta->setObjectName(QStringLiteral("QConsulta"));
    QOrcamento->setObjectName(QStringLiteral("QOrcamento"));

    QOrcamento->sql().setLines({QStringLiteral("SELECT"), QStringLiteral("  *"), QStringLiteral("FROM"),
                                QStringLiteral("  CDORCAMENTO"), QStringLiteral("ORDER BY"), QStringLiteral("  ORCODIGO")});
    kolvar::UpdateSql& sqlOrcamento = QOrcamento->updateSql();
    sqlOrcamento.refreshSql.setLines({QStringLiteral("Select "), QStringLiteral("  ORCODIGO,"),
                                      QStringLiteral("  ORDESCRICAO,"), QStringLiteral("  ORCOD_PLANO_CONTAS"),
                                      QStringLiteral("from CDORCAMENTO "), QStringLiteral("where"),
                                      QStringLiteral("  ORCODIGO = :ORCODIGO")});
    // The where clause uses :OLD_ORCODIGO while the set list assigns :ORCODIGO, so a row whose
    // code was edited is still found by its former code.
    sqlOrcamento.modifySql.setLines({QStringLiteral("update CDORCAMENTO"), QStringLiteral("set"),
                                     QStringLiteral("  ORCOD_PLANO_CONTAS = :ORCOD_PLANO_CONTAS,"),
                                     QStringLiteral("  ORCODIGO = :ORCODIGO,"),
                                     QStringLiteral("  ORDESCRICAO = :ORDESCRICAO"), QStringLiteral("where"),
                                     QStringLiteral("  ORCODIGO = :OLD_ORCODIGO")});
    sqlOrcamento.insertSql.setLines({QStringLiteral("insert into CDORCAMENTO"),
                                     QStringLiteral("  (ORCOD_PLANO_CONTAS, ORCODIGO, ORDESCRICAO)"),
                                     QStringLiteral("values"),
                                     QStringLiteral("  (:ORCOD_PLANO_CONTAS, :ORCODIGO, :ORDESCRICAO)")});
    sqlOrcamento.deleteSql.setLines({QStringLiteral("delete from CDORCAMENTO"), QStringLiteral("where"),
                                     QStringLiteral("  ORCODIGO = :OLD_ORCODIGO")});

    // Connects only after the statements are set; false means the connection declares no character
    // set, unlike the shared one.
    DataModuleCreate();
}

TDtmCadastros::~TDtmCadastros()
{
    // The connection is closed first, then objects are deleted in reverse order of creation: the
    // queries before the transaction and connection they run on.
    DataModuleDestroy();
    delete QOrcamento;
    delete QConsulta;
    delete transacao;
    delete conexao;
}

void TDtmCadastros::DataModuleCreate()
{
    kolvar::data::connectRegistrySilently(*conexao, *transacao, false);
}

void TDtmCadastros::DataModuleDestroy()
{
    kolvar::data::closeConnection(*conexao);
}

bool TDtmCadastros::Comitar()
{
    return kolvar::data::commitRetainingOrRollBack(*transacao);
}

void TDtmCadastros::Desfazer()
{
    transacao->rollbackRetaining();
}

namespace {
kolvar::data::LibraryModule<TDtmCadastros, DtmCadastros> lifetime;
}  // namespace

void criarDtmCadastros() { lifetime.criar(); }
void liberarDtmCadastros() { lifetime.liberar(); }
