// Saving the Ficha on real databases: what each save leaves committed in the
// registry and in the finance database, read back on connections of their own.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "database_test.h"
#include "dataset/memtable.h"
#include "dataset/query.h"
#include "failing_commit.h"
#include "fb/connection.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "fichagravacao.h"
#include "formato.h"
#include "scripted_messages.h"
#include "untdados.h"
#include "untfinancelink.h"

using namespace kolvar;
using namespace kolvar::gravacao;
using kolvar::test::SideConnection;

namespace {

// One posting as committed: header and lines in line-number order.
struct LancamentoLido {
    int codigo = 0;
    QString historico;
    QString provisionada;  // "" when null
    QString autorizado;
    struct Item {
        int numero;
        QString conta;
        QString tipo;
        Currency valor;
    };
    std::vector<Item> itens;
    Currency debitos() const;
    Currency creditos() const;
};

Currency LancamentoLido::debitos() const
{
    Currency total;
    for (const Item& i : itens)
        if (i.tipo == QLatin1String("D"))
            total += i.valor;
    return total;
}

Currency LancamentoLido::creditos() const
{
    Currency total;
    for (const Item& i : itens)
        if (i.tipo == QLatin1String("C"))
            total += i.valor;
    return total;
}

// A process (owner 123, shop 45) on the test's databases, the data modules
// on them, and what the Ficha would hand to the save.
class GravacaoTest : public test::DatabaseTest {
protected:
    static constexpr const char* kData = "20240315";
    static constexpr int kNro = 7;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_scenario->process(processo());
        m_mensagens = std::make_unique<test::ScriptedMessages>();
        m_gravacao = std::make_unique<gravacao::FichaGravacao>();
        m_browse = [this] { ++m_entradasEmBrowse; };
    }

    void TearDown() override
    {
        m_gravacao.reset();
        m_mensagens.reset();
        DatabaseTest::TearDown();
    }

    static test::Process processo()
    {
        test::Process p;
        p.data = QString::fromLatin1(kData);
        p.nro = kNro;
        p.ficha = 345;
        p.owner = 123;
        p.shop = 45;
        p.service = 0;
        p.chassis.clear();
        p.observation = QStringLiteral("ANTES");
        return p;
    }

    // What the screen shows for the process.
    gravacao::FichaValores valores()
    {
        gravacao::FichaValores v;
        v.ProcessoData = QString::fromLatin1(kData);
        v.ProcessoNro = kNro;
        v.estado = gravacao::EstadoEdicao::Alteracao;
        v.edtObservacao = QStringLiteral("DEPOIS");
        v.LblProcesso = QStringLiteral("20240315.7");
        v.LblFicha = QStringLiteral("345");
        v.Placa = QStringLiteral("ABC1234");
        v.CodProprietario = 123;
        v.NomeProprietario = QStringLiteral(" JOSÉ DA SILVA ");
        v.CodLoja = 45;
        v.NomeLoja = QStringLiteral("LOJA CENTRO ");
        v.Usuario = QStringLiteral("MARIA");
        v.PgtoCodigos = &m_pgtoCodigos;
        return v;
    }

    // A stored budget row, committed.
    void gravarItem(int lorCodigo, int item, const char* loja, const char* cliente)
    {
        m_scenario->budgetRow(processo(), item, loja, cliente, lorCodigo);
    }

    // The close of the screen: every pending write rolled back on both databases.
    void fecharTela()
    {
        if (DtmFinanceLink->Transacao->active())
            DtmFinanceLink->DesfazerFinances();
        if (DtmDados->EmTransacao())
            DtmDados->Desfazer();
    }

    // The committed rows of a query on one of the two databases.
    test::Rows linhas(const QString& banco, const QString& sql)
    {
        return (banco == m_registry ? m_reg : m_fin)->rows(sql);
    }

    std::vector<LancamentoLido> lancamentos()
    {
        std::vector<LancamentoLido> lidos;
        for (const auto& c : m_fin->rows(QStringLiteral("SELECT FLCCODIGO, FLCHISTORICO, FLCPROVISINADA, "
                                                         "FLCAUTORIZADO, FLCUNIDADE, FCFCODIGO FROM FIN_LANCAMENTO "
                                                         "ORDER BY FLCCODIGO"))) {
            LancamentoLido l;
            l.codigo = c[0].toInt();
            l.historico = c[1].toString();
            l.provisionada = c[2].toString();
            l.autorizado = c[3].toString();
            EXPECT_EQ(c[4].toInt(), 0);
            EXPECT_EQ(c[5].toInt(), 1);
            for (const auto& i : m_fin->rows(QStringLiteral("SELECT FLICODIGO, FPCCODIGO, FLITIPO_LANC, FLIVALOR, "
                                                             "FLCUNIDADE FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=:C "
                                                             "ORDER BY FLICODIGO"),
                                             {l.codigo})) {
                l.itens.push_back({i[0].toInt(), i[1].toString(), i[2].toString(), i[3].toCurrency()});
                EXPECT_EQ(i[4].toInt(), 0);
            }
            lidos.push_back(l);
        }
        return lidos;
    }

    // LORORCAMENTO, LORVALOR_LOJA, LORVALOR_CLIENTE of the process, by item.
    test::Rows orcamentoGravado()
    {
        return m_reg->rows(QStringLiteral("SELECT LORORCAMENTO, LORVALOR_LOJA, LORVALOR_CLIENTE FROM "
                                          "LCRENAVAM_ORCAMENTO WHERE LORPROCESSO_DATA=:D AND LORPROCESSO_NRO=:N "
                                          "ORDER BY LORORCAMENTO"),
                           {kData, kNro});
    }

    QString historicoAcesso()
    {
        const auto r = m_reg->rows(QStringLiteral("SELECT LAHISTORICO FROM LCRENAVAM_ACESSO WHERE "
                                                  "LAPROCESSO_DATA=:D AND LAPROCESSO_NRO=:N"),
                                   {kData, kNro});
        return r.empty() ? QString() : r.front().front().toString();
    }

    std::unique_ptr<test::ScriptedMessages> m_mensagens;
    std::unique_ptr<gravacao::FichaGravacao> m_gravacao;
    QStringList m_pgtoCodigos;
    int m_entradasEmBrowse = 0;
    std::function<void()> m_browse;
};

Currency reais(int64_t r) { return Currency::fromReais(r); }

using Item = LancamentoLido::Item;

void esperarItens(const LancamentoLido& l, const std::vector<Item>& esperados)
{
    SCOPED_TRACE(l.historico.toStdString());
    ASSERT_EQ(l.itens.size(), esperados.size());
    for (size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(l.itens[i].numero, esperados[i].numero) << i;
        EXPECT_EQ(l.itens[i].conta, esperados[i].conta) << i;
        EXPECT_EQ(l.itens[i].tipo, esperados[i].tipo) << i;
        EXPECT_EQ(l.itens[i].valor, esperados[i].valor) << i;
    }
    EXPECT_EQ(l.debitos(), l.creditos());
}

std::vector<fb::Value> linhaOrcamento(int item, Currency loja, Currency cliente)
{
    return {fb::Value(int64_t(item)), fb::Value(loja), fb::Value(cliente)};
}

}  // namespace

TEST_F(GravacaoTest, ItemNovoDoClienteLancaDuasLinhas)
{
    FichaValores v = valores();
    v.orcamento = {{5, Currency(), reais(100)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_EQ(m_entradasEmBrowse, 1);
    EXPECT_TRUE(m_mensagens->shown().empty());

    const auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 1u);
    EXPECT_EQ(lidos[0].historico, QStringLiteral("ORÇAMENTO PROC 20240315.7 FC 345 ABC1234"));
    EXPECT_EQ(lidos[0].provisionada, "S");
    EXPECT_EQ(lidos[0].autorizado, "S");
    esperarItens(lidos[0], {{1, "1.01.10.000123", "D", reais(100)}, {2, "6.01.05", "C", reais(100)}});

    const auto contas = linhas(m_finance, "SELECT FPCCODIGO, FPCDESCRICAO, FPCSALDO FROM FIN_PLANOCONTAS ORDER BY 1");
    ASSERT_EQ(contas.size(), 2u);
    EXPECT_EQ(contas[0][0].toString(), "1.01.10.000123");
    EXPECT_EQ(contas[0][1].toString(), QStringLiteral("JOSÉ DA SILVA"));
    EXPECT_EQ(contas[0][2].toCurrency(), Currency());
    EXPECT_EQ(contas[1][0].toString(), "1.01.11.000045");
    EXPECT_EQ(contas[1][1].toString(), "LOJA CENTRO");

    const auto orcamento = orcamentoGravado();
    ASSERT_EQ(orcamento.size(), 1u);
    EXPECT_EQ(orcamento[0], linhaOrcamento(5, Currency(), reais(100)));
    // The movements stay in the in-memory tables until the next save.
    EXPECT_EQ(m_gravacao->CdsCaixa->recordCount(), 1);
    EXPECT_EQ(m_gravacao->CdsEstorno->recordCount(), 0);
}

TEST_F(GravacaoTest, ComplementoObservacaoEInclusao)
{
    FichaValores v = valores();
    v.estado = EstadoEdicao::Inclusao;
    v.campos.dtpDut = "01/02/2010";
    v.campos.dtpVistoria = "3/4/10";
    v.campos.edtValor = "1.234,56";
    v.campos.EdtAgenda4 = "31/12/2024";
    v.LblClienteCred = "10,00";
    v.LblLojaDeb = "2,50";
    v.BtnDtComisLoja = "15/03/2024";
    const QDateTime antes = QDateTime::currentDateTime();
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);

    const auto c = linhas(m_registry, "SELECT LCODATA_DUT, LCODATA_VISTORIA, LCODATA_INMETRO, LCOVALOR, LCODATA, "
                                      "LCODATA_AGENDA4, LCOCREDITO_CLIENTE, LCOCREDITO_LOJA, LCODEBITO_LOJA, "
                                      "LCODATA_COMISSAO_LOJA FROM LCRENAVAM_COMPLEMENTO");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0][0].toDate(), QDate(2010, 2, 1));
    EXPECT_EQ(c[0][1].toDate(), QDate(2010, 4, 3));
    EXPECT_TRUE(c[0][2].isNull());
    EXPECT_EQ(c[0][3].toCurrency(), Currency::fromCents(123456));
    EXPECT_TRUE(c[0][4].isNull());
    EXPECT_EQ(c[0][5].toDate(), QDate(2024, 12, 31));
    EXPECT_EQ(c[0][6].toCurrency(), reais(10));
    EXPECT_EQ(c[0][7].toCurrency(), Currency());
    EXPECT_EQ(c[0][8].toCurrency(), Currency::fromCents(250));
    EXPECT_EQ(c[0][9].toDate(), QDate(2024, 3, 15));

    EXPECT_EQ(linhas(m_registry, "SELECT LROBSERVACAO FROM LCRENAVAM")[0][0].toString(), "DEPOIS");

    // Included: the access history gets the operator, the moment and the text.
    const QString historico = historicoAcesso();
    const QString depois = formato::dataHora(QDateTime::currentDateTime());
    EXPECT_TRUE(historico == QStringLiteral("MARIA ") + formato::dataHora(antes) + QStringLiteral(" INCLUIU O PROCESSO") ||
                historico == QStringLiteral("MARIA ") + depois + QStringLiteral(" INCLUIU O PROCESSO"))
        << historico.toStdString();
    EXPECT_TRUE(lancamentos().empty());

    // Saved again (now an edit): the complement row is edited, not duplicated.
    v.estado = EstadoEdicao::Alteracao;
    v.campos.dtpDut = "  /  /    ";
    v.BtnDtComisLoja = "__/__/____";
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    const auto c2 = linhas(m_registry, "SELECT LCODATA_DUT, LCODATA_COMISSAO_LOJA FROM LCRENAVAM_COMPLEMENTO");
    ASSERT_EQ(c2.size(), 1u);
    EXPECT_TRUE(c2[0][0].isNull());
    EXPECT_TRUE(c2[0][1].isNull());
}

TEST_F(GravacaoTest, LojaDe50Para80CancelaEDebitaSoALoja)
{
    gravarItem(1001, 5, "50", "20");
    FichaValores v = valores();
    v.orcamento = {{5, reais(80), reais(20)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);

    const auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 2u);
    // The charge posting is written first, then the cancellation.
    EXPECT_EQ(lidos[0].historico, QStringLiteral("ORÇAMENTO PROC 20240315.7 FC 345 ABC1234"));
    esperarItens(lidos[0], {{1, "1.01.11.000045", "D", reais(80)}, {2, "6.01.05", "C", reais(80)}});
    EXPECT_EQ(lidos[1].historico, QStringLiteral("CANCELAMENTO SERVIÇOS PROC 20240315.7 FC 345 ABC1234"));
    EXPECT_EQ(lidos[1].provisionada, "");
    EXPECT_EQ(lidos[1].autorizado, "S");
    esperarItens(lidos[1], {{1, "6.01.05", "D", reais(50)}, {2, "1.01.11.000045", "C", reais(50)}});

    const auto orcamento = orcamentoGravado();
    ASSERT_EQ(orcamento.size(), 1u);
    EXPECT_EQ(orcamento[0], linhaOrcamento(5, reais(80), reais(20)));
}

TEST_F(GravacaoTest, ValoresZeradosMantemALinhaENaoLancam)
{
    gravarItem(1001, 5, "50", "20");
    FichaValores v = valores();
    v.orcamento = {{5, Currency(), Currency()}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_TRUE(lancamentos().empty());
    const auto orcamento = orcamentoGravado();
    ASSERT_EQ(orcamento.size(), 1u);
    EXPECT_EQ(orcamento[0], linhaOrcamento(5, reais(50), reais(20)));
}

TEST_F(GravacaoTest, ItemRemovidoEApagadoECancelado)
{
    gravarItem(1001, 5, "0", "30");
    gravarItem(1002, 6, "0", "10");
    FichaValores v = valores();
    v.orcamento = {{6, Currency(), reais(10)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);

    const auto orcamento = orcamentoGravado();
    ASSERT_EQ(orcamento.size(), 1u);
    EXPECT_EQ(orcamento[0][0].toInt(), 6);
    const auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 1u);
    EXPECT_EQ(lidos[0].historico, QStringLiteral("CANCELAMENTO SERVIÇOS PROC 20240315.7 FC 345 ABC1234"));
    esperarItens(lidos[0], {{1, "6.01.05", "D", reais(30)}, {2, "1.01.10.000123", "C", reais(30)}});
}

TEST_F(GravacaoTest, SemMudancaNoOrcamentoNaoLanca)
{
    gravarItem(1001, 5, "50", "20");
    FichaValores v = valores();
    v.orcamento = {{5, reais(50), reais(20)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_TRUE(lancamentos().empty());
    EXPECT_EQ(orcamentoGravado().size(), 1u);
}

TEST_F(GravacaoTest, VariosItensNumLancamentoSoComLinhasPorContaELado)
{
    gravarItem(1001, 5, "10", "0");
    FichaValores v = valores();
    v.orcamento = {{5, reais(15), Currency()}, {7, reais(5), reais(25)}, {123, Currency(), reais(1)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    const auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 2u);
    esperarItens(lidos[0], {{1, "1.01.10.000123", "D", reais(26)},
                            {2, "1.01.11.000045", "D", reais(20)},
                            {3, "6.01.05", "C", reais(15)},
                            {4, "6.01.07", "C", reais(30)},
                            {5, "6.01.123", "C", reais(1)}});
    esperarItens(lidos[1], {{1, "6.01.05", "D", reais(10)}, {2, "1.01.11.000045", "C", reais(10)}});
}

TEST_F(GravacaoTest, GravarDuasVezesGuardaCadaPagamentoUmaVez)
{
    FichaValores v = valores();
    v.pagamentos = {{"CLIENTE", "ABC1234", "MARIA", "100,00"},
                    {"LOJA", "ABC1234   LOJA CENTRO", "MARIA", "(50,00)"},
                    {"CLIENTE", "JA GRAVADO", "JOAO", "1,00"}};
    m_pgtoCodigos = {"0", "0", "17"};
    v.PgtoLancamentos = {"901", "902", "903"};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);

    const auto p = linhas(m_registry, "SELECT LPGCODIGO, LPGHISTORICO, LPGVALOR, LPGUSUARIO, LPGTIPO, LPGFINANCEIRO, "
                                      "LPGESTORNO, LPGPROCESSO_DATA, LPGPROCESSO_NRO, LPGCADASTRO "
                                      "FROM LCRENAVAM_PAGAMENTO ORDER BY LPGCODIGO");
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(m_pgtoCodigos, QStringList({p[0][0].toString(), p[1][0].toString(), "17"}));
    EXPECT_EQ(p[0][1].toString(), "ABC1234");
    EXPECT_EQ(p[0][2].toCurrency(), reais(100));
    EXPECT_EQ(p[0][3].toString(), "MARIA");
    EXPECT_EQ(p[0][4].toString(), "C");
    EXPECT_EQ(p[0][5].toInt(), 901);
    EXPECT_TRUE(p[0][6].isNull());
    EXPECT_EQ(p[0][7].toString(), "20240315");
    EXPECT_EQ(p[0][8].toInt(), kNro);
    EXPECT_FALSE(p[0][9].isNull());
    EXPECT_EQ(p[1][2].toCurrency(), reais(-50));
    EXPECT_EQ(p[1][4].toString(), "L");
    EXPECT_EQ(p[1][5].toInt(), 902);
}

TEST_F(GravacaoTest, DataSoComODiaNaoGravaNada)
{
    gravarItem(1001, 5, "0", "30");
    FichaValores v = valores();
    v.orcamento = {{5, Currency(), reais(40)}};
    v.pagamentos = {{"CLIENTE", "ABC1234", "MARIA", "100,00"}};
    m_pgtoCodigos = {"0"};
    v.PgtoLancamentos = {"901"};
    v.campos.EdtAgenda2 = "12/  /    ";
    EXPECT_THROW(m_gravacao->Gravar(v, m_browse), ErroConversao);
    EXPECT_EQ(m_entradasEmBrowse, 0);
    EXPECT_EQ(m_pgtoCodigos, QStringList({"0"}));

    // Nothing committed, and nothing pending either: the screen's close rolls
    // back what the money operations left, and the stored rows are as before.
    fecharTela();
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_COMPLEMENTO").empty());
    EXPECT_EQ(orcamentoGravado()[0], linhaOrcamento(5, Currency(), reais(30)));
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_PAGAMENTO").empty());
    EXPECT_EQ(linhas(m_registry, "SELECT LROBSERVACAO FROM LCRENAVAM")[0][0].toString(), "ANTES");
    EXPECT_TRUE(lancamentos().empty());
    EXPECT_TRUE(linhas(m_finance, "SELECT * FROM FIN_PLANOCONTAS").empty());
}

// A receipt taken on screen before the save: its posting waits in the finance
// transaction, as the payment dialogs leave it.
static int receitaPendente()
{
    Query* q = DtmFinanceLink->QLancamento;
    q->close();
    q->setParam(QStringLiteral("FLCCODIGO"), fb::Value());
    q->open();
    q->append();
    q->fieldByName(QStringLiteral("FLCUNIDADE")).setValue(0);
    q->fieldByName(QStringLiteral("FLCHISTORICO")).setValue(QStringLiteral("RECEBIMENTO"));
    q->fieldByName(QStringLiteral("FCFCODIGO")).setValue(1);
    q->post();
    const int codigo = q->fieldByName(QStringLiteral("FLCCODIGO")).asInteger();
    q->close();
    return codigo;
}

TEST_F(GravacaoTest, ConflitoComOutraEstacaoDesfazSoAGravacaoEDepoisGravaTudo)
{
    gravarItem(1001, 5, "0", "30");
    const int receita = receitaPendente();
    FichaValores v = valores();
    v.orcamento = {{5, Currency(), reais(40)}};
    v.pagamentos = {{"CLIENTE", "ABC1234", "MARIA", "40,00"}};
    m_pgtoCodigos = {"0"};
    v.PgtoLancamentos = {QString::number(receita)};

    // Another workstation creates the client's account and has not committed:
    // step 6 meets it after the budget rows were already rewritten.
    fb::Connection outra(m_finance, test::embeddedParams());
    outra.connect();
    auto bloqueio = std::make_unique<fb::Transaction>(&outra, fb::systemTransactionParams());
    bloqueio->start();
    {
        fb::Statement st(&outra, bloqueio.get());
        st.sql() << QStringLiteral("INSERT INTO FIN_PLANOCONTAS (FPCCODIGO, FPCDESCRICAO) VALUES ('1.01.10.000123', 'X')");
        st.execute();
    }
    try {
        m_gravacao->Gravar(v, m_browse);
        FAIL() << "the save should have stopped";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isLockConflict() || e.isUniqueViolation()) << e.message().toStdString();
    }
    EXPECT_EQ(m_entradasEmBrowse, 0);
    EXPECT_EQ(m_pgtoCodigos, QStringList({"0"}));
    EXPECT_TRUE(lancamentos().empty());
    EXPECT_EQ(orcamentoGravado()[0], linhaOrcamento(5, Currency(), reais(30)));

    // The other workstation gives up; the clerk presses "Gravar" again and the
    // whole change is saved once: the receipt, the budget and its postings.
    bloqueio->rollback();
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    const auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 3u);
    EXPECT_EQ(lidos[0].codigo, receita);
    esperarItens(lidos[1], {{1, "1.01.10.000123", "D", reais(40)}, {2, "6.01.05", "C", reais(40)}});
    esperarItens(lidos[2], {{1, "6.01.05", "D", reais(30)}, {2, "1.01.10.000123", "C", reais(30)}});
    EXPECT_EQ(orcamentoGravado()[0], linhaOrcamento(5, Currency(), reais(40)));
    const auto p = linhas(m_registry, "SELECT LPGFINANCEIRO FROM LCRENAVAM_PAGAMENTO");
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][0].toInt(), receita);
}

TEST_F(GravacaoTest, ConflitoNoComplementoNaoGravaNadaEFecharDesfazTudo)
{
    SideConnection(m_registry, test::embeddedParams())
        .exec(QStringLiteral("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO, LCOVALOR) "
                             "VALUES ('20240315', 7, 5)"));
    const int receita = receitaPendente();
    fb::Connection outra(m_registry, test::embeddedParams());
    outra.connect();
    fb::Transaction bloqueio(&outra, fb::systemTransactionParams());
    bloqueio.start();
    {
        fb::Statement st(&outra, &bloqueio);
        st.sql() << QStringLiteral("UPDATE LCRENAVAM_COMPLEMENTO SET LCOVALOR=6");
        st.execute();
    }
    FichaValores v = valores();
    v.orcamento = {{5, Currency(), reais(40)}};
    EXPECT_THROW(m_gravacao->Gravar(v, m_browse), fb::Error);
    bloqueio.rollback();

    fecharTela();
    EXPECT_TRUE(lancamentos().empty()) << "receipt " << receita << " must go with the close";
    EXPECT_TRUE(orcamentoGravado().empty());
    EXPECT_EQ(linhas(m_registry, "SELECT LCOVALOR FROM LCRENAVAM_COMPLEMENTO")[0][0].toCurrency(), reais(5));
}

TEST_F(GravacaoTest, SemProcessoDesfazOCompartilhadoEAvisa)
{
    Query* c = DtmDados->QConsulta;
    c->close();
    c->sql().clear();
    c->sql() << QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO) VALUES ('20240316', 1)");
    c->execSql();
    FichaValores v = valores();
    v.ProcessoNro = 0;
    v.orcamento = {{5, Currency(), reais(40)}};
    EXPECT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::SemProcesso);
    EXPECT_EQ(m_entradasEmBrowse, 1);
    ASSERT_EQ(m_mensagens->shown().size(), 1u);
    EXPECT_EQ(m_mensagens->shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(m_mensagens->lastText(), QStringLiteral("Ocorreu um erro ao gravar processo. Operação cancelada!"));
    EXPECT_TRUE(DtmDados->Comitar());
    EXPECT_EQ(linhas(m_registry, "SELECT COUNT(*) FROM LCRENAVAM")[0][0].toInt(), 1);
    EXPECT_TRUE(orcamentoGravado().empty());
}

// The last of the three commits (the finance module's registry side) fails.
TEST_F(GravacaoTest, FalhaNoUltimoCommit)
{
    test::installFailingCommitTrigger(m_registry);
    test::createDataModules();
    gravarItem(1001, 5, "0", "30");
    const int receita = receitaPendente();
    Query* k = DtmFinanceLink->QConexao;
    k->close();
    k->sql().clear();
    k->sql() << test::kFailNextCommit;
    k->execSql();

    FichaValores v = valores();
    v.estado = EstadoEdicao::Inclusao;
    v.campos.dtpDut = "01/02/2010";
    v.orcamento = {{5, Currency(), reais(40)}};
    v.pagamentos = {{"CLIENTE", "ABC1234", "MARIA", "40,00"}};
    m_pgtoCodigos = {"0"};
    v.PgtoLancamentos = {QString::number(receita)};
    EXPECT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::NaoComitado);
    EXPECT_EQ(m_entradasEmBrowse, 1);

    // What stays committed: the shared registry transaction (the access
    // history) and the finance database (accounts, the receipt, the budget's
    // postings); the module's registry side (complement, observation, budget
    // rows, payment rows) was rolled back.
    EXPECT_TRUE(historicoAcesso().endsWith(QStringLiteral(" INCLUIU O PROCESSO")));
    const auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 3u);
    EXPECT_EQ(lidos[0].codigo, receita);
    esperarItens(lidos[1], {{1, "1.01.10.000123", "D", reais(40)}, {2, "6.01.05", "C", reais(40)}});
    esperarItens(lidos[2], {{1, "6.01.05", "D", reais(30)}, {2, "1.01.10.000123", "C", reais(30)}});
    EXPECT_EQ(linhas(m_finance, "SELECT COUNT(*) FROM FIN_PLANOCONTAS")[0][0].toInt(), 2);
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_COMPLEMENTO").empty());
    EXPECT_EQ(linhas(m_registry, "SELECT LROBSERVACAO FROM LCRENAVAM")[0][0].toString(), "ANTES");
    EXPECT_EQ(orcamentoGravado()[0], linhaOrcamento(5, Currency(), reais(30)));
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_PAGAMENTO").empty());

    // The clerk is told, and the payment row is still due to be stored.
    ASSERT_EQ(m_mensagens->shown().size(), 1u);
    EXPECT_EQ(m_mensagens->shown()[0].kind, MessageKind::Error);
    EXPECT_TRUE(m_mensagens->lastText().startsWith(QStringLiteral("Erro ao gravar Processo:\r")))
        << m_mensagens->lastText().toStdString();
    EXPECT_TRUE(m_mensagens->lastText().contains(QStringLiteral("Os lançamentos do orçamento foram gravados")));
    EXPECT_EQ(m_pgtoCodigos, QStringList({"0"}));

    // Saving again (the failing row went with the rollback) stores the
    // registry side and posts nothing a second time.
    v.estado = EstadoEdicao::Alteracao;
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_EQ(lancamentos().size(), 3u);
    EXPECT_EQ(orcamentoGravado()[0], linhaOrcamento(5, Currency(), reais(40)));
    EXPECT_EQ(linhas(m_registry, "SELECT LPGFINANCEIRO FROM LCRENAVAM_PAGAMENTO").size(), 1u);
    EXPECT_EQ(linhas(m_registry, "SELECT LCODATA_DUT FROM LCRENAVAM_COMPLEMENTO")[0][0].toDate(), QDate(2010, 2, 1));
    // And the save after that is an ordinary one again.
    v.orcamento = {{5, Currency(), reais(45)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    const auto depois = lancamentos();
    ASSERT_EQ(depois.size(), 5u);
    esperarItens(depois[3], {{1, "1.01.10.000123", "D", reais(45)}, {2, "6.01.05", "C", reais(45)}});
    esperarItens(depois[4], {{1, "6.01.05", "D", reais(40)}, {2, "1.01.10.000123", "C", reais(40)}});
}

// ---- change log

class LogTest : public GravacaoTest {
protected:
    void SetUp() override
    {
        GravacaoTest::SetUp();
        SideConnection(m_registry, test::embeddedParams())
            .exec(QStringLiteral("INSERT INTO LCRENAVAM_ACESSO (LAPROCESSO_DATA, LAPROCESSO_NRO, LAHISTORICO) "
                                 "VALUES ('20240315', 7, 'ANA 01/01/2024 10:00 INCLUIU O PROCESSO')"));
    }
    static constexpr const char* kInicio = "ANA 01/01/2024 10:00 INCLUIU O PROCESSO";
};

TEST_F(LogTest, DatasApagadaPreenchidaEAsDuasAgendaUm)
{
    FichaValores v = valores();
    v.carregado.LDataDUT = QDate(2010, 2, 1);
    v.carregado.LData = QDate(2020, 1, 10);
    v.campos.dtpDut = "  /  /    ";
    v.campos.dtpVistoria = "05/02/2010";
    v.campos.edtdata = "11/01/2020";
    v.campos.EdtAgenda1 = "12/01/2020";
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_EQ(historicoAcesso(), QString::fromLatin1(kInicio) +
                                     QStringLiteral("\r   ~ Data DUT: 01/02/2010 =>   /  /    "
                                                    "\r   ~ Data Vistoria:   /  /     => 05/02/2010"
                                                    "\r   ~ Data Agenda (1): 10/01/2020 => 11/01/2020"
                                                    "\r   ~ Data Agenda (1):   /  /     => 12/01/2020"));
    EXPECT_FALSE(DtmDados->QAcesso->active());
    EXPECT_TRUE(m_mensagens->shown().empty());
}

TEST_F(LogTest, SemMudancaNadaAcrescenta)
{
    FichaValores v = valores();
    v.carregado.LDataDUT = QDate(2010, 2, 1);
    v.carregado.LValor = reais(150);
    v.campos.dtpDut = "01/02/2010";
    v.campos.edtValor = "150,00";
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_EQ(historicoAcesso(), QString::fromLatin1(kInicio));
}

TEST_F(GravacaoTest, LogSemLinhaDeAcessoNadaGravaNemAvisa)
{
    FichaValores v = valores();
    v.campos.dtpDut = "05/02/2010";
    const QStringList linhasLog = m_gravacao->GravarLogs(v);
    EXPECT_EQ(linhasLog, QStringList({"Data DUT:   /  /     => 05/02/2010"}));
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_ACESSO").empty());
    EXPECT_TRUE(m_mensagens->shown().empty());
}
