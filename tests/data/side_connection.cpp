/*
 * Implements the side connection. The constructor connects at once to the named database with the
 * given parameters. Each exec or scalar call runs a single statement in a transaction of its own,
 * committed before returning, so rows seeded this way are durable before a module's next
 * transaction starts. embeddedParams gives only the SYSDBA user name.
 */
#include "side_connection.h"

#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"

namespace kolvar::test {

struct SideConnection::Impl {
    fb::Connection connection;
};

SideConnection::SideConnection(const QString& databaseName, const QStringList& params)
    : d(new Impl)
{
    d->connection.setDatabaseName(databaseName);
    d->connection.setParams(params);
    d->connection.connect();
}

SideConnection::~SideConnection()
{
    delete d;
}

void SideConnection::exec(const QString& sql)
{
    fb::Transaction t(&d->connection, {"read_committed", "rec_version", "nowait"});
    t.start();
    {
        fb::Statement st(&d->connection, &t);
        st.sql().setText(sql);
        st.execute();
    }
    t.commit();
}

fb::Value SideConnection::scalar(const QString& sql)
{
    fb::Transaction t(&d->connection, {"read_committed", "rec_version", "nowait"});
    t.start();
    fb::Value v;
    {
        fb::Statement st(&d->connection, &t);
        st.sql().setText(sql);
        st.open();
        if (st.fetch())
            v = st.value(0);
        st.close();
    }
    t.commit();
    return v;
}

QStringList embeddedParams()
{
    return {QStringLiteral("user_name=SYSDBA")};
}

}  // namespace kolvar::test
