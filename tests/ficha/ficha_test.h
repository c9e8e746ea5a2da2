#pragma once
// The Ficha on real databases: the test library's fixture with the basic
// catalogs written before the data modules attach, scripted messages, and the
// screen opened as the launcher opens it.
#include <memory>

#include <QTest>

#include "database_test.h"
#include "scripted_messages.h"
#include "untficha.h"

namespace kolvar::test {

class FichaTest : public DatabaseTest {
protected:
    void seed() override { m_scenario->basicCatalogs(); }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_msgs = std::make_unique<ScriptedMessages>();
    }
    void TearDown() override
    {
        m_ficha.reset();
        DatabaseTest::TearDown();
        m_msgs.reset();
    }

    // Creates the screen with the launcher's context and shows it.
    TFrmFicha* abrir(const QString& data, int nro, int usuario = 1)
    {
        m_ficha = std::make_unique<TFrmFicha>();
        m_ficha->SetProcessoData(data);
        m_ficha->SetProcessoNro(nro);
        m_ficha->SetCodUsuario(usuario);
        m_ficha->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_ficha.get()));
        return m_ficha.get();
    }
    TFrmFicha* abrir(const Process& p) { return abrir(p.data, p.nro); }

    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<TFrmFicha> m_ficha;
};

}  // namespace kolvar::test
