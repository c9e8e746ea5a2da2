/*
 * Wraps the fb Statement, Connection and Transaction classes so a schema test can run SQL in one
 * call. rows binds parameters, opens the statement and collects every fetched row. scalar takes
 * the first column of the first row that rows returns. execute binds the same way but runs the
 * statement and returns the affected-row count. The tests pass kTpb to every Transaction they
 * start.
 */
#pragma once
// Small helpers of the schema tests: fresh databases in a temporary folder and
// one-call queries.
#include <vector>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "fb/value.h"

namespace schematest {

using Row = std::vector<kolvar::fb::Value>;

// Firebird transaction options: writable, sees rows committed by others (with record versions),
// and nowait makes a lock conflict fail at once instead of blocking.
inline const QStringList kTpb = {QStringLiteral("write"), QStringLiteral("read_committed"),
                                 QStringLiteral("rec_version"), QStringLiteral("nowait")};

// Every row of a statement (named parameters bound from `params`, in order of
// the names' first appearance).
inline std::vector<Row> rows(kolvar::fb::Connection& c, kolvar::fb::Transaction& t, const QString& sql,
                             const std::vector<kolvar::fb::Value>& params = {})
{
    kolvar::fb::Statement st(&c, &t);
    st.sql().setText(sql);
    const QStringList names = st.paramNames();
    // Binding stops at the shorter of the two lists, so surplus params are ignored and surplus
    // names stay unbound; params must follow the order in which the names first appear in the SQL.
    for (int i = 0; i < names.size() && size_t(i) < params.size(); ++i)
        st.setParam(names.at(i), params.at(size_t(i)));
    st.open();
    std::vector<Row> out;
    while (st.fetch())
        out.push_back(st.row());
    return out;
}

inline kolvar::fb::Value scalar(kolvar::fb::Connection& c, kolvar::fb::Transaction& t, const QString& sql,
                                const std::vector<kolvar::fb::Value>& params = {})
{
    const std::vector<Row> r = rows(c, t, sql, params);
    // No rows, or a first row with no columns, gives a default-constructed Value instead of an
    // out-of-range access.
    return r.empty() || r.front().empty() ? kolvar::fb::Value() : r.front().front();
}

inline int64_t execute(kolvar::fb::Connection& c, kolvar::fb::Transaction& t, const QString& sql,
                       const std::vector<kolvar::fb::Value>& params = {})
{
    kolvar::fb::Statement st(&c, &t);
    st.sql().setText(sql);
    const QStringList names = st.paramNames();
    for (int i = 0; i < names.size() && size_t(i) < params.size(); ++i)
        st.setParam(names.at(i), params.at(size_t(i)));
    // execute() runs the statement without fetching, so this suits INSERT/UPDATE/DELETE, and the
    // returned count is whatever the statement reports.
    st.execute();
    return st.rowsAffected();
}

}  // namespace schematest
