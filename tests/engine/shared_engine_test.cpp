// Two processes of the system on the same database files of one machine, with
// the embedded engine and no server: while this process keeps the registry
// database open, a second process (this test program again, in a child role)
// opens it through the data modules, saves, and this process sees the save;
// when both change the same row, the second is told at once ("nowait").
// A process in Firebird's default mode (Super) is refused meanwhile.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/error.h"
#include "fb/transaction.h"
#include "side_connection.h"
#include "test_databases.h"
#include "untfinancelink.h"

using namespace kolvar;

namespace {

const char* kRole = "KOLVAR_TEST_PAPEL";

struct ChildRun {
    bool ended = false;
    int exitCode = -1;
    QString said;  // the child's lines starting with "papel: "
};

class SharedEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_reg.exec(QStringLiteral("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO, LCOVALOR) "
                                  "VALUES ('20261216', 1, 10)"));
    }

    // This program again, running only SharedEngineChild.Role in the given role.
    ChildRun child(const QString& role, const QProcessEnvironment& extra = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRole), role);
        for (const QString& key : extra.keys())
            env.insert(key, extra.value(key));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SharedEngineChild.Role")});
        ChildRun run;
        run.ended = p.waitForFinished(60000);
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("papel: ")))
                run.said += line.mid(7) + QLatin1Char('\n');
        if (!run.ended)
            p.kill();
        return run;
    }

    // The stored amount, read in a new transaction.
    int valor() { return m_reg.scalar(QStringLiteral("SELECT CAST(LCOVALOR AS INTEGER) FROM LCRENAVAM_COMPLEMENTO")).toInt(); }

    // Where the data modules find them without configuration files; this
    // process keeps the registry open through m_reg for the whole test.
    test::TestDatabases m_db;
    test::SideConnection m_reg{m_db.registry()};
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
    fb::Transaction mine(&m_reg.connection(), fb::systemTransactionParams());
    mine.start();
    test::execute(m_reg.connection(), mine, QStringLiteral("UPDATE LCRENAVAM_COMPLEMENTO SET LCOVALOR = 11"));

    const ChildRun run = child(QStringLiteral("disputa"));
    ASSERT_TRUE(run.ended) << "the second process waited for the lock";
    EXPECT_EQ(run.exitCode, 0) << run.said.toStdString();
    EXPECT_EQ(run.said.toStdString(), "conflito\n");
    mine.commit();
    EXPECT_EQ(valor(), 11);
}

// A screen that dies (killed, crashed) while it holds a row does not leave the
// row locked for the others: the engine of the next process clears the dead
// one's locks.
TEST_F(SharedEngine, ARowHeldByAKilledProcessIsFreeAgain)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kRole), QStringLiteral("segura"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SharedEngineChild.Role")});
    QByteArray said;
    while (!said.contains("papel: segurando") && p.waitForReadyRead(60000))
        said += p.readAllStandardOutput();
    ASSERT_TRUE(said.contains("papel: segurando")) << said.toStdString();
    p.kill();
    ASSERT_TRUE(p.waitForFinished(30000));

    EXPECT_EQ(m_reg.exec(QStringLiteral("UPDATE LCRENAVAM_COMPLEMENTO SET LCOVALOR = 12")), 1);
    EXPECT_EQ(valor(), 12);
}

TEST_F(SharedEngine, AProcessInTheServerModeIsRefusedMeanwhile)
{
    // Debian's own Firebird root: its firebird.conf leaves the default mode.
    QProcessEnvironment env;
    env.insert(QStringLiteral("FIREBIRD"), QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"));
    env.insert(QStringLiteral("KOLVAR_TEST_BANCO"), m_db.registry());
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
            fb::Connection c(qEnvironmentVariable("KOLVAR_TEST_BANCO"), test::embeddedParams());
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
    if (role == QLatin1String("segura")) {
        // Changes the row, says so, and waits to be killed.
        q->post();
        say(QStringLiteral("segurando"));
        std::fflush(stdout);
        QThread::sleep(120);
        return;
    }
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
