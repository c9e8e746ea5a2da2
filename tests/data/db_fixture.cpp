/*
 * Builds the per-test database fixture. A registry and finance database pair is created once from
 * the schema in a temporary directory, and each test gets its own copy of that pair in the places
 * worked out from its private root. SetUp then creates the five data modules, and TearDown frees
 * them before clearing the program-directory variable. SideConnection gives a test its own
 * connection, with each statement in a short transaction of its own. addFailingCommitTrigger
 * installs a database-level commit trigger that stays inactive until a test inserts a row into
 * FALHA_COMMIT.
 */
#include "db_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "fb/connection.h"
#include "fb/script.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "paths.h"
#include "schema/schema.h"
#include "untcadastros.h"
#include "untconexao.h"
#include "untconsultas.h"
#include "untdados.h"
#include "untfinancelink.h"

namespace kolvar::test {

struct SideConnection::Impl {
    fb::Connection connection;
};

SideConnection::SideConnection(const QString& databaseName, const QStringList& params)
    : d(new Impl)
{
    d->connection.setDatabaseName(databaseName);
    d->connection.setParams(params);
    d->connection.connect();
}

SideConnection::~SideConnection()
{
    delete d;
}

void SideConnection::exec(const QString& sql)
{
    // Each call starts and commits its own read-committed, record-version transaction with nowait,
    // so a lock conflict with a module's open transaction fails at once instead of waiting.
    fb::Transaction t(&d->connection, {"read_committed", "rec_version", "nowait"});
    t.start();
    {
        // The statement lives in an inner scope so it is destroyed before the commit ends the
        // transaction it is bound to.
        fb::Statement st(&d->connection, &t);
        st.sql().setText(sql);
        st.execute();
    }
    t.commit();
}

fb::Value SideConnection::scalar(const QString& sql)
{
    fb::Transaction t(&d->connection, {"read_committed", "rec_version", "nowait"});
    t.start();
    fb::Value v;
    {
        fb::Statement st(&d->connection, &t);
        st.sql().setText(sql);
        st.open();
        // With no row, v stays the default-constructed fb::Value.
        if (st.fetch())
            v = st.value(0);
        st.close();
    }
    t.commit();
    return v;
}

QStringList embeddedParams()
{
    return {QStringLiteral("user_name=SYSDBA")};
}

void criarModulos()
{
    criarDtmConexao();
    criarDtmConsultas();
    criarDtmDados();
    criarDtmCadastros();
    criarDtmFinanceLink();
}

void liberarModulos()
{
    liberarDtmFinanceLink();
    liberarDtmCadastros();
    liberarDtmDados();
    liberarDtmConsultas();
    liberarDtmConexao();
}

namespace {
// Creating a database from the schema takes seconds; every test gets a copy
// of one pair created for the whole program instead (a closed database file
// copies safely).
struct TemplateDatabases {
    QTemporaryDir dir;
    QString registry;
    QString finance;
    TemplateDatabases()
        : registry(dir.path() + QStringLiteral("/DB_KOLVAR.GDB"))
        , finance(dir.path() + QStringLiteral("/DB_QUORVO.FDB"))
    {
        schema::createRegistryDatabase(registry, embeddedParams());
        schema::createFinanceDatabase(finance, embeddedParams());
    }
};

const TemplateDatabases& templateDatabases()
{
    // Function-local static: the pair is built on first use by any test and kept until program
    // exit, when the QTemporaryDir removes its directory.
    static const TemplateDatabases databases;
    return databases;
}
}  // namespace

void DataModulesTest::SetUp()
{
    // Set before the paths below are worked out and before the modules are created at the end of
    // SetUp.
    qputenv("KOLVAR_PROGRAM_DIR", QFile::encodeName(m_root.path()));
    m_registry = paths::windowsFolder(QStringLiteral("C:\\ZELQUA\\KOLVAR")) + QStringLiteral("/DB_KOLVAR.GDB");
    m_finance = paths::windowsFile(QStringLiteral("C:\\ZELQUA\\Quorvo\\DB_QUORVO.FDB"));
    QDir().mkpath(QFileInfo(m_registry).path());
    QDir().mkpath(QFileInfo(m_finance).path());
    // QFile::copy does not overwrite an existing file, so a stale copy fails here; ASSERT_TRUE
    // returns from SetUp, and the modules are never created on a missing database.
    ASSERT_TRUE(QFile::copy(templateDatabases().registry, m_registry));
    ASSERT_TRUE(QFile::copy(templateDatabases().finance, m_finance));
    // Created only once both database files are in place.
    criarModulos();
}

void DataModulesTest::TearDown()
{
    // Reverse of SetUp: the modules are freed while the program-directory variable still points at
    // this test's root.
    liberarModulos();
    qunsetenv("KOLVAR_PROGRAM_DIR");
}

void DataModulesTest::addFailingCommitTrigger(const QString& databaseName)
{
    fb::Connection c(databaseName, embeddedParams());
    c.connect();
    // SET TERM switches the terminator to ^ so the semicolons inside the trigger body stay in one
    // statement, and switches it back afterwards.
    fb::executeScript(c, QStringLiteral(
        "CREATE TABLE FALHA_COMMIT (X INTEGER);\n"
        "CREATE EXCEPTION E_FALHA_COMMIT 'commit recusado de proposito';\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T_FALHA_COMMIT ON TRANSACTION COMMIT AS\n"
        "BEGIN\n"
        "  IF (EXISTS(SELECT 1 FROM FALHA_COMMIT)) THEN EXCEPTION E_FALHA_COMMIT;\n"
        "END^\n"
        "SET TERM ; ^\n"));
    c.disconnect();
}

}  // namespace kolvar::test
