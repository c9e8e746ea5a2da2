/*
 * Builds the fixture in dependency order: databases, side connections, scenario, seed(), then data
 * modules; TearDown undoes it in reverse.
 */
#include "database_test.h"

namespace kolvar::test {

void DatabaseTest::SetUp()
{
    m_db = std::make_unique<TestDatabases>();
    m_registry = m_db->registry();
    m_finance = m_db->finance();
    m_reg = std::make_unique<SideConnection>(m_registry, m_db->params());
    m_fin = std::make_unique<SideConnection>(m_finance, m_db->params());
    m_scenario = std::make_unique<Scenario>(*m_reg, *m_fin);
    seed();
    // Done last, so the modules attach to databases that already hold the seeded rows.
    createDataModules();
}

void DatabaseTest::TearDown()
{
    freeDataModules();
    m_scenario.reset();
    m_reg.reset();
    m_fin.reset();
    m_db.reset();
}

}  // namespace kolvar::test
