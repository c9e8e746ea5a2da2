// The payment dialogs' rules that need no database and no window.
#include <gtest/gtest.h>

#include "regras.h"

using namespace kolvar::formaspgto;

namespace {
Currency reais(int64_t r) { return Currency::fromReais(r); }
Currency centavos(int64_t c) { return Currency::fromCents(c); }

// Positions line up across the three lists: "7" is the code at position 0 and the clearing code at
// position 2, and "341" is both the code and the clearing code at position 3.
ListaBancos bancos()
{
    ListaBancos b;
    // In name order, as the dialog reads them; codes and clearing codes chosen
    // so that one bank's code is another bank's clearing code.
    b.codigos = {"7", "1", "33", "341"};
    b.febraban = {"001", "104", "7", "341"};
    b.nomes = {"BANCO DO BRASIL", "CAIXA ECONOMICA", "ITAU", "SANTANDER"};
    return b;
}
}  // namespace

// The text typed into the bank combo and the position expected, with -1 when nothing matches.
struct CasoBanco {
    const char* texto;
    int posicao;
};

class Banco : public ::testing::TestWithParam<CasoBanco> {};

TEST_P(Banco, CodigoDepoisFebrabanDepoisNome)
{
    // The order in the test name is the lookup's priority: with "7", the code match at position 0
    // wins over the clearing-code match at position 2.
    EXPECT_EQ(localizarBanco(bancos(), QString::fromUtf8(GetParam().texto)), GetParam().posicao)
        << GetParam().texto;
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Banco,
    ::testing::Values(CasoBanco{"7", 0},                 // a bank code wins over a clearing code
                      CasoBanco{"001", 0},               // clearing code of the first bank
                      CasoBanco{"BANCO DO BRASIL", 0},   // its name
                      CasoBanco{"  104 ", 1},            // trimmed
                      CasoBanco{"341", 3},               // code and clearing code of the same bank
                      CasoBanco{"SANTANDER", 3},
                      CasoBanco{"santander", -1},        // exact match only (the combo types upper case)
                      CasoBanco{"BANCO", -1},            // no prefix match
                      CasoBanco{"999", -1}, CasoBanco{"", -1}, CasoBanco{"   ", -1}));

TEST(AjudaData, BarrasDepoisDoDiaEDoMes)
{
    // Typing the eight digits of a date one by one, the aid running after each.
    QString t;
    // Each pass feeds the aid's last output plus one more digit, as the edit would after a
    // keystroke.
    for (QChar c : QStringLiteral("15032026"))
        t = ajudaData(t + c);
    EXPECT_EQ(t, "15/03/2026");
    // A single digit, and text that already has its slashes, come back unchanged.
    EXPECT_EQ(ajudaData("1"), "1");
    EXPECT_EQ(ajudaData("15/03/202"), "15/03/202");
    EXPECT_EQ(ajudaData("15/03/2026"), "15/03/2026");
}

struct CasoConferencia {
    Currency aReceber;
    Currency pago;
    Conferencia esperado;
};

class Salvar : public ::testing::TestWithParam<CasoConferencia> {};

TEST_P(Salvar, ComparaComoMostra)
{
    // conferirFormas compares the amount to receive with the total paid; in both cases where
    // nothing is paid the result is SemValor, even when the amount to receive is zero too.
    EXPECT_EQ(conferirFormas(GetParam().aReceber, GetParam().pago), GetParam().esperado);
}

// Amounts are compared as the labels round them: raw 105049 matches 1050 cents, and raw 49 counts
// as nothing paid.
INSTANTIATE_TEST_SUITE_P(
    Tabela, Salvar,
    ::testing::Values(CasoConferencia{reais(150), reais(150), Conferencia::Confere},
                      CasoConferencia{reais(150), reais(100), Conferencia::TotalDiferente},
                      CasoConferencia{reais(150), reais(0), Conferencia::SemValor},
                      CasoConferencia{reais(0), reais(0), Conferencia::SemValor},  // nothing to receive
                      CasoConferencia{reais(0), reais(10), Conferencia::TotalDiferente},
                      // a fraction of a cent below what the label shows is no amount
                      CasoConferencia{reais(0), Currency::fromRaw(49), Conferencia::SemValor},
                      CasoConferencia{centavos(1050), Currency::fromRaw(105049), Conferencia::Confere}));

TEST(Salvar, Mensagens)
{
    // These are the same texts the chooser shows in FormaPgtoTest.RecusasDoSalvar; Confere has no
    // message.
    EXPECT_EQ(mensagem(Conferencia::SemValor), QStringLiteral("Você deve entrar com o valor."));
    EXPECT_EQ(mensagem(Conferencia::TotalDiferente), QStringLiteral("O total pago deve ser igual ao total informado."));
    EXPECT_TRUE(mensagem(Conferencia::Confere).isEmpty());
}

TEST(Valor, SoDigitosPontosEUmaVirgula)
{
    // Dots are read as thousands separators and a single comma as the decimal mark, so 1.500,50
    // and 1500,5 are both 150050 cents.
    EXPECT_EQ(lerValor("1.500,50"), centavos(150050));
    EXPECT_EQ(lerValor("1500,5"), centavos(150050));
    EXPECT_EQ(lerValor(" 80 "), reais(80));
    EXPECT_EQ(lerValor("0,005"), centavos(1));  // rounded to the cent
    // Empty input, blank input, extra commas, a sign, letters, a currency symbol or a lone
    // separator give no value at all rather than zero.
    for (const char* ruim : {"", "  ", "1,2,3", "-50", "12a", "R$ 10", ",", "."})
        EXPECT_FALSE(lerValor(QString::fromLatin1(ruim))) << ruim;
}

// nome also becomes the test's name in the generator below.
struct CasoCheque {
    const char* nome;
    TextosCheque textos;
    const char* campo;     // the edit refused; "" when accepted
    const char* mensagem;  // beginning of the message
};

class Cheque : public ::testing::TestWithParam<CasoCheque> {};

TEST_P(Cheque, RecusaNomeiaOCampo)
{
    const CasoCheque& c = GetParam();
    const auto r = lerCheque(c.textos);
    // An empty campo marks a case that is expected to be accepted; if it is refused, the refusal's
    // message is printed.
    if (*c.campo == '\0') {
        ASSERT_TRUE(std::holds_alternative<ValoresCheque>(r)) << std::get<Recusa>(r).mensagem.toStdString();
        return;
    }
    ASSERT_TRUE(std::holds_alternative<Recusa>(r)) << c.nome;
    EXPECT_EQ(std::get<Recusa>(r).campo, QString::fromLatin1(c.campo)) << c.nome;
    // Only the start of the message is compared, so the rest of the message may vary.
    EXPECT_TRUE(std::get<Recusa>(r).mensagem.startsWith(QString::fromUtf8(c.mensagem)))
        << c.nome << ": " << std::get<Recusa>(r).mensagem.toStdString();
}

namespace {
// A cheque that every check accepts, with its fields in TextosCheque's order: agência, account,
// account date, number, CPF/CNPJ, name, date, post-dated date and amount; the post-dated field
// holds the empty mask.
TextosCheque bom()
{
    return {"1234", "56789-0", "01/02/2020", "123456", "52998224725", "JOAO DA SILVA", "15/03/2026", "  /  /    ",
            "30,00"};
}
// A copy of bom() with the one change f makes, so each refusal case differs from an accepted
// cheque in one field only.
template <typename F>
TextosCheque com(F f)
{
    TextosCheque t = bom();
    f(t);
    return t;
}
}  // namespace

// The refused edits run from DBEdit1 to DBEdit9 in field order; 2147483648 is one past the largest
// 32-bit int, and 31/02/2026 is no real date.
INSTANTIATE_TEST_SUITE_P(
    Tabela, Cheque,
    ::testing::Values(
        CasoCheque{"completo", bom(), "", ""},
        CasoCheque{"so o valor", {"", "", "", "", "", "", "", "", "20"}, "", ""},
        CasoCheque{"agencia longa", com([](auto& t) { t.agencia = "1234567"; }), "DBEdit1", "Agência"},
        CasoCheque{"conta longa", com([](auto& t) { t.conta = "1234567890123"; }), "DBEdit2", "Ct.Corrente"},
        CasoCheque{"so o dia", com([](auto& t) { t.dataConta = "12/"; }), "DBEdit3", "Dt. Ct.Corrente"},
        CasoCheque{"numero com letra", com([](auto& t) { t.numero = "12A"; }), "DBEdit4", "Cheque Nº"},
        CasoCheque{"numero negativo", com([](auto& t) { t.numero = "-5"; }), "DBEdit4", "Cheque Nº"},
        CasoCheque{"numero grande", com([](auto& t) { t.numero = "2147483648"; }), "DBEdit4", "Cheque Nº"},
        CasoCheque{"cpf longo", com([](auto& t) { t.cpfCnpj = "123456789012345"; }), "DBEdit5", "Emitente CPF/CNPJ"},
        CasoCheque{"nome longo", com([](auto& t) { t.nome = QString(41, 'A'); }), "DBEdit6", "Emitente Nome"},
        CasoCheque{"31 de fevereiro", com([](auto& t) { t.data = "31/02/2026"; }), "DBEdit7", "Data:"},
        CasoCheque{"pre so o dia", com([](auto& t) { t.dataBom = "12/  /    "; }), "DBEdit8", "Data Pré"},
        CasoCheque{"sem valor", com([](auto& t) { t.valor = ""; }), "DBEdit9", "Você deve preencher o valor."},
        CasoCheque{"valor zero", com([](auto& t) { t.valor = "0,00"; }), "DBEdit9", "Você deve preencher o valor."},
        CasoCheque{"duas virgulas", com([](auto& t) { t.valor = "1,2,3"; }), "DBEdit9", "Valor inválido"},
        CasoCheque{"valor negativo", com([](auto& t) { t.valor = "-30"; }), "DBEdit9", "Valor inválido"},
        CasoCheque{"valor com letras", com([](auto& t) { t.valor = "3O,00"; }), "DBEdit9", "Valor inválido"}),
    [](const auto& info) {
        // GoogleTest parameter names allow only letters, digits and underscores, so spaces become
        // underscores.
        std::string n = info.param.nome;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(Cheque, ValoresLidos)
{
    const auto r = lerCheque(bom());
    ASSERT_TRUE(std::holds_alternative<ValoresCheque>(r));
    const ValoresCheque& v = std::get<ValoresCheque>(r);
    EXPECT_EQ(v.agencia, "1234");
    // Dates are read day first: 01/02/2020 is 1 February 2020.
    EXPECT_EQ(v.dataConta, QDate(2020, 2, 1));
    EXPECT_EQ(v.numero, 123456);
    EXPECT_EQ(v.data, QDate(2026, 3, 15));
    EXPECT_FALSE(v.dataBom);  // the empty masked form is no date
    EXPECT_EQ(v.valor, reais(30));

    // With only the amount typed, the texts come back empty and the optional number and date are
    // unset.
    const auto vazio = std::get<ValoresCheque>(lerCheque({"", "", "", "", "", "", "", "", "20"}));
    EXPECT_TRUE(vazio.agencia.isEmpty());
    EXPECT_FALSE(vazio.numero);
    EXPECT_FALSE(vazio.data);
}

TEST(Movimento, ValorEValorComJuros)
{
    // std::get throws when the result holds the other alternative, so a wrong outcome stops the
    // test with an exception.
    const auto ok = [](const auto& r) { return std::get<ValoresMovimento>(r); };
    const auto recusa = [](const auto& r) { return std::get<Recusa>(r); };

    // The arguments are the amount text, its edit's name, the interest text (or nullopt when the
    // member has none), and the interest edit's name used in refusals.
    auto v = ok(lerMovimento("100,00", "DBEdit9", QStringLiteral("105,00"), "DBEdit1"));
    EXPECT_EQ(v.valor, reais(100));
    EXPECT_EQ(v.comJuros, reais(105));
    // Left blank, the amount with interest is the amount.
    EXPECT_EQ(ok(lerMovimento("50", "DBEdit9", QString(), "DBEdit1")).comJuros, reais(50));
    // A member without the column.
    EXPECT_FALSE(ok(lerMovimento("80", "DBEdit9", std::nullopt, "")).comJuros);

    // Empty and zero amounts are refused as no value on the amount edit; a negative amount is
    // invalid.
    EXPECT_EQ(recusa(lerMovimento("", "DBEdit9", QString(), "DBEdit1")).mensagem, kSemValor);
    EXPECT_EQ(recusa(lerMovimento("0,00", "DBEdit9", QString(), "DBEdit1")).campo, "DBEdit9");
    EXPECT_EQ(recusa(lerMovimento("-10", "DBEdit9", QString(), "DBEdit1")).mensagem, kValorInvalido);
    // 99,99 of interest under 100 is refused on the interest edit, and so is an unreadable
    // interest text.
    const Recusa menor = recusa(lerMovimento("100", "DBEdit9", QStringLiteral("99,99"), "DBEdit1"));
    EXPECT_EQ(menor.mensagem, kJurosMenorQueValor);
    EXPECT_EQ(menor.campo, "DBEdit1");
    EXPECT_EQ(recusa(lerMovimento("100", "DBEdit9", QStringLiteral("1,0,5"), "DBEdit1")).campo, "DBEdit1");
}
