// The data modules through a Firebird server, reached by the IP.CFG route.
// Runs only with KOLVAR_TEST_SERVER=1 and a server listening on 127.0.0.1
// (scripts/firebird-server.sh); the SYSDBA password comes from
// KOLVAR_FIREBIRD_PASSWORD, as the data modules read it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "dataset/query.h"
#include "db_fixture.h"
#include "fb/connection.h"
#include "fb/script.h"
#include "schema/schema.h"
#include "untconexao.h"
#include "untdados.h"
#include "untfinancelink.h"

using namespace kolvar;

TEST(ServerMode, BothModulesWorkThroughTheServer)
{
    if (qgetenv("KOLVAR_TEST_SERVER") != "1")
        GTEST_SKIP() << "needs a running Firebird server: set KOLVAR_TEST_SERVER=1 (see scripts/firebird-server.sh)";

    test::TempRoot root;
    // The server process (user firebird) creates and opens the files here.
    QTemporaryDir folder(QStringLiteral("/tmp/kolvar-server-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    root.writeConfig(QStringLiteral("IP.CFG"), "127.0.0.1\n");
    root.writeConfig(QStringLiteral("LOCAL_BD.CFG"), QFile::encodeName(folder.path()) + "\n");
    const QString financeName = QStringLiteral("127.0.0.1:") + folder.path() + QStringLiteral("/DB_QUORVO.FDB");
    {
        QFile ini(root.path() + QStringLiteral("/params.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[QUORVO]\nPATH=" + financeName.toUtf8() + "\n");
    }
    qputenv("KOLVAR_PROGRAM_DIR", QFile::encodeName(root.path()));

    const QString registryName = QStringLiteral("127.0.0.1:") + folder.path() + QStringLiteral("/DB_KOLVAR.GDB");
    const QStringList params = {QStringLiteral("user_name=SYSDBA"),
                                QStringLiteral("password=") + qEnvironmentVariable("KOLVAR_FIREBIRD_PASSWORD")};
    schema::createRegistryDatabase(registryName, params);
    schema::createFinanceDatabase(financeName, params);

    test::criarModulos();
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

    test::liberarModulos();
    qunsetenv("KOLVAR_PROGRAM_DIR");
    fb::dropDatabase(registryName, params);
    fb::dropDatabase(financeName, params);
}
