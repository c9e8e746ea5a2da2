// The real program with the real Ficha module on real demo databases, through
// the embedded engine and through the Firebird server: after a normal close,
// an unknown class and an empty class name the program ends with status 0 and
// the module is really unloaded (its data modules are freed with it, not by
// the exit handlers).
//
// The Ficha is closed the way a clerk closes it: libTestFecharTela.so, put in
// LD_PRELOAD of the program, presses the screen's "Fechar" once it is up.
#include <memory>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "schema/demo.h"
#include "test_databases.h"

namespace {

using kolvar::test::buildDir;
using kolvar::test::Contents;
using kolvar::test::Engine;
using kolvar::test::TestDatabases;

struct Execucao {
    int exitCode = -1;   // -2: ended by a signal
    QString tela;        // what the screen showed (see fechartela.cpp)
    QString err;
};

enum class Modo { Embutido, Servidor };

class LauncherFicha : public ::testing::TestWithParam<Modo> {
protected:
    void SetUp() override
    {
        if (GetParam() == Modo::Servidor)
            KOLVAR_SKIP_WITHOUT_SERVER();
        m_db = std::make_unique<TestDatabases>(GetParam() == Modo::Servidor ? Engine::Server : Engine::Embedded,
                                               Contents::Nothing);
        // A small agency; the process opened has receipts, a reversal and a budget.
        kolvar::schema::DemoOptions options;
        options.processes = 6;
        options.heavyProcess = false;
        const kolvar::schema::DemoSummary demo =
            kolvar::schema::createDemo(m_db->registry(), m_db->finance(), options, m_db->params(), m_db->params());
        ASSERT_TRUE(demo.withReversal.isValid());
        m_processo = demo.withReversal.data + QStringLiteral(".")
                     + QStringLiteral("%1").arg(demo.withReversal.nro, 3, 10, QLatin1Char('0'));
    }

    Execucao launch(const QStringList& args) const
    {
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("tela.txt"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KOLVAR_NONINTERACTIVE"), QStringLiteral("1"));
        env.insert(QStringLiteral("KOLVAR_LAUNCHER_TRACE"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), buildDir() + QStringLiteral("/lib/libTestFecharTela.so"));
        env.insert(QStringLiteral("KOLVAR_TEST_TELA_FILE"), record);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(buildDir() + QStringLiteral("/bin/kolvar"), args);
        EXPECT_TRUE(p.waitForFinished(120000)) << "the program did not end: " << p.errorString().toStdString();
        Execucao run;
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        run.err = QString::fromLocal8Bit(p.readAllStandardError());
        QFile f(record);
        if (f.open(QIODevice::ReadOnly))
            run.tela = QString::fromUtf8(f.readAll());
        return run;
    }

    // KOLVAR_ROOT and KOLVAR_PROGRAM_DIR point into it while it lives; the
    // program inherits them.
    std::unique_ptr<TestDatabases> m_db;
    QString m_processo;
};

TEST_P(LauncherFicha, ClosingTheLoadedFichaEndsWithStatusZero)
{
    const Execucao run = launch({QStringLiteral("Ficha"), QStringLiteral("TFrmFicha"),
                            QStringLiteral("-processo=") + m_processo, QStringLiteral("-usuario=1")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The real screen was up with its process loaded, and "Fechar" closed it.
    EXPECT_TRUE(run.tela.contains(QStringLiteral("tela TFrmFicha\n"))) << run.tela.toStdString();
    EXPECT_TRUE(run.tela.contains(QStringLiteral("LblProcesso=") + m_processo.left(8))) << run.tela.toStdString();
    EXPECT_TRUE(run.tela.contains(QStringLiteral("clicado BtnFechar"))) << run.tela.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("kolvar-trace: modulo descarregado"))) << run.err.toStdString();
}

TEST_P(LauncherFicha, UnknownOrEmptyClassEndsSilentlyWithStatusZero)
{
    for (const QString& classe : {QStringLiteral("TFrmNada"), QString()}) {
        const Execucao run = launch({QStringLiteral("Ficha"), classe});
        EXPECT_EQ(run.exitCode, 0) << "class [" << classe.toStdString() << "]\n" << run.err.toStdString();
        EXPECT_TRUE(run.tela.isEmpty()) << run.tela.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("kolvar-trace: modulo descarregado"))) << run.err.toStdString();
    }
}

// The registry database cannot be opened (LOCAL_BD.CFG holds a 5 MB line),
// the finance database can: the screen reports the failed connection once,
// briefly, and closing it adds no error about the registry side's transaction,
// which never started.
TEST_P(LauncherFicha, AFailedConnectionIsReportedBrieflyAndTheScreenClosesCleanly)
{
    if (GetParam() == Modo::Servidor)
        GTEST_SKIP() << "the same on both engines";
    m_db->root().writeConfig(QStringLiteral("LOCAL_BD.CFG"), QByteArray(5 * 1024 * 1024, 'x') + "\n");
    const Execucao run = launch({QStringLiteral("Ficha"), QStringLiteral("TFrmFicha"),
                                 QStringLiteral("-processo=") + m_processo, QStringLiteral("-usuario=1")});
    EXPECT_EQ(run.exitCode, 0) << run.err.left(2000).toStdString();
    EXPECT_TRUE(run.tela.contains(QStringLiteral("clicado BtnFechar"))) << run.tela.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Sem conexão com o banco de dados"))) << run.err.left(2000).toStdString();
    // One message, from the screen's first statement; closing adds none.
    EXPECT_EQ(run.err.count(QStringLiteral("Erro:")), 1) << run.err.left(4000).toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("Transaction is not active"))) << run.err.left(4000).toStdString();
    EXPECT_LT(run.err.size(), 20000) << run.err.left(2000).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motores, LauncherFicha, ::testing::Values(Modo::Embutido, Modo::Servidor),
                         [](const ::testing::TestParamInfo<Modo>& info) {
                             return std::string(info.param == Modo::Embutido ? "Embutido" : "Servidor");
                         });

}  // namespace
