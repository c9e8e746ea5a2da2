#pragma once
// A dataset read from the database: a select with named parameters on a
// connection and a transaction. open() fetches every row into memory (these
// screens read small results), so recordCount() is exact and the result stays
// readable after the transaction commits.
//
// Free use:   q.close(); q.sql().clear(); q.sql() << "SELECT ..."; q.setParam("X", 1); q.open();
// Statements: q.execSql() for anything that returns no rows.
//
// Updatable use: give updateSql() the four write statements. Posting an edited
// row runs modifySql at once, posting a new row runs insertSql, deleting runs
// deleteSql, all in the query's transaction. ":OLD_X" is bound to the value
// column X had when the row was read; any other ":X" to the current value of
// column X. A new row leaving null some nullable columns that have no default
// is written by a plain insertSql without them, when the table has no
// trigger, computed or identity column (the same row is stored). After a post the row is re-read with refreshSql when one is given,
// unless nothing in it can differ from what was written: the write and the
// refresh are plain statements on one table (every column the refresh reads is
// set from its own field), the table has no trigger, computed or identity
// column, and no column with a default is written as null. The written values
// then become the row as the database keeps them (amounts at the column's
// scale, CHAR blank-padded). What a table does on its own is read from the
// system tables once per query and connection: a trigger created later is
// seen by queries opened on a new connection.
#include <memory>

#include "dataset.h"
#include "fb/sql_text.h"
#include "fb/statement.h"
#include "kolvar_dataset_export.h"

namespace kolvar {

namespace fb {
class Connection;
class Transaction;
class Statement;
}  // namespace fb

namespace detail {
struct TableFacts;
}

struct KOLVAR_DATASET_EXPORT UpdateSql {
    fb::SqlText refreshSql;
    fb::SqlText modifySql;
    fb::SqlText insertSql;
    fb::SqlText deleteSql;
    bool isEmpty() const
    {
        return modifySql.isEmpty() && insertSql.isEmpty() && deleteSql.isEmpty();
    }
};

class KOLVAR_DATASET_EXPORT Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    Query(fb::Connection* connection, fb::Transaction* transaction, QObject* parent = nullptr);
    ~Query() override;

    void setConnection(fb::Connection* connection);
    void setTransaction(fb::Transaction* transaction);
    fb::Connection* connection() const { return m_connection; }
    fb::Transaction* transaction() const { return m_transaction; }

    // The select (or other statement) text. Changing it drops bound parameters.
    fb::SqlText& sql();
    const fb::SqlText& sql() const;

    // Binds every position of :name (no case). Throws fb::Error when the text
    // has no such name.
    void setParam(const QString& name, const Value& value);
    Value param(const QString& name) const;
    QStringList paramNames() const;

    // Opens the select without reading its rows: fetchMore() reads them in
    // parts, so a long result can be shown while it is still being read. The
    // cursor stays open until the last row is read or the query is closed
    // (by anyone: a reader in parts checks openSerial() before each part).
    void openIncremental();
    // Reads up to maxRows more rows, stopping early when the result ends or,
    // with maxMs > 0, when that many milliseconds have passed (at least one
    // row is read). Returns the rows read; 0 once nothing is left.
    int fetchMore(int maxRows, int maxMs = 0);
    // Rows remain to be read (after openIncremental()).
    bool fetching() const { return m_fetching; }
    // Changes at every open.
    uint64_t openSerial() const { return m_openSerial; }
    // Time spent waiting on the database for the rows read in parts since
    // the last open, in nanoseconds (what a benchmark subtracts to see the
    // screen's own share of a part).
    int64_t fetchWaitNs() const { return m_fetchWaitNs; }

    // Runs a statement that returns no rows (insert, update, delete, execute
    // procedure) in the query's transaction. Returns the rows affected.
    int64_t execSql();
    // Rows the last write changed (execSql, a post or a delete).
    int64_t rowsAffected() const;

    // The four write statements of an updatable query. Without a statement for
    // an operation, that operation throws DataSetError (a read-only query).
    UpdateSql& updateSql() { return m_update; }
    bool readOnly() const { return m_update.isEmpty(); }

    // The field takes "select gen_id(generator, increment) from rdb$database"
    // whenever a new row is started (the number is used even if never posted).
    void setGeneratorField(const QString& fieldName, const QString& generatorName, int64_t increment = 1);
    using DataSet::setGeneratorField;

    // Rows read back after a post since the query was made (for tests and
    // benchmarks: a plain row is not read back).
    int64_t refreshCount() const { return m_refreshCount; }

    // Required (not null) columns are taken from the table definitions when
    // the query is opened; this adds one more or removes one.
    void setRequired(const QString& fieldName, bool required);

protected:
    bool doOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows, bool lastFields) override;
    void doClose() noexcept override;
    void doPost(std::vector<Value>& values, const std::vector<Value>& old, bool isNew) override;
    void doDelete(const std::vector<Value>& values) override;

private:
    class Registration;
    // One write statement kept prepared, with its parameters' fields, for the
    // text and the field list it was made for.
    struct Write {
        QStringList text;
        uint64_t layoutSerial = 0;
        std::unique_ptr<fb::Statement> statement;
        struct Param {
            QString name;
            int field;
            bool old;
        };
        std::vector<Param> params;
        // An insert: whether it may leave out null columns (-1 not decided
        // yet), and for each of its columns whether it may.
        int shortens = -1;
        std::vector<char> mayOmit;
        int refresh = -1;                 // -1 not decided yet; 0 skipped; 1 read back
        std::vector<int> nullMeansRefresh;  // written fields whose column has a default
        std::vector<int> readFields;        // the fields a refresh would read
    };
    void requireTransaction(const char* what) const;
    std::vector<Value> readRow() const;
    Write& prepareWrite(Write& w, const fb::SqlText& text, bool refreshParams);
    void runWrite(Write& w, fb::SqlText& text, const std::vector<Value>& values, const std::vector<Value>& old,
                  const char* what);
    bool refreshNeeded(Write& w, const fb::SqlText& text, bool isNew, const std::vector<Value>& values);
    std::shared_ptr<const detail::TableFacts> tableFacts(const QString& table);
    bool runShortInsert(const std::vector<Value>& values);
    void refreshRow(std::vector<Value>& values);
    void forgetWrites();
    void settleCount(const Write& w) const;

    fb::Connection* m_connection = nullptr;
    fb::Transaction* m_transaction = nullptr;
    std::unique_ptr<fb::Statement> m_statement;
    std::unique_ptr<Registration> m_registration;
    UpdateSql m_update;
    Write m_insert, m_modify, m_delete, m_refresh;
    // The insert without the columns a new row leaves null (see doPost), for
    // the columns it was last made without.
    Write m_insertShort;
    fb::SqlText m_shortText;
    std::vector<char> m_shortOmitted;
    std::vector<fb::Column> m_columns;  // of the select last opened
    uint64_t m_layoutSerial = 1;        // changes with m_columns
    // What each table written does to a row on its own, read once (see above).
    QHash<QString, std::shared_ptr<const detail::TableFacts>> m_tableFacts;
    QHash<QString, bool> m_requiredOverrides;
    // The dataset's field list is not the one m_columns and the required
    // overrides make (a layout or a setRequired since it was last given).
    bool m_fieldsChanged = true;
    mutable int64_t m_rowsAffected = 0;
    // The insert whose count is still the engine's to give (see rowsAffected()).
    mutable const fb::Statement* m_countOf = nullptr;
    int64_t m_refreshCount = 0;
    uint64_t m_openSerial = 0;
    int64_t m_fetchWaitNs = 0;
    bool m_incrementalOpen = false;
    bool m_fetching = false;
};

}  // namespace kolvar
