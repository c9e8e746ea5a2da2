/*
 * Gives each test its own registry and finance databases, copied from a pair built once per run
 * from the schemas into a temporary folder. The constructor points LOCAL_BD.CFG and params.ini at
 * the copies, sets KOLVAR_PROGRAM_DIR and creates the data modules. The destructor frees the
 * modules in reverse order and puts the variable back. Each statement or query helper opens a
 * connection and transaction of its own, so what it writes is committed before the screens look,
 * and what it reads is only committed data.
 */
#include "bancos_de_teste.h"

#include "fb/statement.h"
#include "fb/transaction.h"
#include "schema/schema.h"
#include "untcadastros.h"
#include "untconexao.h"
#include "untconsultas.h"
#include "untfinancelink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace kolvar::test {

namespace {

// Params are bound by name before execute, and commit comes only after it, so a statement that
// throws never reaches the commit.
void executar(const QString& banco, const QString& sql, const std::vector<std::pair<QString, fb::Value>>& params)
{
    fb::Connection conexao(banco);
    conexao.connect();
    fb::Transaction transacao(&conexao);
    transacao.start();
    fb::Statement st(&conexao, &transacao);
    st.sql().setText(sql);
    for (const auto& [nome, valor] : params)
        st.setParam(nome, valor);
    st.execute();
    transacao.commit();
}

// The connection lives only for this call; the rows come back as values, after consultar has
// closed its transaction.
std::vector<std::vector<fb::Value>> consultarBanco(const QString& banco, const QString& sql)
{
    fb::Connection conexao(banco);
    conexao.connect();
    return consultar(conexao, sql);
}

// Creating a database from the schemas takes seconds; each test gets a copy
// of a pair made once per run instead.
class Modelos {
public:
    // A function-local static is built on first use and lives until the process exits, so the
    // models outlast every test that copies them.
    static const Modelos& instancia()
    {
        static Modelos modelos;
        return modelos;
    }
    QString registro() const { return m_pasta.path() + QStringLiteral("/DB_KOLVAR.GDB"); }
    QString financas() const { return m_pasta.path() + QStringLiteral("/DB_QUORVO.FDB"); }

private:
    Modelos()
    {
        // The models are only written here; tests write only to their copies.
        schema::createRegistryDatabase(registro());
        schema::createFinanceDatabase(financas());
    }
    // As a member, it is constructed before the constructor body runs, so registro() and
    // financas() already have a folder there.
    QTemporaryDir m_pasta;
};

void copiar(const QString& de, const QString& para)
{
    // QFile::copy does not overwrite, so a fixture's root must not already hold these files.
    if (!QFile::copy(de, para))
        throw std::runtime_error("cannot copy the model database to " + para.toStdString());
    // The copy keeps the model's permissions, so the owner is given read and write to let the
    // database be opened for writing.
    QFile::setPermissions(para, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

std::vector<std::vector<fb::Value>> consultar(fb::Connection& conexao, const QString& sql)
{
    // Read-only and read_committed with rec_version and nowait: it sees the latest committed
    // versions and does not wait on rows that others hold.
    fb::Transaction transacao(&conexao, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                         QStringLiteral("nowait"), QStringLiteral("read")});
    transacao.start();
    fb::Statement st(&conexao, &transacao);
    st.sql().setText(sql);
    st.open();
    std::vector<std::vector<fb::Value>> linhas;
    while (st.fetch())
        linhas.push_back(st.row());
    st.close();
    transacao.commit();
    return linhas;
}

// The old value and whether it was set are saved before the constructor body changes the variable.
BancosDeTeste::BancosDeTeste()
    : m_programDirAntes(qgetenv("KOLVAR_PROGRAM_DIR"))
    , m_tinhaProgramDir(qEnvironmentVariableIsSet("KOLVAR_PROGRAM_DIR"))
{
    const QString pasta = m_root.path() + QStringLiteral("/bancos");
    QDir().mkpath(pasta);
    m_registro = pasta + QStringLiteral("/DB_KOLVAR.GDB");
    m_financas = pasta + QStringLiteral("/DB_QUORVO.FDB");
    copiar(Modelos::instancia().registro(), m_registro);
    copiar(Modelos::instancia().financas(), m_financas);

    // The config file holds the database folder followed by a newline.
    m_root.writeConfig(QStringLiteral("LOCAL_BD.CFG"), QFile::encodeName(pasta) + "\n");
    const QString programa = m_root.path() + QStringLiteral("/programa");
    QDir().mkpath(programa);
    QFile ini(programa + QStringLiteral("/params.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[QUORVO]\nPATH=" + QFile::encodeName(m_financas) + "\n");
    ini.close();
    // Set only after params.ini exists, so the data modules created next find it.
    qputenv("KOLVAR_PROGRAM_DIR", QFile::encodeName(programa));

    criarDtmConexao();  // DtmConsultas follows it
    criarDtmCadastros();
    criarDtmFinanceLink();
}

// The data modules are freed before the members are destroyed, so the temporary root goes last.
BancosDeTeste::~BancosDeTeste()
{
    liberarDtmFinanceLink();
    liberarDtmCadastros();
    liberarDtmConexao();
    // A variable that was set, even to empty, gets its value back; one that was absent is removed.
    if (m_tinhaProgramDir)
        qputenv("KOLVAR_PROGRAM_DIR", m_programDirAntes);
    else
        qunsetenv("KOLVAR_PROGRAM_DIR");
}

void BancosDeTeste::executarRegistro(const QString& sql, const std::vector<std::pair<QString, fb::Value>>& params)
{
    executar(m_registro, sql, params);
}

void BancosDeTeste::executarFinancas(const QString& sql, const std::vector<std::pair<QString, fb::Value>>& params)
{
    executar(m_financas, sql, params);
}

std::vector<std::vector<fb::Value>> BancosDeTeste::consultarRegistro(const QString& sql)
{
    return consultarBanco(m_registro, sql);
}

std::vector<std::vector<fb::Value>> BancosDeTeste::consultarFinancas(const QString& sql)
{
    return consultarBanco(m_financas, sql);
}

// The caller owns the connection; it starts with no transaction.
std::unique_ptr<fb::Connection> BancosDeTeste::outraEstacao() const
{
    auto conexao = std::make_unique<fb::Connection>(m_registro);
    conexao->connect();
    return conexao;
}

}  // namespace kolvar::test
