// The rules of "Estorno" / "Remover" that need no database.
#include <gtest/gtest.h>

#include "regrasestorno.h"

namespace kolvar::pagamentos {
namespace {

Currency reais(int64_t r) { return Currency::fromReais(r); }

Pagamento linha(const char* es, const char* agente, int64_t valor, const char* autorizado = "N")
{
    Pagamento p;
    p.data = QStringLiteral("01/12/2026");
    p.es = QString::fromLatin1(es);
    p.agente = QString::fromLatin1(agente);
    p.historico = QStringLiteral("KLV1A23");
    p.valor = reais(valor);
    p.codigo = QStringLiteral("41");
    p.lancamento = QStringLiteral("900");
    p.autorizado = QString::fromLatin1(autorizado);
    return p;
}

TEST(RegrasEstorno, MoneyReceivedIsRefusedWhileTheOtherRowsAddUpBelowZero)
{
    struct Caso {
        std::vector<Pagamento> linhas;
        int entrada;
        bool recusado;
    };
    const Caso casos[] = {
        // The other rows, both sides together, give 100 - 150 < 0.
        {{linha("E", "CLIENTE", 80), linha("E", "LOJA", 100), linha("S", "CLIENTE", -150)}, 0, true},
        // Exactly 0 is no refusal.
        {{linha("E", "CLIENTE", 80), linha("E", "LOJA", 150), linha("S", "CLIENTE", -150)}, 0, false},
        // Money paid out has no such check.
        {{linha("E", "CLIENTE", 80), linha("S", "CLIENTE", -150), linha("S", "LOJA", -10)}, 1, false},
        {{linha("E", "CLIENTE", 80)}, 0, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SaldoImpedeEstorno(c.linhas, c.entrada), c.recusado) << c.entrada << ' ' << c.linhas.size();
    EXPECT_EQ(kAvisoSaldoNegativo,
              QStringLiteral("Você não pode estornar este lançamento.\nEstorne antes o valor de saída."));
}

TEST(RegrasEstorno, TheWayFollowsTheAuthorisationAndTheQuestionNamesTheEntry)
{
    EXPECT_EQ(ModoDe(linha("E", "CLIENTE", 50, "S")), ModoEstorno::Estornar);
    EXPECT_EQ(ModoDe(linha("E", "CLIENTE", 50, "N")), ModoEstorno::Remover);
    Pagamento p = linha("E", "CLIENTE", 1250);
    p.historico = QStringLiteral("PGTO ENTRADA");
    EXPECT_EQ(TextoConfirmacao(p), QStringLiteral("Deseja estornar o pagamento: \n\nData: 01/12/2026\n"
                                                  "Histórico: PGTO ENTRADA\nValor: 1.250,00\n\nConfirma estorno?"));
}

TEST(RegrasEstorno, TheReversalRowIsTheOppositeOfTheEntry)
{
    const Pagamento e = LinhaDoEstorno(linha("E", "LOJA", 50, "S"), QDate(2026, 12, 16), QStringLiteral("ANA"), 77, 901);
    EXPECT_EQ(e.data, QStringLiteral("16/12/2026"));
    EXPECT_EQ(e.es, QStringLiteral("S"));
    EXPECT_EQ(e.agente, QStringLiteral("LOJA"));
    EXPECT_EQ(e.historico, QStringLiteral("ESTORNO: KLV1A23"));
    EXPECT_EQ(e.usuario, QStringLiteral("ANA"));
    EXPECT_EQ(e.recurso, QStringLiteral("ESTORNO"));
    EXPECT_EQ(e.textoValor(), QStringLiteral("(50,00)"));
    EXPECT_EQ(e.codigo, QStringLiteral("77"));
    EXPECT_EQ(e.estorno, QStringLiteral("41"));
    EXPECT_EQ(e.lancamento, QStringLiteral("901"));
    EXPECT_EQ(e.autorizado, QStringLiteral("S"));
    EXPECT_EQ(e.estornavel, QStringLiteral("N"));

    const Pagamento s = LinhaDoEstorno(linha("S", "CLIENTE", -30, "S"), QDate(2026, 12, 16), QStringLiteral("ANA"), 78, 902);
    EXPECT_EQ(s.es, QStringLiteral("E"));
    EXPECT_EQ(s.textoValor(), QStringLiteral("30,00"));
}

TEST(RegrasEstorno, TotalsOnceTheEntryNoLongerCounts)
{
    // Client budget 300; what the rows add up to, and the entry undone.
    struct Caso {
        const char* nome;
        int64_t recebido;  // signed sum of the client's rows
        Pagamento entrada;
        int64_t recebidoDepois, creditoDepois;
    };
    const Caso casos[] = {
        // 50 received while the credit is 20: credit 0, received down by 30.
        {"credito-menor", 320, linha("E", "CLIENTE", 50), 270, 0},
        // The credit covers it: only the credit falls.
        {"credito-cobre", 380, linha("E", "CLIENTE", 50), 300, 30},
        // No credit: the received amount falls.
        {"sem-credito", 200, linha("E", "CLIENTE", 50), 150, 0},
        // Money paid out reversed: the side's credit grows by it.
        {"saida", 300, linha("S", "CLIENTE", -40), 300, 40},
    };
    for (const Caso& c : casos) {
        ValoresTotais bruto;
        bruto.orcamentoCliente = reais(300);
        bruto.recebidoCliente = reais(c.recebido);
        const ValoresTotais depois = TotaisSemAEntrada(bruto, c.entrada);
        const Totais t = CalcularTotais(depois);
        EXPECT_EQ(t.cliente.recebido, reais(c.recebidoDepois)) << c.nome;
        EXPECT_EQ(t.cliente.credito, reais(c.creditoDepois)) << c.nome;
        EXPECT_EQ(CreditoDoLadoSemAEntrada(bruto, c.entrada), reais(c.creditoDepois)) << c.nome;
        EXPECT_EQ(depois.recebidoLoja, Currency()) << c.nome;  // the other side is untouched
    }
}

}  // namespace
}  // namespace kolvar::pagamentos
