/*
 * Runs one SQL statement at a time for tests. The free functions build a statement inside a
 * transaction the caller passes in, bind the parameters, and then either fetch every row or
 * execute and report the rows affected. scalar is built on rows. Each SideConnection method starts
 * a transaction of its own, calls the matching free function and commits before it returns, so
 * each statement's effect is committed as soon as the method returns.
 */
#include "side_connection.h"

#include "fb/statement.h"

namespace kolvar::test {

namespace {
void bind(fb::Statement& st, const std::vector<fb::Value>& params)
{
    // Binding is by position. The i-th value goes to the i-th name that paramNames returns, and
    // the loop stops at the shorter list, so extra values are dropped and any name beyond the last
    // value is not set here.
    const QStringList names = st.paramNames();
    for (int i = 0; i < names.size() && size_t(i) < params.size(); ++i)
        st.setParam(names.at(i), params.at(size_t(i)));
}
}  // namespace

QStringList embeddedParams()
{
    return {QStringLiteral("user_name=SYSDBA")};
}

Rows rows(fb::Connection& c, fb::Transaction& t, const QString& sql, const std::vector<fb::Value>& params)
{
    fb::Statement st(&c, &t);
    st.sql().setText(sql);
    bind(st, params);
    st.open();
    Rows out;
    while (st.fetch())
        out.push_back(st.row());
    st.close();
    return out;
}

fb::Value scalar(fb::Connection& c, fb::Transaction& t, const QString& sql, const std::vector<fb::Value>& params)
{
    const Rows r = rows(c, t, sql, params);
    // A result with no rows and a first row with no columns both give a default-constructed Value.
    return r.empty() || r.front().empty() ? fb::Value() : r.front().front();
}

int64_t execute(fb::Connection& c, fb::Transaction& t, const QString& sql, const std::vector<fb::Value>& params)
{
    fb::Statement st(&c, &t);
    st.sql().setText(sql);
    bind(st, params);
    st.execute();
    return st.rowsAffected();
}

SideConnection::SideConnection(const QString& databaseName, const QStringList& params)
    : m_connection(databaseName, params)
{
    m_connection.connect();
}

int64_t SideConnection::exec(const QString& sql, const std::vector<fb::Value>& params)
{
    fb::Transaction t(&m_connection, kTpb);
    t.start();
    const int64_t n = execute(m_connection, t, sql, params);
    t.commit();
    return n;
}

fb::Value SideConnection::scalar(const QString& sql, const std::vector<fb::Value>& params)
{
    fb::Transaction t(&m_connection, kTpb);
    t.start();
    fb::Value v = test::scalar(m_connection, t, sql, params);
    t.commit();
    return v;
}

Rows SideConnection::rows(const QString& sql, const std::vector<fb::Value>& params)
{
    fb::Transaction t(&m_connection, kTpb);
    t.start();
    Rows r = test::rows(m_connection, t, sql, params);
    t.commit();
    return r;
}

}  // namespace kolvar::test
