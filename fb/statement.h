#pragma once
// A statement with named parameters, on a connection and a transaction.
//
//   Statement st(&conn, &tr);
//   st.sql() << "SELECT LRFICHA FROM LCRENAVAM" << "WHERE LRPROCESSO_NRO=:NRO";
//   st.setParam("NRO", 42);
//   st.open();
//   while (st.fetch()) use(st.value("LRFICHA").toInt());
//
// The text is prepared once per (connection, transaction, text) and reused
// from the connection's cache, so reopening it with other parameters does not
// prepare again. Every name of the text must be bound before running it.
#include <memory>
#include <optional>
#include <vector>
#include <QHash>
#include <QString>

#include "kolvar_fb_export.h"
#include "named_params.h"
#include "sql_text.h"
#include "value.h"

namespace kolvar::fb {

class Connection;
class Transaction;
class PreparedStatement;
struct KnownText;

struct KOLVAR_FB_EXPORT Column {
    QString name;         // alias (the column name unless renamed)
    QString relation;     // table, empty for expressions
    QString origin;       // the table's column the value comes from (empty for expressions)
    ColumnType type = ColumnType::Unknown;
    int size = 0;         // characters for text (bytes: Windows-1252 is one byte each)
    int scale = 0;        // for Currency: the (negative) scale, e.g. -2
    bool nullable = true;
    unsigned sqlType = 0; // Firebird's SQL_* without the nullable bit
    int subType = 0;
    unsigned length = 0;  // bytes of the value in a row
};

class KOLVAR_FB_EXPORT Statement {
public:
    explicit Statement(Connection* connection = nullptr, Transaction* transaction = nullptr);
    ~Statement();  // closes an open cursor; never throws
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void setConnection(Connection* connection);
    void setTransaction(Transaction* transaction);
    Connection* connection() const { return m_connection; }
    Transaction* transaction() const { return m_transaction; }

    // Changing the text closes nothing but drops the bound parameter values.
    SqlText& sql() { return m_sql; }
    const SqlText& sql() const { return m_sql; }

    // Binds every position of :name. Throws Error when the text has no such name.
    void setParam(const QString& name, const Value& value);
    // The same by the name's place in paramNames() (0 for the first name of
    // the text): no name to look up, for a statement run again and again.
    // Throws Error when the text has fewer names.
    void setParam(int position, const Value& value);
    Value param(const QString& name) const;  // null when unbound
    bool hasParam(const QString& name) const;
    bool isParamBound(const QString& name) const;
    QStringList paramNames() const;  // upper case, in order of first appearance
    void clearParams();

    // Runs a statement that has no cursor (insert, update, delete, DDL,
    // execute procedure). Output values, if any (RETURNING, procedure
    // outputs), can be read with value() afterwards.
    void execute();
    // Rows changed by the last execute() (insert/update/delete), else 0.
    // Asked of the engine only when wanted (most writes never ask).
    int64_t rowsAffected() const;

    // Opens a cursor for a select; fetch() moves to the next row and returns
    // false at the end (the cursor is then closed).
    void open();
    bool fetch();
    bool isOpen() const { return m_cursor != nullptr; }
    // Closes the cursor; never throws.
    void close() noexcept;

    // Output columns (known after open() or execute()).
    const std::vector<Column>& columns() const;
    int columnIndex(const QString& name) const;  // -1 when absent (no case)
    // The current row's value; throws for an unknown name.
    Value value(int index) const;
    Value value(const QString& name) const;
    std::vector<Value> row() const;

    // Prepares (or takes from the cache) without running; throws on a syntax error.
    void prepare();
    // The optimizer's plan of the prepared text ("PLAN JOIN (...)"), as
    // isql's SET PLAN shows it; prepares first. Throws on a syntax error.
    QString plan();

private:
    friend class Transaction;
    void textChanged();
    const ParsedSql& parsed() const;
    int positionOf(const QString& name) const;  // -1 when the text has no such name
    void bindInput();
    void requireReady() const;
    void cursorDied() noexcept;  // the transaction ended under an open cursor
    friend class PreparedStatement;
    void dropPrepared();  // keeps the count of the last write readable

    Connection* m_connection = nullptr;
    Transaction* m_transaction = nullptr;
    SqlText m_sql;
    // The values bound, by place in parsed().names (sized when first bound).
    struct Bound {
        Value value;
        bool set = false;
    };
    std::vector<Bound> m_params;
    std::shared_ptr<PreparedStatement> m_prepared;
    std::shared_ptr<PreparedStatement> m_cursorPrepared;  // held while its cursor is open
    void* m_cursor = nullptr;  // Firebird::IResultSet*
    mutable int64_t m_rowsAffected = 0;
    mutable bool m_countPending = false;  // the engine holds the count of the last write
    bool m_haveOutput = false;
    mutable std::shared_ptr<const KnownText> m_known;  // null until the text is worked out
    mutable int m_nextName = 0;    // the name positionOf() tries first
};

}  // namespace kolvar::fb
