// kolvar-check: the books check over the registry and the finance database.
//
//   kolvar-check [--registry NAME] [--finance NAME]
//
// Without the options the databases are the ones the data modules use
// (LOCAL_BD.CFG / IP.CFG and params.ini; a server name such as
// "127.0.0.1:/srv/kolvar/DB_KOLVAR.GDB" works as well). Only reads. Prints
// every rule with its count and one example; exit status 0 with no violation,
// 1 with violations (warnings do not count), 2 when a database cannot be read.
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "database_config.h"
#include "fb/error.h"
#include "livros.h"

namespace {

void say(const QString& text, FILE* to = stdout)
{
    std::fprintf(to, "%s", text.toLocal8Bit().constData());
    std::fflush(to);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Confere os livros: lançamentos, pagamentos e orçamentos dos bancos de cadastro e financeiro."));
    parser.addHelpOption();
    const QCommandLineOption registry(QStringLiteral("registry"), QStringLiteral("Banco de cadastro (DB_KOLVAR.GDB)."),
                                      QStringLiteral("NOME"));
    const QCommandLineOption finance(QStringLiteral("finance"), QStringLiteral("Banco financeiro (DB_QUORVO.FDB)."),
                                     QStringLiteral("NOME"));
    parser.addOptions({registry, finance});
    parser.process(app);

    try {
        const QString registryName =
            parser.isSet(registry) ? parser.value(registry) : kolvar::data::registryDatabaseName();
        const QString financeName = parser.isSet(finance) ? parser.value(finance) : kolvar::data::financeDatabaseName();
        QElapsedTimer timer;
        timer.start();
        const kolvar::livros::Relatorio r = kolvar::livros::ConferirLivros(
            registryName, kolvar::data::registryParams(false), financeName, kolvar::data::financeParams());
        say(r.texto());
        say(QStringLiteral("Tempo: %1 s\n").arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
        if (r.violacoes() > 0) {
            say(QStringLiteral("Regras violadas: %1\n").arg(r.violadas().join(QStringLiteral(", "))), stderr);
            return 1;
        }
        return 0;
    } catch (const kolvar::fb::Error& e) {
        say(QStringLiteral("kolvar-check: %1\n").arg(e.message()), stderr);
    } catch (const kolvar::data::ConfigReadError& e) {
        say(QStringLiteral("kolvar-check: %1\n").arg(e.message()), stderr);
    }
    return 2;
}
