// The data modules through a Firebird server, reached by the IP.CFG route.
// Runs only with KOLVAR_TEST_SERVER=1 and a server listening on 127.0.0.1
// (scripts/firebird-server.sh); the SYSDBA password comes from
// KOLVAR_FIREBIRD_PASSWORD, as the data modules read it.
#include <gtest/gtest.h>

#include "data_modules.h"
#include "dataset/query.h"
#include "fb/connection.h"
#include "test_databases.h"
#include "untconexao.h"
#include "untdados.h"
#include "untfinancelink.h"

using namespace kolvar;

TEST(ServerMode, BothModulesWorkThroughTheServer)
{
    KOLVAR_SKIP_WITHOUT_SERVER();
    // Copies of the template pair in a folder the server (user firebird) can
    // use, named by IP.CFG, LOCAL_BD.CFG and params.ini.
    test::TestDatabases databases(test::Engine::Server);
    const QString registryName = databases.registry();

    test::DataModules modules;
    ASSERT_TRUE(DtmConexao->conexao->connected());
    EXPECT_EQ(DtmConexao->conexao->databaseName(), registryName);
    ASSERT_TRUE(DtmFinanceLink->Conexao->connected());
    ASSERT_TRUE(DtmFinanceLink->ConexaoKolvar->connected());

    // A write on the shared transaction, a retaining commit, a read from the
    // finance module's own registry connection.
    Query* q = DtmDados->QProcesso;
    q->setParam(QStringLiteral("LRPROCESSO_DATA"), QStringLiteral("20261216"));
    q->setParam(QStringLiteral("LRPROCESSO_NRO"), 1);
    q->open();
    q->append();
    q->fieldByName(QStringLiteral("LRPROCESSO_DATA")).setAsString(QStringLiteral("20261216"));
    q->fieldByName(QStringLiteral("LRPROCESSO_NRO")).setAsInteger(1);
    q->fieldByName(QStringLiteral("LROBSERVACAO")).setAsString(QStringLiteral("VIA SERVIDOR"));
    q->post();
    ASSERT_TRUE(DtmDados->Comitar());
    EXPECT_TRUE(q->active());

    Query* k = DtmFinanceLink->QConexao;
    k->sql().clear();
    k->sql() << QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM WHERE LRPROCESSO_NRO=1");
    k->open();
    ASSERT_EQ(k->recordCount(), 1);
    EXPECT_EQ(k->fieldByName(QStringLiteral("LROBSERVACAO")).asString(), QStringLiteral("VIA SERVIDOR"));
    k->close();

    // The finance side the same way.
    Query* pc = DtmFinanceLink->QPlanoContas;
    pc->setParam(QStringLiteral("FPCCODIGO"), QStringLiteral("6.01.07"));
    pc->open();
    pc->append();
    pc->fieldByName(QStringLiteral("FPCCODIGO")).setAsString(QStringLiteral("6.01.07"));
    pc->fieldByName(QStringLiteral("FPCDESCRICAO")).setAsString(QStringLiteral("VISTORIA"));
    pc->post();
    pc->close();
    ASSERT_TRUE(DtmFinanceLink->ComitarFinances());
    Query* f = DtmFinanceLink->QConsulta;
    f->sql().clear();
    f->sql() << QStringLiteral("SELECT FPCDESCRICAO FROM FIN_PLANOCONTAS WHERE FPCCODIGO='6.01.07'");
    f->open();
    EXPECT_EQ(f->fieldByName(QStringLiteral("FPCDESCRICAO")).asString(), QStringLiteral("VISTORIA"));
    f->close();
    q->close();
}
