// From the launcher's start to a shown Ficha with its process loaded: each
// run is a fresh process that creates the application object, loads the
// Ficha module by name (its data modules connect to both databases as the
// libraries load), creates the screen through the class registry, hands it
// its context and shows it; the time ends when the show handler has looked
// the process up. Process start-up itself (exec, dynamic linking of Qt) is
// measured around it by the parent.
//
//   bench_abrir_ficha [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <dlfcn.h>

#include "classregistry.h"
#include "paths.h"
#include "schema/demo.h"
#include "untpadrao.h"

namespace {

using Clock = std::chrono::steady_clock;

int abrir(int argc, char** argv, const QString& processo)
{
    const auto t0 = Clock::now();
    setenv("TZ", ":/etc/localtime", 0);
    QApplication app(argc, argv);
    void* modulo = dlopen("libFicha.so", RTLD_NOW | RTLD_LOCAL);
    if (!modulo) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    QObject* obj = kolvar::ClassRegistry::instance().create(QStringLiteral("TFrmFicha"), &app);
    auto* tela = qobject_cast<TFrmPadrao*>(obj);
    if (!tela)
        return 1;
    tela->SetProcessoData(processo.left(8));
    tela->SetProcessoNro(processo.mid(9, 3).toInt());
    tela->SetCodUsuario(1);
    tela->show();
    QCoreApplication::processEvents();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("%.3f\n", ms);
    delete tela;
    dlclose(modulo);
    return 0;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && QByteArray(argv[1]) == "--abrir")
        return abrir(argc, argv, QString::fromLatin1(argv[2]));

    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    QTemporaryDir root;
    qputenv("KOLVAR_ROOT", QFile::encodeName(root.path()));
    qputenv("KOLVAR_PROGRAM_DIR", QFile::encodeName(root.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QString processo;
    {
        QApplication app(argc, argv);
        const QString registry =
            kolvar::paths::windowsFolder(QStringLiteral("C:\\ZELQUA\\KOLVAR")) + QStringLiteral("/DB_KOLVAR.GDB");
        const QString finance = kolvar::paths::windowsFile(QStringLiteral("C:\\ZELQUA\\Quorvo\\DB_QUORVO.FDB"));
        QDir().mkpath(QFileInfo(registry).path());
        QDir().mkpath(QFileInfo(finance).path());
        const QStringList params = {QStringLiteral("user_name=SYSDBA")};
        kolvar::schema::DemoOptions options;
        const auto demo = kolvar::schema::createDemo(registry, finance, options, params, params);
        processo = QStringLiteral("%1.%2").arg(demo.heavy.data).arg(demo.heavy.nro, 3, 10, QLatin1Char('0'));
    }

    std::vector<double> dentro, total;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        const auto t0 = Clock::now();
        p.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--abrir"), processo});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::fprintf(stderr, "run failed: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        total.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        dentro.push_back(p.readAllStandardOutput().trimmed().toDouble());
    }
    std::printf("process %s (500 payment rows), %d runs\n", qPrintable(processo), runs);
    std::printf("  application object to shown ficha: median %.1f ms, min %.1f ms\n", mediana(dentro),
                *std::min_element(dentro.begin(), dentro.end()));
    std::printf("  process start to exit (incl. the above): median %.1f ms\n", mediana(total));
    return 0;
}
