// Server mode: with IP.CFG naming 127.0.0.1 and LOCAL_BD.CFG the folder, and
// params.ini naming the finance database on the same server, both databases
// are reached through the Firebird server. Needs the server of the test run
// (scripts/firebird-server.sh; KOLVAR_TEST_SERVER=1), otherwise skipped.
#include <memory>

#include <gtest/gtest.h>

#include "database_config.h"
#include "fb/error.h"
#include "fb/script.h"
#include "schema/demo.h"
#include "schema/schema.h"
#include "settings.h"
#include "side_connection.h"
#include "test_databases.h"

using namespace kolvar::test;
using kolvar::fb::Value;
using kolvar::schema::DemoProcess;

namespace {

// SetUp creates no database files. Each test creates what it needs, and TearDown drops only the
// databases whose names the test filled in.
class ServerMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        // When skipped, the names stay empty and TearDown drops nothing.
        KOLVAR_SKIP_WITHOUT_SERVER();
        // An existing value is kept; the variable is set before reload so the reloaded settings
        // see it.
        if (qEnvironmentVariableIsEmpty("KOLVAR_FIREBIRD_PASSWORD"))
            qputenv("KOLVAR_FIREBIRD_PASSWORD", "kolvar-test");
        kolvar::settings::reload();
        // A folder the server can use, named by IP.CFG, LOCAL_BD.CFG and params.ini; no files yet.
        databases = std::make_unique<TestDatabases>(Engine::Server, Contents::Nothing);
    }
    void TearDown() override
    {
        // AWrongPasswordIsRefused fills only registryName, so only the registry is dropped after
        // it. The drops run before databases.reset().
        if (!registryName.isEmpty())
            kolvar::fb::dropDatabase(registryName, kolvar::data::registryParams(false));
        if (!financeName.isEmpty())
            kolvar::fb::dropDatabase(financeName, kolvar::data::financeParams());
        databases.reset();
    }

    std::unique_ptr<TestDatabases> databases;
    QString registryName;
    QString financeName;
};

TEST_F(ServerMode, BothDatabasesThroughTheServer)
{
    registryName = kolvar::data::registryDatabaseName();
    financeName = kolvar::data::financeDatabaseName();
    // The name comes from IP.CFG and LOCAL_BD.CFG, so it carries the server address and the
    // fixture's folder.
    ASSERT_TRUE(registryName.startsWith(QStringLiteral("127.0.0.1:/tmp/kolvar-server-")));
    ASSERT_EQ(registryName, databases->registry());
    ASSERT_EQ(financeName, databases->finance());

    kolvar::schema::DemoOptions options;
    options.processes = 4;
    options.heavyProcess = false;
    const auto demo = kolvar::schema::createDemo(registryName, financeName, options,
                                                 kolvar::data::registryParams(false), kolvar::data::financeParams());
    // The demo process whose key the update below targets.
    const DemoProcess key = demo.withoutPlate;
    ASSERT_TRUE(key.isValid());

    // The shared registry connection and the finance connection, as the data modules open them.
    kolvar::fb::Connection registry(registryName, kolvar::data::registryParams(true));
    kolvar::fb::Connection finance(financeName, kolvar::data::financeParams());
    registry.connect();
    finance.connect();
    kolvar::fb::Transaction rt(&registry, kTpb);
    kolvar::fb::Transaction ft(&finance, kTpb);
    rt.start();
    ft.start();

    EXPECT_EQ(execute(registry, rt, QStringLiteral("UPDATE LCRENAVAM SET LROBSERVACAO=:O WHERE LRPROCESSO_DATA=:D AND LRPROCESSO_NRO=:N"),
                      {Value(QStringLiteral("ENTREGA NA AGÊNCIA")), Value(key.data), Value(key.nro)}),
              1);
    execute(finance, ft, QStringLiteral("INSERT INTO FIN_PLANOCONTAS (FPCCODIGO, FPCDESCRICAO, FPCSALDO) VALUES (:C, :D, 0)"),
            {Value("1.01.10.999999"), Value(QStringLiteral("JOÃO DA SILVA"))});
    // commitRetaining commits the work but leaves both transactions active, as the next two checks
    // require.
    rt.commitRetaining();
    ft.commitRetaining();
    EXPECT_TRUE(rt.active());
    EXPECT_TRUE(ft.active());

    // Read back in the retained transactions and from other attachments.
    EXPECT_EQ(scalar(registry, rt, QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM WHERE LRPROCESSO_DATA=:D AND LRPROCESSO_NRO=:N"),
                     {Value(key.data), Value(key.nro)}).toString(),
              QStringLiteral("ENTREGA NA AGÊNCIA"));
    // Fresh attachments see the update and the insert, so the data was committed on the server,
    // not only visible inside the retained transactions.
    kolvar::fb::Connection otherRegistry(registryName, kolvar::data::registryParams(false));
    kolvar::fb::Connection otherFinance(financeName, kolvar::data::financeParams());
    otherRegistry.connect();
    otherFinance.connect();
    kolvar::fb::Transaction ort(&otherRegistry, kTpb);
    kolvar::fb::Transaction oft(&otherFinance, kTpb);
    ort.start();
    oft.start();
    EXPECT_EQ(scalar(otherRegistry, ort, QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM WHERE LRPROCESSO_DATA=:D AND LRPROCESSO_NRO=:N"),
                     {Value(key.data), Value(key.nro)}).toString(),
              QStringLiteral("ENTREGA NA AGÊNCIA"));
    EXPECT_EQ(scalar(otherFinance, oft, QStringLiteral("SELECT FPCDESCRICAO FROM FIN_PLANOCONTAS WHERE FPCCODIGO='1.01.10.999999'")).toString(),
              QStringLiteral("JOÃO DA SILVA"));
    // The insert above went into FIN_PLANOCONTAS, so the postings count is still the one the demo
    // reported.
    EXPECT_EQ(scalar(otherFinance, oft, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), demo.postings);

    // Every transaction and attachment is closed within the test, so none remain when TearDown
    // drops the databases.
    ort.rollback();
    oft.rollback();
    rt.rollback();
    ft.rollback();
    otherRegistry.disconnect();
    otherFinance.disconnect();
    registry.disconnect();
    finance.disconnect();
}

TEST_F(ServerMode, AWrongPasswordIsRefused)
{
    registryName = kolvar::data::registryDatabaseName();
    kolvar::schema::createRegistryDatabase(registryName, kolvar::data::registryParams(false),
                                           kolvar::schema::Writes::Async);
    // The right user with a wrong password; connect must throw.
    kolvar::fb::Connection c(registryName, {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=not-the-password")});
    EXPECT_THROW(c.connect(), kolvar::fb::Error);
}

}  // namespace
