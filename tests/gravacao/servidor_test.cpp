// Two clerks on one process through the Firebird server, each on connections
// of its own (the second is a process of its own, gravacao_filho), and a save
// killed between its commits through the server. Runs only with
// KOLVAR_TEST_SERVER=1 (scripts/firebird-server.sh); the SYSDBA password comes
// from KOLVAR_FIREBIRD_PASSWORD, as the data modules read it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "data_modules.h"
#include "estorno.h"
#include "fronteira.h"
#include "fb/atomic_commit.h"
#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "ficha_20240315.h"
#include "fichagravacao.h"
#include "books_check.h"
#include "scenario.h"
#include "scripted_messages.h"
#include "side_connection.h"
#include "test_databases.h"
#include "untconexao.h"
#include "untdados.h"
#include "untfinancelink.h"

using namespace kolvar;
using namespace kolvar::gravacao;

namespace {

class NoServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        KOLVAR_SKIP_WITHOUT_SERVER();
        m_db = std::make_unique<test::TestDatabases>(test::Engine::Server);
        m_registro = m_db->registry();
        m_financeiro = m_db->finance();
        m_params = m_db->params();
        test::SideConnection r(m_registro, m_params);
        test::SideConnection f(m_financeiro, m_params);
        test::Scenario cenario(r, f);
        test::Process p;
        p.data = QStringLiteral("20240315");
        p.nro = 7;
        p.ficha = 345;
        p.owner = 123;
        p.shop = 45;
        p.observation = QStringLiteral("ANTES");
        cenario.process(p);
        cenario.budgetRow(p, 5, "0", "30", 1001);
        cenario.budgetCharge(p, 5, "0", "30", QStringLiteral("ABC1234"));
        cenario.account(QStringLiteral("1.01.01"), QStringLiteral("CAIXA"));
        r.exec(QStringLiteral("INSERT INTO LCRENAVAM_ACESSO VALUES ('20240315', 7, 'ANA INCLUIU O PROCESSO')"));
        test::createDataModules();
        m_mensagens = std::make_unique<test::ScriptedMessages>();
    }

    void TearDown() override
    {
        if (!m_db)
            return;
        m_mensagens.reset();
        test::freeDataModules();
        test::expectBooksInOrder(*m_db);
        m_db.reset();
    }

    // This clerk's screen: loaded now.
    FichaValores carregar()
    {
        FichaValores v = test::fichaDoProcesso();
        v.edtObservacao = QStringLiteral("ANTES");
        v.orcamento = {{5, Currency(), Currency::fromReais(30)}};
        v.PgtoCodigos = &m_pgtoCodigos;
        m_lido = LerProcesso(*DtmConexao->conexao, *DtmConexao->transacao, v.ProcessoData, v.ProcessoNro);
        v.lido = &m_lido;
        return v;
    }

    // The other clerk, in a process of its own: DUT, observation, item 5's client amount.
    void outroUsuarioGrava(const QString& passo, const QString& dut, const QString& observacao, const QString& item5,
                           bool morre = false)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KOLVAR_NONINTERACTIVE"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(test::buildDir() + QStringLiteral("/bin/gravacao_filho"), {passo, dut, observacao, item5});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QByteArray saida = p.readAll() + p.readAllStandardError();
        if (morre) {
            EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << saida.toStdString();
            EXPECT_TRUE(saida.contains("morto em: " + passo.toUtf8())) << saida.toStdString();
        } else {
            ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
            EXPECT_TRUE(saida.contains("Gravado")) << saida.toStdString();
        }
    }

    fb::Value valor(const QString& banco, const QString& sql)
    {
        return test::SideConnection(banco, m_params).scalar(sql);
    }

    std::unique_ptr<test::TestDatabases> m_db;
    QString m_registro, m_financeiro;
    QStringList m_params;
    QStringList m_pgtoCodigos;
    ProcessoLido m_lido;
    std::unique_ptr<test::ScriptedMessages> m_mensagens;
};

// A changes the DUT date and saves; B, who loaded earlier, changes only the
// observation and saves: B is told, and A's date stays.
TEST_F(NoServidor, DataDoOutroUsuarioNaoVoltaAtras)
{
    FichaValores b = carregar();
    outroUsuarioGrava(QStringLiteral("none"), QStringLiteral("05/02/2010"), QStringLiteral("ANTES"),
                      QStringLiteral("30"));
    b.edtObservacao = QStringLiteral("SO A OBSERVACAO");
    FichaGravacao gravacao;
    try {
        gravacao.Gravar(b, {});
        FAIL() << "B's save should have stopped";
    } catch (const ConflitoDeEdicao& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Outro usuário alterou este processo")));
    }
    DtmFinanceLink->DesfazerFinances();
    DtmDados->Desfazer();
    EXPECT_EQ(valor(m_registro, QStringLiteral("SELECT LCODATA_DUT FROM LCRENAVAM_COMPLEMENTO")).toDate(),
              QDate(2010, 2, 5));
    EXPECT_EQ(valor(m_registro, QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM")).toString(), "ANTES");
    EXPECT_EQ(valor(m_registro, QStringLiteral("SELECT LAHISTORICO FROM LCRENAVAM_ACESSO")).toString(),
              QStringLiteral("ANA INCLUIU O PROCESSO\r   ~ Data DUT:   /  /     => 05/02/2010"));
}

// A adds 11,00 to a budget item and saves; B's later save neither cancels it
// nor puts the row back.
TEST_F(NoServidor, OrcamentoDoOutroUsuarioNaoECancelado)
{
    FichaValores b = carregar();
    outroUsuarioGrava(QStringLiteral("none"), QStringLiteral("  /  /    "), QStringLiteral("ANTES"),
                      QStringLiteral("41"));
    b.campos.dtpDut = QStringLiteral("01/02/2010");
    FichaGravacao gravacao;
    EXPECT_THROW(gravacao.Gravar(b, {}), ConflitoDeEdicao);
    DtmFinanceLink->DesfazerFinances();
    DtmDados->Desfazer();
    EXPECT_EQ(valor(m_registro, QStringLiteral("SELECT LORVALOR_CLIENTE FROM LCRENAVAM_ORCAMENTO")).toCurrency(),
              Currency::fromReais(41));
    // A's two postings only (charge 41, cancellation 30), besides the seed.
    EXPECT_EQ(valor(m_financeiro, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), 3);
    EXPECT_TRUE(valor(m_registro, QStringLiteral("SELECT LCODATA_DUT FROM LCRENAVAM_COMPLEMENTO")).isNull());
}

// Through the server as well: a save killed after its first commit is
// finished by the next start, one killed before it leaves nothing.
TEST_F(NoServidor, GravacaoMortaEntreOsCommits)
{
    test::freeDataModules();
    outroUsuarioGrava(QStringLiteral("prepare 3"), QStringLiteral("01/02/2010"), QStringLiteral("X"),
                      QStringLiteral("35"), /*morre=*/true);
    test::createDataModules();
    EXPECT_TRUE(valor(m_registro, QStringLiteral("SELECT LCODATA_DUT FROM LCRENAVAM_COMPLEMENTO")).isNull());
    EXPECT_EQ(valor(m_financeiro, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), 1);

    test::freeDataModules();
    outroUsuarioGrava(QStringLiteral("commit 2"), QStringLiteral("01/02/2010"), QStringLiteral("X"),
                      QStringLiteral("35"), /*morre=*/true);
    test::createDataModules();
    EXPECT_EQ(valor(m_registro, QStringLiteral("SELECT LCODATA_DUT FROM LCRENAVAM_COMPLEMENTO")).toDate(),
              QDate(2010, 2, 1));
    EXPECT_EQ(valor(m_registro, QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM")).toString(), "X");
    EXPECT_EQ(valor(m_financeiro, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(), 3);
    fb::Connection r(m_registro, m_params), f(m_financeiro, m_params);
    r.connect();
    f.connect();
    EXPECT_TRUE(fb::limboTransactions(r).empty());
    EXPECT_TRUE(fb::limboTransactions(f).empty());
}


// A reversal against another clerk through the server. The entry: 30,00 the
// client paid, authorised in the finance product.
class EstornoNoServidor : public NoServidor {
protected:
    void SetUp() override
    {
        NoServidor::SetUp();
        if (!m_db)
            return;
        test::SideConnection r(m_registro, m_params);
        test::SideConnection f(m_financeiro, m_params);
        test::Scenario cenario(r, f);
        test::Process p;
        p.data = QStringLiteral("20240315");
        p.nro = 7;
        p.owner = 123;
        p.shop = 45;
        test::Payment pg;
        pg.value = Currency::fromReais(30);
        pg.authorised = true;
        m_codigo = cenario.payment(p, pg);
        m_lancamento = r.scalar(QStringLiteral("SELECT LPGFINANCEIRO FROM LCRENAVAM_PAGAMENTO")).toInt();
    }

    // This clerk's screen, as loaded: the entry selected.
    pagamentos::ValoresFicha tela()
    {
        pagamentos::ValoresFicha v;
        v.ProcessoData = QStringLiteral("20240315");
        v.ProcessoNro = 7;
        v.Usuario = QStringLiteral("MARIA");
        pagamentos::Pagamento e;
        e.data = QStringLiteral("01/12/2026");
        e.es = QStringLiteral("E");
        e.agente = QStringLiteral("CLIENTE");
        e.historico = QStringLiteral("PGTO");
        e.valor = Currency::fromReais(30);
        e.codigo = QString::number(m_codigo);
        e.lancamento = QString::number(m_lancamento);
        e.autorizado = QStringLiteral("S");
        v.pagamentos = {e};
        v.selecionado = 0;
        v.totais.orcamentoCliente = Currency::fromReais(30);
        v.totais.recebidoCliente = Currency::fromReais(30);
        return v;
    }
    static pagamentos::PerguntasEstorno sim()
    {
        return {[] { return true; }, [](const QString&) { return true; }};
    }
    int pendentes(const char* tabela)
    {
        fb::Statement st(DtmFinanceLink->Conexao, DtmFinanceLink->Transacao);
        st.sql() << QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela));
        st.open();
        st.fetch();
        const int n = st.value(0).toInt();
        st.close();
        return n;
    }

    int m_codigo = 0;
    int m_lancamento = 0;
};

// B is reversing the entry (its work pending): A is told at once, in
// Portuguese, and A's act leaves nothing behind. Once B's is committed, A's
// second try is refused: the entry is never reversed twice.
TEST_F(EstornoNoServidor, OutroUsuarioEstornandoOMesmoPagamento)
{
    fb::Connection b(m_financeiro, m_params);
    b.connect();
    fb::Transaction tb(&b, fb::systemTransactionParams());
    tb.start();
    fb::Statement marca(&b, &tb);
    marca.sql() << QStringLiteral("UPDATE FIN_LANCAMENTO SET FLCESTORNO = 'S' WHERE FLCCODIGO = :L");
    marca.setParam(QStringLiteral("L"), m_lancamento);
    marca.execute();

    const int antes = pendentes("FIN_LANCAMENTO");
    pagamentos::Estorno estorno;
    try {
        estorno.Executar(tela(), sim());
        FAIL() << "A's reversal should have met B's lock";
    } catch (const fb::Error& e) {
        ASSERT_TRUE(e.isLockConflict()) << e.message().toStdString();
        EXPECT_TRUE(mensagemDoErro(e).texto.startsWith(
            QStringLiteral("Outro usuário está alterando este mesmo processo neste momento.")));
    }
    EXPECT_EQ(pendentes("FIN_LANCAMENTO"), antes);
    tb.commit();  // B's reversal (its flag is enough for A to see)

    const pagamentos::ResultadoEstorno r = estorno.Executar(tela(), sim());
    EXPECT_EQ(r.desfecho, pagamentos::ResultadoEstorno::Desfecho::Recusado);
    EXPECT_EQ(r.mensagem, pagamentos::kEstornoJaFeito);
    EXPECT_EQ(pendentes("FIN_LANCAMENTO"), antes);
    // B takes its flag back: the books see no half reversal.
    test::SideConnection(m_financeiro, m_params)
        .exec(QStringLiteral("UPDATE FIN_LANCAMENTO SET FLCESTORNO = NULL WHERE FLCCODIGO = :L"), {m_lancamento});
}

// A reverses (pending) while B saves the same ficha with a new DUT date: B's
// save goes through, A's save is told that another clerk changed the process
// and writes nothing; after A closes, only B's work is in the books.
TEST_F(EstornoNoServidor, EstornoPendenteEGravacaoDeOutroUsuario)
{
    FichaValores a = carregar();
    const pagamentos::ResultadoEstorno r = pagamentos::Estorno().Executar(tela(), sim());
    ASSERT_EQ(r.desfecho, pagamentos::ResultadoEstorno::Desfecho::Estornado);

    outroUsuarioGrava(QStringLiteral("none"), QStringLiteral("05/02/2010"), QStringLiteral("ANTES"),
                      QStringLiteral("30"));
    FichaGravacao gravacao;
    EXPECT_THROW(gravacao.Gravar(a, {}), ConflitoDeEdicao);
    DtmFinanceLink->DesfazerFinances();
    DtmDados->Desfazer();
    EXPECT_EQ(valor(m_registro, QStringLiteral("SELECT LCODATA_DUT FROM LCRENAVAM_COMPLEMENTO")).toDate(),
              QDate(2010, 2, 5));
    EXPECT_EQ(valor(m_registro, QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO")).toInt(), 1);
    EXPECT_TRUE(valor(m_registro, QStringLiteral("SELECT LPGESTORNO FROM LCRENAVAM_PAGAMENTO")).isNull());
    EXPECT_TRUE(valor(m_financeiro, QStringLiteral("SELECT FLCESTORNO FROM FIN_LANCAMENTO WHERE FLCTIPO_LANCAMENTO = 'E'"))
                    .isNull());
}

}  // namespace
