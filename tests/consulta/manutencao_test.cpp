// The registry's search indexes, their statistics and the upgrade of an
// existing database: what the plans of the search statements use, what the
// refresh touches, that the upgrade runs twice and adds only its own indexes,
// and the two programs that run them.
#include <gtest/gtest.h>

#include <set>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "regras.h"
#include "schema/demo.h"
#include "schema/maintenance.h"
#include "schema/schema.h"
#include "side_connection.h"
#include "temp_root.h"

using namespace kolvar;
using consulta::Metodo;

namespace {

const QStringList kEmbutido = test::embeddedParams();

// The test's own connection, with what these tests read of the catalog.
class Banco : public test::SideConnection {
public:
    using SideConnection::SideConnection;

    double estatistica(const QString& indice)
    {
        const fb::Value v = scalar(QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = :I"),
                                   {indice});
        return v.isNull() ? -1 : v.toDouble();
    }
    // The plan of a search method's own statement.
    QString plano(Metodo metodo, const QString& texto, const QDate& dia = QDate(2026, 12, 1))
    {
        const consulta::Comando c = consulta::MontarConsulta(metodo, texto, dia, dia);
        fb::Transaction t(&connection(), test::kTpb);
        t.start();
        fb::Statement st(&connection(), &t);
        st.sql().setLines(c.linhas);
        return st.plan();
    }
    // Name -> "table:first column or expression" of every index.
    std::map<QString, QString> indices()
    {
        std::map<QString, QString> r;
        for (const auto& l : rows(QStringLiteral(
                 "SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME), "
                 "CAST(I.RDB$EXPRESSION_SOURCE AS VARCHAR(200)) FROM RDB$INDICES I "
                 "LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME AND S.RDB$FIELD_POSITION = 0 "
                 "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0")))
            r[l[0].toString()] = l[1].toString() + QLatin1Char(':') + (l[2].isNull() ? l[3].toString() : l[2].toString());
        return r;
    }
    fb::Connection& conexao() { return connection(); }
};

// A demo registry of a few hundred processes, its indexes built on empty
// tables as every fill leaves them.
class DemoRegistro : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        schema::DemoOptions o;
        o.processes = 600;
        o.heavyProcess = false;
        schema::createDemo(s_dir->filePath(QStringLiteral("modelo.gdb")), s_dir->filePath(QStringLiteral("fin.fdb")),
                           o, kEmbutido, kEmbutido);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        m_arquivo = m_dir.filePath(QStringLiteral("DB_KOLVAR.GDB"));
        ASSERT_TRUE(QFile::copy(s_dir->filePath(QStringLiteral("modelo.gdb")), m_arquivo));
        QFile::setPermissions(m_arquivo, QFile::ReadOwner | QFile::WriteOwner);
    }

    static QTemporaryDir* s_dir;
    QTemporaryDir m_dir;
    QString m_arquivo;
};
QTemporaryDir* DemoRegistro::s_dir = nullptr;

}  // namespace

TEST_F(DemoRegistro, EstatisticasRecalculadasLevamABuscaPorNomeAoIndiceDoDono)
{
    Banco b(m_arquivo);
    // As filled: every index measured on an empty table.
    EXPECT_EQ(b.estatistica(QStringLiteral("IX_LCRENAVAM_PROPRIETARIO")), 0.0);
    EXPECT_TRUE(b.plano(Metodo::NomeCliente, QStringLiteral("SILVA")).contains(QLatin1String("LCRENAVAM NATURAL")));

    // Another program's table and index on the same database: not ours to touch.
    b.exec(QStringLiteral("CREATE TABLE OUTRO_PROGRAMA (X INTEGER)"));
    b.exec(QStringLiteral("CREATE INDEX IX_OUTRO_PROGRAMA ON OUTRO_PROGRAMA (X)"));
    b.exec(QStringLiteral("INSERT INTO OUTRO_PROGRAMA SELECT FIRST 50 LRPROCESSO_NRO FROM LCRENAVAM"));

    const auto indices = schema::refreshIndexStatistics(b.conexao());
    std::set<QString> nomes;
    for (const auto& i : indices) {
        nomes.insert(i.index);
        EXPECT_TRUE(schema::registryTables().contains(i.table)) << i.table.toStdString();
    }
    EXPECT_TRUE(nomes.count(QStringLiteral("IX_LCRENAVAM_PROPRIETARIO")));
    EXPECT_TRUE(nomes.count(QStringLiteral("IX_KOLVAR_LCRENAVAM_DATACAD")));
    EXPECT_FALSE(nomes.count(QStringLiteral("IX_OUTRO_PROGRAMA")));
    EXPECT_EQ(b.estatistica(QStringLiteral("IX_OUTRO_PROGRAMA")), 0.0);
    EXPECT_NEAR(b.estatistica(QStringLiteral("IX_LCRENAVAM_PROPRIETARIO")), 1.0 / 600, 1e-6);

    // Fresh: the name search starts from the owners and reaches their
    // processes by the owner index; every other method is served by an index.
    const QString nome = b.plano(Metodo::NomeCliente, QStringLiteral("SILVA"));
    EXPECT_TRUE(nome.contains(QLatin1String("CDPROPRIETARIO NATURAL"))) << nome.toStdString();
    EXPECT_TRUE(nome.contains(QLatin1String("LCRENAVAM INDEX (IX_LCRENAVAM_PROPRIETARIO)"))) << nome.toStdString();
    const struct {
        Metodo metodo;
        const char* texto;
        const char* indice;
    } casos[] = {
        {Metodo::Placa, "ABC1234", "CDVEICULO INDEX (IX_CDVEICULO_PLACA)"},
        {Metodo::Processo, "20261201.1", "LCRENAVAM INDEX (PK_LCRENAVAM)"},
        {Metodo::Ficha, "10", "LCRENAVAM INDEX (IX_LCRENAVAM_FICHA)"},
        {Metodo::DataCadastro, "", "LCRENAVAM INDEX (IX_KOLVAR_LCRENAVAM_DATACAD)"},
        {Metodo::CpfCnpj, "12345678909", "CDPROPRIETARIO INDEX (IX_CDPROPRIETARIO_CPF_CNPJ)"},
    };
    for (const auto& c : casos) {
        const QString p = b.plano(c.metodo, QString::fromLatin1(c.texto));
        EXPECT_TRUE(p.contains(QLatin1String(c.indice))) << p.toStdString();
        EXPECT_FALSE(p.contains(QLatin1String("NATURAL"))) << p.toStdString();
    }
}

TEST(AtualizacaoDoCadastro, RodaDuasVezesECriaSoOQueFaltaComNomeProprio)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("DB_KOLVAR.GDB"));
    schema::createRegistryDatabase(arquivo, kEmbutido, schema::Writes::Async);
    Banco b(arquivo);
    // A database of an older version: no date index, and the plate index
    // missing; the CPF column indexed by another program under its own name.
    b.exec(QStringLiteral("DROP INDEX IX_KOLVAR_LCRENAVAM_DATACAD"));
    b.exec(QStringLiteral("DROP INDEX IX_CDVEICULO_PLACA"));
    b.exec(QStringLiteral("DROP INDEX IX_CDPROPRIETARIO_CPF_CNPJ"));
    b.exec(QStringLiteral("CREATE INDEX OUTRO_CPF ON CDPROPRIETARIO (PROCPF_CNPJ, PRONOME)"));
    const auto antes = b.indices();

    schema::upgradeRegistry(b.conexao());
    schema::upgradeRegistry(b.conexao());
    auto depois = b.indices();

    EXPECT_EQ(depois[QStringLiteral("IX_KOLVAR_LCRENAVAM_DATACAD")],
              QStringLiteral("LCRENAVAM:(CAST(LRDATACADASTRO AS DATE))"));
    EXPECT_EQ(depois[QStringLiteral("IX_KOLVAR_CDVEICULO_PLACA")], QStringLiteral("CDVEICULO:VEIPLACA"));
    depois.erase(QStringLiteral("IX_KOLVAR_LCRENAVAM_DATACAD"));
    depois.erase(QStringLiteral("IX_KOLVAR_CDVEICULO_PLACA"));
    // Nothing else: the other program's CPF index serves, the rest was there.
    EXPECT_EQ(depois, antes);
    EXPECT_TRUE(b.plano(Metodo::DataCadastro, QString()).contains(QLatin1String("IX_KOLVAR_LCRENAVAM_DATACAD")));
}

TEST(AtualizacaoDoCadastro, ScriptPeloIsqlDuasVezes)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("DB_KOLVAR.GDB"));
    schema::createRegistryDatabase(arquivo, kEmbutido, schema::Writes::Async);
    {
        Banco b(arquivo);
        b.exec(QStringLiteral("DROP INDEX IX_KOLVAR_LCRENAVAM_DATACAD"));
    }
    const QString script = test::sourceDir() + QStringLiteral("/schema/upgrade/registry_001_consulta.sql");
    for (int vez = 0; vez < 2; ++vez) {
        QProcess p;
        p.start(QStringLiteral("isql-fb"), {QStringLiteral("-b"), QStringLiteral("-q"), QStringLiteral("-user"),
                                            QStringLiteral("SYSDBA"), QStringLiteral("-i"), script, arquivo});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    Banco b(arquivo);
    EXPECT_EQ(b.indices()[QStringLiteral("IX_KOLVAR_LCRENAVAM_DATACAD")],
              QStringLiteral("LCRENAVAM:(CAST(LRDATACADASTRO AS DATE))"));
}

TEST(ProgramasDeManutencao, ComandoEDemoRecalculamAsEstatisticas)
{
    test::TempRoot raiz;  // the configuration the command falls back on
    QTemporaryDir programa;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOLVAR_ROOT"), raiz.path());
    env.insert(QStringLiteral("KOLVAR_PROGRAM_DIR"), programa.path());
    env.remove(QStringLiteral("KOLVAR_SETTINGS"));
    const auto rodar = [&](const QString& prog, const QStringList& args, QString* saida = nullptr) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(test::buildDir() + QStringLiteral("/bin/") + prog, args);
        EXPECT_TRUE(p.waitForFinished(300000));
        if (saida)
            *saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };

    // The demo recomputes what its filling left at 0.
    const QString registro = raiz.path() + QStringLiteral("/kolvar/DB_KOLVAR.GDB");
    ASSERT_EQ(rodar(QStringLiteral("kolvar-demodb"), {QStringLiteral("--processes"), QStringLiteral("40")}), 0);
    {
        Banco b(registro);
        EXPECT_NEAR(b.estatistica(QStringLiteral("IX_LCRENAVAM_PROPRIETARIO")), 1.0 / 40, 1e-6);
        // Back to "as filled" for the command below.
        b.exec(QStringLiteral("DROP INDEX IX_LCRENAVAM_FICHA"));
    }

    // The command on the configured database (no --banco), twice.
    QString saida;
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_EQ(rodar(QStringLiteral("kolvar-manutencao"), {QStringLiteral("atualizar")}, &saida), 0)
            << saida.toStdString();
        EXPECT_TRUE(saida.contains(QStringLiteral("Estatísticas recalculadas"))) << saida.toStdString();
    }
    {
        Banco b(registro);
        EXPECT_EQ(b.indices()[QStringLiteral("IX_KOLVAR_LCRENAVAM_FICHA")], QStringLiteral("LCRENAVAM:LRFICHA"));
        EXPECT_NEAR(b.estatistica(QStringLiteral("IX_KOLVAR_LCRENAVAM_FICHA")), 1.0 / 40, 1e-6);
    }
    ASSERT_EQ(rodar(QStringLiteral("kolvar-manutencao"), {QStringLiteral("estatisticas"), QStringLiteral("--banco"), registro},
                    &saida),
              0);
    EXPECT_TRUE(saida.contains(QStringLiteral("IX_LCRENAVAM_PROPRIETARIO"))) << saida.toStdString();

    EXPECT_EQ(rodar(QStringLiteral("kolvar-manutencao"), {QStringLiteral("limpar")}), 2);
    EXPECT_EQ(rodar(QStringLiteral("kolvar-manutencao"),
                    {QStringLiteral("estatisticas"), QStringLiteral("--banco"), raiz.path() + QStringLiteral("/nada.gdb")},
                    &saida),
              1);
    EXPECT_TRUE(saida.contains(QStringLiteral("kolvar-manutencao:"))) << saida.toStdString();
}
