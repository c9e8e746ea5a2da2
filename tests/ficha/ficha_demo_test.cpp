// The main job's demo ficha, opened as the clerk meets it: a budget with
// amounts on both sides, part of it received, some still to receive and a
// credit on the client's side; its postings balance, and a save keeps the
// books in order.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "data_modules.h"
#include "fb/connection.h"
#include "livros.h"
#include "schema/demo.h"
#include "scripted_messages.h"
#include "test_databases.h"
#include "untficha.h"

namespace kolvar::test {
namespace {

livros::Relatorio conferir(const TestDatabases& db)
{
    return livros::ConferirLivros(db.registry(), db.params(), db.finance(), db.params());
}

TEST(FichaDeDemonstracao, MostraUmaFichaRealistaELivrosEmOrdem)
{
    TestDatabases db(Engine::Embedded, Contents::Nothing);
    const schema::DemoSummary demo = schema::createDemo(db.registry(), db.finance(), {}, db.params(), db.params());
    ASSERT_TRUE(demo.mainJob.isValid());
    // The key the main job opens (scripts/run.sh).
    EXPECT_EQ(demo.mainJob.data, "20261215");
    EXPECT_EQ(demo.mainJob.nro, 1);
    const livros::Relatorio antes = conferir(db);
    EXPECT_EQ(antes.violacoes(), 0) << antes.texto().toStdString();

    {
        DataModules modules;
        ScriptedMessages mensagens;
        TFrmFicha ficha;
        ficha.SetProcessoData(demo.mainJob.data);
        ficha.SetProcessoNro(demo.mainJob.nro);
        ficha.SetCodUsuario(1);
        ficha.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ficha));
        ASSERT_EQ(ficha.CadState(), csEdit);

        // Budget on both sides; the shop paid part of its share, the client
        // more than its own: the excess is the client's credit.
        EXPECT_EQ(ficha.LblLojaOrc->text(), "229,50");
        EXPECT_EQ(ficha.LblClienteOrc->text(), "361,19");
        EXPECT_EQ(ficha.LblLojaRec->text(), "120,00");
        EXPECT_EQ(ficha.LblClienteRec->text(), "361,19");
        EXPECT_EQ(ficha.LblLojaARec->text(), "109,50");
        EXPECT_EQ(ficha.LblClienteARec->text(), "0,00");
        EXPECT_EQ(ficha.LblClienteCred->text(), "38,81");
        EXPECT_EQ(ficha.LblLojaCred->text(), "0,00");
        EXPECT_EQ(ficha.LtvPgto->topLevelItemCount(), 3);

        // Saved as it is: nothing posted twice, the books stay in order.
        ficha.BtnGravar->click();
        EXPECT_TRUE(mensagens.shown().empty()) << mensagens.lastText().toStdString();
        EXPECT_EQ(ficha.CadState(), csBrowse);
        ficha.close();
    }
    const livros::Relatorio depois = conferir(db);
    EXPECT_EQ(depois.violacoes(), 0) << depois.texto().toStdString();
}

}  // namespace
}  // namespace kolvar::test
