#include "query.h"

#include "fb/connection.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "row_writes.h"
#include "same_text.h"

#include <QElapsedTimer>

namespace kolvar {

namespace {

bool sameColumns(const std::vector<fb::Column>& a, const std::vector<fb::Column>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const fb::Column& x = a[i];
        const fb::Column& y = b[i];
        if (x.sqlType != y.sqlType || x.scale != y.scale || x.length != y.length || x.size != y.size
            || x.nullable != y.nullable || x.subType != y.subType || x.type != y.type
            || !detail::sameText(x.name, y.name) || !detail::sameText(x.relation, y.relation)
            || !detail::sameText(x.origin, y.origin))
            return false;
    }
    return true;
}

}  // namespace

// The current row of the statement, with the room the dataset adds to it.
std::vector<Value> Query::readRow() const
{
    const size_t n = m_statement->columns().size();
    std::vector<Value> row;
    row.reserve(rowCapacity(n));
    for (size_t i = 0; i < n; ++i)
        row.push_back(m_statement->value(int(i)));
    return row;
}

// Keeps the query on its connection's list of open datasets while it is open.
// Made once per connection and registered at every open: most queries are
// reopened many times on one connection.
class Query::Registration : public fb::OpenOnConnection {
public:
    Registration(Query* q, fb::Connection* c) : m_query(q), m_connection(c) {}
    ~Registration() override { leave(); }
    fb::Connection* connection() const { return m_connection; }
    void enter()
    {
        m_connection->registerOpen(this);
        m_registered = true;
    }
    void leave() noexcept
    {
        if (m_registered)
            m_connection->unregisterOpen(this);
        m_registered = false;
    }
    void closeOnConnection() override
    {
        // The connection goes away: what was learnt about its tables goes too.
        m_query->m_tableFacts.clear();
        m_query->forgetWrites();
        m_query->close();
    }

private:
    Query* m_query;
    fb::Connection* m_connection;
    bool m_registered = false;
};

Query::Query(QObject* parent) : Query(nullptr, nullptr, parent) {}

Query::Query(fb::Connection* connection, fb::Transaction* transaction, QObject* parent)
    : DataSet(parent),
      m_connection(connection ? connection : transaction ? transaction->connection() : nullptr),
      m_transaction(transaction),
      m_statement(std::make_unique<fb::Statement>(m_connection, transaction))
{
}

Query::~Query()
{
    close();
}

void Query::setConnection(fb::Connection* connection)
{
    if (connection == m_connection)
        return;
    close();
    forgetWrites();
    m_tableFacts.clear();
    m_connection = connection;
    m_statement->setConnection(connection);
}

void Query::setTransaction(fb::Transaction* transaction)
{
    if (transaction == m_transaction)
        return;
    close();
    forgetWrites();
    m_transaction = transaction;
    m_statement->setTransaction(transaction);
    if (!m_connection && transaction)
        setConnection(transaction->connection());
}

fb::SqlText& Query::sql() { return m_statement->sql(); }
const fb::SqlText& Query::sql() const { return m_statement->sql(); }

void Query::setParam(const QString& name, const Value& value) { m_statement->setParam(name, value); }
Value Query::param(const QString& name) const { return m_statement->param(name); }
QStringList Query::paramNames() const { return m_statement->paramNames(); }

void Query::requireTransaction(const char* what) const
{
    if (!m_connection || !m_transaction)
        throw DataSetError(QStringLiteral("%1: sem banco de dados ou transação (%2)")
                               .arg(objectName(), QLatin1String(what)));
}

int64_t Query::execSql()
{
    requireTransaction("execute");
    m_countOf = nullptr;
    m_statement->execute();
    m_rowsAffected = m_statement->rowsAffected();
    return m_rowsAffected;
}

void Query::setGeneratorField(const QString& fieldName, const QString& generatorName, int64_t increment)
{
    DataSet::setGeneratorField(fieldName, [this, generatorName, increment] {
        if (!m_connection)
            throw DataSetError(QStringLiteral("%1: sem banco de dados para o gerador %2").arg(objectName(), generatorName));
        return Value(m_connection->generatorValue(generatorName, increment, m_transaction));
    });
}

void Query::setRequired(const QString& fieldName, bool required)
{
    m_requiredOverrides.insert(fieldName.toUpper(), required);
    m_fieldsChanged = true;
}

void Query::openIncremental()
{
    if (active())
        return;
    m_incrementalOpen = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_incrementalOpen};
    open();
}

int Query::fetchMore(int maxRows, int maxMs)
{
    if (!m_fetching || !active() || maxRows <= 0)
        return 0;
    if (!m_statement->isOpen()) {
        // The transaction ended under the cursor: nothing more can be read.
        m_fetching = false;
        return 0;
    }
    if (state() == State::Insert)
        return 0;  // read rows wait until the new row is posted or cancelled
    QElapsedTimer clock;
    if (maxMs > 0)
        clock.start();
    std::vector<std::vector<Value>> rows;
    rows.reserve(size_t(std::min(maxRows, 1024)));
    try {
        QElapsedTimer espera;
        while (int(rows.size()) < maxRows) {
            espera.start();
            const bool got = m_statement->fetch();
            m_fetchWaitNs += espera.nsecsElapsed();
            if (!got) {
                m_fetching = false;
                break;
            }
            rows.push_back(readRow());
            // Rows of a scan can come far apart: the clock is asked at each one.
            if (maxMs > 0 && clock.elapsed() >= maxMs)
                break;
        }
    } catch (...) {
        m_fetching = false;
        m_statement->close();
        appendRows(std::move(rows));
        throw;
    }
    if (!m_fetching)
        m_statement->close();
    const int read = int(rows.size());
    appendRows(std::move(rows));
    return read;
}

bool Query::doOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows, bool lastFields)
{
    requireTransaction("open");
    m_fetching = false;
    m_fetchWaitNs = 0;
    ++m_openSerial;
    m_statement->open();
    bool sameFields = false;
    try {
        if (sameColumns(m_columns, m_statement->columns())) {
            sameFields = lastFields && !m_fieldsChanged;
        } else {
            // Another field list: the kept write statements map their parameters anew.
            m_columns = m_statement->columns();
            ++m_layoutSerial;
            m_fieldsChanged = true;  // until the dataset has taken the new list
        }
        if (!sameFields) {
            defs.reserve(m_columns.size());
            for (const fb::Column& c : m_columns) {
                FieldDef d;
                d.name = c.name;
                d.type = c.type;
                d.size = c.size;
                d.scale = c.scale;
                // Not-null columns of a table are required; expressions are not.
                d.required = !c.nullable && !c.relation.isEmpty();
                if (!m_requiredOverrides.isEmpty()) {
                    const auto o = m_requiredOverrides.constFind(c.name.toUpper());
                    if (o != m_requiredOverrides.constEnd())
                        d.required = *o;
                }
                defs.push_back(d);
            }
        }
        if (m_incrementalOpen) {
            m_fetching = true;
        } else {
            // The whole result at once: small results, exact recordCount, and
            // rows that stay readable after the transaction commits.
            while (m_statement->fetch())
                rows.push_back(readRow());
        }
    } catch (...) {
        m_statement->close();
        throw;
    }
    if (!m_fetching)
        m_statement->close();
    if (m_connection) {
        if (!m_registration || m_registration->connection() != m_connection)
            m_registration = std::make_unique<Registration>(this, m_connection);
        m_registration->enter();
    }
    m_fieldsChanged = false;
    return sameFields;
}

void Query::doClose() noexcept
{
    m_fetching = false;
    m_statement->close();
    if (m_registration)
        m_registration->leave();
}

void Query::forgetWrites()
{
    m_shortOmitted.clear();
    for (Write* w : {&m_insert, &m_modify, &m_delete, &m_refresh, &m_insertShort}) {
        settleCount(*w);
        *w = Write();
    }
}

Query::Write& Query::prepareWrite(Write& w, const fb::SqlText& text, bool refreshParams)
{
    if (w.statement && w.layoutSerial == m_layoutSerial && w.text == text.lines())
        return w;
    settleCount(w);
    w = Write();
    w.statement = std::make_unique<fb::Statement>(m_connection, m_transaction);
    w.statement->sql().setLines(text.lines());
    w.text = text.lines();
    w.layoutSerial = m_layoutSerial;
    for (const QString& name : w.statement->paramNames()) {
        int f = -1;
        bool old = false;
        if (refreshParams) {
            // The refresh reads the row as it now is: ":OLD_X" is X unless a field has that name.
            f = fieldIndex(name);
            if (f < 0 && name.startsWith(QLatin1String("OLD_")))
                f = fieldIndex(name.mid(4));
        } else {
            if (name.startsWith(QLatin1String("OLD_"))) {
                f = fieldIndex(name.mid(4));
                old = f >= 0;
            }
            if (f < 0)
                f = fieldIndex(name);
        }
        if (f < 0) {
            w = Write();
            throw DataSetError(QStringLiteral("%1: nenhum campo para o parâmetro '%2'").arg(objectName(), name));
        }
        w.params.push_back({name, f, old});
    }
    return w;
}

void Query::runWrite(Write& w, fb::SqlText& text, const std::vector<Value>& values, const std::vector<Value>& old,
                     const char* what)
{
    if (text.isEmpty())
        throw DataSetError(QStringLiteral("%1: os dados são somente leitura (%2)").arg(objectName(), QLatin1String(what)));
    requireTransaction(what);
    prepareWrite(w, text, false);
    fb::Statement& st = *w.statement;
    // The parameters were placed in the order of the text's names.
    for (int i = 0; i < int(w.params.size()); ++i) {
        const Write::Param& p = w.params[size_t(i)];
        st.setParam(i, (p.old && !old.empty() ? old : values)[size_t(p.field)]);
    }
    m_countOf = nullptr;
    st.execute();
    // An insert's count is asked of the engine only if someone wants it.
    if (&w == &m_insert)
        m_countOf = &st;  // (the short insert's too, below)
    else
        m_rowsAffected = st.rowsAffected();
}

int64_t Query::rowsAffected() const
{
    if (m_countOf) {
        m_rowsAffected = m_countOf->rowsAffected();
        m_countOf = nullptr;
    }
    return m_rowsAffected;
}

// The count of the last insert is taken before its statement goes.
void Query::settleCount(const Write& w) const
{
    if (m_countOf && m_countOf == w.statement.get())
        rowsAffected();
}

// Whether the row must be read back after this write (see the header).
bool Query::refreshNeeded(Write& w, const fb::SqlText& text, bool isNew, const std::vector<Value>& values)
{
    if (m_update.refreshSql.isEmpty())
        return false;
    if (w.refresh < 0) {
        w.refresh = 1;
        w.nullMeansRefresh.clear();
        const detail::PlainStatement write = isNew ? detail::parsePlainInsert(text.lines())
                                                   : detail::parsePlainUpdate(text.lines());
        const detail::PlainStatement read = detail::parsePlainSelect(m_update.refreshSql.lines());
        if (!write.plain() || !read.plain() || write.table != read.table)
            return true;
        const std::shared_ptr<const detail::TableFacts> facts = tableFacts(write.table);
        if (!facts)
            return true;  // the row is written: read it back as always
        if (facts->triggers || facts->computed || (isNew && facts->identity))
            return true;
        for (const QString& column : read.columns) {
            const int f = fieldIndex(column);
            if (f < 0 || fieldDefs()[size_t(f)].calculated)
                continue;  // the refresh would not touch it either
            // The field must hold this table's column and be written from itself.
            if (f >= int(m_columns.size()) || m_columns[size_t(f)].relation.compare(write.table, Qt::CaseInsensitive) != 0
                || m_columns[size_t(f)].origin.compare(column, Qt::CaseInsensitive) != 0
                || !write.columns.contains(column))
                return true;
            // A type whose round trip is not exact by rule: only the database knows.
            if (!detail::storedByRule(m_columns[size_t(f)]))
                return true;
            if (isNew && facts->defaults.contains(column))
                w.nullMeansRefresh.push_back(f);
            w.readFields.push_back(f);
        }
        w.refresh = 0;
    }
    if (w.refresh > 0)
        return true;
    for (int f : w.nullMeansRefresh)
        if (values[size_t(f)].isNull())
            return true;
    return false;
}

// What the table does on its own, read once per connection; null when the
// system tables cannot be read.
std::shared_ptr<const detail::TableFacts> Query::tableFacts(const QString& table)
{
    std::shared_ptr<const detail::TableFacts> facts = m_tableFacts.value(table);
    if (!facts) {
        try {
            facts = std::make_shared<const detail::TableFacts>(detail::readTableFacts(m_connection, m_transaction, table));
        } catch (const fb::Error&) {
            return nullptr;
        }
        m_tableFacts.insert(table, facts);
    }
    return facts;
}

// A new row whose nullable columns without a default are null is written by
// the plain insert without them: the database stores null there all the same,
// and has fewer values to take. Only for a table that does nothing to a row
// on its own (no trigger, computed or identity column); a column the table
// requires, or one the select does not read straight from it, is always
// written. False when the whole insert is to run.
bool Query::runShortInsert(const std::vector<Value>& values)
{
    if (m_update.insertSql.isEmpty() || !m_connection || !m_transaction)
        return false;
    Write& full = prepareWrite(m_insert, m_update.insertSql, false);
    if (full.shortens < 0) {
        // A new insert text or field list: the short form is made again.
        m_shortOmitted.clear();
        full.shortens = 0;
        const detail::PlainStatement write = detail::parsePlainInsert(m_update.insertSql.lines());
        // A plain insert names each column once, so its k-th parameter is its k-th column.
        if (!write.plain() || write.columns.size() != qsizetype(full.params.size()))
            return false;
        const std::shared_ptr<const detail::TableFacts> facts = tableFacts(write.table);
        if (!facts || facts->triggers || facts->computed || facts->identity)
            return false;
        full.mayOmit.assign(full.params.size(), 0);
        for (size_t k = 0; k < full.params.size(); ++k) {
            const int f = full.params[k].field;
            const QString& column = write.columns.at(qsizetype(k));
            if (f < 0 || f >= int(m_columns.size()) || fieldDefs()[size_t(f)].calculated)
                continue;
            const fb::Column& c = m_columns[size_t(f)];
            full.mayOmit[k] = c.nullable && !fieldDefs()[size_t(f)].required
                              && c.relation.compare(write.table, Qt::CaseInsensitive) == 0
                              && c.origin.compare(column, Qt::CaseInsensitive) == 0 && !facts->defaults.contains(column);
        }
        full.shortens = 1;
    }
    if (full.shortens == 0)
        return false;
    std::vector<char> omitted(full.params.size(), 0);
    size_t left = 0;
    for (size_t k = 0; k < full.params.size(); ++k) {
        omitted[k] = full.mayOmit[k] && values[size_t(full.params[k].field)].isNull();
        left += omitted[k] ? 0 : 1;
    }
    if (left == full.params.size() || left == 0)
        return false;
    if (omitted != m_shortOmitted || !m_insertShort.statement || m_insertShort.layoutSerial != m_layoutSerial) {
        const detail::PlainStatement write = detail::parsePlainInsert(m_update.insertSql.lines());
        QStringList columns, params;
        for (size_t k = 0; k < omitted.size(); ++k) {
            if (!omitted[k]) {
                columns << write.columns.at(qsizetype(k));
                params << QLatin1Char(':') + write.columns.at(qsizetype(k));
            }
        }
        m_shortText.setLines({QStringLiteral("INSERT INTO %1 (%2)").arg(write.table, columns.join(QLatin1String(", "))),
                              QStringLiteral("VALUES (%1)").arg(params.join(QLatin1String(", ")))});
        m_shortOmitted.clear();
        prepareWrite(m_insertShort, m_shortText, false);
        m_shortOmitted = omitted;
    }
    fb::Statement& st = *m_insertShort.statement;
    for (int i = 0; i < int(m_insertShort.params.size()); ++i)
        st.setParam(i, values[size_t(m_insertShort.params[size_t(i)].field)]);
    m_countOf = nullptr;
    st.execute();
    m_countOf = &st;
    return true;
}

void Query::refreshRow(std::vector<Value>& values)
{
    Write& w = prepareWrite(m_refresh, m_update.refreshSql, true);
    ++m_refreshCount;
    fb::Statement& st = *w.statement;
    for (int i = 0; i < int(w.params.size()); ++i)
        st.setParam(i, values[size_t(w.params[size_t(i)].field)]);
    st.open();
    if (st.fetch()) {
        const auto& cols = st.columns();
        for (int i = 0; i < int(cols.size()); ++i) {
            const int f = fieldIndex(cols[size_t(i)].name);
            if (f >= 0 && !fieldDefs()[size_t(f)].calculated)
                values[size_t(f)] = st.value(i);
        }
    }
    st.close();
}

void Query::doPost(std::vector<Value>& values, const std::vector<Value>& old, bool isNew)
{
    Write& w = isNew ? m_insert : m_modify;
    fb::SqlText& text = isNew ? m_update.insertSql : m_update.modifySql;
    if (!isNew || !runShortInsert(values))
        runWrite(w, text, values, old, isNew ? "insert" : "modify");
    // The row is gone or its key changed under us: the edit would be lost silently.
    if (!isNew && m_rowsAffected == 0)
        throw DataSetError(QStringLiteral("%1: Registro não encontrado ou alterado por outro usuário.").arg(objectName()));
    if (refreshNeeded(w, text, isNew, values)) {
        refreshRow(values);
        return;
    }
    // Nothing in the row can differ from what was written: the fields the
    // refresh reads become the values as the database keeps them.
    for (int f : w.readFields)
        detail::valueAsStored(m_columns[size_t(f)], values[size_t(f)]);
}

void Query::doDelete(const std::vector<Value>& values)
{
    runWrite(m_delete, m_update.deleteSql, values, values, "delete");
    if (m_rowsAffected == 0)
        throw DataSetError(QStringLiteral("%1: Registro não encontrado ou alterado por outro usuário.").arg(objectName()));
}

}  // namespace kolvar
