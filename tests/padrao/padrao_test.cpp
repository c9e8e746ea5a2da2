/*
 * Checks the base screen TFrmPadrao: the context and look a new one has, Enter stepping through
 * its fields and wrapping, its registration by name, a key reaching the preview hook exactly once,
 * and the modal driver running steps while exec is up. It also checks that the scripted message
 * service returns queued answers in order and records what was shown. TFrmTeste and
 * TFrmContaTeclas are small subclasses that add the widgets these tests need.
 */
#include "classregistry.h"
#include "message_service.h"
#include "modal.h"
#include "scripted_messages.h"
#include "untpadrao.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Three edits created in order as children, so the default tab order follows creation. They are
// named Edt0 to Edt2 so a modal step can find them with findChild.
class TFrmTeste : public TFrmPadrao {
public:
    TFrmTeste()
    {
        for (int i = 0; i < 3; ++i) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("Edt%1").arg(i));
            edit->move(10, 10 + 30 * i);
            edits << edit;
        }
    }
    QList<QLineEdit*> edits;
};

// A new screen starts with empty context values, a fixed title and a fixed size with equal minimum
// and maximum, and no minimise or maximise buttons. The process values set through the setters are
// readable as Qt properties.
TEST(TFrmPadrao, CreationClearsContextAndFixesTheLook)
{
    TFrmTeste frm;
    EXPECT_TRUE(frm.processoData().isEmpty());
    EXPECT_EQ(frm.processoNro(), 0);
    EXPECT_EQ(frm.codUsuario(), 0);
    EXPECT_EQ(frm.codGrupo(), 0);
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("FrmPadrao"));
    EXPECT_EQ(frm.size(), QSize(782, 556));
    EXPECT_EQ(frm.minimumSize(), frm.maximumSize());  // no resizing
    EXPECT_FALSE(frm.windowFlags() & Qt::WindowMinMaxButtonsHint);
    frm.SetProcessoData(QStringLiteral("20261216"));
    frm.SetProcessoNro(45);
    EXPECT_EQ(frm.property("ProcessoData").toString(), QStringLiteral("20261216"));
    EXPECT_EQ(frm.property("ProcessoNro").toInt(), 45);
}

// Return and keypad Enter move to the next edit without inserting anything. From the last edit,
// Return wraps to the first, and the screen never closes.
TEST(TFrmPadrao, EnterStepsToTheNextFieldAndWraps)
{
    TFrmTeste frm;
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    frm.edits[0]->setFocus();
    QTest::keyClicks(frm.edits[0], QStringLiteral("ab"));
    // Keys go to whatever widget has focus now, since focus moves after each press.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), frm.edits[1]);
    EXPECT_EQ(frm.edits[0]->text(), QStringLiteral("ab"));  // Enter inserted nothing
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), frm.edits[2]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), frm.edits[0]);
    EXPECT_TRUE(frm.isVisible());  // Enter never closes the dialog
}

// create hands back a bare QObject that the test owns and deletes. moduleOfObject shows which
// shared library the class was loaded from.
TEST(TFrmPadrao, IsRegisteredByName)
{
    auto& registry = kolvar::ClassRegistry::instance();
    ASSERT_TRUE(registry.contains(QStringLiteral("TFrmPadrao")));
    QObject* obj = registry.create(QStringLiteral("TFrmPadrao"), nullptr);
    EXPECT_NE(qobject_cast<TFrmPadrao*>(obj), nullptr);
    EXPECT_TRUE(kolvar::moduleOfObject(obj).endsWith(QStringLiteral("libPadrao.so")))
        << kolvar::moduleOfObject(obj).toStdString();
    delete obj;
}

TEST(MessageService, ScriptedAnswersAndRecordedTexts)
{
    kolvar::test::ScriptedMessages messages;
    messages.answerQuestion(true);
    messages.answerQuestion(false);
    messages.answerInput(QStringLiteral("16/12/2026"));
    kolvar::avisar(QStringLiteral("Valor inválido"));
    EXPECT_TRUE(kolvar::perguntar(QStringLiteral("Deseja remover?")));
    EXPECT_FALSE(kolvar::perguntar(QStringLiteral("Deseja remover?")));
    EXPECT_EQ(kolvar::messages().input(QStringLiteral("Data Comissão da Loja"), QString(), QString()),
              std::optional<QString>(QStringLiteral("16/12/2026")));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, kolvar::MessageKind::Warning);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Valor inválido"));
    EXPECT_EQ(messages.questions().size(), 2u);
}

// Counts calls to FormKeyPress and still passes each one to the base. The button sits inside an
// intermediate panel, so a key the button ignores travels from button to panel to form.
class TFrmContaTeclas : public TFrmPadrao {
public:
    TFrmContaTeclas()
    {
        auto* panel = new QWidget(this);
        button = new QPushButton(QStringLiteral("Ok"), panel);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    QPushButton* button;
    int previews = 0;

protected:
    void FormKeyPress(QObject* sender, QChar& key) override
    {
        ++previews;
        TFrmPadrao::FormKeyPress(sender, key);
    }
};

TEST(TFrmPadrao, AKeyIsPreviewedOnceEvenWhenItTravelsUpToTheParents)
{
    TFrmContaTeclas frm;
    frm.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    frm.button->setFocus();
    QTest::keyClick(frm.button, Qt::Key_X);  // a button ignores letters: the key goes up
    EXPECT_EQ(frm.previews, 1);
}

// The whenModal step runs once exec has put the form up modally and receives the form itself. It
// fills Edt1 and accepts, so exec returns Accepted and the text remains after it returns.
TEST(ModalDriver, StepsRunOnceTheModalScreenIsUp)
{
    TFrmTeste frm;
    bool ran = false;
    kolvar::test::whenModal([&](QWidget* modal) {
        ran = true;
        EXPECT_EQ(modal, &frm);
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("Edt1"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("preenchido"));
        frm.accept();
    });
    EXPECT_EQ(frm.exec(), QDialog::Accepted);
    EXPECT_TRUE(ran);
    EXPECT_EQ(frm.edits[1]->text(), QStringLiteral("preenchido"));
}

}  // namespace
