/*
 * Generates the refresh, modify, insert and delete statements for a table from its column and key
 * lists, one item per line, and copies them into an UpdateSql. The input is checked first, so no
 * statement is built from an empty list or with a key outside the columns.
 */
#include "write_statements.h"

#include <stdexcept>

#include "dataset/query.h"
#include "tables.h"

namespace kolvar::data {

namespace {

// "  A = :A," lines for the set list, the last without the comma.
QStringList assignments(const QStringList& columns, const QString& prefix, const QString& last,
                        const QString& separator)
{
    QStringList out;
    for (int i = 0; i < columns.size(); ++i) {
        const QString& c = columns.at(i);
        // The separator follows every item but the last, which gets last instead: columns A, B
        // give "  A = :A," and "  B = :B".
        out << QStringLiteral("  ") + c + QStringLiteral(" = :") + prefix + c
                   + (i + 1 < columns.size() ? separator : last);
    }
    return out;
}

QStringList keyConditions(const QStringList& keys, const QString& prefix)
{
    // Keys are joined by " and" with nothing after the last: keys K1, K2 with prefix OLD_ give "
    // K1 = :OLD_K1 and" and "  K2 = :OLD_K2".
    return assignments(keys, prefix, QString(), QStringLiteral(" and"));
}

}  // namespace

WriteStatements buildWriteStatements(const QString& table, const QStringList& columns,
                                     const QStringList& keys)
{
    if (columns.isEmpty() || keys.isEmpty())
        throw std::invalid_argument("write statements need columns and key columns: " + table.toStdString());
    for (const QString& k : keys)
        if (!columns.contains(k))
            throw std::invalid_argument("key " + k.toStdString() + " is not a column of " + table.toStdString());

    WriteStatements s;

    s.refresh << QStringLiteral("Select ");
    for (int i = 0; i < columns.size(); ++i)
        s.refresh << QStringLiteral("  ") + columns.at(i) + (i + 1 < columns.size() ? QStringLiteral(",") : QString());
    // The blank after the table name matches the catalog's own refresh text, "from CDORCAMENTO ".
    s.refresh << QStringLiteral("from ") + table + QLatin1Char(' ') << QStringLiteral("where");
    s.refresh << keyConditions(keys, QString());

    s.modify << QStringLiteral("update ") + table << QStringLiteral("set");
    s.modify << assignments(columns, QString(), QString(), QStringLiteral(","));
    s.modify << QStringLiteral("where");
    s.modify << keyConditions(keys, QStringLiteral("OLD_"));

    QStringList params;
    for (const QString& c : columns)
        params << QLatin1Char(':') + c;
    // For ORCOD_PLANO_CONTAS, ORCODIGO, ORDESCRICAO this yields the same two parenthesised lines
    // as the catalog's insert statement.
    s.insert << QStringLiteral("insert into ") + table
             << QStringLiteral("  (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')')
             << QStringLiteral("values")
             << QStringLiteral("  (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');

    s.remove << QStringLiteral("delete from ") + table << QStringLiteral("where");
    s.remove << keyConditions(keys, QStringLiteral("OLD_"));
    return s;
}

WriteStatements buildWriteStatements(const TableDef& table)
{
    return buildWriteStatements(table.name, table.columns, table.keys);
}

void setWriteStatements(UpdateSql& target, const WriteStatements& statements)
{
    target.refreshSql.setLines(statements.refresh);
    target.modifySql.setLines(statements.modify);
    target.insertSql.setLines(statements.insert);
    target.deleteSql.setLines(statements.remove);
}

}  // namespace kolvar::data
