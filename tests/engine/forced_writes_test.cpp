// Every database the system creates writes its pages synchronously (forced
// writes), so a power cut loses no committed work; the demo fill may run
// without them but switches them back on.
#include <gtest/gtest.h>

#include <QDir>

#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "schema/demo.h"
#include "schema/schema.h"
#include "temp_root.h"

using namespace kolvar;

namespace {

// The same connection parameters are used both to create each database and to read its setting
// back.
const QStringList kParams = {QStringLiteral("user_name=SYSDBA")};

// Opens its own connection and transaction, reads MON$FORCED_WRITES from the monitoring table and
// returns the stored flag.
int forcedWrites(const QString& database)
{
    fb::Connection c(database, kParams);
    c.connect();
    fb::Transaction t(&c, fb::systemTransactionParams());
    t.start();
    fb::Statement st(&c, &t);
    st.sql().setText(QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
    st.open();
    // -1 marks a missing row, so it cannot be mistaken for either setting.
    const int value = st.fetch() ? st.value(0).toInt() : -1;
    st.close();
    t.commit();
    return value;
}

TEST(ForcedWrites, OnInEveryDatabaseTheSystemCreates)
{
    test::TempRoot root;
    const QString registry = root.path() + QStringLiteral("/DB_KOLVAR.GDB");
    const QString finance = root.path() + QStringLiteral("/DB_QUORVO.FDB");
    schema::createRegistryDatabase(registry, kParams);
    schema::createFinanceDatabase(finance, kParams);
    EXPECT_EQ(forcedWrites(registry), 1);
    EXPECT_EQ(forcedWrites(finance), 1);

    const QString demoRegistry = root.path() + QStringLiteral("/DEMO_KOLVAR.GDB");
    const QString demoFinance = root.path() + QStringLiteral("/DEMO_QUORVO.FDB");
    schema::DemoOptions options;
    // Three processes without the heavy one; whatever write mode the fill uses, both demo files
    // must end with forced writes on.
    options.processes = 3;
    options.heavyProcess = false;
    schema::createDemo(demoRegistry, demoFinance, options, kParams, kParams);
    EXPECT_EQ(forcedWrites(demoRegistry), 1);
    EXPECT_EQ(forcedWrites(demoFinance), 1);
}

TEST(ForcedWrites, OffOnlyForAThrowawayTestFile)
{
    test::TempRoot root;
    const QString scratch = root.path() + QStringLiteral("/SCRATCH.FDB");
    // Writes::Async is the explicit opt-out; without it creation gave 1 in the test above.
    schema::createRegistryDatabase(scratch, kParams, schema::Writes::Async);
    EXPECT_EQ(forcedWrites(scratch), 0);
}

}  // namespace
