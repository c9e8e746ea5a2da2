// The rules of taking a payment that need no database.
#include <gtest/gtest.h>

#include <random>

#include "regrasrecebimento.h"

using namespace kolvar::pagamentos;

namespace {
// Amounts in whole reais or in cents, so each case reads in its own unit: the credit cases below
// are in cents and the plans in reais.
Currency reais(int64_t r) { return Currency::fromReais(r); }
Currency centavos(int64_t c) { return Currency::fromCents(c); }

// The two card accounts sit under the prefixes that ContaJurosCartao maps to interest accounts
// (1.01.09 to 5.04.06, 1.01.08 to 5.04.07). The bank and financing accounts sit under neither,
// which is how cartao_de_outra_conta gets a card with no interest line.
const QString kCliente = QStringLiteral("1.01.10.000123");
const QString kDebitoVisa = QStringLiteral("1.01.09.000001");
const QString kCreditoAdm = QStringLiteral("1.01.08.000002");
const QString kBanco = QStringLiteral("1.01.02.000001");
const QString kFinanceira = QStringLiteral("1.01.06.000001");

// Builders for the expected plan lines. The flag is compared as given: in the expected plans,
// cash, cheques and the agent's line carry false, while card, deposit, financing, interest and
// 2.01.23 lines carry true.
LinhaPlano D(const QString& conta, Currency v, bool somar) { return {conta, QStringLiteral("D"), v, somar}; }
LinhaPlano C(const QString& conta, Currency v, bool somar) { return {conta, QStringLiteral("C"), v, somar}; }
}  // namespace

// ---------------------------------------------------------------- the request

struct CasoPedido {
    const char* nome;
    PedidoRecebimento pedido;
    // Empty when ConferirPedido lets the request through; otherwise the message and the name of
    // the widget it points at.
    std::optional<RecusaRecebimento> recusa;
};

class PedidoDeRecebimento : public ::testing::TestWithParam<CasoPedido> {};

TEST_P(PedidoDeRecebimento, RecusaOuSegue)
{
    const CasoPedido& c = GetParam();
    // Comparing the optionals checks both whether there is a refusal and which message and widget
    // it carries.
    EXPECT_EQ(ConferirPedido(c.pedido), c.recusa);
}

const RecusaRecebimento kRecusaHistorico{kSemHistorico, "edtHistoricoPgto"};
const RecusaRecebimento kRecusaValor{kSemValorRecebido, "edtValorPgto"};

// Each request reads as history text, amount text, the chosen agent (0 the client, 1 the store, -1
// none), then the owner's and the store's codes, where 0 counts as no code. The lambda makes each
// case's nome its test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Casos, PedidoDeRecebimento,
    ::testing::Values(
        CasoPedido{"historico_vazio", {"", "10,00", 0, 1, 1}, kRecusaHistorico},
        CasoPedido{"historico_so_brancos", {"   ", "10,00", 0, 1, 1}, kRecusaHistorico},
        // The history is checked before the amount.
        CasoPedido{"historico_antes_do_valor", {"", "0,00", 0, 1, 1}, kRecusaHistorico},
        CasoPedido{"valor_zero", {"ABC1234", "0,00", 0, 1, 1}, kRecusaValor},
        CasoPedido{"valor_zero_com_brancos", {"ABC1234", " 0,00 ", 0, 1, 1}, kRecusaValor},
        // Only the exact text "0,00" is refused here: an empty amount goes on
        // to the chooser, which asks for 0,00 and cannot be confirmed.
        CasoPedido{"valor_vazio_segue", {"ABC1234", "", 0, 1, 1}, std::nullopt},
        CasoPedido{"valor_0_segue", {"ABC1234", "0", 0, 1, 1}, std::nullopt},
        CasoPedido{"sem_agente", {"ABC1234", "10,00", -1, 1, 1}, RecusaRecebimento{kSemAgente, "CmbAgente"}},
        CasoPedido{"cliente_sem_proprietario", {"ABC1234", "10,00", 0, 0, 7},
                   RecusaRecebimento{kSemProprietario, "CmbAgente"}},
        CasoPedido{"loja_sem_loja", {"ABC1234", "10,00", 1, 5, 0}, RecusaRecebimento{kSemLoja, "CmbAgente"}},
        // Only the side that pays needs its code.
        CasoPedido{"loja_sem_proprietario_segue", {"ABC1234", "10,00", 1, 0, 7}, std::nullopt},
        CasoPedido{"cliente_sem_loja_segue", {"ABC1234", "10,00", 0, 5, 0}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------- the credit beyond the budget

struct CasoCredito {
    const char* nome;
    // Each case holds the side's balance, its total, the amount now paid and the expected credit,
    // all in cents.
    int64_t saldo, total, valor, credito;  // cents
};

class CreditoAlemDoOrcamento : public ::testing::TestWithParam<CasoCredito> {};

TEST_P(CreditoAlemDoOrcamento, Excedente)
{
    const CasoCredito& c = GetParam();
    // Across the cases, the credit is the part of the amount that takes the balance past the
    // total, kept between zero and the amount. For example, 25000 + 10000 - 30000 = 5000. A
    // balance of 35000 would give 15000 over, which is held to the 10000 paid. A balance of -5000
    // plus 10000 stays below 10000 and gives 0.
    EXPECT_EQ(CreditoExcedente(centavos(c.saldo), centavos(c.total), centavos(c.valor)), centavos(c.credito));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CreditoAlemDoOrcamento,
    ::testing::Values(CasoCredito{"passa_o_total", 25000, 30000, 10000, 5000},
                      CasoCredito{"ja_no_total", 30000, 30000, 10000, 10000},
                      CasoCredito{"ja_alem_do_total", 35000, 30000, 10000, 10000},
                      CasoCredito{"chega_exatamente_ao_total", 20000, 30000, 10000, 0},
                      CasoCredito{"abaixo", 0, 30000, 10000, 0},
                      CasoCredito{"saldo_negativo", -5000, 10000, 10000, 0},
                      CasoCredito{"orcamento_vazio", 0, 0, 10000, 10000},
                      CasoCredito{"um_centavo_alem", 29999, 30000, 2, 1}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(TotalDoLado, OrcamentoVazioEZero)
{
    // A side with no budget counts as a total of zero, so every receipt on it is credit beyond the
    // budget.
    EXPECT_EQ(TotalDoLado(std::nullopt), Currency());
    EXPECT_EQ(TotalDoLado(reais(300)), reais(300));
}

// ---------------------------------------------------------------- the chooser's amounts

struct CasoFormas {
    const char* nome;
    Currency valor;
    FormasRecebidas formas;
    MovimentosRecebidos movimentos;
    ConferenciaFormas esperado;
};

class FormasDoRecebimento : public ::testing::TestWithParam<CasoFormas> {};

TEST_P(FormasDoRecebimento, Conferencia)
{
    const CasoFormas& c = GetParam();
    EXPECT_EQ(ConferirFormas(c.valor, c.formas, c.movimentos), c.esperado);
}

// Forms in order: cash, cheque, debit card, credit card, deposit, financing, all in whole reais.
FormasRecebidas formas(int64_t din, int64_t che, int64_t deb, int64_t cre, int64_t doc, int64_t fin)
{
    return {reais(din), reais(che), reais(deb), reais(cre), reais(doc), reais(fin)};
}

// The rows come as cheques, cards (account, kind, amount, charged), deposits (account, amount) and
// financings (account, net, gross). All forms at zero is Abandonado whatever the amount; otherwise
// the forms must add up to it. Cheque rows must add up to the cheque form, and card rows of kind
// "D" and "C" to the debit and credit forms. A card row with no kind fails. The charged or gross
// value is not compared: 70 charged 75 and 100 financed for 130 still agree.
INSTANTIATE_TEST_SUITE_P(
    Casos, FormasDoRecebimento,
    ::testing::Values(
        CasoFormas{"so_dinheiro", reais(100), formas(100, 0, 0, 0, 0, 0), {}, ConferenciaFormas::Confere},
        CasoFormas{"cancelado", reais(100), formas(0, 0, 0, 0, 0, 0), {}, ConferenciaFormas::Abandonado},
        CasoFormas{"valor_vazio_cancelado", Currency(), formas(0, 0, 0, 0, 0, 0), {}, ConferenciaFormas::Abandonado},
        CasoFormas{"soma_menor", reais(100), formas(90, 0, 0, 0, 0, 0), {}, ConferenciaFormas::NaoConfere},
        CasoFormas{"soma_maior", reais(100), formas(100, 0, 0, 0, 0, 1), {{}, {}, {}, {{kFinanceira, reais(1), reais(1)}}},
                   ConferenciaFormas::NaoConfere},
        CasoFormas{"um_centavo_a_menos", reais(100), {centavos(9999), {}, {}, {}, {}, {}}, {},
                   ConferenciaFormas::NaoConfere},
        CasoFormas{"negativo_que_soma_certo", reais(100), formas(150, 0, 0, 0, 0, 0) , {}, ConferenciaFormas::NaoConfere},
        CasoFormas{"valor_negativo", reais(100), {reais(150), {}, {}, {}, {}, -reais(50)}, {},
                   ConferenciaFormas::NaoConfere},
        CasoFormas{"cheques_conferem", reais(100), formas(60, 40, 0, 0, 0, 0), {{reais(15), reais(25)}, {}, {}, {}},
                   ConferenciaFormas::Confere},
        CasoFormas{"cheques_sem_linhas", reais(100), formas(60, 40, 0, 0, 0, 0), {}, ConferenciaFormas::NaoConfere},
        CasoFormas{"cartoes_por_classificacao", reais(100), formas(0, 0, 30, 70, 0, 0),
                   {{}, {{kDebitoVisa, "D", reais(30), reais(30)}, {kCreditoAdm, "C", reais(70), reais(75)}}, {}, {}},
                   ConferenciaFormas::Confere},
        CasoFormas{"cartao_na_classificacao_errada", reais(100), formas(0, 0, 30, 70, 0, 0),
                   {{}, {{kDebitoVisa, "C", reais(30), reais(30)}, {kCreditoAdm, "C", reais(70), reais(70)}}, {}, {}},
                   ConferenciaFormas::NaoConfere},
        CasoFormas{"cartao_sem_classificacao", reais(100), formas(0, 0, 0, 100, 0, 0),
                   {{}, {{kCreditoAdm, "C", reais(100), reais(100)}, {kCreditoAdm, "", reais(5), reais(5)}}, {}, {}},
                   ConferenciaFormas::NaoConfere},
        CasoFormas{"depositos_conferem", reais(100), formas(0, 0, 0, 0, 100, 0),
                   {{}, {}, {{kBanco, reais(30)}, {kBanco, reais(70)}}, {}}, ConferenciaFormas::Confere},
        CasoFormas{"deposito_a_mais_nas_linhas", reais(100), formas(0, 0, 0, 0, 100, 0),
                   {{}, {}, {{kBanco, reais(30)}, {kBanco, reais(80)}}, {}}, ConferenciaFormas::NaoConfere},
        CasoFormas{"financiamento_pelo_liquido", reais(100), formas(0, 0, 0, 0, 0, 100),
                   {{}, {}, {}, {{kFinanceira, reais(100), reais(130)}}}, ConferenciaFormas::Confere}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---------------------------------------------------------------- the posting

TEST(ContaJurosCartao, PorPrefixo)
{
    EXPECT_EQ(ContaJurosCartao("1.01.09.000001"), "5.04.06");
    EXPECT_EQ(ContaJurosCartao("1.01.08.000001"), "5.04.07");
    EXPECT_EQ(ContaJurosCartao("1.01.08"), "5.04.07");
    // Any account outside the two card families, or a text shorter than a whole prefix, gives an
    // empty account, meaning no interest line.
    EXPECT_EQ(ContaJurosCartao("1.01.02.000001"), QString());
    EXPECT_EQ(ContaJurosCartao("1.01.0"), QString());
}

TEST(ColunaCredito, PorLado)
{
    // Each side names its own credit column.
    EXPECT_EQ(ColunaCredito(kAgenteCliente), "LCOCREDITO_CLIENTE");
    EXPECT_EQ(ColunaCredito(kAgenteLoja), "LCOCREDITO_LOJA");
}

struct CasoPlano {
    const char* nome;
    // Balance, total, amount, forms, rows and the agent's account, in that order.
    EntradaPlano entrada;
    std::vector<LinhaPlano> linhas;
    QString tags;
    std::vector<JurosConta> jurosCartao;
    std::vector<JurosConta> jurosFinanciamento;
    Currency credito;
};

class PlanoDoRecebimento : public ::testing::TestWithParam<CasoPlano> {};

TEST_P(PlanoDoRecebimento, LinhasEmOrdem)
{
    const CasoPlano& c = GetParam();
    const PlanoRecebimento p = PlanejarRecebimento(c.entrada);
    // Lines are compared as sequences, so their order is part of each case.
    EXPECT_EQ(p.linhas, c.linhas);
    EXPECT_EQ(p.tags, c.tags);
    EXPECT_EQ(p.jurosCartao, c.jurosCartao);
    EXPECT_EQ(p.jurosFinanciamento, c.jurosFinanciamento);
    EXPECT_EQ(p.credito, c.credito);
}

// Debits come first, in form order: cash on 1.01.01, cheques on 8.01.01, each card at its charged
// amount, each deposit, then each financing at its gross value. After them come the agent's credit
// (the amount less the credit), interest credits per account, and 2.01.23 for the credit. In
// seis_formas, the debit cards charge 62 for 60 and 41 for 40, so 5.04.06 gets one line of 3. The
// financing of 100 at 120 gives 5.04.11 a line of 20. Debits of 623 meet 3 + 20 + 600.
INSTANTIATE_TEST_SUITE_P(
    Casos, PlanoDoRecebimento,
    ::testing::Values(
        // 300,00 budget, 250,00 received, 100,00 more in cash.
        CasoPlano{"passa_o_orcamento",
                  {reais(250), reais(300), reais(100), formas(100, 0, 0, 0, 0, 0), {}, kCliente},
                  {D("1.01.01", reais(100), false), C(kCliente, reais(50), false), C("2.01.23", reais(50), true)},
                  " DIN", {}, {}, reais(50)},
        // The side already at its total: all of it is credit, no agent line.
        CasoPlano{"lado_no_total",
                  {reais(300), reais(300), reais(100), formas(100, 0, 0, 0, 0, 0), {}, kCliente},
                  {D("1.01.01", reais(100), false), C("2.01.23", reais(100), true)}, " DIN", {}, {}, reais(100)},
        CasoPlano{"dinheiro_e_cheques",
                  {Currency(), reais(500), reais(100), formas(60, 40, 0, 0, 0, 0), {{reais(40)}, {}, {}, {}}, kCliente},
                  {D("1.01.01", reais(60), false), D("8.01.01", reais(40), false), C(kCliente, reais(100), false)},
                  " DIN CHE", {}, {}, Currency()},
        // A credit card of 100,00 charged 105,00.
        CasoPlano{"cartao_com_juros",
                  {Currency(), reais(500), reais(100), formas(0, 0, 0, 100, 0, 0),
                   {{}, {{kCreditoAdm, "C", reais(100), reais(105)}}, {}, {}}, kCliente},
                  {D(kCreditoAdm, reais(105), true), C(kCliente, reais(100), false), C("5.04.07", reais(5), true)},
                  " C.CRE", {{"5.04.07", reais(5)}}, {}, Currency()},
        // Two deposits to one account: two additions to one line, the tag twice.
        CasoPlano{"dois_depositos_na_mesma_conta",
                  {Currency(), reais(500), reais(100), formas(0, 0, 0, 0, 100, 0),
                   {{}, {}, {{kBanco, reais(30)}, {kBanco, reais(70)}}, {}}, kCliente},
                  {D(kBanco, reais(30), true), D(kBanco, reais(70), true), C(kCliente, reais(100), false)},
                  " DEPOS DEPOS", {}, {}, Currency()},
        // All six, interest on two debit cards and a financing; an empty budget.
        CasoPlano{"seis_formas_orcamento_vazio",
                  {Currency(), Currency(), reais(600), formas(100, 100, 100, 100, 100, 100),
                   {{reais(100)},
                    {{kDebitoVisa, "D", reais(60), reais(62)}, {kCreditoAdm, "C", reais(100), reais(100)},
                     {kDebitoVisa, "D", reais(40), reais(41)}},
                    {{kBanco, reais(100)}},
                    {{kFinanceira, reais(100), reais(120)}}},
                   kCliente},
                  {D("1.01.01", reais(100), false), D("8.01.01", reais(100), false), D(kDebitoVisa, reais(62), true),
                   D(kCreditoAdm, reais(100), true), D(kDebitoVisa, reais(41), true), D(kBanco, reais(100), true),
                   D(kFinanceira, reais(120), true), C("5.04.06", reais(3), true), C("5.04.11", reais(20), true),
                   C("2.01.23", reais(600), true)},
                  " DIN CHE C.DEB C.CRE DEPOS FIN", {{"5.04.06", reais(3)}}, {{"5.04.11", reais(20)}}, reais(600)},
        // A card account outside the card families books no interest line:
        // the posting would not balance and the writer refuses it.
        CasoPlano{"cartao_de_outra_conta",
                  {Currency(), reais(500), reais(100), formas(0, 0, 100, 0, 0, 0),
                   {{}, {{kBanco, "D", reais(100), reais(110)}}, {}, {}}, kCliente},
                  {D(kBanco, reais(110), true), C(kCliente, reais(100), false)}, " C.DEB", {}, {}, Currency()},
        // A balance below zero (a reversal): the whole amount goes to the agent.
        CasoPlano{"saldo_negativo",
                  {-reais(50), reais(100), reais(100), formas(100, 0, 0, 0, 0, 0), {}, kCliente},
                  {D("1.01.01", reais(100), false), C(kCliente, reais(100), false)}, " DIN", {}, {}, Currency()}),
    [](const auto& info) { return std::string(info.param.nome); });

// Any receipt whose amounts agree with its rows balances, to the cent, when
// its cards are on the card families' accounts.
TEST(PlanoDoRecebimento, SempreBalanceado)
{
    // A fixed seed makes each of the 5000 receipts the same on every run, and the index n in each
    // message names the one that failed.
    std::mt19937 gerador(20261216);
    // Amounts start at one cent, so any form or row that is drawn is never zero.
    auto quantia = [&](int max) { return centavos(std::uniform_int_distribution<int64_t>(1, max)(gerador)); };
    auto chance = [&](int pct) { return std::uniform_int_distribution<int>(1, 100)(gerador) <= pct; };
    for (int n = 0; n < 5000; ++n) {
        EntradaPlano e;
        e.contaAgente = kCliente;
        MovimentosRecebidos& m = e.movimentos;
        FormasRecebidas& f = e.formas;
        if (chance(50))
            f.dinheiro = quantia(50000);
        // With a 40% chance, one to three cheques are drawn, and the cheque form is kept equal to
        // their sum so the rows always agree with it.
        for (int i = 0, k = chance(40) ? 1 + int(gerador() % 3) : 0; i < k; ++i) {
            m.cheques.push_back(quantia(30000));
            f.cheque += m.cheques.back();
        }
        for (int i = 0, k = chance(40) ? 1 + int(gerador() % 3) : 0; i < k; ++i) {
            const bool debito = chance(50);
            const Currency v = quantia(30000);
            const Currency juros = chance(50) ? quantia(2000) : Currency();
            // Cards go only on the two card-family accounts. A charge above the amount then always
            // has an interest account to balance against.
            m.cartoes.push_back({debito ? kDebitoVisa : kCreditoAdm, debito ? "D" : "C", v, v + juros});
            (debito ? f.ctDebito : f.ctCredito) += v;
        }
        for (int i = 0, k = chance(30) ? 1 + int(gerador() % 3) : 0; i < k; ++i) {
            m.depositos.push_back({chance(50) ? kBanco : QStringLiteral("1.01.02.000002"), quantia(30000)});
            f.doc += m.depositos.back().valor;
        }
        for (int i = 0, k = chance(30) ? 1 + int(gerador() % 2) : 0; i < k; ++i) {
            const Currency v = quantia(30000);
            // Half the financings carry a gross value above the net one, which exercises the
            // financing interest line.
            m.financiamentos.push_back({kFinanceira, v, chance(50) ? v + quantia(5000) : v});
            f.financiamento += v;
        }
        // A receipt with every form at zero would be Abandonado rather than Confere, so cash is
        // forced in.
        if (f.total().isZero())
            f.dinheiro = quantia(100);
        e.valor = f.total();
        e.total = chance(20) ? Currency() : quantia(100000);
        // 10% of balances are negative, and the rest are split between zero and positive, covering
        // both sides of the total and balances already past it.
        e.saldo = chance(10) ? -quantia(10000) : (chance(50) ? Currency() : quantia(120000));
        // This first checks that the generated receipt is itself a valid one, so a failure below
        // is in the plan and not in the data.
        ASSERT_EQ(ConferirFormas(e.valor, f, m), ConferenciaFormas::Confere) << n;

        const PlanoRecebimento p = PlanejarRecebimento(e);
        Currency debitos, creditos;
        for (const LinhaPlano& l : p.linhas) {
            // A zero or negative line would hide an imbalance, so every line must carry a positive
            // amount.
            ASSERT_GT(l.valor, Currency()) << n;
            (l.lado == "D" ? debitos : creditos) += l.valor;
        }
        ASSERT_EQ(debitos, creditos) << "receipt " << n;
        // The plan's credit must match the standalone rule for the same balance, total and amount,
        // and can never exceed what was paid.
        ASSERT_EQ(p.credito, CreditoExcedente(e.saldo, e.total, e.valor)) << n;
        ASSERT_LE(p.credito, e.valor) << n;
    }
}
