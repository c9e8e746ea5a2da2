// Starts the real launcher program with the real test module and reads back
// what the screen was given.
#include "temp_root.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct LaunchResult {
    int exitCode = -1;
    QString out;   // what the module recorded
    QString err;   // the launcher's standard error
};

QString LauncherPath() { return kolvar::test::buildDir() + QStringLiteral("/bin/kolvar"); }
QString ModulePath() { return kolvar::test::buildDir() + QStringLiteral("/lib/libTestContextScreen.so"); }

// Runs the launcher once with a fresh temporary directory that serves both as KOLVAR_ROOT and as
// the home of the record file, so no run sees another run's record. The directory is deleted when
// Launch returns, after the record has been read.
LaunchResult Launch(const QStringList& args)
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("contexto.txt"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // out is read back from this file. When nothing was written to it, the open below fails and
    // out stays empty, which the tests read as no screen having been loaded.
    env.insert(QStringLiteral("KOLVAR_TEST_CONTEXT_FILE"), record);
    env.insert(QStringLiteral("KOLVAR_NONINTERACTIVE"), QStringLiteral("1"));
    // With tracing on, the launcher writes "kolvar-trace:" lines to standard error; the context
    // test checks one of them.
    env.insert(QStringLiteral("KOLVAR_LAUNCHER_TRACE"), QStringLiteral("1"));
    // The offscreen platform lets the screens be created with no display attached.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KOLVAR_ROOT"), dir.path());
    p.setProcessEnvironment(env);
    p.start(LauncherPath(), args);
    // EXPECT rather than ASSERT, so a run that times out after 30 seconds still has its output
    // collected and reported.
    EXPECT_TRUE(p.waitForFinished(30000)) << "launcher did not end";
    LaunchResult run;
    // An exit code is only meaningful after a normal exit, so any other ending is recorded as -2.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    QFile f(record);
    if (f.open(QIODevice::ReadOnly))
        run.out = QString::fromUtf8(f.readAll());
    return run;
}

// Builds the exact line the module is expected to record. For example, ("20261216", 7, 0, 0) gives
// "ProcessoData=[20261216] ProcessoNro=7 CodUsuario=0 CodGrupo=0". The brackets make leading and
// inner blanks in the date visible.
QString Contexto(const QString& data, int nro, int usuario, int grupo)
{
    return QStringLiteral("ProcessoData=[%1] ProcessoNro=%2 CodUsuario=%3 CodGrupo=%4")
        .arg(data).arg(nro).arg(usuario).arg(grupo);
}

// name becomes the gtest parameter name, so it must be a valid test identifier.
struct ContextCase {
    const char* name;
    QStringList options;
    QString expected;
};

class LauncherContext : public ::testing::TestWithParam<ContextCase> {};

TEST_P(LauncherContext, ScreenReceivesContextAndModuleIsReleased)
{
    const ContextCase& c = GetParam();
    // The arguments are the module path, then the class name, then the case's options.
    const LaunchResult run = Launch(QStringList{ModulePath(), QStringLiteral("TFrmContexto")} << c.options);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Appending the newline makes this a whole-line match, so an expected "CodGrupo=5" cannot
    // match a recorded "CodGrupo=50".
    EXPECT_TRUE(run.out.contains(c.expected + QLatin1Char('\n')))
        << "got:\n" << run.out.toStdString();
    // The title is set only after the screen closed.
    EXPECT_FALSE(run.out.contains(QStringLiteral("Módulo Kolvar")));
    // Screen freed, leftover dialog freed, module unloaded, in that order.
    const int tela = run.out.indexOf(QStringLiteral("tela liberada"));
    // indexOf gives -1 when a marker is missing. Together with EXPECT_GE(tela, 0), the chained
    // comparisons require all three markers, in this order.
    const int deixado = run.out.indexOf(QStringLiteral("deixado liberado"));
    const int descarga = run.out.indexOf(QStringLiteral("modulo descarregado"));
    EXPECT_GE(tela, 0);
    EXPECT_GT(deixado, tela);
    EXPECT_GT(descarga, deixado);
    EXPECT_TRUE(run.err.contains(QStringLiteral("kolvar-trace: modulo descarregado"))) << run.err.toStdString();
}

// The expected values show how options are read. "1234" after the dot keeps 123 and "045" gives
// 45. Seven user digits "1234567" keep 123456. Zero and negative user codes give 0. Blanks are
// kept in the date part. For repeated options, the later one wins, and a bare process text counts
// as a -processo option.
INSTANTIATE_TEST_SUITE_P(
    Options, LauncherContext,
    ::testing::Values(
        ContextCase{"TwoArguments", {}, Contexto(QString(), 0, 0, 0)},
        ContextCase{"ProcessoOneDigit", {QStringLiteral("-processo=20261216.7")}, Contexto(QStringLiteral("20261216"), 7, 0, 0)},
        ContextCase{"ProcessoFourDigits", {QStringLiteral("-processo=20261216.1234")}, Contexto(QStringLiteral("20261216"), 123, 0, 0)},
        ContextCase{"BareProcessText", {QStringLiteral("20261216.045")}, Contexto(QStringLiteral("20261216"), 45, 0, 0)},
        ContextCase{"UsuarioSevenDigits", {QStringLiteral("-usuario=1234567")}, Contexto(QString(), 0, 123456, 0)},
        ContextCase{"UsuarioZero", {QStringLiteral("-usuario=0")}, Contexto(QString(), 0, 0, 0)},
        ContextCase{"UsuarioNegative", {QStringLiteral("-usuario=-5")}, Contexto(QString(), 0, 0, 0)},
        ContextCase{"Grupo", {QStringLiteral("-grupo=5")}, Contexto(QString(), 0, 0, 5)},
        ContextCase{"BlanksKept", {QStringLiteral("-processo= 2026 16.  9")}, Contexto(QStringLiteral(" 2026 16"), 9, 0, 0)},
        ContextCase{"LaterOptionWins", {QStringLiteral("-processo=20261216.001"), QStringLiteral("20261217.002"), QStringLiteral("-usuario=3"), QStringLiteral("-usuario=4")}, Contexto(QStringLiteral("20261217"), 2, 4, 0)},
        ContextCase{"AllTogether", {QStringLiteral("-processo=20261216.010"), QStringLiteral("-usuario=42"), QStringLiteral("-grupo=2")}, Contexto(QStringLiteral("20261216"), 10, 42, 2)}),
    [](const ::testing::TestParamInfo<ContextCase>& info) { return std::string(info.param.name); });

TEST(Launcher, OneArgumentOrNoneLoadsNothing)
{
    // With no arguments, or with a module but no class, the launcher ends normally and records
    // nothing.
    for (const QStringList& args : {QStringList{}, QStringList{ModulePath()}}) {
        const LaunchResult run = Launch(args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST(Launcher, CapitalPrefixIsAProcessTextWithABadNumber)
{
    // "-Processo=" with a capital letter is not taken as the option, so the whole text is read as
    // a bare process text whose number fails to parse.
    const LaunchResult run = Launch({ModulePath(), QStringLiteral("TFrmContexto"), QStringLiteral("-Processo=20261216.001")});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("não é um número de processo válido"))) << run.err.toStdString();
    // Created, freed without being shown.
    EXPECT_TRUE(run.out.contains(QStringLiteral("criado")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("tela liberada")));
    EXPECT_FALSE(run.out.contains(QStringLiteral("ProcessoData=")));
}

TEST(Launcher, NonNumericCodesStopBeforeLoading)
{
    // Invalid codes are refused before the module is loaded, so no record file appears.
    for (const QString& opt : {QStringLiteral("-usuario=abc"), QStringLiteral("-usuario="), QStringLiteral("-grupo=1x")}) {
        const LaunchResult run = Launch({ModulePath(), QStringLiteral("TFrmContexto"), opt});
        EXPECT_NE(run.exitCode, 0) << opt.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("não é um número inteiro válido"))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << "module was loaded for " << opt.toStdString();
    }
}

TEST(Launcher, ModuleThatCannotBeLoadedIsReported)
{
    const LaunchResult run = Launch({QStringLiteral("/nao/existe/libNada.so"), QStringLiteral("TFrmContexto")});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Não foi possível carregar o módulo"))) << run.err.toStdString();
}

TEST(Launcher, UnknownClassEndsSilently)
{
    // An unknown class is not an error: the module is still loaded and unloaded, no "Erro:" is
    // printed, and the exit code is 0.
    const LaunchResult run = Launch({ModulePath(), QStringLiteral("TFrmInexistente")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.out.contains(QStringLiteral("criado")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("modulo descarregado")));
    EXPECT_FALSE(run.err.contains(QStringLiteral("Erro:"))) << run.err.toStdString();
}

TEST(Launcher, ClassThatIsNotAScreenIsRefused)
{
    // The class exists but is not a screen. It is refused with an error, yet its object is still
    // freed and the module unloaded.
    const LaunchResult run = Launch({ModulePath(), QStringLiteral("TNaoTela")});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("não é uma tela do sistema"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("nao-tela liberada")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("modulo descarregado")));
}

}  // namespace
