// The toolkit's own texts (standard buttons, the edits' context menu) in
// Brazilian Portuguese whatever the machine's locale: CI runs with no LANG.
// A program of its own, as the translation is installed for the whole run.
#include "traducao.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(Traducao, ToolkitTextsArePortugueseWhateverTheLocale)
{
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(kolvar::carregarTraducoes()) << "qtbase_pt_BR.qm (qt6-translations-l10n) is missing";
    EXPECT_EQ(QLocale().name(), QStringLiteral("pt_BR"));

    QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                            | QDialogButtonBox::No);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(botoes.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sim"));
    EXPECT_EQ(botoes.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Não"));

    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList textos;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            textos << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    for (const char* ingles : {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"})
        EXPECT_FALSE(textos.contains(QString::fromLatin1(ingles))) << ingles << " in " << textos.join(", ").toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Copiar"))) << textos.join(", ").toStdString();
}

}  // namespace
