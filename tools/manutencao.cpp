// kolvar-manutencao: upkeep of the agency's registry database.
//
//   kolvar-manutencao estatisticas [--banco NOME]
//       Recomputes the statistics of the registry's indexes. A database grows
//       for years after its indexes were built; without fresh statistics the
//       optimizer stops using them and searches slow down. Schedule it (for
//       example nightly from cron) on the machine that reaches the database.
//   kolvar-manutencao atualizar [--banco NOME]
//       Upgrades an existing registry database to this version (adds the
//       missing indexes; safe to run again), then recomputes the statistics.
//       Run it while the agency is not working.
//
// Without --banco the database is the one the screens use (LOCAL_BD.CFG and
// IP.CFG of the configuration folder); the user and password are the
// settings' (see README). Exit status: 0 done, 1 failed, 2 wrong use.
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "database_config.h"
#include "fb/connection.h"
#include "fb/error.h"
#include "schema/maintenance.h"
#include "settings.h"

namespace {

void say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

void complain(const QString& text)
{
    std::fprintf(stderr, "kolvar-manutencao: %s\n", text.toLocal8Bit().constData());
}

void refresh(kolvar::fb::Connection& registry)
{
    QElapsedTimer timer;
    timer.start();
    const auto indexes = kolvar::schema::refreshIndexStatistics(registry);
    for (const auto& s : indexes)
        say(QStringLiteral("  %1 (%2): %3 -> %4")
                .arg(s.index, -31)
                .arg(s.table)
                .arg(s.before, 0, 'g', 6)
                .arg(s.after, 0, 'g', 6));
    say(QStringLiteral("Estatísticas recalculadas: %1 índices em %2 s")
            .arg(indexes.size())
            .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Manutenção do banco de cadastro (DB_KOLVAR.GDB).\n"
        "  estatisticas  recalcula as estatísticas dos índices (agende-o)\n"
        "  atualizar     atualiza um banco existente para esta versão e recalcula as estatísticas"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("comando"), QStringLiteral("estatisticas ou atualizar"));
    const QCommandLineOption banco(QStringLiteral("banco"),
                                   QStringLiteral("Banco de cadastro (caminho ou servidor:caminho)."),
                                   QStringLiteral("NOME"));
    parser.addOption(banco);
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    if (args.size() != 1 || (command != QLatin1String("estatisticas") && command != QLatin1String("atualizar"))) {
        complain(QStringLiteral("use: kolvar-manutencao estatisticas|atualizar [--banco NOME]"));
        return 2;
    }

    try {
        const QString name = parser.isSet(banco) ? parser.value(banco) : kolvar::data::registryDatabaseName();
        kolvar::fb::Connection registry(name, kolvar::data::registryParams(false));
        registry.connect();
        say(QStringLiteral("Banco de cadastro: %1").arg(name));
        if (command == QLatin1String("atualizar")) {
            kolvar::schema::upgradeRegistry(registry);
            say(QStringLiteral("Atualização aplicada: %1").arg(kolvar::schema::registryUpgradeScripts().join(QStringLiteral(", "))));
        }
        refresh(registry);
        registry.disconnect();
        return 0;
    } catch (const kolvar::fb::Error& e) {
        complain(e.message());
    } catch (const kolvar::data::ConfigReadError& e) {
        complain(e.message());
    }
    return 1;
}
