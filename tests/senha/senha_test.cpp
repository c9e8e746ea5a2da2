// The password window over a real registry database: every refusal with its
// text and the field that gets the focus back, access in each mode, closing
// without access, and the safety of the operator check.
#include "classregistry.h"
#include "database_test.h"
#include "modal.h"
#include "scripted_messages.h"
#include "settings.h"
#include "untconexao.h"
#include "untsenha.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "aparencia.h"
#include "keys.h"
#include <functional>
#include <memory>

using kolvar::MessageKind;
using kolvar::test::ScriptedMessages;
using kolvar::test::teclar;

namespace {

// The default password put into the environment for each fixed-password test; tests type it as
// "padrao7", which the edits turn into this.
const QString kSenhaPadrao = QStringLiteral("PADRAO7");

// Sets (or removes) a settings key through its environment override for one test.
class Ambiente {
public:
    // Whether the variable was set is kept apart from its value, so the destructor can tell an
    // absent variable from an empty one.
    Ambiente(const char* nome, const QByteArray& valor) : m_nome(nome), m_antes(qgetenv(nome)),
                                                           m_tinha(qEnvironmentVariableIsSet(nome))
    {
        qputenv(nome, valor);
    }
    ~Ambiente()
    {
        if (m_tinha)
            qputenv(m_nome, m_antes);
        else
            qunsetenv(m_nome);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* m_nome;
    QByteArray m_antes;
    bool m_tinha;
};

// A shown, active window, as the operator sees it.
std::unique_ptr<TFrmSenha> abrir(TModoSenha modo, const QString& senha = QString())
{
    // SetModo comes before show, so the first field of the mode gets the focus when the window
    // appears.
    auto frm = std::make_unique<TFrmSenha>();
    frm->SetModo(modo);
    // A null string keeps the window's own password; an empty but non-null one is still passed to
    // SetSenha.
    if (!senha.isNull())
        frm->SetSenha(senha);
    frm->show();
    // Not fatal: the window is returned even if it never became active, and the failure is
    // recorded.
    EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
    return frm;
}

// What the operator types, key by key (the edits turn it into upper case).
void digitar(QLineEdit* edit, const QString& texto)
{
    // Clearing first makes each call replace the text; a null or empty text leaves the edit empty.
    edit->clear();
    teclar(edit, texto);
}

QString comoDigitado(const QString& desafio)
{
    // The challenge is shown in upper case; typing it in lower case checks that the edit does the
    // upper-casing, e.g. "K7PA" is typed "k7pa" and held as "K7PA".
    return desafio.toLower();
}

class SenhaFixa : public ::testing::Test {
protected:
    // Declared first, so it is built before the environment override and the message script and
    // destroyed after them.
    kolvar::test::TempRoot raiz;  // no settings file of this machine takes part
    Ambiente padrao{"KOLVAR_SENHA_PADRAO", kSenhaPadrao.toUtf8()};
    ScriptedMessages mensagens;
};

TEST_F(SenhaFixa, WindowTextsAndLook)
{
    TFrmSenha frm;
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Acesso à Função - Somente por Senha"));
    EXPECT_EQ(frm.size(), QSize(320, 182));
    EXPECT_EQ(frm.palette().color(QPalette::Window), QColor(255, 255, 230));
    // The hint flags are masked out, so only the window type is compared.
    EXPECT_EQ((frm.windowFlags() & Qt::WindowType_Mask), Qt::Tool);
    EXPECT_EQ(frm.Panel2->text(), QStringLiteral("ACESSO RESTRITO"));
    EXPECT_EQ(frm.PcSenha->tabText(0), QStringLiteral("Senha Fixa"));
    EXPECT_EQ(frm.PcSenha->tabText(1), QStringLiteral("Senha Banco"));
    EXPECT_EQ(frm.LblSenha->text(), QStringLiteral("Digite a senha para habilitar a função:"));
    EXPECT_EQ(frm.Label1->text(), QStringLiteral("Repita os caracteres abaixo p/ confirmação da senha:"));
    EXPECT_EQ(frm.Label2->text(), QStringLiteral("Digite o usuário e a senha para habilitar a função:"));
    EXPECT_EQ(frm.Label3->text(), QStringLiteral("Usuário:"));
    EXPECT_EQ(frm.Label4->text(), QStringLiteral("Senha:"));
    EXPECT_EQ(frm.BtnAcessar->text(), QStringLiteral("&Acessar"));
    EXPECT_EQ(frm.BtnFechar->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(frm.EdtSenha->maxLength(), 20);
    EXPECT_EQ(frm.EdtImagem->maxLength(), 4);
    EXPECT_EQ(frm.EdtUsuario->maxLength(), 20);
    EXPECT_EQ(frm.EdtSenha2->maxLength(), 20);
    for (QLineEdit* e : {frm.EdtSenha, frm.EdtImagem, frm.EdtUsuario, frm.EdtSenha2}) {
        EXPECT_FALSE(e->hasFrame()) << e->objectName().toStdString();
        EXPECT_EQ(e->palette().color(QPalette::Base), QColor(249, 249, 249));
    }
    // Created in msFixo, no access yet, no message.
    EXPECT_EQ(frm.modo(), msFixo);
    EXPECT_EQ(frm.PcSenha->currentWidget(), frm.TsFixo);
    EXPECT_FALSE(frm.acessar());
    EXPECT_TRUE(frm.mensagem().isEmpty());
    // Found by name through the registry, as the other screens' modules do.
    EXPECT_TRUE(kolvar::ClassRegistry::instance().contains(QStringLiteral("TFrmSenha")));
}

TEST_F(SenhaFixa, EveryTextIsWholeAndTheFlatEditsStandOut)
{
    for (TModoSenha modo : {msFixo, msBanco}) {
        auto frm = abrir(modo);
        // The problems are joined into one string, so a failure prints them all; an empty string
        // means none was found.
        EXPECT_EQ(kolvar::test::problemasDeAparencia(frm.get()).join(QLatin1Char('\n')).toStdString(), "") << int(modo);
        // Shape1's geometry is in the page's own coordinates, hence the comparison with rect() and
        // not with geometry().
        EXPECT_TRUE(frm->PcSenha->currentWidget()->rect().contains(frm->Shape1->geometry()));
    }
}

TEST_F(SenhaFixa, EditsTurnTypingIntoUpperCaseAndHidePasswords)
{
    auto frm = abrir(msFixo);
    // "ç" checks upper-casing beyond ASCII; displayText shows one mask character per character
    // typed.
    digitar(frm->EdtSenha, QStringLiteral("abç1"));
    EXPECT_EQ(frm->EdtSenha->text(), QStringLiteral("ABÇ1"));
    EXPECT_EQ(frm->EdtSenha->displayText(), QStringLiteral("****"));
    // The four-character limit keeps only "ABCD" of the six letters typed.
    digitar(frm->EdtImagem, QStringLiteral("abcdef"));
    EXPECT_EQ(frm->EdtImagem->text(), QStringLiteral("ABCD"));
    frm->SetModo(msBanco);
    digitar(frm->EdtUsuario, QStringLiteral("joão"));
    EXPECT_EQ(frm->EdtUsuario->text(), QStringLiteral("JOÃO"));
    digitar(frm->EdtSenha2, QStringLiteral("xy"));
    EXPECT_EQ(frm->EdtSenha2->displayText(), QStringLiteral("**"));
}

TEST_F(SenhaFixa, ChallengeHasFourCharactersWithoutOOrZero)
{
    const QString permitidos = QString::fromLatin1(kolvar::senha::kCaracteresDesafio);
    // The size and the two absent characters are asserted together, so any other change to the set
    // also fails here.
    ASSERT_EQ(permitidos.size(), 34);
    EXPECT_FALSE(permitidos.contains(QLatin1Char('O')));
    EXPECT_FALSE(permitidos.contains(QLatin1Char('0')));
    TFrmSenha frm;
    for (int i = 0; i < 50; ++i) {
        // Each SetModo(msFixo) draws the challenge checked next.
        frm.SetModo(msFixo);
        const QString desafio = frm.desafio();
        ASSERT_EQ(desafio.size(), 4);
        for (QChar c : desafio)
            EXPECT_TRUE(permitidos.contains(c)) << desafio.toStdString();
        QTest::qWait(1);  // the generator is seeded from the clock
    }
}

TEST_F(SenhaFixa, ShowingPutsTheFocusOnTheFirstFieldOfTheMode)
{
    auto fixo = abrir(msFixo);
    EXPECT_EQ(QApplication::focusWidget(), fixo->EdtSenha);
    // The first window is destroyed before the others open, so it cannot keep the focus.
    fixo.reset();
    for (TModoSenha modo : {msBanco, msGerente}) {
        auto frm = abrir(modo);
        // msGerente uses the same bank page as msBanco.
        EXPECT_EQ(frm->PcSenha->currentWidget(), frm->TsBanco);
        EXPECT_EQ(QApplication::focusWidget(), frm->EdtUsuario);
        // The page of the other way of proving access cannot be chosen.
        EXPECT_FALSE(frm->PcSenha->isTabEnabled(frm->PcSenha->indexOf(frm->TsFixo)));
    }
}

// One refusal of the fixed-password page: imagem builds, from the challenge shown, what is typed
// into EdtImagem, and foco is the object name that must hold the focus after the warning.
struct CasoFixo {
    const char* nome;
    QString senha;                                 // typed
    std::function<QString(const QString&)> imagem;  // typed, from the challenge shown
    QString aviso;
    const char* foco;
};

TEST_F(SenhaFixa, EachRefusalWarnsAndGivesTheFocusBack)
{
    // Each case breaks one field and gets the others right, so the warning shows which check
    // refused it; "sequência errada" swaps the last character for "A", or for "B" when it already
    // is "A", and "senha errada" types the challenge in lower case so it passes the sequence
    // check.
    const std::vector<CasoFixo> casos = {
        {"sem senha", QString(), [](const QString& d) { return d; }, QStringLiteral("Você deve preencher a senha."),
         "EdtSenha"},
        {"senha em branco", QStringLiteral("   "), [](const QString& d) { return d; },
         QStringLiteral("Você deve preencher a senha."), "EdtSenha"},
        {"sem sequência", QStringLiteral("padrao7"), [](const QString&) { return QString(); },
         QStringLiteral("Você deve digitar a sequência de caracteres gerada."), "EdtImagem"},
        {"sequência em branco", QStringLiteral("padrao7"), [](const QString&) { return QStringLiteral("  "); },
         QStringLiteral("Você deve digitar a sequência de caracteres gerada."), "EdtImagem"},
        {"sequência errada", QStringLiteral("padrao7"),
         [](const QString& d) { return d.left(3) + (d.at(3) == QLatin1Char('A') ? "B" : "A"); },
         QStringLiteral("A sequência de caracteres digitada não corresponde com a gerada."), "EdtImagem"},
        {"branco antes da sequência", QStringLiteral("padrao7"), [](const QString& d) { return " " + d; },
         QStringLiteral("A sequência de caracteres digitada não corresponde com a gerada."), "EdtImagem"},
        {"senha errada", QStringLiteral("padrao8"), [](const QString& d) { return comoDigitado(d); },
         QStringLiteral("Senha inválida!"), "EdtSenha"},
    };
    for (const CasoFixo& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Cleared per case, so the single-message assertion sees only this case's warning.
        mensagens.clear();
        auto frm = abrir(msFixo);
        const QString desafio = frm->desafio();
        digitar(frm->EdtSenha, caso.senha);
        digitar(frm->EdtImagem, caso.imagem(desafio));
        // The click may take the focus to the button, so the name checked afterwards is where the
        // window itself put the focus.
        frm->EdtSenha->setFocus();
        QTest::mouseClick(frm->BtnAcessar, Qt::LeftButton);
        // Fatal, so a case with no message never indexes an empty list.
        ASSERT_EQ(mensagens.shown().size(), 1u);
        EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Warning);
        EXPECT_EQ(mensagens.shown()[0].text, caso.aviso);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(caso.foco));
        EXPECT_TRUE(frm->isVisible());
        EXPECT_FALSE(frm->acessar());
        EXPECT_EQ(frm->desafio(), desafio);  // the challenge is not renewed
        // The warning never reveals the configured password.
        EXPECT_FALSE(mensagens.shown()[0].text.contains(kSenhaPadrao));
    }
}

TEST_F(SenhaFixa, RepeatedAttemptsUseTheSameChallengeUntilOneSucceeds)
{
    auto frm = abrir(msFixo);
    const QString desafio = frm->desafio();
    digitar(frm->EdtSenha, QStringLiteral("errada"));
    digitar(frm->EdtImagem, comoDigitado(desafio));
    frm->BtnAcessar->click();
    // The second click with the same wrong password warns again: two messages, the challenge
    // unchanged.
    frm->BtnAcessar->click();
    EXPECT_EQ(mensagens.shown().size(), 2u);
    EXPECT_EQ(frm->desafio(), desafio);
    digitar(frm->EdtSenha, QStringLiteral("  padrao7"));  // blanks around the password are ignored
    frm->BtnAcessar->click();
    // The count stays at the two warnings: success adds nothing when no message was set.
    EXPECT_EQ(mensagens.shown().size(), 2u);  // no message on success without Mensagem
    EXPECT_TRUE(frm->acessar());
    EXPECT_FALSE(frm->isVisible());
}

TEST_F(SenhaFixa, TheCallersCodeReplacesTheDefault)
{
    Ambiente estorno{"KOLVAR_AUTORIZACAO_ESTORNO", "XYZ1234"};
    // settings::value reads the key whose environment override was just set, so SetSenha receives
    // "XYZ1234".
    auto frm = abrir(msFixo, kolvar::settings::value(QLatin1String(kolvar::senha::kAutorizacaoEstorno)));
    // The challenge typed exactly as shown, in upper case, is also accepted.
    digitar(frm->EdtImagem, frm->desafio());
    digitar(frm->EdtSenha, kSenhaPadrao);
    frm->BtnAcessar->click();
    EXPECT_EQ(mensagens.lastText(), QStringLiteral("Senha inválida!"));
    digitar(frm->EdtSenha, QStringLiteral("xyz1234"));
    frm->BtnAcessar->click();
    EXPECT_TRUE(frm->acessar());
}

TEST_F(SenhaFixa, WithoutADefaultPasswordSettingNothingOpensTheWindow)
{
    // The override is removed and the settings reloaded, so the window sees no default; the
    // fixture's Ambiente restores the variable at the end.
    qunsetenv("KOLVAR_SENHA_PADRAO");
    kolvar::settings::reload();
    auto frm = abrir(msFixo);
    digitar(frm->EdtImagem, frm->desafio());
    digitar(frm->EdtSenha, QStringLiteral("QUALQUER"));
    frm->BtnAcessar->click();
    EXPECT_EQ(mensagens.lastText(), QStringLiteral("Senha inválida!"));
    EXPECT_FALSE(frm->acessar());
}

TEST_F(SenhaFixa, MessageIsShownOnlyWhenAccessIsGrantedAndNotBlank)
{
    struct Caso {
        QString mensagem;
        bool mostra;
    };
    // A real text, blanks only, and a null string.
    for (const Caso& caso : {Caso{QStringLiteral("Estorno liberado."), true}, Caso{QStringLiteral("   "), false},
                             Caso{QString(), false}}) {
        mensagens.clear();
        auto frm = abrir(msFixo);
        frm->SetMensagem(caso.mensagem);
        digitar(frm->EdtSenha, QStringLiteral("padrao8"));
        digitar(frm->EdtImagem, frm->desafio());
        frm->BtnAcessar->click();  // refused: the message is not shown
        digitar(frm->EdtSenha, QStringLiteral("padrao7"));
        frm->BtnAcessar->click();
        ASSERT_TRUE(frm->acessar());
        // The first message is always the refusal warning; the information message follows only
        // when the text is not blank.
        ASSERT_EQ(mensagens.shown().size(), caso.mostra ? 2u : 1u);
        if (caso.mostra) {
            EXPECT_EQ(mensagens.shown()[1].kind, MessageKind::Information);
            EXPECT_EQ(mensagens.shown()[1].text, caso.mensagem);
        }
    }
}

TEST_F(SenhaFixa, ClosingWithoutAccessLeavesAcessarFalse)
{
    struct Caso {
        const char* nome;
        std::function<void(TFrmSenha&)> fechar;
    };
    const std::vector<Caso> casos = {
        {"&Fechar", [](TFrmSenha& f) { QTest::mouseClick(f.BtnFechar, Qt::LeftButton); }},
        {"caixa de fechar", [](TFrmSenha& f) { f.close(); }},
        {"Esc", [](TFrmSenha&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TFrmSenha frm;
        frm.SetSenha(kSenhaPadrao);
        // exec() blocks, so the typing and the closing run from inside it, through the callback
        // whenModal registers.
        kolvar::test::whenModal([&](QWidget*) {
            digitar(frm.EdtSenha, kSenhaPadrao);  // typed but never confirmed
            caso.fechar(frm);
        });
        frm.exec();
        // None of the three ways of closing grants access, even with the right password already
        // typed.
        EXPECT_FALSE(frm.acessar());
        EXPECT_FALSE(frm.isVisible());
    }
}

TEST_F(SenhaFixa, ModalRunGrantsAccessAndEnterStepsBetweenFields)
{
    TFrmSenha frm;
    frm.SetMensagem(QStringLiteral("Acesso liberado."));
    kolvar::test::whenModal([&](QWidget* modal) {
        EXPECT_EQ(modal, &frm);
        EXPECT_EQ(QApplication::focusWidget(), frm.EdtSenha);
        teclar(frm.EdtSenha, QStringLiteral("padrao7"));
        QTest::keyClick(frm.EdtSenha, Qt::Key_Return);  // steps on, never presses a button
        EXPECT_TRUE(frm.isVisible());
        EXPECT_EQ(frm.EdtSenha->text(), QStringLiteral("PADRAO7"));
        // The focus is put on EdtImagem by the test; Enter's move is not what is checked here.
        frm.EdtImagem->setFocus();
        teclar(frm.EdtImagem, comoDigitado(frm.desafio()));
        QTest::mouseClick(frm.BtnAcessar, Qt::LeftButton);
    });
    frm.exec();
    // The set message is shown once, as information, after exec returns with access granted.
    EXPECT_TRUE(frm.acessar());
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Information);
    EXPECT_EQ(mensagens.shown()[0].text, QStringLiteral("Acesso liberado."));
}

// ---- operator name and password from CDUSUARIO

class SenhaBanco : public kolvar::test::DatabaseTest {
protected:
    // Three operators: one not a manager ("N"), one manager ("S"), and one whose manager mark is
    // null.
    void seed() override
    {
        m_scenario->operatorRow(1, QStringLiteral("JOAO"), "SENHA1", "N");
        m_scenario->operatorRow(2, QStringLiteral("MARIA"), "GER123", "S");
        m_scenario->operatorRow(3, QStringLiteral("PEDRO"), "PED456", kolvar::fb::Value());
    }
    ScriptedMessages mensagens;
};

struct CasoBanco {
    const char* nome;
    TModoSenha modo;
    QString usuario;
    QString senha;
    bool acessa;
    QString aviso;    // empty when access is granted
    const char* foco;  // where the focus returns after a refusal
};

TEST_F(SenhaBanco, RefusalsAndAccessInEachMode)
{
    // One text for every credential failure, so the warning never tells whether the user or the
    // password was wrong.
    const QString invalidos = QStringLiteral("Usuário/Senha inválidos!");
    // Blanks around both fields are ignored, msGerente accepts only a mark "S" (a null mark is
    // refused), and quote-laden inputs are refused like any wrong credentials.
    const std::vector<CasoBanco> casos = {
        {"sem usuário", msBanco, QString(), QStringLiteral("senha1"), false,
         QStringLiteral("Você deve preencher o usuário."), "EdtUsuario"},
        {"usuário em branco", msGerente, QStringLiteral("  "), QStringLiteral("senha1"), false,
         QStringLiteral("Você deve preencher o usuário."), "EdtUsuario"},
        {"sem senha", msBanco, QStringLiteral("joao"), QString(), false,
         QStringLiteral("Você deve preencher a senha."), "EdtSenha2"},
        {"senha errada", msBanco, QStringLiteral("joao"), QStringLiteral("senha2"), false, invalidos, "EdtUsuario"},
        {"usuário desconhecido", msBanco, QStringLiteral("jose"), QStringLiteral("senha1"), false, invalidos,
         "EdtUsuario"},
        {"senha de outro operador", msBanco, QStringLiteral("joao"), QStringLiteral("ger123"), false, invalidos,
         "EdtUsuario"},
        {"operador", msBanco, QStringLiteral("joao"), QStringLiteral("senha1"), true, QString(), nullptr},
        {"brancos em volta", msBanco, QStringLiteral(" joao "), QStringLiteral(" senha1 "), true, QString(), nullptr},
        {"gerente no modo banco", msBanco, QStringLiteral("maria"), QStringLiteral("ger123"), true, QString(), nullptr},
        {"não gerente no modo gerente", msGerente, QStringLiteral("joao"), QStringLiteral("senha1"), false, invalidos,
         "EdtUsuario"},
        {"gerente sem marca", msGerente, QStringLiteral("pedro"), QStringLiteral("ped456"), false, invalidos,
         "EdtUsuario"},
        {"gerente", msGerente, QStringLiteral("maria"), QStringLiteral("ger123"), true, QString(), nullptr},
        {"nome que tenta alterar a consulta", msBanco, QStringLiteral("' OR '1'='1"), QStringLiteral("' OR '1'='1"),
         false, invalidos, "EdtUsuario"},
        {"senha que tenta alterar a consulta", msGerente, QStringLiteral("MARIA"),
         QStringLiteral("X' OR USGERENTE='S"), false, invalidos, "EdtUsuario"},
    };
    for (const CasoBanco& caso : casos) {
        SCOPED_TRACE(caso.nome);
        mensagens.clear();
        auto frm = abrir(caso.modo);
        digitar(frm->EdtUsuario, caso.usuario);
        digitar(frm->EdtSenha2, caso.senha);
        // The focus is moved before the click, so the name checked after a refusal is where the
        // window put it.
        frm->EdtSenha2->setFocus();
        QTest::mouseClick(frm->BtnAcessar, Qt::LeftButton);
        EXPECT_EQ(frm->acessar(), caso.acessa);
        // A window that grants access hides; one that refuses stays shown.
        EXPECT_EQ(frm->isVisible(), !caso.acessa);
        if (caso.acessa) {
            EXPECT_TRUE(mensagens.shown().empty());
            continue;
        }
        ASSERT_EQ(mensagens.shown().size(), 1u);
        EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Warning);
        EXPECT_EQ(mensagens.shown()[0].text, caso.aviso);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(caso.foco));
    }
    // The check only reads.
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT COUNT(*) FROM CDUSUARIO")).toInt(), 3);
}

TEST_F(SenhaBanco, ModalRunInManagerMode)
{
    TFrmSenha frm;
    // The mode is set before exec, so the window opens with EdtUsuario focused.
    frm.SetModo(msGerente);
    kolvar::test::whenModal([&](QWidget*) {
        EXPECT_EQ(QApplication::focusWidget(), frm.EdtUsuario);
        teclar(frm.EdtUsuario, QStringLiteral("maria"));
        // Return moves the focus from the user field to the password field.
        QTest::keyClick(frm.EdtUsuario, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), frm.EdtSenha2);
        teclar(frm.EdtSenha2, QStringLiteral("ger123"));
        QTest::mouseClick(frm.BtnAcessar, Qt::LeftButton);
    });
    frm.exec();
    EXPECT_TRUE(frm.acessar());
    // No message follows success, since no SetMensagem was given.
    EXPECT_TRUE(mensagens.shown().empty());
}

TEST_F(SenhaBanco, DatabaseErrorIsShownWithoutTheTypedValuesAndTheWindowStaysOpen)
{
    liberarDtmConexao();  // the registry is out of reach: the check fails in the database layer
    auto frm = abrir(msBanco);
    digitar(frm->EdtUsuario, QStringLiteral("joao"));
    digitar(frm->EdtSenha2, QStringLiteral("segredo9"));
    frm->BtnAcessar->click();
    ASSERT_EQ(mensagens.shown().size(), 1u);
    EXPECT_EQ(mensagens.shown()[0].kind, MessageKind::Error);
    EXPECT_FALSE(mensagens.shown()[0].text.isEmpty());
    // Case-insensitive, since the edit holds what is typed in upper case.
    EXPECT_FALSE(mensagens.shown()[0].text.contains(QStringLiteral("SEGREDO9"), Qt::CaseInsensitive));
    EXPECT_TRUE(frm->isVisible());
    EXPECT_FALSE(frm->acessar());
    // Back in reach, the same window grants access.
    criarDtmConexao();
    mensagens.clear();
    // Only the password is retyped; EdtUsuario still holds JOAO.
    digitar(frm->EdtSenha2, QStringLiteral("senha1"));
    frm->BtnAcessar->click();
    EXPECT_TRUE(frm->acessar());
    EXPECT_TRUE(mensagens.shown().empty());
}

}  // namespace
