// The books check: 0 violations on a fresh demo, and each rule finds what a
// hand-made change breaks (on a copy of the demo databases), with kolvar-check
// exiting 1 and naming the rule.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "livros.h"
#include "schema/demo.h"
#include "temp_root.h"

using namespace kolvar;

namespace {

// Only the user name is passed, to every connection, demo creation and check in this file.
const QStringList kParams{QStringLiteral("user_name=SYSDBA")};

// One demo pair for the whole program; each test works on a copy.
struct Demo {
    // `dir` is declared before the two paths, and members are built in declaration order, so the
    // directory exists when their initializers call filePath.
    QTemporaryDir dir;
    QString registro, financeiro;
    schema::DemoSummary resumo;
    Demo()
        : registro(dir.filePath(QStringLiteral("DB_KOLVAR.GDB"))), financeiro(dir.filePath(QStringLiteral("DB_QUORVO.FDB")))
    {
        schema::DemoOptions o;
        o.processes = 100;
        o.heavyProcess = false;
        resumo = schema::createDemo(registro, financeiro, o, kParams, kParams);
    }
};

const Demo& demo()
{
    // A function-local static is built on the first call, made by the first SetUp, and shared by
    // every test. It is destroyed at program exit together with its temporary directory.
    static const Demo d;
    return d;
}

class ConferenciaDosLivros : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own directory holding copies, so a damaging statement never reaches
        // the shared demo. QFile::copy fails if the target exists, which a fresh directory rules
        // out.
        ASSERT_TRUE(m_dir.isValid());
        m_registro = m_dir.filePath(QStringLiteral("DB_KOLVAR.GDB"));
        m_financeiro = m_dir.filePath(QStringLiteral("DB_QUORVO.FDB"));
        ASSERT_TRUE(QFile::copy(demo().registro, m_registro));
        ASSERT_TRUE(QFile::copy(demo().financeiro, m_financeiro));
    }

    void exec(const QString& banco, const QString& sql)
    {
        fb::Connection c(banco, kParams);
        c.connect();
        // One statement in one committed transaction, so the checker, which opens the files
        // afterwards, sees the change.
        fb::Transaction t(&c, {"read_committed", "rec_version", "nowait"});
        t.start();
        fb::Statement st(&c, &t);
        st.sql().setText(sql);
        st.execute();
        st.close();
        t.commit();
    }

    // Always checks the test's own copies, never the shared demo.
    livros::Relatorio conferir() { return livros::ConferirLivros(m_registro, kParams, m_financeiro, kParams); }

    QTemporaryDir m_dir;
    QString m_registro, m_financeiro;
};

TEST_F(ConferenciaDosLivros, ODemoEstaEmOrdem)
{
    const livros::Relatorio r = conferir();
    EXPECT_EQ(r.violacoes(), 0) << r.texto().toStdString();
    EXPECT_EQ(r.avisos(), 0) << r.texto().toStdString();
    // Every rule is reported, zeros included.
    EXPECT_EQ(r.regras.size(), 18u);
    EXPECT_TRUE(r.texto().contains(QStringLiteral("Resultado: 0 violação(ões), 0 aviso(s).")));
}

// A change by hand and the rule that must find it.
struct Estrago {
    const char* nome;
    // "R" selects the registry copy; any other value selects the finance copy.
    const char* banco;  // "R" or "F"
    const char* sql;
    const char* regra;
};

class CadaRegra : public ConferenciaDosLivros, public ::testing::WithParamInterface<Estrago> {};

TEST_P(CadaRegra, AchaOEstrago)
{
    const Estrago& e = GetParam();
    exec(QByteArray(e.banco) == "R" ? m_registro : m_financeiro, QString::fromUtf8(e.sql));
    const livros::Relatorio r = conferir();
    // A rule name missing from the report stops the test here instead of dereferencing null.
    const livros::Regra* regra = r.regra(QString::fromLatin1(e.regra));
    ASSERT_TRUE(regra);
    EXPECT_GE(regra->quantidade, 1) << r.texto().toStdString();
    EXPECT_FALSE(regra->exemplo.isEmpty());
    // Damage found by a warning-level rule must not raise a violation in any rule.
    if (regra->gravidade == livros::Gravidade::Aviso)
        EXPECT_EQ(r.violacoes(), 0) << r.texto().toStdString();
}

// The first receipt posting of a kind, by code, picked in the SQL itself.
#define RECEBIMENTO "(SELECT MIN(FLCCODIGO) FROM FIN_LANCAMENTO WHERE FLCTIPO_LANCAMENTO = 'E' AND FLCTIPO_RECURSO = 'DIN')"

// Each Estrago runs as one test named by its `nome`. RECEBIMENTO is spliced in by string-literal
// concatenation, so the statement targets the lowest-coded receipt posting of that kind in the
// copy. For example, ValorDeUmaLinha raises that posting's 'D' lines by 1, which
// lancamento-desbalanceado must report.
INSTANTIATE_TEST_SUITE_P(
    Estragos, CadaRegra,
    ::testing::Values(
        Estrago{"ValorDeUmaLinha", "F",
                "UPDATE FIN_LANCAMENTO_ITENS SET FLIVALOR = FLIVALOR + 1 WHERE FLCCODIGO = " RECEBIMENTO
                " AND FLITIPO_LANC = 'D'",
                "lancamento-desbalanceado"},
        Estrago{"LinhasApagadas", "F", "DELETE FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO = " RECEBIMENTO,
                "lancamento-sem-linhas"},
        Estrago{"ContaQueNaoExiste", "F",
                "UPDATE FIN_LANCAMENTO_ITENS SET FPCCODIGO = '9.99.99' WHERE FLCCODIGO = " RECEBIMENTO
                " AND FLITIPO_LANC = 'D'",
                "linha-conta-inexistente"},
        Estrago{"LadoDesconhecido", "F",
                "UPDATE FIN_LANCAMENTO_ITENS SET FLITIPO_LANC = 'X' WHERE FLCCODIGO = " RECEBIMENTO
                " AND FLITIPO_LANC = 'D'",
                "linha-lado"},
        Estrago{"ValorZero", "F",
                "INSERT INTO FIN_LANCAMENTO_ITENS VALUES (9, " RECEBIMENTO ", 0, '2.01.23', 'D', 0)", "linha-valor"},
        Estrago{"SinalTrocado", "R",
                "UPDATE LCRENAVAM_PAGAMENTO SET LPGVALOR = -LPGVALOR WHERE LPGCODIGO = (SELECT MIN(LPGCODIGO) FROM "
                "LCRENAVAM_PAGAMENTO WHERE LPGVALOR > 0)",
                "pagamento-sinal"},
        Estrago{"PagamentoSemLancamento", "R",
                "UPDATE LCRENAVAM_PAGAMENTO SET LPGFINANCEIRO = NULL WHERE LPGCODIGO = (SELECT MIN(LPGCODIGO) FROM "
                "LCRENAVAM_PAGAMENTO)",
                "pagamento-sem-lancamento"},
        Estrago{"LancamentoSemPagamento", "R",
                "DELETE FROM LCRENAVAM_PAGAMENTO WHERE LPGCODIGO = (SELECT MIN(LPGCODIGO) FROM LCRENAVAM_PAGAMENTO "
                "WHERE LPGVALOR > 0 AND LPGESTORNO IS NULL)",
                "lancamento-sem-pagamento"},
        Estrago{"ChequeDiferente", "F",
                "UPDATE FIN_CHEQUE SET FCHVALOR = FCHVALOR + 1 WHERE FCHCODIGO = (SELECT MIN(FCHCODIGO) FROM FIN_CHEQUE)",
                "meio-diferente-das-linhas"},
        Estrago{"ChequeSemLigacao", "F",
                "DELETE FROM FIN_LANC_CHEQUE WHERE FCHCODIGO = (SELECT MIN(FCHCODIGO) FROM FIN_CHEQUE)",
                "meio-sem-lancamento"},
        Estrago{"CartaoSemLancamento", "F",
                "UPDATE FIN_CARTAO SET FLCCODIGO = 999999 WHERE FCTCODIGO = (SELECT MIN(FCTCODIGO) FROM FIN_CARTAO)",
                "meio-sem-lancamento"},
        Estrago{"EstornoSemPar", "R", "UPDATE LCRENAVAM_PAGAMENTO SET LPGESTORNO = NULL WHERE LPGESTORNO IS NOT NULL",
                "estorno-sem-par"},
        Estrago{"EstornoQueNaoEspelha", "F",
                "UPDATE FIN_LANCAMENTO_ITENS SET FLIVALOR = FLIVALOR + 1 WHERE FLCCODIGO = (SELECT MIN(FLCCODIGO) "
                "FROM FIN_LANCAMENTO WHERE FLCTIPO_RECURSO = 'ESTORNO') AND FLITIPO_LANC = 'D' AND FLICODIGO = 1",
                "estorno-nao-espelha"},
        Estrago{"OrcamentoMudadoSemLancamento", "R",
                "UPDATE LCRENAVAM_ORCAMENTO SET LORVALOR_CLIENTE = LORVALOR_CLIENTE + 1 WHERE LORCODIGO = (SELECT "
                "MIN(LORCODIGO) FROM LCRENAVAM_ORCAMENTO)",
                "orcamento-diferente-dos-lancamentos"},
        Estrago{"LancamentoApagadoNoFinanceiro", "F",
                "DELETE FROM FIN_LANCAMENTO WHERE FLCCODIGO = (SELECT MIN(FLCCODIGO) FROM FIN_LANCAMENTO WHERE "
                "FLCTIPO_LANCAMENTO = 'E' AND FLCESTORNO IS NULL AND NOT EXISTS (SELECT 1 FROM FIN_LANC_CHEQUE C "
                "WHERE C.FLCCODIGO = FIN_LANCAMENTO.FLCCODIGO) AND NOT EXISTS (SELECT 1 FROM FIN_CARTAO C WHERE "
                "C.FLCCODIGO = FIN_LANCAMENTO.FLCCODIGO) AND NOT EXISTS (SELECT 1 FROM FIN_DEPOSITO_BANCO C WHERE "
                "C.FLCCODIGO = FIN_LANCAMENTO.FLCCODIGO) AND NOT EXISTS (SELECT 1 FROM FIN_FINANCIAMENTO C WHERE "
                "C.FLCCODIGO = FIN_LANCAMENTO.FLCCODIGO))",
                "pagamento-lancamento-apagado"},
        Estrago{"ProprietarioTrocadoForaDoSistema", "R",
                "UPDATE LCRENAVAM SET LRCODPROPRIETARIO = LRCODPROPRIETARIO + 1 WHERE LRPROCESSO_DATA || "
                "LRPROCESSO_NRO = (SELECT MIN(LORPROCESSO_DATA || LORPROCESSO_NRO) FROM LCRENAVAM_ORCAMENTO WHERE "
                "LORVALOR_CLIENTE > 0)",
                "orcamento-outra-conta"}),
    [](const ::testing::TestParamInfo<Estrago>& info) { return std::string(info.param.nome); });

// The command: status 1 and the rule named when one line was changed by hand,
// 0 on the databases as the demo made them.
TEST_F(ConferenciaDosLivros, OComandoFalhaComARegraNomeada)
{
    // The checker is run as a separate program from the build directory.
    const QString programa = test::buildDir() + QStringLiteral("/bin/kolvar-check");
    QProcess p;
    p.start(programa, {QStringLiteral("--registry"), m_registro, QStringLiteral("--finance"), m_financeiro});
    // waitForFinished returns false after 120 s, and the assertion then stops the test.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString() << p.readAllStandardError().toStdString();

    // A change of only 0.01 on one line must still fail the check.
    exec(m_financeiro, QStringLiteral("UPDATE FIN_LANCAMENTO_ITENS SET FLIVALOR = FLIVALOR + 0.01 WHERE FLCCODIGO = "
                                      "(SELECT MIN(FLCCODIGO) FROM FIN_LANCAMENTO_ITENS) AND FLICODIGO = 1"));
    p.start(programa, {QStringLiteral("--registry"), m_registro, QStringLiteral("--finance"), m_financeiro});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 1);
    // The rule name is expected on standard error and the example on standard output.
    const QString saida = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString erro = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(erro.contains(QStringLiteral("lancamento-desbalanceado"))) << erro.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("exemplo: lançamento"))) << saida.toStdString();

    // A database that cannot be read: status 2.
    p.start(programa, {QStringLiteral("--registry"), m_registro + QStringLiteral(".nao"), QStringLiteral("--finance"),
                       m_financeiro});
    // A registry path with ".nao" appended gives status 2, distinct from the 1 for violations.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 2);
}

// A save cut short (a transaction prepared and left in limbo) is a violation.
TEST_F(ConferenciaDosLivros, GravacaoInterrompida)
{
    {
        fb::Connection c(m_financeiro, kParams);
        c.connect();
        fb::Transaction t(&c, {"read_committed", "rec_version", "nowait"});
        t.start();
        fb::Statement st(&c, &t);
        // The update is prepared in two phases with the given description but never committed or
        // rolled back. leaveInLimbo leaves it that way when the block ends.
        st.sql() << QStringLiteral("UPDATE FIN_PLANOCONTAS SET FPCSALDO = 1 WHERE FPCCODIGO = '1.01.01'");
        st.execute();
        t.prepare("KOLVAR 1 F:" + QByteArray::number(qlonglong(t.id())) + " R:1");
        t.leaveInLimbo();
    }
    const livros::Relatorio r = conferir();
    // Exactly one rule is violated: the interrupted save, and not the balance changed by the
    // pending update.
    EXPECT_EQ(r.violadas(), QStringList({"gravacao-interrompida"})) << r.texto().toStdString();
}

}  // namespace
