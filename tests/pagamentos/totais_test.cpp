// The totals table "Status da Ficha" without the screen or a database: the
// fifteen amounts shown and the eight amounts as its steps leave them.
#include <gtest/gtest.h>

#include <random>

#include <QStringList>

#include "formato.h"
#include "totais.h"
#include "untfuncoes.h"

using namespace kolvar::pagamentos;

namespace {

Currency v(const char* texto)
{
    return *Currency::fromDecimalText(QString::fromLatin1(texto), QLatin1Char('.'));
}

// The table as the labels show it: shop, client and total rows, each
// budget, received, to receive, debit, credit.
QStringList tabela(const Totais& t)
{
    QStringList linhas;
    for (const LinhaTotais* l : {&t.loja, &t.cliente, &t.total})
        for (Currency c : {l->orcamento, l->recebido, l->aReceber, l->debito, l->credito})
            linhas << kolvar::formato::valor(c);
    return linhas;
}

struct Caso {
    const char* nome;
    // Lo, Co, Lr, Cr, Lc, Cc, Ld, Cd
    const char* entrada[8];
    QStringList esperado;  // the fifteen labels
    const char* depois[8];  // the eight amounts as the steps leave them
};

ValoresTotais valores(const char* const (&t)[8])
{
    return {v(t[0]), v(t[1]), v(t[2]), v(t[3]), v(t[4]), v(t[5]), v(t[6]), v(t[7])};
}

class TabelaDeTotais : public ::testing::TestWithParam<Caso> {};

TEST_P(TabelaDeTotais, NoveParaOsPassos)
{
    const Caso& c = GetParam();
    const Totais t = CalcularTotais(valores(c.entrada));
    EXPECT_EQ(tabela(t), c.esperado);
    EXPECT_EQ(t.valores, valores(c.depois));
}

INSTANTIATE_TEST_SUITE_P(
    Passos, TabelaDeTotais,
    ::testing::Values(
        Caso{"nothing", {"0", "0", "0", "0", "0", "0", "0", "0"},
             {"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
              "0,00", "0,00"},
             {"0", "0", "0", "0", "0", "0", "0", "0"}},
        // Received beyond the budget: capped, the excess becomes credit.
        Caso{"shop over budget", {"100", "0", "150", "0", "0", "0", "0", "0"},
             {"100,00", "100,00", "0,00", "0,00", "50,00", "0,00", "0,00", "0,00", "0,00", "0,00", "100,00", "100,00",
              "0,00", "0,00", "50,00"},
             {"100", "0", "100", "0", "50", "0", "0", "0"}},
        Caso{"client part received", {"0", "300", "0", "250", "0", "0", "0", "0"},
             {"0,00", "0,00", "0,00", "0,00", "0,00", "300,00", "250,00", "50,00", "0,00", "0,00", "300,00", "250,00",
              "50,00", "0,00", "0,00"},
             {"0", "300", "0", "250", "0", "0", "0", "0"}},
        // Debit and credit of a side net.
        Caso{"shop debit below credit", {"0", "0", "0", "0", "50", "0", "30", "0"},
             {"0,00", "0,00", "0,00", "0,00", "20,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
              "0,00", "20,00"},
             {"0", "0", "0", "0", "20", "0", "0", "0"}},
        Caso{"shop debit above credit", {"0", "0", "0", "0", "50", "0", "80", "0"},
             {"0,00", "0,00", "0,00", "30,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
              "30,00", "0,00"},
             {"0", "0", "0", "0", "0", "0", "30", "0"}},
        Caso{"client debit equal to credit", {"0", "10", "0", "4", "0", "25", "0", "25"},
             {"0,00", "0,00", "0,00", "0,00", "0,00", "10,00", "4,00", "6,00", "0,00", "0,00", "10,00", "4,00", "6,00",
              "0,00", "0,00"},
             {"0", "10", "0", "4", "0", "0", "0", "0"}},
        // Money given back beyond what was received: a negative credit that
        // the netting turns into debit.
        Caso{"client gave back more than received", {"0", "100", "0", "-30", "0", "0", "0", "0"},
             {"0,00", "0,00", "0,00", "0,00", "0,00", "100,00", "0,00", "100,00", "30,00", "0,00", "100,00", "0,00",
              "100,00", "30,00", "0,00"},
             {"0", "100", "0", "0", "0", "0", "0", "30"}},
        Caso{"excess and a stored debit", {"0", "100", "0", "150", "0", "0", "0", "20"},
             {"0,00", "0,00", "0,00", "0,00", "0,00", "100,00", "100,00", "0,00", "0,00", "30,00", "100,00",
              "100,00", "0,00", "0,00", "30,00"},
             {"0", "100", "0", "100", "0", "30", "0", "0"}},
        // Labels show cents; received amounts become the ones shown.
        Caso{"cents", {"1000.10", "0.05", "999.99", "0.10", "0", "0", "0", "0"},
             {"1.000,10", "999,99", "0,11", "0,00", "0,00", "0,05", "0,05", "0,00", "0,00", "0,05", "1.000,15",
              "1.000,04", "0,11", "0,00", "0,05"},
             {"1000.10", "0.05", "999.99", "0.05", "0", "0.05", "0", "0"}},
        Caso{"fourth decimals rounded as shown", {"10.005", "0", "10.0049", "0", "0", "0", "0", "0"},
             {"10,01", "10,00", "0,01", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "10,01", "10,00",
              "0,01", "0,00", "0,00"},
             {"10.005", "0", "10", "0", "0", "0", "0", "0"}},
        // A negative budget: the shown received keeps its sign, read back it
        // loses it (as the labels always did).
        Caso{"negative budget", {"-5", "0", "0", "0", "0", "0", "0", "0"},
             {"-5,00", "-5,00", "-10,00", "0,00", "5,00", "0,00", "0,00", "0,00", "0,00", "0,00", "-5,00", "5,00",
              "10,00", "0,00", "5,00"},
             {"-5", "0", "5", "0", "5", "0", "0", "0"}},
        Caso{"thirteen digits", {"9999999999999.99", "0", "9999999999999.99", "0", "0", "0", "0", "0"},
             {"9.999.999.999.999,99", "9.999.999.999.999,99", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
              "0,00", "9.999.999.999.999,99", "9.999.999.999.999,99", "0,00", "0,00", "0,00"},
             {"9999999999999.99", "0", "9999999999999.99", "0", "0", "0", "0", "0"}}),
    [](const ::testing::TestParamInfo<Caso>& info) {
        std::string nome = info.param.nome;
        for (char& ch : nome)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return nome;
    });

// Once run, the steps leave amounts that give the same table again: received
// never above budget, never negative, debit or credit zero on each side.
TEST(TabelaDeTotais, DeNovoSemMudancaDaOMesmo)
{
    const char* const casos[][8] = {
        {"100", "0", "150", "0", "0", "0", "0", "0"},      {"0", "100", "0", "-30", "0", "0", "0", "0"},
        {"0", "0", "0", "0", "50", "0", "80", "0"},        {"30", "70", "45.5", "69.994", "1", "2", "3", "4"},
        {"0", "100", "0", "150", "0", "0", "0", "20"},     {"12.34", "56.78", "-5", "100", "0", "0.01", "0.02", "0"},
    };
    for (const auto& c : casos) {
        const Totais uma = CalcularTotais(valores(c));
        const Totais duas = CalcularTotais(uma.valores);
        EXPECT_EQ(tabela(duas), tabela(uma)) << c[0] << " " << c[1];
        EXPECT_EQ(duas.valores, uma.valores);
        const ValoresTotais& d = uma.valores;
        EXPECT_FALSE(d.recebidoLoja > d.orcamentoLoja || d.recebidoCliente > d.orcamentoCliente);
        EXPECT_FALSE(d.recebidoLoja.isNegative() || d.recebidoCliente.isNegative());
        EXPECT_TRUE(d.debitoLoja.isZero() || d.creditoLoja.isZero());
        EXPECT_TRUE(d.debitoCliente.isZero() || d.creditoCliente.isZero());
    }
}

// Why the screen works the table out from the raw amounts after a budget
// change: run on the amounts an earlier run left, the steps keep the old
// excess as credit while the new budget swallows it, and the table
// contradicts itself.
TEST(TabelaDeTotais, DepoisDeMudarOOrcamentoSoDosValoresBrutos)
{
    // The client paid 150,00 on a budget of 100,00.
    ValoresTotais bruto{v("0"), v("100"), v("0"), v("150"), v("0"), v("0"), v("0"), v("0")};
    const Totais antes = CalcularTotais(bruto);
    ASSERT_EQ(antes.cliente.credito, v("50"));

    // The budget goes up to 200,00: the client owes 50,00 and has no credit.
    bruto.orcamentoCliente = v("200");
    const Totais certo = CalcularTotais(bruto);
    EXPECT_EQ(certo.cliente.recebido, v("150"));
    EXPECT_EQ(certo.cliente.aReceber, v("50"));
    EXPECT_EQ(certo.cliente.credito, v("0"));

    ValoresTotais deixados = antes.valores;
    deixados.orcamentoCliente = v("200");
    const Totais errado = CalcularTotais(deixados);
    EXPECT_EQ(errado.cliente.recebido, v("100"));
    EXPECT_EQ(errado.cliente.aReceber, v("100"));
    EXPECT_EQ(errado.cliente.credito, v("50"));
}

}  // namespace

namespace {

// The steps as they have always been written, on label texts: fmt is
// "###,##0.00", m reads a label back with RetornarMoeda.
struct Rotulos {
    QString lojaOrc, clienteOrc, totalOrc, lojaRec, clienteRec, totalRec, lojaARec, clienteARec, totalARec,
        lojaDeb, clienteDeb, totalDeb, lojaCred, clienteCred, totalCred;
};

Rotulos passosNosRotulos(ValoresTotais& x)
{
    const auto fmt = [](Currency c) { return kolvar::formato::valor(c); };
    const auto m = [](const QString& rotulo) { return RetornarMoeda(rotulo); };
    const Currency zero;
    Rotulos r;
    const Currency Lo = x.orcamentoLoja, Co = x.orcamentoCliente;
    Currency &Lr = x.recebidoLoja, &Cr = x.recebidoCliente, &Lc = x.creditoLoja, &Cc = x.creditoCliente;
    Currency &Ld = x.debitoLoja, &Cd = x.debitoCliente;
    r.lojaOrc = fmt(Lo);
    r.clienteOrc = fmt(Co);
    r.totalOrc = fmt(Lo + Co);
    if (Cr < zero) {
        Cc = Cc + Cr;
        Cr = zero;
    }
    if (Lr < zero) {
        Lc = Lc + Lr;
        Lr = zero;
    }
    if (Lr <= Lo) {
        r.lojaRec = fmt(Lr);
    } else {
        r.lojaRec = fmt(Lo);
        Lc = Lc + Lr - Lo;
    }
    if (Cr <= Co) {
        r.clienteRec = fmt(Cr);
    } else {
        r.clienteRec = fmt(Co);
        Cc = Cc + Cr - Co;
    }
    r.totalRec = fmt(m(r.lojaRec) + m(r.clienteRec));
    Lr = m(r.lojaRec);
    Cr = m(r.clienteRec);
    r.lojaARec = fmt(Lo - m(r.lojaRec));
    r.clienteARec = fmt(Co - m(r.clienteRec));
    r.totalARec = fmt(m(r.lojaARec) + m(r.clienteARec));
    for (auto [d, c] : {std::pair<Currency*, Currency*>{&Ld, &Lc}, {&Cd, &Cc}}) {
        if (*d < *c) {
            *c = *c - *d;
            *d = zero;
        } else if (*d > *c) {
            *d = *d - *c;
            *c = zero;
        } else {
            *d = zero;
            *c = zero;
        }
    }
    r.lojaDeb = fmt(Ld);
    r.clienteDeb = fmt(Cd);
    r.totalDeb = fmt(Ld + Cd);
    r.lojaCred = fmt(Lc);
    r.clienteCred = fmt(Cc);
    r.totalCred = fmt(Lc + Cc);
    return r;
}

// Any amounts, including negative ones and fourth decimals: the function
// shows what the labels showed and leaves what the steps left.
TEST(TabelaDeTotais, IgualAosPassosNosRotulos)
{
    std::mt19937_64 rng(20261201);
    const auto qualquer = [&rng] {
        switch (rng() % 4) {
        case 0: return Currency();
        case 1: return Currency::fromCents(int64_t(rng() % 40001) - 10000);
        case 2: return Currency::fromRaw(int64_t(rng() % 4000001) - 1000000);
        default: return Currency::fromCents(int64_t(rng() % 2000) * 5);
        }
    };
    for (int i = 0; i < 20000; ++i) {
        const ValoresTotais entrada{qualquer(), qualquer(), qualquer(), qualquer(),
                                    qualquer(), qualquer(), qualquer(), qualquer()};
        ValoresTotais esperado = entrada;
        const Rotulos r = passosNosRotulos(esperado);
        const Totais t = CalcularTotais(entrada);
        const QStringList rotulos = {r.lojaOrc,  r.lojaRec,    r.lojaARec,    r.lojaDeb,  r.lojaCred,
                                     r.clienteOrc, r.clienteRec, r.clienteARec, r.clienteDeb, r.clienteCred,
                                     r.totalOrc, r.totalRec,   r.totalARec,   r.totalDeb, r.totalCred};
        ASSERT_EQ(tabela(t), rotulos) << "case " << i;
        ASSERT_EQ(t.valores, esperado) << "case " << i;
    }
}

}  // namespace
