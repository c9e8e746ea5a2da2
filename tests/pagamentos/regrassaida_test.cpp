// Money out without the screen or a database: the credits each side holds,
// what is refused, the texts and the posting's lines; and the debit a lookup
// starts from, so that money out saved and reloaded is counted once.
#include <gtest/gtest.h>

#include "regrassaida.h"
#include "totais.h"

using namespace kolvar::pagamentos;

namespace {

Currency v(const char* texto)
{
    return *Currency::fromDecimalText(QString::fromLatin1(texto), QLatin1Char('.'));
}

Pagamento linha(const char* agente, const char* lancamento)
{
    Pagamento p;
    p.agente = QString::fromLatin1(agente);
    p.lancamento = QString::fromLatin1(lancamento);
    return p;
}

TEST(RegrasSaida, CreditoDeCadaLadoPelasLinhasDosLancamentos)
{
    // Two rows naming one posting count it twice, as one statement per row
    // would; rows without a posting count nothing.
    const std::vector<Pagamento> linhas = {linha("CLIENTE", "10"), linha("LOJA", "11"), linha("CLIENTE", "12"),
                                           linha("CLIENTE", "10"), linha("LOJA", ""), linha("LOJA", "x")};
    EXPECT_EQ(LancamentosDasLinhas(linhas), (std::vector<int>{10, 11, 12}));
    const CreditoPorLancamento porLancamento = {{10, v("50")}, {11, v("7.5")}, {12, v("-30")}};
    const CreditosSaida c = CreditosDasLinhas(linhas, porLancamento);
    EXPECT_EQ(c.cliente, v("70"));
    EXPECT_EQ(c.loja, v("7.5"));
    EXPECT_EQ(ValoresSaida(c), (QStringList{"70,00", "7,50"}));
    // Less than nothing is no credit to hand back.
    EXPECT_EQ(ValoresSaida({v("-20"), v("1234.5")}), (QStringList{"0,00", "1.234,50"}));
}

TEST(RegrasSaida, TextosELinhasDoLancamento)
{
    EXPECT_EQ(HistoricoSaida(true, "20261215.1", "123", "KLV1A23"), "TROCO PROC 20261215.1 FC 123 KLV1A23");
    EXPECT_EQ(HistoricoSaida(false, "20261215.1", "123", "KLV1A23"), "ADIANT PROC 20261215.1 FC 123 KLV1A23");

    const struct {
        const char* saida;
        const char* dinheiro;
        const char* cheque;
        const char* recurso;
        std::vector<LinhaPlano> linhas;
    } casos[] = {
        {"T", "30", "0", "DIN", {{"2.01.23", "D", v("30")}, {"1.01.01", "C", v("30")}}},
        {"A", "60", "40", "DIN CHE",
         {{"1.01.11.000005", "D", v("100")}, {"1.01.01", "C", v("60")}, {"8.01.01", "C", v("40")}}},
        {"A", "0", "25.1", "CHE", {{"1.01.11.000005", "D", v("25.1")}, {"8.01.01", "C", v("25.1")}}},
        {"T", "0", "0", "", {}},
    };
    for (const auto& c : casos) {
        const PedidoSaida p{c.saida, "L", v(c.dinheiro), v(c.cheque)};
        EXPECT_EQ(RecursoSaida(p.dinheiro, p.cheque), c.recurso);
        EXPECT_EQ(PlanejarSaida(p, "1.01.11.000005"), c.linhas) << c.recurso;
    }
}

TEST(RegrasSaida, AdiantamentoSemCodigoDoLadoRecusado)
{
    const struct {
        const char* saida;
        const char* destino;
        int proprietario, loja;
        std::optional<QString> recusa;
    } casos[] = {
        {"A", "C", 0, 5, kAdiantamentoSemProprietario},
        {"A", "L", 10, 0, kAdiantamentoSemLoja},
        {"A", "C", 10, 0, std::nullopt},
        {"A", "L", 0, 5, std::nullopt},
        // Change comes out of "2.01.23": no agent account is needed.
        {"T", "C", 0, 0, std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConferirSaida({c.saida, c.destino, v("10"), v("0")}, c.proprietario, c.loja), c.recusa)
            << c.saida << c.destino;
    EXPECT_EQ(ConferirSaida({"A", "C", v("-10"), v("20")}, 10, 5), kSaidaNegativa);
    EXPECT_EQ(ConferirSaida({"X", "C", v("10"), v("0")}, 10, 5), kSaidaInvalida);
    EXPECT_EQ(ConferirSaida({"T", "", v("10"), v("0")}, 10, 5), kSaidaInvalida);
}

TEST(RegrasSaida, OkDoRepasse)
{
    const RecusaRepasse semTrocoCliente{kClienteSemTroco, "CmbRepasse"}, semTrocoLoja{kLojaSemTroco, "CmbRepasse"};
    const RecusaRepasse semValor{kSemValorRepasse, "EdtDinheiro"}, maior{kTrocoMaiorQueCredito, "EdtDinheiro"};
    const struct {
        bool troco, cliente;
        const char* credito;
        const char* total;
        std::optional<RecusaRepasse> recusa;
    } casos[] = {
        {true, true, "0", "5", semTrocoCliente},
        {true, false, "0.004", "5", semTrocoLoja},  // shows 0,00
        {true, true, "0", "0", semValor},
        {false, false, "0", "0.001", semValor},
        {true, true, "50", "50.01", maior},
        {true, true, "50", "50", std::nullopt},
        {false, true, "0", "100", std::nullopt},  // an advance is never compared with a credit
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConferirRepasse(c.troco, c.cliente, v(c.credito), v(c.total)), c.recusa) << c.credito << " " << c.total;
}

TEST(RegrasSaida, DebitoDaRecargaContaUmaVezOQueAsLinhasContam)
{
    const struct {
        const char* gravado;
        const char* recebido;  // signed sum of the side's rows
        const char* inicial;
    } casos[] = {
        {"100", "-100", "0"},     // an advance saved by this screen
        {"130", "-100", "30"},    // and a debit stored beyond it stays
        {"200", "-100", "100"},   // stored twice over before: kept, no longer growing
        {"30", "0", "30"},        // no money out: as stored
        {"30", "50", "30"},
        {"0", "-40", "0"},        // never below zero
        {"20", "-70.55", "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DebitoInicial(v(c.gravado), v(c.recebido)), v(c.inicial)) << c.gravado << " " << c.recebido;

    // Saved and reloaded again and again, an advance of 100,00 to a side that
    // paid nothing shows a debit of 100,00 every time.
    Currency gravado;
    for (int vez = 0; vez < 3; ++vez) {
        ValoresTotais t;
        t.orcamentoCliente = v("300");
        t.recebidoCliente = v("-100");
        t.debitoCliente = DebitoInicial(gravado, t.recebidoCliente);
        gravado = CalcularTotais(t).cliente.debito;
        EXPECT_EQ(gravado, v("100")) << vez;
    }
}

}  // namespace
