// Two processes of the system on the same database files of one machine, with
// the embedded engine and no server: while this process keeps the registry
// database open, a second process (this test program again, in a child role)
// opens it through the data modules, saves, and this process sees the save;
// when both change the same row, the second is told at once ("nowait").
// A process in Firebird's default mode (Super) is refused meanwhile.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "schema/schema.h"
#include "temp_root.h"
#include "untfinancelink.h"

using namespace kolvar;

namespace {

const QStringList kParams = {QStringLiteral("user_name=SYSDBA")};
const char* kRole = "KOLVAR_TEST_PAPEL";

// A statement in a short transaction of its own, committed.
fb::Value exec(fb::Connection& c, const QString& sql)
{
    fb::Transaction t(&c, fb::systemTransactionParams());
    t.start();
    fb::Value v;
    {
        fb::Statement st(&c, &t);
        st.sql().setText(sql);
        if (sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
            st.open();
            if (st.fetch())
                v = st.value(0);
            st.close();
        } else {
            st.execute();
        }
    }
    t.commit();
    return v;
}

struct ChildRun {
    bool ended = false;
    int exitCode = -1;
    QString said;  // the child's lines starting with "papel: "
    qint64 ms = 0;
};

class SharedEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without configuration files the databases are root/kolvar/DB_KOLVAR.GDB
        // and root/quorvo/DB_QUORVO.FDB.
        m_registry = m_root.path() + QStringLiteral("/kolvar/DB_KOLVAR.GDB");
        QDir().mkpath(m_root.path() + QStringLiteral("/kolvar"));
        QDir().mkpath(m_root.path() + QStringLiteral("/quorvo"));
        schema::createRegistryDatabase(m_registry, kParams, schema::Writes::Async);
        schema::createFinanceDatabase(m_root.path() + QStringLiteral("/quorvo/DB_QUORVO.FDB"), kParams,
                                      schema::Writes::Async);
        m_connection.setDatabaseName(m_registry);
        m_connection.setParams(kParams);
        m_connection.connect();
        exec(m_connection, QStringLiteral("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO, "
                                          "LCOVALOR) VALUES ('20261216', 1, 10)"));
    }

    // This program again, running only SharedEngineChild.Role in the given role.
    ChildRun child(const QString& role, const QProcessEnvironment& extra = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRole), role);
        env.insert(QStringLiteral("KOLVAR_ROOT"), m_root.path());
        env.insert(QStringLiteral("KOLVAR_PROGRAM_DIR"), m_root.path());
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SharedEngineChild.Role")});
        ChildRun run;
        run.ended = p.waitForFinished(60000);
        run.ms = timer.elapsed();
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("papel: ")))
                run.said += line.mid(7) + QLatin1Char('\n');
        if (!run.ended)
            p.kill();
        return run;
    }

    // The stored amount, read in a new transaction.
    int valor() { return exec(m_connection, QStringLiteral("SELECT CAST(LCOVALOR AS INTEGER) FROM LCRENAVAM_COMPLEMENTO")).toInt(); }

    test::TempRoot m_root;
    QString m_registry;
    fb::Connection m_connection;
};

TEST_F(SharedEngine, OneProcessSavesAndTheOtherSeesIt)
{
    ASSERT_EQ(valor(), 10);
    // This process keeps the file open while the other saves.
    const ChildRun run = child(QStringLiteral("grava"));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0) << run.said.toStdString();
    EXPECT_EQ(run.said.toStdString(), "gravado\n");
    EXPECT_EQ(valor(), 25);
}

TEST_F(SharedEngine, TheSecondToChangeARowIsToldAtOnce)
{
    fb::Transaction mine(&m_connection, fb::systemTransactionParams());
    mine.start();
    fb::Statement st(&m_connection, &mine);
    st.sql().setText(QStringLiteral("UPDATE LCRENAVAM_COMPLEMENTO SET LCOVALOR = 11"));
    st.execute();

    const ChildRun run = child(QStringLiteral("disputa"));
    ASSERT_TRUE(run.ended) << "the second process waited for the lock";
    EXPECT_EQ(run.exitCode, 0) << run.said.toStdString();
    EXPECT_EQ(run.said.toStdString(), "conflito\n");
    mine.commit();
    EXPECT_EQ(valor(), 11);
}

TEST_F(SharedEngine, AProcessInTheServerModeIsRefusedMeanwhile)
{
    // Debian's own Firebird root: its firebird.conf leaves the default mode.
    QProcessEnvironment env;
    env.insert(QStringLiteral("FIREBIRD"), QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"));
    if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0/firebird.conf")))
        GTEST_SKIP() << "Debian's Firebird root is not where this test expects it";
    const ChildRun run = child(QStringLiteral("abre"), env);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0) << run.said.toStdString();
    EXPECT_TRUE(run.said.startsWith(QStringLiteral("recusado"))) << run.said.toStdString();
}

// The second process. Its data modules were created when the program started,
// on the databases its environment names.
TEST(SharedEngineChild, Role)
{
    const QString role = qEnvironmentVariable(kRole);
    if (role.isEmpty())
        GTEST_SKIP() << "runs only as the second process of SharedEngine";
    auto say = [](const QString& line) { std::printf("papel: %s\n", line.toLocal8Bit().constData()); };
    if (role == QLatin1String("abre")) {
        try {
            fb::Connection c(qEnvironmentVariable("KOLVAR_ROOT") + QStringLiteral("/kolvar/DB_KOLVAR.GDB"), kParams);
            c.connect();
            say(QStringLiteral("aberto"));
        } catch (const fb::Error& e) {
            say(QStringLiteral("recusado: ") + e.message().simplified());
        }
        return;
    }
    ASSERT_TRUE(DtmFinanceLink && DtmFinanceLink->ConexaoKolvar->connected());
    Query* q = DtmFinanceLink->QComplemento;
    q->setParam(QStringLiteral("LCOPROCESSO_DATA"), QStringLiteral("20261216"));
    q->setParam(QStringLiteral("LCOPROCESSO_NRO"), 1);
    q->open();
    ASSERT_EQ(q->recordCount(), 1);
    q->edit();
    q->fieldByName(QStringLiteral("LCOVALOR")).setAsString(QStringLiteral("25"));
    if (role == QLatin1String("grava")) {
        q->post();
        say(DtmFinanceLink->ComitarFinances() ? QStringLiteral("gravado") : QStringLiteral("falhou"));
    } else {
        try {
            q->post();
            say(QStringLiteral("gravou sem conflito"));
        } catch (const fb::Error& e) {
            say(e.isLockConflict() ? QStringLiteral("conflito") : QStringLiteral("erro: ") + e.message());
        }
        DtmFinanceLink->DesfazerFinances();
    }
    q->close();
}

}  // namespace
