/*
 * Recognises three plain statement shapes (an insert whose values are the parameters of its own
 * columns, an update with such assignments and a where clause, a select of bare columns from one
 * table) by splitting the text into tokens and matching them by position. tokens() turns away
 * quotes, comments, digits-first literals and operators, so the parsers only ever see words,
 * ":NAME" parameters and single punctuation. readTableFacts asks the system tables, inside the
 * caller's transaction, what the table may change in a row by itself. valueAsStored predicts the
 * value a column hands back after a write by converting the client value to the column's type; it
 * calls storedByRule first, so both agree on which types are covered.
 */
#include "row_writes.h"

#include <ibase.h>

#include "fb/connection.h"
#include "fb/transaction.h"

namespace kolvar::detail {

namespace {

// Words (upper case), ":NAME" parameters and single punctuation; false for
// anything the plain forms never hold (quotes, comments, operators).
bool tokens(const QStringList& lines, QStringList& out)
{
    // The lines are joined with newlines, which count as whitespace, so no token can run across
    // two lines. For example, "insert into t (a) values (:a);" gives INSERT INTO T ( A ) VALUES (
    // :A ) ;.
    const QString text = lines.join(QLatin1Char('\n'));
    const auto word = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    for (int i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char(':') || (c.isLetter() && c.unicode() < 128)) {
            int j = i + 1;
            while (j < text.size() && word(text.at(j)) && text.at(j).unicode() < 128)
                ++j;
            // A colon followed by no word character, as in ": A", is not a parameter.
            if (j == i + 1 && c == QLatin1Char(':'))
                return false;
            out << text.mid(i, j - i).toUpper();
            i = j;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',') || c == QLatin1Char('=')
                   || c == QLatin1Char(';')) {
            out << QString(c);
            ++i;
        } else {
            return false;
        }
    }
    // Only trailing semicolons go, so "...;" and "..." match alike; a semicolon anywhere else
    // stays and breaks the positional match.
    while (!out.isEmpty() && out.last() == QLatin1String(";"))
        out.removeLast();
    return true;
}

bool isName(const QString& t)
{
    // Keywords such as FROM pass this test too; only ":A" parameters and punctuation fail it.
    return !t.isEmpty() && t.at(0).isLetter();
}

// "A, B, C" from position i; stops after the last name.
bool nameList(const QStringList& t, int& i, QStringList& names)
{
    // On success i is left on the token after the last name; an empty list or a trailing comma
    // returns false.
    for (;;) {
        if (i >= t.size() || !isName(t.at(i)))
            return false;
        names << t.at(i++);
        if (i < t.size() && t.at(i) == QLatin1String(",")) {
            ++i;
            continue;
        }
        return true;
    }
}

}  // namespace

PlainStatement parsePlainInsert(const QStringList& lines)
{
    QStringList t;
    if (!tokens(lines, t) || t.size() < 9 || t.at(0) != QLatin1String("INSERT") || t.at(1) != QLatin1String("INTO")
        || !isName(t.at(2)) || t.at(3) != QLatin1String("("))
        return {};
    int i = 4;
    QStringList columns;
    if (!nameList(t, i, columns) || i + 2 >= t.size() || t.at(i) != QLatin1String(")")
        || t.at(i + 1) != QLatin1String("VALUES") || t.at(i + 2) != QLatin1String("("))
        return {};
    i += 3;
    // Each column k must be followed, in the same order, by ":" plus its own name and then "," or
    // the closing ")". So "(A, B) values (:B, :A)" is rejected.
    for (int k = 0; k < columns.size(); ++k) {
        if (i >= t.size() || t.at(i) != QLatin1Char(':') + columns.at(k))
            return {};
        ++i;
        const QString sep = k + 1 < columns.size() ? QStringLiteral(",") : QStringLiteral(")");
        if (i >= t.size() || t.at(i) != sep)
            return {};
        ++i;
    }
    // Anything after the values list, such as RETURNING, rejects the statement.
    if (i != t.size())
        return {};
    return {t.at(2), columns};
}

PlainStatement parsePlainUpdate(const QStringList& lines)
{
    QStringList t;
    if (!tokens(lines, t) || t.size() < 6 || t.at(0) != QLatin1String("UPDATE") || !isName(t.at(1))
        || t.at(2) != QLatin1String("SET"))
        return {};
    QStringList columns;
    int i = 3;
    // Each assignment must read NAME = :NAME. For "SET A = :A, B = :B WHERE ..." this gives A and
    // B, with i left on WHERE.
    for (;;) {
        if (i + 2 >= t.size() || !isName(t.at(i)) || t.at(i + 1) != QLatin1String("=")
            || t.at(i + 2) != QLatin1Char(':') + t.at(i))
            return {};
        columns << t.at(i);
        i += 3;
        if (i < t.size() && t.at(i) == QLatin1String(",")) {
            ++i;
            continue;
        }
        break;
    }
    // The row is chosen by the where clause; nothing after it may write.
    if (i >= t.size() || t.at(i) != QLatin1String("WHERE") || t.contains(QLatin1String("RETURNING")))
        return {};
    return {t.at(1), columns};
}

PlainStatement parsePlainSelect(const QStringList& lines)
{
    QStringList t;
    if (!tokens(lines, t) || t.size() < 4 || t.at(0) != QLatin1String("SELECT"))
        return {};
    int i = 1;
    QStringList columns;
    if (!nameList(t, i, columns) || i + 1 >= t.size() || t.at(i) != QLatin1String("FROM") || !isName(t.at(i + 1)))
        return {};
    // After the table name only the end of the text or WHERE may follow; an alias, a join or an
    // ORDER BY makes it not plain.
    if (i + 2 < t.size() && t.at(i + 2) != QLatin1String("WHERE"))
        return {};
    return {t.at(i + 1), columns};
}

TableFacts readTableFacts(fb::Connection* connection, fb::Transaction* transaction, const QString& table)
{
    TableFacts f;
    // Only active, non-system triggers are counted, with a null flag read as 0 by COALESCE.
    fb::Statement triggers(connection, transaction);
    triggers.sql() << QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = :T")
                   << QStringLiteral("AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0 AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    triggers.setParam(QStringLiteral("T"), table);
    triggers.open();
    f.triggers = triggers.fetch() && triggers.value(0).toInt64() > 0;
    triggers.close();

    fb::Statement columns(connection, transaction);
    // Names are trimmed of their CHAR padding before they go into defaults.
    columns.sql() << QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$COMPUTED_BLR IS NOT NULL,")
                  << QStringLiteral("  RF.RDB$IDENTITY_TYPE IS NOT NULL,")
                  << QStringLiteral("  RF.RDB$DEFAULT_SOURCE IS NOT NULL OR F.RDB$DEFAULT_SOURCE IS NOT NULL")
                  << QStringLiteral("FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE")
                  << QStringLiteral("WHERE RF.RDB$RELATION_NAME = :T");
    columns.setParam(QStringLiteral("T"), table);
    columns.open();
    while (columns.fetch()) {
        // computed and identity are flags for the whole table: a single such column sets them.
        // Defaults are kept per column.
        f.computed = f.computed || columns.value(1).toInt64() != 0;
        f.identity = f.identity || columns.value(2).toInt64() != 0;
        if (columns.value(3).toInt64() != 0)
            f.defaults.insert(columns.value(0).toString());
    }
    return f;
}

bool storedByRule(const fb::Column& c)
{
    switch (c.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: return c.scale <= 0;
    case SQL_TEXT: return c.length == unsigned(c.size);
    case SQL_BOOLEAN:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_VARYING:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP: return true;
    default: return false;
    }
}

bool valueAsStored(const fb::Column& c, fb::Value& v)
{
    if (!storedByRule(c))
        return false;
    using fb::ColumnType;
    using fb::Value;
    // A null stays null for every covered type.
    if (v.isNull())
        return true;
    switch (c.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A negative scale is a decimal kept in an integer, so the value is brought to exactly
        // that many decimals through Currency.
        if (c.scale < 0) {
            v = Value(::Currency::fromScaled(v.convertedTo(ColumnType::Currency, c.name).toCurrency().toScaled(c.scale),
                                             c.scale));
            return true;
        }
        if (c.scale > 0)
            return false;
        if (v.kind() != Value::Kind::Integer)
            v = Value(v.convertedTo(ColumnType::Integer, c.name).toInt64());
        return true;
    // Any non-zero value is stored as 1.
    case SQL_BOOLEAN: v = Value(int64_t(v.convertedTo(ColumnType::Integer, c.name).toInt64() != 0 ? 1 : 0)); return true;
    // Rounding through float gives the single-precision value the column keeps; for example, 0.1
    // comes back as 0.100000001490116.
    case SQL_FLOAT: v = Value(double(float(v.convertedTo(ColumnType::Double, c.name).toDouble()))); return true;
    case SQL_DOUBLE:
        if (v.kind() != Value::Kind::Double)
            v = Value(v.convertedTo(ColumnType::Double, c.name).toDouble());
        return true;
    case SQL_VARYING:
        if (v.kind() != Value::Kind::String)
            v = Value(v.convertedTo(ColumnType::String, c.name).toString());
        return true;
    case SQL_TEXT: {
        // A CHAR comes back blank-padded to its length (one byte a character).
        if (c.length != unsigned(c.size))
            return false;
        QString s = v.convertedTo(ColumnType::String, c.name).toString();
        // Shorter text is padded with blanks: for CHAR(5), "ab" becomes "ab   ". Longer text is
        // left as it is.
        if (s.size() < c.size)
            s += QString(c.size - s.size(), QLatin1Char(' '));
        v = Value(s);
        return true;
    }
    case SQL_TYPE_DATE:
        if (v.kind() != Value::Kind::Date)
            v = Value(v.convertedTo(ColumnType::Date, c.name).toDate());
        return true;
    case SQL_TIMESTAMP: {
        const Value t = v.convertedTo(ColumnType::DateTime, c.name);
        // The converted date and the time, rebuilt from its milliseconds since midnight, become
        // one local date-time.
        v = Value::localDateTime(t.toDate(), QTime::fromMSecsSinceStartOfDay(t.toTime().msecsSinceStartOfDay()));
        return true;
    }
    default: return false;
    }
}

}  // namespace kolvar::detail
