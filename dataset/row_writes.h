#pragma once
// What an updatable query needs to know to skip the read after a post: which
// columns of which table its write statements set, and what the table itself
// can change in a row behind the client's back (triggers, computed columns,
// identity columns, defaults). Internal to the dataset library.
#include <QSet>
#include <QString>
#include <QStringList>

#include "fb/statement.h"

namespace kolvar::fb {
class Connection;
class Transaction;
}  // namespace kolvar::fb

namespace kolvar::detail {

// The columns a statement of one of these plain forms names, upper case:
//   insert into T (A, B) values (:A, :B)
//   update T set A = :A, B = :B where ...
//   select A, B from T where ...
// Each value must be the parameter of its own column's name. Any other form
// (quoted names, expressions, literals, returning, joins) gives an empty table.
struct PlainStatement {
    QString table;
    QStringList columns;
    bool plain() const { return !table.isEmpty(); }
};
PlainStatement parsePlainInsert(const QStringList& lines);
PlainStatement parsePlainUpdate(const QStringList& lines);
PlainStatement parsePlainSelect(const QStringList& lines);

// What the table does to a row on its own, from the system tables.
struct TableFacts {
    bool triggers = false;         // an active trigger of the table's own
    bool computed = false;         // a computed column
    bool identity = false;         // an identity column
    QSet<QString> defaults;        // columns with a default (their own or their domain's)
};
TableFacts readTableFacts(fb::Connection* connection, fb::Transaction* transaction, const QString& table);

// Whether valueAsStored knows the column's type.
bool storedByRule(const fb::Column& column);

// The value as the database gives it back once written into that column, for
// the column types whose round trip is exact by rule; false when the column's
// type is not one of them (a blob, a time of day, a multi-byte CHAR).
bool valueAsStored(const fb::Column& column, fb::Value& value);

}  // namespace kolvar::detail
