// A payment row as a value: its "Valor" text and the balances a receipt and a
// reversal count before they book.
#include <gtest/gtest.h>

#include "pagamento.h"

using namespace kolvar::pagamentos;

namespace {

Currency v(const char* texto)
{
    return *Currency::fromDecimalText(QString::fromLatin1(texto), QLatin1Char('.'));
}

Pagamento linha(const char* es, const char* agente, const char* valor)
{
    Pagamento p;
    p.es = QString::fromLatin1(es);
    p.agente = QString::fromLatin1(agente);
    p.valor = v(valor);
    return p;
}

TEST(Pagamento, TextoDoValor)
{
    EXPECT_EQ(TextoValor(v("1234.5")), QStringLiteral("1.234,50"));
    EXPECT_EQ(TextoValor(v("-50")), QStringLiteral("(50,00)"));
    EXPECT_EQ(TextoValor(v("0")), QStringLiteral("0,00"));
    EXPECT_EQ(TextoValor(v("-0.004")), QStringLiteral("(0,00)"));
    Pagamento p = linha("S", "LOJA", "-25");
    EXPECT_EQ(p.textoValor(), QStringLiteral("(25,00)"));
    EXPECT_FALSE(p.doCliente());
    EXPECT_FALSE(p.gravado());
    p.codigo = QStringLiteral("17");
    EXPECT_TRUE(p.gravado());
    EXPECT_TRUE(linha("E", "CLIENTE", "1").doCliente());
}

// A receipt counts the rows of its side; a reversal every other row. Both
// count what the "Valor" column shows, with the sign of the row's kind: a
// money-out row (shown in parentheses) and a row whose posting is gone (no
// kind) are subtracted.
TEST(Pagamento, SaldosPorTipoDoLancamento)
{
    const std::vector<Pagamento> linhas = {
        linha("E", "CLIENTE", "100"),     linha("E", "CLIENTE", "50.005"), linha("S", "CLIENTE", "-30"),
        linha("E", "LOJA", "200"),        linha("", "LOJA", "10"),         linha("S", "CLIENTE", "-0.004"),
    };
    EXPECT_EQ(SaldoDoLado(linhas, QStringLiteral("CLIENTE")), v("120.01"));
    EXPECT_EQ(SaldoDoLado(linhas, QStringLiteral("LOJA")), v("190"));
    EXPECT_EQ(SaldoDoLado({}, QStringLiteral("LOJA")), v("0"));
    EXPECT_EQ(SaldoSemALinha(linhas, 0), v("210.01"));
    EXPECT_EQ(SaldoSemALinha(linhas, 3), v("110.01"));
    EXPECT_EQ(SaldoSemALinha(linhas, -1), v("310.01"));
}

}  // namespace
