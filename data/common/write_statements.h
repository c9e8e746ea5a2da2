#pragma once
// The four statements that write one row of an updatable dataset back, built
// from the table's columns and key columns:
//   refresh  Select every column from the table where key = :key
//   modify   update the table set every column (keys too) = :column
//            where key = :OLD_key          (so a row can change its key)
//   insert   insert into the table (every column) values (:every column)
//   delete   delete from the table where key = :OLD_key
// Key conditions are joined by "and". The layout (one column per line,
// two-blank indent) is the one the catalog's hand-written statements use.
#include <QString>
#include <QStringList>

namespace kolvar {
struct UpdateSql;
}

namespace kolvar::data {

struct TableDef;

struct WriteStatements {
    QStringList refresh;
    QStringList modify;
    QStringList insert;
    QStringList remove;
};

// Throws std::invalid_argument when there are no columns, no keys, or a key
// that is not one of the columns.
WriteStatements buildWriteStatements(const QString& table, const QStringList& columns,
                                     const QStringList& keys);
WriteStatements buildWriteStatements(const TableDef& table);

// Gives an updatable query its four statements.
void setWriteStatements(UpdateSql& target, const WriteStatements& statements);

}  // namespace kolvar::data
