#pragma once
// The tables whose rows the data modules write back: their columns, in the
// order of the table definitions, and the key columns that name one row.
#include <QString>
#include <QStringList>

namespace kolvar::data {

struct TableDef {
    QString name;
    QStringList columns;
    QStringList keys;
};

// Throws std::out_of_range for a table that is not written back.
const TableDef& writableTable(const QString& name);
QStringList writableTableNames();

}  // namespace kolvar::data
