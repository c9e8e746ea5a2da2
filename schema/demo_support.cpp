/*
 * Implements the demo helpers: a reusable parameterized INSERT, blocks of generator numbers, a
 * seeded SplitMix64 sequence and the account-code builders. RowWriter and IdBlock keep the
 * caller's connection, so it must outlive them.
 */
#include "demo_internal.h"

namespace kolvar::schema::demo {

RowWriter::RowWriter(fb::Connection& connection, fb::Transaction& transaction, const QString& table,
                     const QStringList& columns)
    : m_statement(&connection, &transaction), m_columns(columns)
{
    QStringList params;
    for (const QString& c : columns)
        params << QLatin1Char(':') + c;
    // Builds "INSERT INTO T (A, B) VALUES (:A, :B)" once; insert only rebinds and executes.
    m_statement.sql().add(QStringLiteral("INSERT INTO %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));
    m_statement.sql().add(QStringLiteral("VALUES (%1)").arg(params.join(QStringLiteral(", "))));
}

void RowWriter::insert(const std::vector<fb::Value>& values)
{
    Q_ASSERT(values.size() == size_t(m_columns.size()));
    for (int i = 0; i < m_columns.size(); ++i)
        m_statement.setParam(m_columns.at(i), values.at(size_t(i)));
    m_statement.execute();
    // Counted only after execute returns.
    ++m_count;
}

IdBlock::IdBlock(fb::Connection& connection, QString generator, int blockSize)
    : m_connection(connection), m_generator(std::move(generator)), m_blockSize(blockSize)
{
}

int IdBlock::next()
{
    // m_last starts at -1, so the first call fetches. The returned value is taken as the top of
    // the block: 1000 with blockSize 1000 hands out 1 through 1000.
    if (m_next > m_last) {
        m_last = m_connection.generatorValue(m_generator, m_blockSize);
        m_next = m_last - m_blockSize + 1;
    }
    return int(m_next++);
}

void IdBlock::giveBackUnused()
{
    if (m_next > m_last)
        return;
    fb::Transaction t(&m_connection, fb::systemTransactionParams());
    t.start();
    fb::Statement st(&m_connection, &t);
    // Generator names are this program's constants, never outside input.
    st.sql().add(QStringLiteral("SET GENERATOR %1 TO %2").arg(m_generator).arg(m_next - 1));
    st.execute();
    t.commit();
    // Marks the block spent, so a second call returns early and next() fetches a fresh block.
    m_last = m_next - 1;
}

uint64_t Rng::next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

QString clientAccount(int ownerCode)
{
    return QStringLiteral("1.01.10.") + QStringLiteral("%1").arg(ownerCode, 6, 10, QLatin1Char('0'));
}

QString shopAccount(int shopCode)
{
    return QStringLiteral("1.01.11.") + QStringLiteral("%1").arg(shopCode, 6, 10, QLatin1Char('0'));
}

QString itemAccount(int itemCode)
{
    return QStringLiteral("6.01.") + QStringLiteral("%1").arg(itemCode, 2, 10, QLatin1Char('0'));
}

}  // namespace kolvar::schema::demo
