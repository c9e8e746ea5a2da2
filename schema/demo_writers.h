#pragma once
// The demo's row writer and account codes, shared with the test scenarios so
// that a test writes its rows exactly as the demo agency does.
#include <vector>
#include <QString>
#include <QStringList>

#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "fb/value.h"
#include "kolvar_schema_export.h"

namespace kolvar::schema::demo {

// One prepared INSERT reused for every row of a table; parameters are named
// after the columns.
class KOLVAR_SCHEMA_EXPORT RowWriter {
public:
    RowWriter(fb::Connection& connection, fb::Transaction& transaction, const QString& table,
              const QStringList& columns);
    // Values in the order of the columns given to the constructor.
    void insert(const std::vector<fb::Value>& values);
    int count() const { return m_count; }

private:
    fb::Statement m_statement;
    QStringList m_columns;
    int m_count = 0;
};

// Account codes built like the screens build them.
KOLVAR_SCHEMA_EXPORT QString clientAccount(int ownerCode);  // "1.01.10." + six digits
KOLVAR_SCHEMA_EXPORT QString shopAccount(int shopCode);     // "1.01.11." + six digits
KOLVAR_SCHEMA_EXPORT QString itemAccount(int itemCode);     // "6.01." + at least two digits

}  // namespace kolvar::schema::demo
