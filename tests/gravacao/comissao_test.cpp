// The shop commission date behind its authorization code, and the agent's
// default payment history.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "comissao.h"
#include "modal.h"
#include "scripted_messages.h"
#include "settings.h"
#include "untsenha.h"

using namespace kolvar;
using namespace kolvar::gravacao;

namespace {

// The commission code for one test, as the site's setting would give it.
class CodigoComissao {
public:
    // Sets the commission code to KQZ for this test only, reloading the settings in both
    // directions so later tests do not see it.
    CodigoComissao() { qputenv("KOLVAR_AUTORIZACAO_COMISSAO", "KQZ"), settings::reload(); }
    ~CodigoComissao() { qunsetenv("KOLVAR_AUTORIZACAO_COMISSAO"), settings::reload(); }
};

// Answers the next modal window: types the password, copies the window's challenge into the image
// field so only the password decides, and presses access.
void digitarSenha(const QString& senha)
{
    test::whenModal([senha](QWidget* w) {
        auto* frm = qobject_cast<TFrmSenha*>(w);
        ASSERT_NE(frm, nullptr);
        frm->EdtSenha->setText(senha);
        frm->EdtImagem->setText(frm->desafio());
        frm->BtnAcessar->click();
        // A refused password leaves the window open, and it must be closed for the modal call to
        // return.
        if (frm->isVisible())  // refused: the window stays until closed
            frm->BtnFechar->click();
    });
}

}  // namespace

// resposta is the text from the input box, nullopt when it is cancelled; erro says whether one
// "Data inválida!" error is expected.
struct CasoLegenda {
    std::optional<QString> resposta;
    const char* legenda;
    bool erro;
};

class LegendaDaComissao : public ::testing::TestWithParam<CasoLegenda> {};

TEST_P(LegendaDaComissao, ComoOEsperado)
{
    // Captures the messages instead of showing them, so the test can count them.
    test::ScriptedMessages mensagens;
    // A valid date comes back zero-padded (5/3/2024 gives 05/03/2024); an impossible, partial or
    // wordy date, or a cancelled box, gives the empty mask.
    EXPECT_EQ(LegendaComissao(GetParam().resposta), QString::fromLatin1(GetParam().legenda));
    if (GetParam().erro) {
        ASSERT_EQ(mensagens.shown().size(), 1u);
        EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Error);
        EXPECT_EQ(mensagens.lastText(), QStringLiteral("Data inválida!"));
    } else {
        EXPECT_TRUE(mensagens.shown().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, LegendaDaComissao,
                         ::testing::Values(CasoLegenda{QStringLiteral("15/03/2024"), "15/03/2024", false},
                                           CasoLegenda{QStringLiteral("5/3/2024"), "05/03/2024", false},
                                           CasoLegenda{QStringLiteral("31/02/2024"), "__/__/____", true},
                                           CasoLegenda{QStringLiteral("15/03/"), "__/__/____", true},
                                           CasoLegenda{QStringLiteral("ontem"), "__/__/____", true},
                                           CasoLegenda{QStringLiteral("__/__/_____"), "__/__/____", true},
                                           CasoLegenda{std::nullopt, "__/__/____", true}));

TEST(ComissaoLoja, ComAcessoPedeADataPelaCaixaDeEntrada)
{
    CodigoComissao codigo;
    test::ScriptedMessages mensagens;
    // Scripts the input box's answer before ComissaoLoja asks for it.
    mensagens.answerInput(QStringLiteral("20/04/2024"));
    digitarSenha(QStringLiteral("KQZ"));
    // The right code opens exactly one input box, and its answer is returned unchanged.
    EXPECT_EQ(ComissaoLoja(), std::optional<QString>(QStringLiteral("20/04/2024")));
    ASSERT_EQ(mensagens.inputPrompts().size(), 1u);
    EXPECT_EQ(mensagens.inputPrompts()[0],
              QStringLiteral("Data Comissão da Loja|Informe a data de Comissão da Loja:\r(Formato: dd/mm/aaaa)"));
}

TEST(ComissaoLoja, CancelarACaixaLimpaAData)
{
    CodigoComissao codigo;
    test::ScriptedMessages mensagens;
    mensagens.answerInput(std::nullopt);
    digitarSenha(QStringLiteral("KQZ"));
    // Cancelling the box still returns a value, the empty mask, and reports an invalid date.
    EXPECT_EQ(ComissaoLoja(), std::optional<QString>(QStringLiteral("__/__/____")));
    EXPECT_EQ(mensagens.lastText(), QStringLiteral("Data inválida!"));
}

TEST(ComissaoLoja, SemAcessoNadaMuda)
{
    CodigoComissao codigo;
    test::ScriptedMessages mensagens;
    digitarSenha(QStringLiteral("ABC"));
    // A wrong code returns nullopt without opening the input box and reports an invalid password.
    EXPECT_EQ(ComissaoLoja(), std::nullopt);
    EXPECT_TRUE(mensagens.inputPrompts().empty());
    EXPECT_EQ(mensagens.lastText(), QStringLiteral("Senha inválida!"));
}

TEST(HistoricoAgente, PlacaENomeDaLoja)
{
    // Mode 0 gives the plate alone, 1 the plate, three blanks and the shop name, and -1 nothing.
    EXPECT_EQ(HistoricoAgente(0, "ABC1234", "LOJA CENTRO"), std::optional<QString>("ABC1234"));
    EXPECT_EQ(HistoricoAgente(1, "ABC1234", "LOJA CENTRO"), std::optional<QString>("ABC1234   LOJA CENTRO"));
    EXPECT_EQ(HistoricoAgente(-1, "ABC1234", "LOJA CENTRO"), std::nullopt);
}
