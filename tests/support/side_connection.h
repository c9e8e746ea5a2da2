#pragma once
// A connection of a test's own, outside the data modules: it seeds rows as
// another workstation would and reads back what the code under test made
// durable.
//
//   SideConnection reg(m_registry);
//   reg.exec("UPDATE LCRENAVAM SET LROBSERVACAO=:O WHERE LRPROCESSO_NRO=:N", {"X", 1});
//   reg.scalar("SELECT COUNT(*) FROM LCRENAVAM").toInt();
//   for (const Row& r : reg.rows("SELECT ...")) ...
//
// Parameters are bound by position, in the order the names first appear in
// the statement.
#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

#include "fb/connection.h"
#include "fb/transaction.h"
#include "fb/value.h"

namespace kolvar::test {

using Row = std::vector<fb::Value>;
using Rows = std::vector<Row>;

// The transaction parameters of the tests' own transactions: the system's
// (read committed, record versions, no wait; read-write).
inline const QStringList& kTpb = fb::systemTransactionParams();

// Parameters of an embedded connection in the tests.
QStringList embeddedParams();

// One statement inside a transaction the caller owns.
Rows rows(fb::Connection& c, fb::Transaction& t, const QString& sql, const std::vector<fb::Value>& params = {});
// First column of the first row; null when there is no row.
fb::Value scalar(fb::Connection& c, fb::Transaction& t, const QString& sql, const std::vector<fb::Value>& params = {});
// Rows affected.
int64_t execute(fb::Connection& c, fb::Transaction& t, const QString& sql, const std::vector<fb::Value>& params = {});

// Each statement runs in a short transaction of its own, committed at once.
class SideConnection {
public:
    explicit SideConnection(const QString& databaseName, const QStringList& params = embeddedParams());
    SideConnection(const SideConnection&) = delete;
    SideConnection& operator=(const SideConnection&) = delete;

    int64_t exec(const QString& sql, const std::vector<fb::Value>& params = {});
    fb::Value scalar(const QString& sql, const std::vector<fb::Value>& params = {});
    Rows rows(const QString& sql, const std::vector<fb::Value>& params = {});

    // The attachment itself, for a transaction the test keeps open (a second
    // workstation holding a lock, several writes committed together).
    fb::Connection& connection() { return m_connection; }

private:
    fb::Connection m_connection;
};

}  // namespace kolvar::test
