// The soak through the Firebird server with two clerks at once: two clients,
// each a process of its own (the data modules are one per process), work at
// random on the same few processes, so that rows locked by the other and the
// save's check of another clerk's changes really happen. Each client checks
// as the embedded soak does (soak.h); at the end the books check finds no
// violation, and every payment row the clients made durable is there exactly
// once, with its amount, while nothing they were refused or closed unsaved
// is.
//
// Runs only with KOLVAR_TEST_SERVER=1 (CTest label "server"). Seeded:
// KOLVAR_SEED replays a run (client A takes the seed + 1, client B + 2);
// KOLVAR_SOAK_ATOS sets each client's acts (150), KOLVAR_SOAK_PROCESSOS the
// processes they share (6).
#include <cstdio>
#include <map>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

#include "data_modules.h"
#include "failing_commit.h"
#include "livros.h"
#include "random_receipts.h"
#include "scenario.h"
#include "side_connection.h"
#include "soak.h"
#include "test_databases.h"

namespace kolvar::test {
namespace {

int variavel(const char* nome, int padrao)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nome, &ok);
    return ok ? v : padrao;
}

// What one client left: its figures, the rows it made durable and removed.
struct Relato {
    SoakFigures figuras;
    std::map<int, int64_t> gravadas;  // LPGCODIGO -> cents
    std::set<int> removidas;
    QStringList recusas;
};

Relato lerRelato(const QString& arquivo)
{
    Relato r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return r;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linha = in.readLine();
        if (linha.startsWith(QLatin1String("FIGURAS ")))
            r.figuras = SoakFigures::fromLine(linha.mid(8));
        else if (linha.startsWith(QLatin1String("G ")))
            r.gravadas[linha.section(QLatin1Char(' '), 1, 1).toInt()] = linha.section(QLatin1Char(' '), 2, 2).toLongLong();
        else if (linha.startsWith(QLatin1String("R ")))
            r.removidas.insert(linha.section(QLatin1Char(' '), 1, 1).toInt());
        else if (linha.startsWith(QLatin1String("X ")))
            r.recusas << linha.mid(2);
    }
    return r;
}

TEST(SoakServidor, DoisClientesNosMesmosProcessos)
{
    KOLVAR_SKIP_WITHOUT_SERVER();
    if (qEnvironmentVariableIsSet("KOLVAR_SOAK_CLIENTE"))
        GTEST_SKIP() << "a client of the soak";
    const unsigned semente = unsigned(variavel("KOLVAR_SEED", 20261218));
    const int processos = variavel("KOLVAR_SOAK_PROCESSOS", 6);
    const int atos = variavel("KOLVAR_SOAK_ATOS", 150);
    std::printf("soak through the server: KOLVAR_SEED=%u, 2 clients x %d acts over %d processes\n", semente, atos,
                processos);
    std::fflush(stdout);

    QElapsedTimer relogio;
    relogio.start();
    TestDatabases db(Engine::Server);
    {
        SideConnection reg(db.registry(), db.params());
        SideConnection fin(db.finance(), db.params());
        Scenario cenario(reg, fin);
        cenario.basicCatalogs();
        seedPaymentMethodAccounts(cenario, fin);
        seedSoakProcesses(cenario, reg, processos, semente);
    }
    installFailingCommitTrigger(db.registry(), db.params());

    // The two clients, side by side.
    const QString pasta = db.root().path();
    QProcess clientes[2];
    const char* const nomes[2] = {"A", "B"};
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KOLVAR_SOAK_CLIENTE"), QString::fromLatin1(nomes[i]));
        env.insert(QStringLiteral("KOLVAR_SEED"), QString::number(semente + 1 + unsigned(i)));
        env.insert(QStringLiteral("KOLVAR_SOAK_ATOS"), QString::number(atos));
        env.insert(QStringLiteral("KOLVAR_SOAK_PROCESSOS"), QString::number(processos));
        env.insert(QStringLiteral("KOLVAR_SOAK_REGISTRO"), db.registry());
        env.insert(QStringLiteral("KOLVAR_SOAK_FINANCEIRO"), db.finance());
        env.insert(QStringLiteral("KOLVAR_SOAK_TRAVA"), pasta + QStringLiteral("/vez.lock"));
        env.insert(QStringLiteral("KOLVAR_SOAK_SAIDA"), pasta + QStringLiteral("/cliente%1.txt").arg(QLatin1String(nomes[i])));
        clientes[i].setProcessEnvironment(env);
        clientes[i].setProcessChannelMode(QProcess::MergedChannels);
        clientes[i].start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--gtest_filter=SoakCliente.*")});
        ASSERT_TRUE(clientes[i].waitForStarted());
    }
    Relato relatos[2];
    SoakFigures soma;
    for (int i = 0; i < 2; ++i) {
        const bool terminou = clientes[i].waitForFinished(20 * 60 * 1000);
        const QByteArray saida = clientes[i].readAll();
        EXPECT_TRUE(terminou && clientes[i].exitStatus() == QProcess::NormalExit && clientes[i].exitCode() == 0)
            << "client " << nomes[i] << " (KOLVAR_SEED=" << semente + 1 + unsigned(i) << "):\n"
            << saida.toStdString();
        relatos[i] = lerRelato(pasta + QStringLiteral("/cliente%1.txt").arg(QLatin1String(nomes[i])));
        soma += relatos[i].figuras;
    }
    if (HasFailure())
        return;

    // Nothing lost, nothing doubled: the rows are those the clients made
    // durable, less those they removed durably, each once with its amount.
    std::map<int, int64_t> esperadas;
    for (const Relato& r : relatos)
        for (const auto& [codigo, centavos] : r.gravadas)
            esperadas[codigo] = centavos;
    for (const Relato& r : relatos)
        for (int codigo : r.removidas)
            esperadas.erase(codigo);
    SideConnection reg(db.registry(), db.params());
    SideConnection fin(db.finance(), db.params());
    std::map<int, int64_t> gravadas;
    for (const Row& r : reg.rows(QStringLiteral("SELECT LPGCODIGO, LPGVALOR FROM LCRENAVAM_PAGAMENTO")))
        gravadas[r[0].toInt()] = r[1].toCurrency().toScaled(-2);
    for (const auto& [codigo, centavos] : gravadas) {
        const auto e = esperadas.find(codigo);
        EXPECT_TRUE(e != esperadas.end()) << "payment row " << codigo << " (" << centavos
                                          << " cents) is stored but no client made it durable";
        if (e != esperadas.end())
            EXPECT_EQ(e->second, centavos) << "payment row " << codigo;
    }
    for (const auto& [codigo, centavos] : esperadas)
        EXPECT_TRUE(gravadas.count(codigo)) << "payment row " << codigo << " (" << centavos
                                            << " cents) was made durable and is gone";

    const livros::Relatorio livro = livros::ConferirLivros(db.registry(), db.params(), db.finance(), db.params());
    EXPECT_EQ(livro.violacoes(), 0) << livro.texto().toStdString();

    std::printf("%s", soma.text().toUtf8().constData());
    std::printf("lancamentos: %d, linhas: %d, pagamentos: %d; violacoes: %d, avisos: %d; %.1f s; KOLVAR_SEED=%u\n",
                fin.scalar(QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(),
                fin.scalar(QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS")).toInt(),
                reg.scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO")).toInt(), livro.violacoes(),
                livro.avisos(), double(relogio.elapsed()) / 1000.0, semente);
    for (const Relato& r : relatos)
        for (const QString& x : r.recusas)
            std::printf("  recusa: %s\n", x.toUtf8().constData());
    // The two really met: the save's check of another clerk's change, and
    // rows held by the other. Whether a short run's clients overlap at all is
    // up to the scheduler (on a loaded machine one may finish before the other
    // gets going), so only the long form insists; both conflicts are also
    // made on purpose by the server save tests.
    if (atos >= 1000) {
        EXPECT_GT(soma.savesConflict, 0);
        EXPECT_GT(soma.savesLocked + soma.actsRefusedByLock, 0);
    } else if (soma.savesConflict == 0 && soma.savesLocked + soma.actsRefusedByLock == 0) {
        std::printf("note: the two clients did not meet in this short run\n");
    }
}

// One client of the test above, in a process of its own.
TEST(SoakCliente, UmCliente)
{
    if (!qEnvironmentVariableIsSet("KOLVAR_SOAK_CLIENTE"))
        GTEST_SKIP() << "started by SoakServidor";
    SoakSettings s;
    s.seed = unsigned(variavel("KOLVAR_SEED", 1));
    s.acts = variavel("KOLVAR_SOAK_ATOS", 150);
    s.processes = soakProcesses(variavel("KOLVAR_SOAK_PROCESSOS", 6));
    s.registry = qEnvironmentVariable("KOLVAR_SOAK_REGISTRO");
    s.finance = qEnvironmentVariable("KOLVAR_SOAK_FINANCEIRO");
    s.params = serverParams();
    s.concurrent = true;
    s.lockFile = qEnvironmentVariable("KOLVAR_SOAK_TRAVA");
    s.tag = qEnvironmentVariable("KOLVAR_SOAK_CLIENTE");
    SCOPED_TRACE(testing::Message() << "client " << s.tag.toStdString() << ", KOLVAR_SEED=" << s.seed);

    DataModules modulos;
    Soak soak(s);
    soak.run();

    QFile f(qEnvironmentVariable("KOLVAR_SOAK_SAIDA"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&f);
    out << "FIGURAS " << soak.figures().line() << '\n';
    for (const auto& [codigo, valor] : soak.committedRows())
        out << "G " << codigo << ' ' << valor.toScaled(-2) << '\n';
    for (int codigo : soak.removedRows())
        out << "R " << codigo << '\n';
    for (const QString& x : soak.refusalExamples())
        out << "X " << QString(x).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '))
            << '\n';
}

}  // namespace
}  // namespace kolvar::test
