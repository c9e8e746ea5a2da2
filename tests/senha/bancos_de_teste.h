#pragma once
// A pair of real, empty databases (registry and finance) made from the
// project's schemas in a private KOLVAR_ROOT, with every data module
// re-created on them: the screens then run exactly as in an agency.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "fb/connection.h"
#include "fb/value.h"
#include "temp_root.h"

namespace kolvar::test {

class BancosDeTeste {
public:
    // Creates both databases, points LOCAL_BD.CFG and params.ini at them and
    // re-creates DtmConexao, DtmConsultas, DtmCadastros and DtmFinanceLink.
    BancosDeTeste();
    // Frees the data modules first, so the files can go with the folder.
    ~BancosDeTeste();

    QString registro() const { return m_registro; }
    QString financas() const { return m_financas; }

    // Runs a statement on a connection of its own and commits it (rows the
    // screens then find, as if another workstation had written them).
    void executarRegistro(const QString& sql, const std::vector<std::pair<QString, fb::Value>>& params = {});
    void executarFinancas(const QString& sql, const std::vector<std::pair<QString, fb::Value>>& params = {});
    // The rows of a select run on a connection of its own: only what is committed.
    std::vector<std::vector<fb::Value>> consultarRegistro(const QString& sql);
    std::vector<std::vector<fb::Value>> consultarFinancas(const QString& sql);

    // A connection of its own to the registry, as a second workstation.
    std::unique_ptr<fb::Connection> outraEstacao() const;

private:
    TempRoot m_root;
    QString m_registro;
    QString m_financas;
    QByteArray m_programDirAntes;
    bool m_tinhaProgramDir = false;
};

// Rows of a select on any connection, in a transaction of its own.
std::vector<std::vector<fb::Value>> consultar(fb::Connection& conexao, const QString& sql);

}  // namespace kolvar::test
