// The rules of saving a ficha that need no database.
#include <gtest/gtest.h>

#include "regras.h"
#include "formato.h"
#include "logficha.h"

using namespace kolvar::gravacao;

namespace {
// Amounts in the tables below are built from whole reais or from cents, so each expected value
// reads as the money it is.
Currency reais(int64_t r) { return Currency::fromReais(r); }
Currency centavos(int64_t c) { return Currency::fromCents(c); }
// An empty optional, unlike Currency() which is a zero amount: an expected movement uses it for a
// side that gets no line at all, while Currency() expects a line of 0,00.
const std::optional<Currency> vazio;
}  // namespace

// Client and shop numbers are padded to six digits and a longer number is kept whole (1234567
// stays seven digits); item accounts take the item number unpadded under 6.01.
TEST(Contas, CodigosComZerosAEsquerda)
{
    EXPECT_EQ(ContaCliente(123), "1.01.10.000123");
    EXPECT_EQ(ContaCliente(1234567), "1.01.10.1234567");
    EXPECT_EQ(ContaLoja(45), "1.01.11.000045");
    EXPECT_EQ(ContaItem(7), "6.01.07");
    EXPECT_EQ(ContaItem(123), "6.01.123");
}

TEST(Historicos, OrcamentoECancelamento)
{
    EXPECT_EQ(HistoricoOrcamento("20240315.12", "345", "ABC1234"),
              QStringLiteral("ORÇAMENTO PROC 20240315.12 FC 345 ABC1234"));
    EXPECT_EQ(HistoricoCancelamento("20240315.12", "345", "ABC1234"),
              QStringLiteral("CANCELAMENTO SERVIÇOS PROC 20240315.12 FC 345 ABC1234"));
}

// With long process, ficha and plate texts the history overflows its column: it is cut to exactly
// kTamanhoHistoricoLancamento characters and the start up to the ficha number survives intact.
TEST(Historicos, CortadosNoTamanhoDaColuna)
{
    const QString h = HistoricoCancelamento("20240315.123456", "1234567", "12345678000195");
    EXPECT_EQ(h.size(), kTamanhoHistoricoLancamento);
    EXPECT_TRUE(h.startsWith(QStringLiteral("CANCELAMENTO SERVIÇOS PROC 20240315.123456 FC 1234567 ")));
}

// One row of the table: the stored rows and the screen rows go into PlanejarOrcamento, and the
// other four fields are the removed row codes, row writes, charge movements and cancellation
// movements it must yield.
struct CasoOrcamento {
    const char* nome;
    std::vector<ItemGravado> gravados;
    std::vector<ItemTela> tela;
    std::vector<int> removidos;
    std::vector<PlanoOrcamento::Gravacao> gravacoes;
    std::vector<Movimento> caixa;
    std::vector<Movimento> estorno;
};

class PlanoDoOrcamento : public ::testing::TestWithParam<CasoOrcamento> {};

TEST_P(PlanoDoOrcamento, ComoOEsperado)
{
    const CasoOrcamento& c = GetParam();
    // The plan is computed from the stored rows and the screen rows alone, with no database, so
    // each case checks every part of it by value.
    const PlanoOrcamento p = PlanejarOrcamento(c.gravados, c.tela);
    EXPECT_EQ(p.removidos, c.removidos);
    ASSERT_EQ(p.gravacoes.size(), c.gravacoes.size());
    for (size_t i = 0; i < c.gravacoes.size(); ++i) {
        EXPECT_EQ(p.gravacoes[i].lorCodigo, c.gravacoes[i].lorCodigo) << i;
        EXPECT_EQ(p.gravacoes[i].orcamento, c.gravacoes[i].orcamento) << i;
        EXPECT_EQ(p.gravacoes[i].loja, c.gravacoes[i].loja) << i;
        EXPECT_EQ(p.gravacoes[i].cliente, c.gravacoes[i].cliente) << i;
    }
    EXPECT_EQ(p.caixa, c.caixa);
    EXPECT_EQ(p.estorno, c.estorno);
    // Whatever the case, what is charged and what is cancelled each balance:
    // the side totals are the debits (or credits) and the rows the other side.
    Currency linhasCaixa, linhasEstorno;
    // Each movement's total is the amount on its own lines; summed over the plan they must equal
    // the shop and client totals, so any line left out or doubled breaks the balance.
    for (const Movimento& m : p.caixa)
        linhasCaixa += m.total();
    for (const Movimento& m : p.estorno)
        linhasEstorno += m.total();
    EXPECT_EQ(TotalLoja(p.caixa) + TotalCliente(p.caixa), linhasCaixa);
    EXPECT_EQ(TotalLoja(p.estorno) + TotalCliente(p.estorno), linhasEstorno);
}

// Stored rows read {row code, item, shop, client} and screen rows {item, shop, client}; a new item
// is written with row code 0. In LojaDe50Para80 only the changed shop side moves: 80 is charged
// and the old 50 cancelled, with no client line. In CentavosAlemDoSegundo raw amounts are rounded
// to whole cents: raw 50 becomes 1 cent and raw 150050 becomes 1501 cents.
INSTANTIATE_TEST_SUITE_P(
    Casos, PlanoDoOrcamento,
    ::testing::Values(
        CasoOrcamento{"ItemNovoDoCliente", {}, {{5, Currency(), reais(100)}}, {},
                      {{0, 5, Currency(), reais(100)}}, {{"6.01.05", Currency(), reais(100)}}, {}},
        CasoOrcamento{"ItemNovoZerado", {}, {{5, Currency(), Currency()}}, {}, {{0, 5, Currency(), Currency()}},
                      {}, {}},
        CasoOrcamento{"LojaDe50Para80",
                      {{11, 5, reais(50), reais(20)}},
                      {{5, reais(80), reais(20)}},
                      {},
                      {{11, 5, reais(80), reais(20)}},
                      {{"6.01.05", reais(80), vazio}},
                      {{"6.01.05", reais(50), vazio}}},
        CasoOrcamento{"ValoresZerados", {{11, 5, reais(50), reais(20)}}, {{5, Currency(), Currency()}}, {}, {}, {},
                      {}},
        CasoOrcamento{"ItemRemovido", {{11, 5, Currency(), reais(30)}, {12, 6, Currency(), reais(10)}},
                      {{6, Currency(), reais(10)}}, {11}, {}, {}, {{"6.01.05", Currency(), reais(30)}}},
        CasoOrcamento{"RemovidoSemValor", {{11, 5, Currency(), Currency()}}, {}, {11}, {}, {}, {}},
        CasoOrcamento{"SemMudanca", {{11, 5, reais(50), reais(20)}}, {{5, reais(50), reais(20)}}, {}, {}, {}, {}},
        CasoOrcamento{"LadosTrocados",
                      {{11, 5, reais(50), Currency()}},
                      {{5, Currency(), reais(50)}},
                      {},
                      {{11, 5, Currency(), reais(50)}},
                      {{"6.01.05", vazio, reais(50)}},
                      {{"6.01.05", reais(50), Currency()}}},
        CasoOrcamento{"GravadoSemValorRecebeValor",
                      {{11, 5, Currency(), Currency()}},
                      {{5, Currency(), reais(40)}},
                      {},
                      {{11, 5, Currency(), reais(40)}},
                      {{"6.01.05", vazio, reais(40)}},
                      {}},
        // A side going from 0,00 to an amount while the other side stays
        // charged has nothing to cancel: no cancellation posting with a lone
        // "D 0,00" line.
        CasoOrcamento{"DeZeroParaVinteComOOutroLadoLancado",
                      {{11, 5, reais(10), Currency()}},
                      {{5, reais(10), reais(20)}},
                      {},
                      {{11, 5, reais(10), reais(20)}},
                      {{"6.01.05", vazio, reais(20)}},
                      {}},
        // And back: the cancellation alone, no charge posting with a lone "C 0,00".
        CasoOrcamento{"DeVinteParaZeroComOOutroLadoLancado",
                      {{11, 5, reais(10), reais(20)}},
                      {{5, reais(10), Currency()}},
                      {},
                      {{11, 5, reais(10), Currency()}},
                      {},
                      {{"6.01.05", vazio, reais(20)}}},
        CasoOrcamento{"CentavosAlemDoSegundo",
                      {},
                      {{5, Currency::fromRaw(50), Currency::fromRaw(150050)}},
                      {},
                      {{0, 5, centavos(1), centavos(1501)}},
                      {{"6.01.05", centavos(1), centavos(1501)}},
                      {}}),
    [](const ::testing::TestParamInfo<CasoOrcamento>& info) { return std::string(info.param.nome); });

// The screen's 10,00 matches the first stored row (code 11), so nothing is written, and row 12 of
// the same item is not listed for removal either.
TEST(PlanoDoOrcamento, PrimeiraLinhaGravadaDoItem)
{
    // Two stored rows of one item: the first one is compared and edited.
    const PlanoOrcamento p =
        PlanejarOrcamento({{11, 5, Currency(), reais(10)}, {12, 5, Currency(), reais(20)}}, {{5, Currency(), reais(10)}});
    EXPECT_TRUE(p.gravacoes.empty());
    EXPECT_TRUE(p.removidos.empty());
}

// A negative amount on the screen stops the plan with ErroConversao instead of yielding a
// movement.
TEST(PlanoDoOrcamento, ValorNegativoRecusado)
{
    EXPECT_THROW(PlanejarOrcamento({}, {{5, reais(-10), reais(50)}}), kolvar::ErroConversao);
}

// Amounts use a dot for thousands and a comma for decimals, and parentheses make them negative:
// "1.234,56" is 123456 cents and "(50,00)" is -50 reais.
TEST(Pagamentos, ValorETipo)
{
    EXPECT_EQ(ValorPagamento("1.234,56"), centavos(123456));
    EXPECT_EQ(ValorPagamento("(50,00)"), reais(-50));
    EXPECT_EQ(TipoPagamento("CLIENTE"), "C");
    EXPECT_EQ(TipoPagamento("LOJA"), "L");
}

// ---- change log

struct CasoLog {
    const char* nome;
    // Fills the values as loaded and the fields as now on screen; whatever it leaves untouched
    // stays default on both sides and must produce no line.
    std::function<void(ComplementoCarregado&, CamposComplemento&)> preparar;
    QStringList linhas;
};

class LinhasDoLog : public ::testing::TestWithParam<CasoLog> {};

TEST_P(LinhasDoLog, ComoOEsperado)
{
    // Built fresh for each case so that one case's dates and values never leak into the next.
    ComplementoCarregado antes;
    CamposComplemento agora;
    GetParam().preparar(antes, agora);
    EXPECT_EQ(LinhasLog(antes, agora), GetParam().linhas);
}

// Each line reads "Label: before => after", with an empty date written as "  /  /    ". Screen
// text is parsed before comparing, so " 1.234,56 " against 123456 stored cents gives no line.
// LData and the first agenda field are both reported as "Data Agenda (1)", one line each. Agenda 4
// equal on both sides (03/01/2021) gives no line, so only agendas 2 and 3 appear.
INSTANTIATE_TEST_SUITE_P(
    Casos, LinhasDoLog,
    ::testing::Values(
        CasoLog{"NadaMudou", [](ComplementoCarregado&, CamposComplemento&) {}, {}},
        CasoLog{"NadaMudouComValores",
                [](ComplementoCarregado& a, CamposComplemento& n) {
                    a.LDataDUT = QDate(2010, 2, 1);
                    n.dtpDut = "01/02/2010";
                    a.LValor = Currency::fromCents(123456);
                    n.edtValor = " 1.234,56 ";
                },
                {}},
        CasoLog{"DataDutAlterada",
                [](ComplementoCarregado& a, CamposComplemento& n) {
                    a.LDataDUT = QDate(2010, 2, 1);
                    n.dtpDut = "05/02/2010";
                },
                {"Data DUT: 01/02/2010 => 05/02/2010"}},
        CasoLog{"DataDutApagada",
                [](ComplementoCarregado& a, CamposComplemento&) { a.LDataDUT = QDate(2010, 2, 1); },
                {"Data DUT: 01/02/2010 =>   /  /    "}},
        CasoLog{"DataDutPreenchida",
                [](ComplementoCarregado&, CamposComplemento& n) { n.dtpDut = "05/02/2010"; },
                {"Data DUT:   /  /     => 05/02/2010"}},
        CasoLog{"VistoriaEInmetro",
                [](ComplementoCarregado&, CamposComplemento& n) {
                    n.dtpVistoria = "01/03/2011";
                    n.dtpInMetro = "02/03/2011";
                },
                {"Data Vistoria:   /  /     => 01/03/2011", "Laudo INMETRO:   /  /     => 02/03/2011"}},
        CasoLog{"Valor",
                [](ComplementoCarregado&, CamposComplemento& n) { n.edtValor = "150,00 "; },
                {"Valor: 0,00 => 150,00"}},
        CasoLog{"AutoVistoriaEPrimeiraAgenda",
                [](ComplementoCarregado& a, CamposComplemento& n) {
                    a.LData = QDate(2020, 1, 10);
                    n.edtdata = "11/01/2020";
                    n.EdtAgenda1 = "12/01/2020";
                },
                {"Data Agenda (1): 10/01/2020 => 11/01/2020", "Data Agenda (1):   /  /     => 12/01/2020"}},
        CasoLog{"AgendasDoisAQuatro",
                [](ComplementoCarregado& a, CamposComplemento& n) {
                    n.EdtAgenda2 = "01/01/2021";
                    a.LDataAgenda3 = QDate(2021, 1, 2);
                    a.LDataAgenda4 = QDate(2021, 1, 3);
                    n.EdtAgenda4 = "03/01/2021";
                },
                {"Data Agenda (2):   /  /     => 01/01/2021", "Data Agenda (3): 02/01/2021 =>   /  /    "}}),
    [](const ::testing::TestParamInfo<CasoLog>& info) { return std::string(info.param.nome); });

// Each log line is prefixed with a carriage return, three spaces and a tilde before being
// appended; the server tests expect it right after the existing access history text.
TEST(LinhasDoLog, TextoAcrescentado)
{
    EXPECT_EQ(TextoLinhaLog("Data DUT: 01/02/2010 => 05/02/2010"),
              QStringLiteral("\r   ~ Data DUT: 01/02/2010 => 05/02/2010"));
}
