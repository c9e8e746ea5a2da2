// kolvar-demodb: creates the demo databases of the agency.
//
//   kolvar-demodb [--processes N] [--force] [--registry PATH] [--finance PATH]
//
// Without --registry/--finance the databases go where the data modules look
// for them: DB_KOLVAR.GDB by LOCAL_BD.CFG / IP.CFG of the configuration folder
// (default root/kolvar/DB_KOLVAR.GDB), DB_QUORVO.FDB by params.ini beside the
// program (default root/quorvo/DB_QUORVO.FDB). Existing databases are kept
// unless --force is given. A settings file with demo values is written when
// there is none (owner-only, mode 0600).
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "database_config.h"
#include "fb/connection.h"
#include "fb/error.h"
#include "fb/script.h"
#include "paths.h"
#include "schema/demo.h"
#include "schema/maintenance.h"
#include "settings.h"

namespace {

// Flushes after each line, so progress reaches a pipe or log right away and stays in order.
void say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Errors go to stderr with the program name in front. A failure here never stops the run by
// itself: main decides the exit status.
void complain(const QString& text)
{
    std::fprintf(stderr, "kolvar-demodb: %s\n", text.toLocal8Bit().constData());
}

// A plain path is a file of this machine; anything else ("host:path") is on a server.
bool isLocal(const QString& name)
{
    return name.startsWith(QLatin1Char('/'));
}

// A local database is checked on disk without opening it. A server one is checked by connecting,
// and any fb::Error (unreachable server, refused login) is read as "does not exist".
bool exists(const QString& name, const QStringList& params)
{
    if (isLocal(name))
        return QFileInfo::exists(name);
    try {
        kolvar::fb::Connection c(name, params);
        c.connect();
        return true;
    } catch (const kolvar::fb::Error&) {
        return false;
    }
}

// Drops the database through the engine first. If a local file is still there afterwards, it is
// deleted by hand; when that fails, the fb::Error reaches main's handler and the exit status is 1.
void remove(const QString& name, const QStringList& params)
{
    kolvar::fb::dropDatabase(name, params);
    if (isLocal(name) && QFileInfo::exists(name) && !QFile::remove(name))
        throw kolvar::fb::Error(QStringLiteral("não foi possível apagar %1").arg(name));
}

// Writes the demo settings only when there is no settings file: a file the
// operator already has is never touched.
void writeDemoSettings()
{
    // Checked before anything is created. A failure below only complains, so the databases are
    // still created.
    const QString file = kolvar::settings::settingsFile();
    if (QFileInfo::exists(file))
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QByteArray text =
        "; Configuração de demonstração (kolvar-demodb). Só o dono pode ler este arquivo.\n"
        "; Com o motor embutido as senhas do banco não são conferidas; com o servidor\n"
        "; (scripts/firebird-server.sh) use a senha do SYSDBA dele.\n"
        "[firebird]\n"
        "user=SYSDBA\n"
        "password=kolvar-test\n"
        "finance_password=kolvar-test\n"
        "[senha]\n"
        "padrao=KOLVAR\n"
        "[autorizacao]\n"
        "estorno=EST2026\n"
        "comissao=COM\n";
    // O_EXCL makes the open fail if the file appeared after the check above, so an existing file
    // is never overwritten. Mode 0600 is applied at creation, so the passwords are never readable
    // by others, even briefly.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        complain(QStringLiteral("não foi possível criar %1").arg(file));
        return;
    }
    // A short write counts as a failure, just like an error.
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    if (ok)
        say(QStringLiteral("Configuração de demonstração: %1").arg(file));
    else
        complain(QStringLiteral("falha ao gravar %1").arg(file));
}

}  // namespace

int main(int argc, char** argv)
{
    // The logo is drawn with fonts, which need a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built after the variable is set, because the platform plugin is chosen when the application
    // is constructed.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Cria os bancos de demonstração (cadastro e financeiro)."));
    parser.addHelpOption();
    const QCommandLineOption processes(QStringLiteral("processes"), QStringLiteral("Quantidade de processos."),
                                       QStringLiteral("N"), QStringLiteral("30"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Recria bancos que já existem."));
    const QCommandLineOption registry(QStringLiteral("registry"), QStringLiteral("Banco de cadastro (DB_KOLVAR.GDB)."),
                                      QStringLiteral("PATH"));
    const QCommandLineOption finance(QStringLiteral("finance"), QStringLiteral("Banco financeiro (DB_QUORVO.FDB)."),
                                     QStringLiteral("PATH"));
    parser.addOptions({processes, force, registry, finance});
    parser.process(app);

    bool numberOk = false;
    kolvar::schema::DemoOptions options;
    // The option defaults to "30". Input such as "abc" or "-1" ends with exit status 2 before any
    // file or database is touched.
    options.processes = parser.value(processes).toInt(&numberOk);
    if (!numberOk || options.processes < 0) {
        complain(QStringLiteral("--processes espera um número inteiro não negativo"));
        return 2;
    }

    try {
        // The settings are written and then reloaded before the names and params are read. That
        // way, on a first run, registryParams and financeParams already carry the demo user and
        // password.
        writeDemoSettings();
        kolvar::settings::reload();
        const QString registryName =
            parser.isSet(registry) ? parser.value(registry) : kolvar::data::registryDatabaseName();
        const QString financeName =
            parser.isSet(finance) ? parser.value(finance) : kolvar::data::financeDatabaseName();
        const QStringList registryParams = kolvar::data::registryParams(false);
        const QStringList financeParams = kolvar::data::financeParams();

        const bool haveRegistry = exists(registryName, registryParams);
        const bool haveFinance = exists(financeName, financeParams);
        // Without --force there are three cases. Both databases exist: they are kept and the exit
        // status is 0. Only one exists: exit status 1, since the postings of one point into the
        // other. Neither exists: both are created.
        if (!parser.isSet(force)) {
            if (haveRegistry && haveFinance) {
                say(QStringLiteral("Bancos mantidos (use --force para recriar):\n  %1\n  %2").arg(registryName, financeName));
                return 0;
            }
            if (haveRegistry || haveFinance) {
                complain(QStringLiteral("só um dos dois bancos existe (%1); os lançamentos de um apontam para o "
                                        "outro, use --force para recriar os dois")
                             .arg(haveRegistry ? registryName : financeName));
                return 1;
            }
        }
        // Only databases that exist are removed, so --force on a fresh machine goes straight to
        // creation.
        if (haveRegistry)
            remove(registryName, registryParams);
        if (haveFinance)
            remove(financeName, financeParams);
        // Only local paths get their folders created; a server path's folder is the server's
        // concern.
        for (const QString& name : {registryName, financeName}) {
            if (isLocal(name))
                QDir().mkpath(QFileInfo(name).absolutePath());
        }

        QElapsedTimer timer;
        // The timer covers creation and the statistics refresh, not the checks and removals above.
        timer.start();
        const kolvar::schema::DemoSummary s =
            kolvar::schema::createDemo(registryName, financeName, options, registryParams, financeParams);
        {
            // The indexes were built on empty tables: their statistics are
            // measured again on the filled ones, as the maintenance command does.
            kolvar::fb::Connection filled(registryName, registryParams);
            // A separate connection opened after createDemo, so the statistics are measured on the
            // filled tables. The block ends its lifetime before the summary is printed.
            filled.connect();
            kolvar::schema::refreshIndexStatistics(filled);
        }
        say(QStringLiteral("Banco de cadastro:   %1\nBanco financeiro:    %2").arg(registryName, financeName));
        say(QStringLiteral("%1 processos, %2 linhas de orçamento, %3 pagamentos, %4 lançamentos (%5 itens), "
                           "%6 guias, %7 contas; %8 s")
                .arg(s.processes)
                .arg(s.budgetRows)
                .arg(s.paymentRows)
                .arg(s.postings)
                .arg(s.postingLines)
                .arg(s.guides)
                .arg(s.accounts)
                .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
        // These special processes are printed only when the summary marks them valid; with a small
        // --processes some may not exist.
        if (s.heavy.isValid())
            say(QStringLiteral("Processo com 500 pagamentos: %1").arg(s.heavy.text()));
        if (s.mainJob.isValid())
            say(QStringLiteral("Ficha de demonstração (scripts/run.sh): processo %1").arg(s.mainJob.text()));
        if (s.withoutPlate.isValid())
            say(QStringLiteral("Veículo sem placa: processo %1").arg(s.withoutPlate.text()));
        say(QStringLiteral("Gerente: %1").arg(s.managerName));
        return 0;
    } catch (const kolvar::fb::Error& e) {
        complain(e.message());
    } catch (const kolvar::data::ConfigReadError& e) {
        complain(e.message());
    }
    // Reached from either handler, so database and configuration errors both end with status 1;
    // only a bad --processes gives 2.
    return 1;
}
