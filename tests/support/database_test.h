#pragma once
// The fixture of a test on real databases: a copy of the template pair in a
// private root, the five data modules on it, a side connection to each
// database and a scenario builder over them.
//
//   class MyTest : public kolvar::test::DatabaseTest {};
//   TEST_F(MyTest, ...)
//   {
//       m_scenario->basicCatalogs();
//       kolvar::test::Process p;
//       m_scenario->process(p);
//       ... the code under test, through DtmDados, DtmFinanceLink ...
//       EXPECT_EQ(m_fin->scalar("SELECT COUNT(*) FROM FIN_LANCAMENTO").toInt(), 1);
//   }
//
// Rows every test of a fixture starts from go in seed(): it runs before the
// data modules attach, as if another program had left them. A derived fixture
// that overrides SetUp/TearDown calls the base first in SetUp and last in
// TearDown. Scripted messages are not part of it (a test
// often wants its own ScriptedMessages in a narrower scope).
#include <memory>

#include <gtest/gtest.h>

#include <QString>

#include "data_modules.h"
#include "scenario.h"
#include "side_connection.h"
#include "test_databases.h"

namespace kolvar::test {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual void seed() {}

    std::unique_ptr<TestDatabases> m_db;
    QString m_registry;  // database names, as the data modules open them
    QString m_finance;
    std::unique_ptr<SideConnection> m_reg;
    std::unique_ptr<SideConnection> m_fin;
    std::unique_ptr<Scenario> m_scenario;
};

}  // namespace kolvar::test
