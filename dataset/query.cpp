#include "query.h"

#include "fb/connection.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "fb/transaction.h"

#include <QElapsedTimer>

namespace kolvar {

// Keeps the query on its connection's list of open datasets while it is open.
class Query::Registration : public fb::OpenOnConnection {
public:
    Registration(Query* q, fb::Connection* c) : m_query(q), m_connection(c) { c->registerOpen(this); }
    ~Registration() override { m_connection->unregisterOpen(this); }
    void closeOnConnection() override { m_query->close(); }

private:
    Query* m_query;
    fb::Connection* m_connection;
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
    m_connection = connection;
    m_statement->setConnection(connection);
}

void Query::setTransaction(fb::Transaction* transaction)
{
    if (transaction == m_transaction)
        return;
    close();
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
            rows.push_back(m_statement->row());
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

void Query::doOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows)
{
    requireTransaction("open");
    m_fetching = false;
    m_fetchWaitNs = 0;
    ++m_openSerial;
    m_statement->open();
    try {
        defs.reserve(m_statement->columns().size());
        for (const fb::Column& c : m_statement->columns()) {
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
        if (m_incrementalOpen) {
            m_fetching = true;
        } else {
            // The whole result at once: small results, exact recordCount, and
            // rows that stay readable after the transaction commits.
            while (m_statement->fetch())
                rows.push_back(m_statement->row());
        }
    } catch (...) {
        m_statement->close();
        throw;
    }
    if (!m_fetching)
        m_statement->close();
    if (m_connection)
        m_registration = std::make_unique<Registration>(this, m_connection);
}

void Query::doClose() noexcept
{
    m_fetching = false;
    m_statement->close();
    m_registration.reset();
}

void Query::runWrite(fb::SqlText& text, const std::vector<Value>& values, const std::vector<Value>& old,
                     const char* what)
{
    if (text.isEmpty())
        throw DataSetError(QStringLiteral("%1: os dados são somente leitura (%2)").arg(objectName(), QLatin1String(what)));
    requireTransaction(what);
    fb::Statement st(m_connection, m_transaction);
    st.sql().setLines(text.lines());
    for (const QString& name : st.paramNames()) {
        int f = -1;
        const std::vector<Value>* source = &values;
        if (name.startsWith(QLatin1String("OLD_"))) {
            f = fieldIndex(name.mid(4));
            if (!old.empty())
                source = &old;
        }
        if (f < 0) {
            f = fieldIndex(name);
            source = &values;
        }
        if (f < 0)
            throw DataSetError(QStringLiteral("%1: nenhum campo para o parâmetro '%2'").arg(objectName(), name));
        st.setParam(name, (*source)[size_t(f)]);
    }
    st.execute();
    m_rowsAffected = st.rowsAffected();
}

void Query::refreshRow(std::vector<Value>& values)
{
    if (m_update.refreshSql.isEmpty())
        return;
    fb::Statement st(m_connection, m_transaction);
    st.sql().setLines(m_update.refreshSql.lines());
    for (const QString& name : st.paramNames()) {
        const QString column = name.startsWith(QLatin1String("OLD_")) && fieldIndex(name) < 0 ? name.mid(4) : name;
        const int f = fieldIndex(column);
        if (f < 0)
            throw DataSetError(QStringLiteral("%1: nenhum campo para o parâmetro '%2'").arg(objectName(), name));
        st.setParam(name, values[size_t(f)]);
    }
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
    if (isNew) {
        runWrite(m_update.insertSql, values, old, "insert");
    } else {
        runWrite(m_update.modifySql, values, old, "modify");
        // The row is gone or its key changed under us: the edit would be lost silently.
        if (m_rowsAffected == 0)
            throw DataSetError(QStringLiteral("%1: Registro não encontrado ou alterado por outro usuário.").arg(objectName()));
    }
    refreshRow(values);
}

void Query::doDelete(const std::vector<Value>& values)
{
    runWrite(m_update.deleteSql, values, values, "delete");
    if (m_rowsAffected == 0)
        throw DataSetError(QStringLiteral("%1: Registro não encontrado ou alterado por outro usuário.").arg(objectName()));
}

}  // namespace kolvar
