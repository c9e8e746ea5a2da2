// Loading the screen libraries registers their classes by name; unloading
// them takes the names away again (the launcher relies on both).
#include "classregistry.h"
#include "scripted_messages.h"
#include "temp_root.h"

#include <QLibrary>
#include <QMetaObject>
#include <gtest/gtest.h>

namespace {

struct Biblioteca {
    const char* arquivo;
    const char* classe;
};

TEST(Registro, ScreenClassesComeAndGoWithTheirLibraries)
{
    kolvar::test::TempRoot raiz;  // the data modules look for databases here, and find none
    kolvar::test::ScriptedMessages mensagens;
    auto& registro = kolvar::ClassRegistry::instance();
    for (const Biblioteca& b : {Biblioteca{"libSenha.so", "TFrmSenha"}, Biblioteca{"libOrcamento.so", "TFrmOrcamento"}}) {
        SCOPED_TRACE(b.arquivo);
        const QString classe = QLatin1String(b.classe);
        ASSERT_FALSE(registro.contains(classe));
        QLibrary biblioteca(kolvar::test::buildDir() + QStringLiteral("/lib/") + QLatin1String(b.arquivo));
        ASSERT_TRUE(biblioteca.load()) << biblioteca.errorString().toStdString();
        ASSERT_TRUE(registro.contains(classe));
        if (classe == QLatin1String("TFrmSenha")) {
            QObject* tela = registro.create(classe, nullptr);
            ASSERT_NE(tela, nullptr);
            EXPECT_STREQ(tela->metaObject()->className(), b.classe);
            delete tela;
        }
        EXPECT_TRUE(biblioteca.unload());
        EXPECT_FALSE(registro.contains(classe));
    }
}

}  // namespace
