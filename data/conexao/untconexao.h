#pragma once
// TDtmConexao: the shared connection to the registry database ("conexao") and
// its one transaction ("transacao"), used by every screen through DtmConsultas
// and DtmDados. The library creates the module when it is loaded and frees it
// when it is unloaded; criarDtmConexao()/liberarDtmConexao() do the same on
// demand (tests that change the configuration re-create it).
//
// Creation builds the database name (LOCAL_BD.CFG, IP.CFG: see
// data/common/database_config.h), connects and starts the transaction
// ("read_committed", "rec_version", "nowait"). A connection that cannot be
// opened is not reported: the module stays disconnected and the first
// statement a screen runs fails with the database's error.
//
// Re-creating the shared connection is safe for the modules whose queries run
// on it: avisosConexao() tells them before the old one goes ("liberando") and
// after the new one is ready ("criada"), and they re-bind their queries.
#include <QObject>

#include "conexao_export.h"

namespace kolvar::fb {
class Connection;
class Transaction;
}  // namespace kolvar::fb

class CONEXAO_EXPORT TDtmConexao : public QObject {
    Q_OBJECT
public:
    explicit TDtmConexao(QObject* parent = nullptr);
    ~TDtmConexao() override;

    // Owned by the module; never null while it exists.
    kolvar::fb::Connection* const conexao;
    kolvar::fb::Transaction* const transacao;

    // Builds the database name and connects (silently; see above). Called by
    // the constructor.
    void DataModuleCreate();
    // Closes every dataset open on conexao, then the connection (pending work
    // of the transaction is rolled back). Called by the destructor.
    void DataModuleDestroy();
};

extern CONEXAO_EXPORT TDtmConexao* DtmConexao;

// Frees the current module (if any) and creates a new one from the
// configuration as it is now.
CONEXAO_EXPORT void criarDtmConexao();
// Frees the module; DtmConexao becomes null.
CONEXAO_EXPORT void liberarDtmConexao();

// Notices about the shared connection for the modules bound to it.
class CONEXAO_EXPORT TAvisosConexao : public QObject {
    Q_OBJECT
signals:
    // DtmConexao is about to be freed: close and unbind what runs on it.
    void liberando();
    // A new DtmConexao exists: bind to it.
    void criada();
};
CONEXAO_EXPORT TAvisosConexao& avisosConexao();
