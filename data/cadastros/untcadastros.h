#pragma once
// TDtmCadastros: the budget-item catalog's own connection to the registry
// database and its own transaction, independent of the shared one (a row
// lock between the two behaves as between two workstations). Same database
// name rule as DtmConexao; the connection declares no character set.
//
//   QOrcamento  "SELECT", "  *", "FROM", "  CDORCAMENTO", "ORDER BY", "  ORCODIGO"
//               written back by SQLOrcamento (QOrcamento->updateSql())
//   QConsulta   a free query
#include <QObject>

#include "cadastros_export.h"

namespace kolvar {
class Query;
}
namespace kolvar::fb {
class Connection;
class Transaction;
}  // namespace kolvar::fb

class CADASTROS_EXPORT TDtmCadastros : public QObject {
    Q_OBJECT
public:
    explicit TDtmCadastros(QObject* parent = nullptr);
    ~TDtmCadastros() override;

    kolvar::fb::Connection* const conexao;
    kolvar::fb::Transaction* const transacao;
    kolvar::Query* const QConsulta;
    kolvar::Query* const QOrcamento;

    // Commit retaining; on failure Desfazer() and false, no message, no error.
    bool Comitar();
    // Rollback retaining. Throws the database error when the transaction is not active.
    void Desfazer();

    // Builds the database name and connects silently (constructor).
    void DataModuleCreate();
    // Closes the datasets open on conexao, then the connection (destructor).
    void DataModuleDestroy();
};

extern CADASTROS_EXPORT TDtmCadastros* DtmCadastros;

CADASTROS_EXPORT void criarDtmCadastros();
CADASTROS_EXPORT void liberarDtmCadastros();
