// From process start to a shown Ficha with its process loaded, against a
// floor: a bare Qt program that attaches the same two databases and shows one
// dialog (bench_piso_dialogo). Each run is a fresh process; the two kinds
// alternate, so load on the machine hits both alike.
//
// The Ficha side is the real program: build/bin/kolvar Ficha TFrmFicha on the
// heavy demo process (500 payment rows), with KOLVAR_LAUNCHER_TRACE=1, which
// reports the monotonic moment the screen is up; libTestFecharTela.so (in
// LD_PRELOAD) presses "Fechar" right after. The time is from just before the
// process is started to that moment.
//
//   bench_abrir_ficha [runs]
//
// The engine set-up is the system's (shared embedded engine); to measure
// Firebird's default mode instead, start it with
// FIREBIRD=/usr/lib/x86_64-linux-gnu/firebird/3.0 (every process it starts
// inherits it).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "fb/engine.h"
#include "paths.h"
#include "schema/demo.h"

namespace {

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Medida {
    double ms = -1;     // wall clock, from just before the start to the report
    double cpuMs = -1;  // processor time the process used up to the report
};

// Starts the program and reads its report, a line "<marker> <monotonic ns>
// cpu <processor ns>" on `channel`; ms stays -1 on failure.
Medida medir(const QString& program, const QStringList& args, const QProcessEnvironment& env,
             QProcess::ProcessChannel channel, const QString& marker)
{
    QProcess p;
    p.setProcessEnvironment(env);
    const long long t0 = monotonicNs();
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return {};
    }
    p.setReadChannel(channel);
    const QString text = QString::fromLocal8Bit(p.readAll());
    const QRegularExpression re(QRegularExpression::escape(marker) + QStringLiteral(" (\\d+) cpu (\\d+)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) {
        std::fprintf(stderr, "%s did not report \"%s\":\n%s\n", qPrintable(program), qPrintable(marker),
                     qPrintable(text));
        return {};
    }
    return {double(m.captured(1).toLongLong() - t0) / 1e6, double(m.captured(2).toLongLong()) / 1e6};
}

void relatar(const char* what, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("  %-34s median %7.1f ms  min %7.1f  max %7.1f\n", what, mediana(v), v.front(), v.back());
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    const QString bin = QCoreApplication::applicationDirPath();
    QTemporaryDir root;
    qputenv("KOLVAR_ROOT", QFile::encodeName(root.path()));
    qputenv("KOLVAR_PROGRAM_DIR", QFile::encodeName(root.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // FIREBIRD and FIREBIRD_LOCK as the system sets them, for every process started here.
    const kolvar::fb::engine::Folders& engine = kolvar::fb::engine::prepare();

    const QString registry =
        kolvar::paths::windowsFolder(QStringLiteral("C:\\ZELQUA\\KOLVAR")) + QStringLiteral("/DB_KOLVAR.GDB");
    const QString finance = kolvar::paths::windowsFile(QStringLiteral("C:\\ZELQUA\\Quorvo\\DB_QUORVO.FDB"));
    QDir().mkpath(QFileInfo(registry).path());
    QDir().mkpath(QFileInfo(finance).path());
    const QStringList params = {QStringLiteral("user_name=SYSDBA")};
    const auto demo = kolvar::schema::createDemo(registry, finance, kolvar::schema::DemoOptions(), params, params);
    const QString processo = QStringLiteral("%1.%2").arg(demo.heavy.data).arg(demo.heavy.nro, 3, 10, QLatin1Char('0'));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOLVAR_LAUNCHER_TRACE"), QStringLiteral("1"));
    env.insert(QStringLiteral("KOLVAR_NONINTERACTIVE"), QStringLiteral("1"));
    QProcessEnvironment fichaEnv = env;
    fichaEnv.insert(QStringLiteral("LD_PRELOAD"), bin + QStringLiteral("/../lib/libTestFecharTela.so"));
    fichaEnv.insert(QStringLiteral("KOLVAR_TEST_TELA_FILE"), root.filePath(QStringLiteral("tela.txt")));

    std::vector<double> ficha, piso, razoes, fichaCpu, pisoCpu;
    for (int i = 0; i < runs; ++i) {
        const Medida f = medir(bin + QStringLiteral("/kolvar"),
                               {QStringLiteral("Ficha"), QStringLiteral("TFrmFicha"), QStringLiteral("-processo=") + processo,
                                QStringLiteral("-usuario=1")},
                               fichaEnv, QProcess::StandardError, QStringLiteral("kolvar-trace: tela mostrada"));
        const Medida b = medir(bin + QStringLiteral("/bench_piso_dialogo"), {registry, finance}, env,
                               QProcess::StandardOutput, QStringLiteral("mostrado"));
        if (f.ms < 0 || b.ms < 0)
            return 1;
        ficha.push_back(f.ms);
        piso.push_back(b.ms);
        razoes.push_back(f.ms / b.ms);
        fichaCpu.push_back(f.cpuMs);
        pisoCpu.push_back(b.cpuMs);
    }
    std::printf("process %s (500 payment rows), %d runs of each, alternating\n", qPrintable(processo), runs);
    std::printf("engine root %s, lock folder %s\n", qPrintable(engine.root), qPrintable(engine.lock));
    relatar("process start to shown Ficha:", ficha);
    relatar("floor (bare Qt, two attachments):", piso);
    std::printf("  ratio of medians %.2f; per-run ratios median %.2f (min %.2f, max %.2f)\n", mediana(ficha) / mediana(piso),
                mediana(razoes), *std::min_element(razoes.begin(), razoes.end()),
                *std::max_element(razoes.begin(), razoes.end()));
    relatar("processor time, Ficha:", fichaCpu);
    relatar("processor time, floor:", pisoCpu);
    std::printf("  processor-time ratio of medians %.2f\n", mediana(fichaCpu) / mediana(pisoCpu));
    return 0;
}
