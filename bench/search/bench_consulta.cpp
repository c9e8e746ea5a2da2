// The Ficha's process search at agency scale, against isql-fb on the same
// database through the same server, on a demo registry of many processes in
// two states: its index statistics as the demo's filling leaves them (indexes
// built on empty tables, every selectivity 0) and recomputed (what
// kolvar-manutencao estatisticas does).
//
//   bench_consulta --pasta DIR [--processos 100000] [--rodadas 5] [--servidor 127.0.0.1] [--caso TEXTO]
//   bench_consulta --pasta DIR --so-painel [--caso TEXTO]   the panel alone, for a profile
//   bench_consulta --pasta DIR --literal                     parameters against values in the text
//
// DIR keeps the databases between runs (making them takes minutes):
//   DIR/velho/DB_KOLVAR.GDB  statistics as filled      DIR/DB_QUORVO.FDB
//   DIR/atual/DB_KOLVAR.GDB  a copy, statistics recomputed
// The server runs as user firebird, so DIR must be a folder it can use. The
// SYSDBA password is the settings' (KOLVAR_FIREBIRD_PASSWORD).
//
// For every search method it prints, per database: the panel's time (the
// search handler until every row is in the grid's query, the grid shown and
// painted offscreen; the quickest of five per round), isql-fb's time to run
// and fetch the same statement (with its parameters written in) measured as
// the growth of an isql-fb session's wall time per repetition of the
// statement (the quickest of three sessions), their ratio (goal at most 1.2),
// the plans of both, isql's fetches, the panel's longest stall of the event
// loop while the rows came in, its 90th percentile and how many stalls of all
// passed a frame (16.7 ms), without the wait for the server's next rows, and
// the longest with that wait, and the fresh/stale ratio of the name
// searches (goals 0.5 for a full or rare name, 0.7 for SILVA). Rounds
// alternate both sides, so the machine's load falls on both.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTableView>

#include "regras.h"
#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "schema/demo.h"
#include "schema/maintenance.h"
#include "untcadastros.h"
#include "untconexao.h"
#include "untconsultas.h"
#include "untdados.h"
#include "untficha.h"
#include "untfinancelink.h"

using Clock = std::chrono::steady_clock;
using kolvar::consulta::Comando;
using kolvar::consulta::Metodo;

namespace {

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// One frame of a 60 Hz screen.
constexpr double kQuadroMs = 1000.0 / 60.0;

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Caso {
    QString nome;
    Metodo metodo;
    QString texto;
    QDate data1, data2;
};

struct Banco {
    QString nome;   // "velho" / "atual"
    QString arquivo;
    QString remoto() const;
};

QString g_servidor = QStringLiteral("127.0.0.1");

QString Banco::remoto() const
{
    return g_servidor + QLatin1Char(':') + arquivo;
}

QStringList parametrosServidor()
{
    return {QStringLiteral("user_name=SYSDBA"),
            QStringLiteral("password=") + qEnvironmentVariable("KOLVAR_FIREBIRD_PASSWORD"),
            QStringLiteral("lc_ctype=WIN1252")};
}

void morrer(const QString& texto)
{
    std::fprintf(stderr, "bench_consulta: %s\n", qPrintable(texto));
    std::exit(1);
}

// The statement of a case with its parameters written in, for isql-fb.
QString textoIsql(const Comando& c)
{
    QString sql = c.linhas.join(QLatin1Char('\n'));
    for (const auto& [nome, valor] : c.parametros) {
        QString literal;
        if (valor.kind() == kolvar::fb::Value::Kind::Date)
            literal = QLatin1Char('\'') + valor.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
        else
            literal = QLatin1Char('\'') + valor.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        sql.replace(QRegularExpression(QLatin1Char(':') + nome + QStringLiteral("\\b")), literal);
    }
    return sql;
}

// One isql-fb session on the database; returns its wall time in ms and
// leaves its output in *saida when asked.
double sessaoIsql(const Banco& b, const QByteArray& entrada, QByteArray* saida = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), qEnvironmentVariable("KOLVAR_FIREBIRD_PASSWORD"));
    p.setProcessEnvironment(env);
    if (!saida)
        p.setStandardOutputFile(QProcess::nullDevice());
    const auto t0 = Clock::now();
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("WIN1252"),
                                        b.remoto()});
    p.write(entrada);
    p.write("\nQUIT;\n");
    p.closeWriteChannel();
    if (!p.waitForFinished(600000))
        morrer(QStringLiteral("isql-fb não terminou"));
    const double t = ms(Clock::now() - t0);
    const QByteArray erros = p.readAllStandardError();
    if (p.exitCode() != 0 || !erros.trimmed().isEmpty())
        morrer(QStringLiteral("isql-fb falhou: ") + QString::fromLocal8Bit(erros));
    if (saida)
        *saida = p.readAllStandardOutput();
    return t;
}

// isql-fb's time per run of a statement: the wall time of a session that runs
// it n times, less that of a session that runs nothing, over n. Each session
// is the quickest of a few, so a moment of load on the machine does not count.
double tempoIsql(const Banco& b, const QString& sql, int n)
{
    QByteArray bloco;
    const QByteArray uma = sql.toLatin1() + ";\n";
    for (int i = 0; i < n; ++i)
        bloco += uma;
    double vazio = 1e30, cheio = 1e30;
    for (int i = 0; i < 3; ++i)
        vazio = std::min(vazio, sessaoIsql(b, QByteArray()));
    for (int i = 0; i < 3; ++i)
        cheio = std::min(cheio, sessaoIsql(b, bloco));
    return std::max(0.0, cheio - vazio) / n;
}

// Plan and fetches of one run, as isql-fb reports them.
struct InfoIsql {
    QString plano;
    QString fetches;
    QString elapsed;
};

InfoIsql infoIsql(const Banco& b, const QString& sql)
{
    QByteArray saida;
    sessaoIsql(b, "SET PLAN ON;\nSET STATS ON;\n" + sql.toLatin1() + ";\n", &saida);
    InfoIsql info;
    const QString texto = QString::fromLatin1(saida);
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        const QString t = linha.trimmed();
        if (t.startsWith(QLatin1String("PLAN")))
            info.plano = t;
        else if (t.startsWith(QLatin1String("Fetches")))
            info.fetches = t.section(QLatin1Char('='), 1).trimmed();
        else if (t.startsWith(QLatin1String("Elapsed time")))
            info.elapsed = t.section(QLatin1Char('='), 1).trimmed();
    }
    return info;
}

// The plan of the panel's own statement (with parameters), from the server.
QString planoPainel(const Banco& b, const Comando& c)
{
    kolvar::fb::Connection con(b.remoto(), parametrosServidor());
    con.connect();
    kolvar::fb::Transaction t(&con, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                     QStringLiteral("nowait")});
    t.start();
    kolvar::fb::Statement st(&con, &t);
    st.sql().setLines(c.linhas);
    return st.plan();
}

int contarLinhas(const Banco& b, const Comando& c)
{
    kolvar::fb::Connection con(b.remoto(), parametrosServidor());
    con.connect();
    kolvar::fb::Transaction t(&con, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                     QStringLiteral("nowait")});
    t.start();
    kolvar::fb::Statement st(&con, &t);
    st.sql().setLines(c.linhas);
    for (const auto& [nome, valor] : c.parametros)
        st.setParam(nome, valor);
    st.open();
    int n = 0;
    while (st.fetch())
        ++n;
    return n;
}

struct Medida {
    std::vector<double> painel, isql, pausa, pausaP90, pausaComEspera;
    int linhas = -1;
    int partes = 0;  // turns of the event loop while rows came in
    int acimaDeUmQuadro = 0;  // of them, own pauses longer than a frame
};

// Writes where the data modules find the databases: LOCAL_BD.CFG with the
// folder, IP.CFG with the server, params.ini with the finance database.
void configurar(const QString& raiz, const QString& programa, const QString& pastaCadastro, const QString& financeiro)
{
    const QString config = raiz + QStringLiteral("/kolvar/config");
    QDir().mkpath(config);
    const auto gravar = [](const QString& arquivo, const QByteArray& texto) {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size())
            morrer(QStringLiteral("não foi possível gravar ") + arquivo);
    };
    gravar(config + QStringLiteral("/LOCAL_BD.CFG"), QFile::encodeName(pastaCadastro) + "\n");
    gravar(config + QStringLiteral("/IP.CFG"), g_servidor.toLatin1() + "\n");
    gravar(programa + QStringLiteral("/params.ini"),
           "[QUORVO]\nPATH=" + g_servidor.toLatin1() + ":" + QFile::encodeName(financeiro) + "\n");
}

void criarModulos()
{
    criarDtmConexao();
    criarDtmConsultas();
    criarDtmDados();
    criarDtmCadastros();
    criarDtmFinanceLink();
}

void liberarModulos()
{
    liberarDtmFinanceLink();
    liberarDtmCadastros();
    liberarDtmDados();
    liberarDtmConsultas();
    liberarDtmConexao();
}

// One search through the panel: the handler, then the event loop until every
// row is read. Returns the time in ms; *pausas gets every stretch the event
// loop went without turning while the rows came in.
double buscarNoPainel(TFrmFicha& f, const Caso& c, std::vector<double>* pausas,
                      std::vector<double>* pausasComEspera = nullptr)
{
    f.CmbConsulta->setCurrentIndex(int(c.metodo));
    if (c.metodo == Metodo::DataCadastro) {
        f.DtpData1->setDate(c.data1);
        f.DtpData2->setDate(c.data2);
    } else {
        f.EdtParametro->setText(c.texto);
    }
    QApplication::processEvents();

    // A zero timer turns once per pass of the event loop: the gaps between
    // its turns are how long the screen stood still.
    std::vector<double> gaps, gapsComEspera;
    Clock::time_point ultima;
    int64_t esperaAnterior = 0;
    kolvar::Query* q = DtmDados->QConsulta;
    bool medindo = false;
    QTimer sonda;
    sonda.setInterval(0);
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        const auto agora = Clock::now();
        // The part's own time: the stretch less what it waited on the server
        // for the next rows (isql-fb waits for them too).
        const int64_t espera = q->fetchWaitNs();
        if (medindo) {
            gaps.push_back(ms(agora - ultima) - double(espera - esperaAnterior) / 1e6);
            gapsComEspera.push_back(ms(agora - ultima));
        }
        esperaAnterior = espera;
        ultima = agora;
        medindo = true;
    });

    const auto t0 = Clock::now();
    f.BtnConsultar2Click();
    if (f.ConsultaEmAndamento()) {
        esperaAnterior = q->fetchWaitNs();
        sonda.start();
        while (f.ConsultaEmAndamento())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        sonda.stop();
    }
    const double t = ms(Clock::now() - t0);
    // What is left to paint belongs to the search too.
    QApplication::processEvents();
    if (pausas)
        pausas->insert(pausas->end(), gaps.begin(), gaps.end());
    if (pausasComEspera)
        pausasComEspera->insert(pausasComEspera->end(), gapsComEspera.begin(), gapsComEspera.end());
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir raiz;
    QTemporaryDir programa;
    qputenv("KOLVAR_ROOT", QFile::encodeName(raiz.path()));
    qputenv("KOLVAR_PROGRAM_DIR", QFile::encodeName(programa.path()));
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption optPasta(QStringLiteral("pasta"), QStringLiteral("Pasta dos bancos."), QStringLiteral("DIR"));
    const QCommandLineOption optProcessos(QStringLiteral("processos"), QStringLiteral("Processos do demo."),
                                          QStringLiteral("N"), QStringLiteral("100000"));
    const QCommandLineOption optRodadas(QStringLiteral("rodadas"), QStringLiteral("Rodadas."), QStringLiteral("N"),
                                        QStringLiteral("5"));
    const QCommandLineOption optServidor(QStringLiteral("servidor"), QStringLiteral("Servidor Firebird."),
                                         QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption optCaso(QStringLiteral("caso"), QStringLiteral("Só os casos que contêm este texto."),
                                     QStringLiteral("TEXTO"));
    const QCommandLineOption optSoPainel(QStringLiteral("so-painel"),
                                         QStringLiteral("Só o painel, nas estatísticas recalculadas (para um perfil)."));
    const QCommandLineOption optLiteral(QStringLiteral("literal"),
                                        QStringLiteral("Só compara cada comando com parâmetros e com os valores "
                                                       "escritos no texto (como o isql-fb o roda)."));
    parser.addOptions({optPasta, optProcessos, optRodadas, optServidor, optCaso, optSoPainel, optLiteral});
    parser.process(app);
    if (!parser.isSet(optPasta))
        morrer(QStringLiteral("--pasta é obrigatório"));
    if (qEnvironmentVariableIsEmpty("KOLVAR_FIREBIRD_PASSWORD"))
        morrer(QStringLiteral("KOLVAR_FIREBIRD_PASSWORD não definido"));
    g_servidor = parser.value(optServidor);
    const int rodadas = std::max(1, parser.value(optRodadas).toInt());
    const QString pasta = QDir(parser.value(optPasta)).absolutePath();
    const Banco velho{QStringLiteral("velho"), pasta + QStringLiteral("/velho/DB_KOLVAR.GDB")};
    const Banco atual{QStringLiteral("atual"), pasta + QStringLiteral("/atual/DB_KOLVAR.GDB")};
    const QString financeiro = pasta + QStringLiteral("/DB_QUORVO.FDB");

    // ---- the databases, made once (embedded engine, before the server opens them)
    QDir().mkpath(pasta + QStringLiteral("/velho"));
    QDir().mkpath(pasta + QStringLiteral("/atual"));
    const QStringList embutido = {QStringLiteral("user_name=SYSDBA")};
    if (!QFileInfo::exists(velho.arquivo)) {
        kolvar::schema::DemoOptions o;
        o.processes = parser.value(optProcessos).toInt();
        QFile::remove(financeiro);
        const auto t0 = Clock::now();
        kolvar::schema::createDemo(velho.arquivo, financeiro, o, embutido, embutido);
        std::printf("demo de %d processos criado em %.0f s\n", o.processes, ms(Clock::now() - t0) / 1000);
    }
    if (!QFileInfo::exists(atual.arquivo)) {
        if (!QFile::copy(velho.arquivo, atual.arquivo))
            morrer(QStringLiteral("cópia do banco falhou"));
        kolvar::fb::Connection c(atual.arquivo, embutido);
        c.connect();
        kolvar::schema::refreshIndexStatistics(c);
    }
    for (const QString& f : {velho.arquivo, atual.arquivo, financeiro}) {
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("firebird:firebird"), f});
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    }

    // ---- the cases, taken from a process in the middle of the demo
    std::vector<Caso> casos;
    {
        kolvar::fb::Connection con(velho.remoto(), parametrosServidor());
        con.connect();
        kolvar::fb::Transaction t(&con, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                         QStringLiteral("nowait")});
        t.start();
        kolvar::fb::Statement total(&con, &t);
        total.sql() << QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM");
        total.open();
        total.fetch();
        const int64_t n = total.value(0).toInt64();
        total.close();
        kolvar::fb::Statement st(&con, &t);
        st.sql() << QStringLiteral("SELECT FIRST 1 SKIP ") + QString::number(n / 2)
                        + QStringLiteral(" LRPROCESSO_DATA, LRPROCESSO_NRO, LRFICHA, VEIPLACA, PRONOME, PROCPF_CNPJ,")
                 << QStringLiteral("CAST(LRDATACADASTRO AS DATE) FROM LCRENAVAM JOIN CDVEICULO ON VEICHASSI=LRCHASSI")
                 << QStringLiteral("JOIN CDPROPRIETARIO ON PROCODIGO=LRCODPROPRIETARIO")
                 << QStringLiteral("WHERE VEIPLACA <> '' ORDER BY LRPROCESSO_DATA, LRPROCESSO_NRO");
        st.open();
        if (!st.fetch())
            morrer(QStringLiteral("banco vazio"));
        const QString processo = st.value(0).toString() + QLatin1Char('.') + st.value(1).toString();
        const QDate dia = st.value(6).toDate();
        casos = {
            {QStringLiteral("placa"), Metodo::Placa, st.value(3).toString(), {}, {}},
            {QStringLiteral("nº processo"), Metodo::Processo, processo, {}, {}},
            {QStringLiteral("ficha"), Metodo::Ficha, st.value(2).toString(), {}, {}},
            {QStringLiteral("data (1 dia)"), Metodo::DataCadastro, {}, dia, dia},
            {QStringLiteral("data (30 dias)"), Metodo::DataCadastro, {}, dia.addDays(-29), dia},
            {QStringLiteral("nome completo"), Metodo::NomeCliente, st.value(4).toString(), {}, {}},
            {QStringLiteral("nome sem resultado"), Metodo::NomeCliente, QStringLiteral("XAVIER"), {}, {}},
            {QStringLiteral("nome SILVA"), Metodo::NomeCliente, QStringLiteral("SILVA"), {}, {}},
            {QStringLiteral("CPF/CNPJ"), Metodo::CpfCnpj, st.value(5).toString(), {}, {}},
        };
        std::printf("%lld processos; processo de referência %s\n", static_cast<long long>(n), qPrintable(processo));
    }
    if (parser.isSet(optCaso)) {
        const QString filtro = parser.value(optCaso);
        casos.erase(std::remove_if(casos.begin(), casos.end(), [&](const Caso& c) { return !c.nome.contains(filtro); }),
                    casos.end());
    }
    const auto comandoDe = [](const Caso& c) {
        return kolvar::consulta::MontarConsulta(c.metodo, c.texto, c.data1, c.data2);
    };
    if (parser.isSet(optLiteral)) {
        for (const Banco* b : {&velho, &atual}) {
            kolvar::fb::Connection con(b->remoto(), parametrosServidor());
            con.connect();
            kolvar::fb::Transaction t(&con, {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                             QStringLiteral("nowait")});
            t.start();
            for (const Caso& c : casos) {
                const Comando cmd = comandoDe(c);
                std::vector<double> comParam, literal;
                for (int i = 0; i < rodadas; ++i) {
                    for (int modo = 0; modo < 2; ++modo) {
                        kolvar::fb::Statement st(&con, &t);
                        if (modo == 0) {
                            st.sql().setLines(cmd.linhas);
                            for (const auto& [nome, valor] : cmd.parametros)
                                st.setParam(nome, valor);
                        } else {
                            st.sql().setText(textoIsql(cmd));
                        }
                        const auto t0 = Clock::now();
                        st.open();
                        while (st.fetch()) {
                        }
                        (modo == 0 ? comParam : literal).push_back(ms(Clock::now() - t0));
                    }
                }
                std::printf("%s %-20s parâmetro %.1f ms, literal %.1f ms\n", qPrintable(b->nome), qPrintable(c.nome),
                            median(comParam), median(literal));
            }
        }
        return 0;
    }
    if (parser.isSet(optSoPainel)) {
        configurar(raiz.path(), programa.path(), QFileInfo(atual.arquivo).path() + QLatin1Char('/'), financeiro);
        criarModulos();
        {
            TFrmFicha f;
            f.show();
            f.BtnConsultarClick();
            for (const Caso& c : casos) {
                std::vector<double> tempos, pausas, comEspera;
                for (int i = 0; i < rodadas; ++i)
                    tempos.push_back(buscarNoPainel(f, c, &pausas, &comEspera));
                std::sort(pausas.begin(), pausas.end());
                std::sort(comEspera.begin(), comEspera.end());
                std::printf("%-20s painel %.2f ms (mín %.2f); %zu voltas do laço; maior pausa própria %.2f ms, "
                            "com a espera pelo servidor %.2f ms\n",
                            qPrintable(c.nome), median(tempos), *std::min_element(tempos.begin(), tempos.end()),
                            pausas.size(), pausas.empty() ? 0.0 : pausas.back(),
                            comEspera.empty() ? 0.0 : comEspera.back());
                if (!pausas.empty())
                    std::printf("    pausa própria: mediana %.2f, p90 %.2f ms\n", pausas[pausas.size() / 2],
                                pausas[pausas.size() * 9 / 10]);
                std::vector<double> pinturas;
                for (int i = 0; i < 10; ++i) {
                    const auto t0 = Clock::now();
                    f.GridProcesso->viewport()->repaint();
                    pinturas.push_back(ms(Clock::now() - t0));
                }
                std::printf("    pintar a grade: mediana %.2f ms\n", median(pinturas));
            }
            f.close();
        }
        liberarModulos();
        return 0;
    }

    // ---- plans, fetches and row counts (once)
    std::map<QString, std::map<QString, Medida>> medidas;  // banco -> caso -> medida
    for (const Banco* b : {&velho, &atual}) {
        std::printf("\n== planos e leituras: estatísticas %s ==\n", b->nome == QLatin1String("velho")
                                                                      ? "como o demo as deixa"
                                                                      : "recalculadas");
        for (const Caso& c : casos) {
            const Comando cmd = comandoDe(c);
            const InfoIsql info = infoIsql(*b, textoIsql(cmd));
            const int linhas = contarLinhas(*b, cmd);
            medidas[b->nome][c.nome].linhas = linhas;
            std::printf("%-20s %6d linhas  isql: %s fetches, %s\n", qPrintable(c.nome), linhas,
                        qPrintable(info.fetches), qPrintable(info.elapsed));
            std::printf("    isql:   %s\n", qPrintable(info.plano));
            std::printf("    painel: %s\n", qPrintable(planoPainel(*b, cmd)));
        }
    }

    // ---- rounds: the panel on each database, then isql-fb on it
    for (int r = 0; r < rodadas; ++r) {
        for (const Banco* b : {&velho, &atual}) {
            configurar(raiz.path(), programa.path(), QFileInfo(b->arquivo).path() + QLatin1Char('/'), financeiro);
            criarModulos();
            {
                TFrmFicha f;
                f.show();
                f.BtnConsultarClick();
                QApplication::processEvents();
                for (const Caso& c : casos) {
                    Medida& m = medidas[b->nome][c.nome];
                    buscarNoPainel(f, c, nullptr);  // warm
                    std::vector<double> tempos, pausas, comEspera;
                    for (int i = 0; i < 5; ++i) {
                        tempos.push_back(buscarNoPainel(f, c, &pausas, &comEspera));
                        const int lidas = DtmDados->QConsulta->active() ? DtmDados->QConsulta->recordCount() : 0;
                        if (lidas != m.linhas)
                            morrer(QStringLiteral("%1: o painel leu %2 linhas, o banco tem %3")
                                       .arg(c.nome)
                                       .arg(lidas)
                                       .arg(m.linhas));
                    }
                    // The quickest of the round, as isql-fb's sessions are.
                    m.painel.push_back(*std::min_element(tempos.begin(), tempos.end()));
                    if (!pausas.empty()) {
                        std::sort(pausas.begin(), pausas.end());
                        m.pausa.push_back(pausas.back());
                        m.pausaP90.push_back(pausas[pausas.size() * 9 / 10]);
                        m.acimaDeUmQuadro += int(pausas.end()
                                                 - std::upper_bound(pausas.begin(), pausas.end(), kQuadroMs));
                        m.pausaComEspera.push_back(*std::max_element(comEspera.begin(), comEspera.end()));
                        m.partes += int(pausas.size());
                    }
                }
                f.close();
            }
            liberarModulos();
            for (const Caso& c : casos) {
                Medida& m = medidas[b->nome][c.nome];
                const QString sql = textoIsql(comandoDe(c));
                // Enough repetitions that the statements outweigh the
                // session's own start (about a third of a second).
                const double estimativa = tempoIsql(*b, sql, 10);
                const int n = std::clamp(int(1500.0 / std::max(estimativa, 0.3)), 5, 3000);
                m.isql.push_back(tempoIsql(*b, sql, n));
            }
        }
        std::fprintf(stderr, "rodada %d de %d\n", r + 1, rodadas);
    }

    // ---- report
    const auto faixa = [](const std::vector<double>& v) {
        if (v.empty())
            return QStringLiteral("-");
        return QStringLiteral("%1 (%2–%3)")
            .arg(median(v), 0, 'f', 2)
            .arg(*std::min_element(v.begin(), v.end()), 0, 'f', 2)
            .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 2);
    };
    for (const Banco* b : {&velho, &atual}) {
        std::printf("\n== tempos em ms, mediana (mín–máx) de %d rodadas: estatísticas %s ==\n", rodadas,
                    b->nome == QLatin1String("velho") ? "como o demo as deixa" : "recalculadas");
        std::printf("%-20s %7s %24s %24s %20s %22s %20s %12s %22s\n", "caso", "linhas", "painel", "isql-fb",
                    "painel/isql", "maior pausa própria", "p90 pausa própria", "> 1 quadro", "com espera");
        for (const Caso& c : casos) {
            const Medida& m = medidas[b->nome][c.nome];
            std::vector<double> razoes;
            for (size_t i = 0; i < m.painel.size(); ++i)
                razoes.push_back(m.isql[i] > 0 ? m.painel[i] / m.isql[i] : 0);
            const QString acima = m.partes ? QStringLiteral("%1/%2").arg(m.acimaDeUmQuadro).arg(m.partes)
                                           : QStringLiteral("-");
            std::printf("%-20s %7d %24s %24s %20s %22s %20s %12s %22s\n", qPrintable(c.nome), m.linhas,
                        qPrintable(faixa(m.painel)), qPrintable(faixa(m.isql)), qPrintable(faixa(razoes)),
                        qPrintable(faixa(m.pausa)), qPrintable(faixa(m.pausaP90)), qPrintable(acima),
                        qPrintable(faixa(m.pausaComEspera)));
        }
    }
    std::printf("\n== nome: estatísticas recalculadas / como o demo as deixa (isql-fb; painel) ==\n");
    for (const Caso& c : casos) {
        if (c.metodo != Metodo::NomeCliente)
            continue;
        const Medida& v = medidas[QStringLiteral("velho")][c.nome];
        const Medida& a = medidas[QStringLiteral("atual")][c.nome];
        std::vector<double> ri, rp;
        for (size_t i = 0; i < v.isql.size(); ++i) {
            ri.push_back(v.isql[i] > 0 ? a.isql[i] / v.isql[i] : 0);
            rp.push_back(v.painel[i] > 0 ? a.painel[i] / v.painel[i] : 0);
        }
        std::printf("%-20s isql-fb %s; painel %s\n", qPrintable(c.nome), qPrintable(faixa(ri)), qPrintable(faixa(rp)));
    }
    return 0;
}
