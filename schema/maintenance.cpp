/*
 * Maintains an existing registry database: lists the schema's tables by scanning its DDL,
 * recomputes the selectivity of their active indexes and reports the stored value before and
 * after, and runs the compiled-in upgrade scripts in order. Statistics work runs in a transaction
 * built from systemTpb.
 */
#include "maintenance.h"

#include <QFile>
#include <QRegularExpression>

#include "fb/connection.h"
#include "fb/error.h"
#include "fb/script.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "schema.h"

namespace kolvar::schema {

namespace {

const QString kUpgradeFolder = QStringLiteral(":/kolvar/schema/upgrade/");

QStringList systemTpb()
{
    // nowait makes a lock conflict fail at once instead of waiting for other users.
    return {QStringLiteral("write"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
            QStringLiteral("nowait")};
}

// An identifier as a quoted name: whatever the catalog holds, it stays a name.
QString quoted(const QString& name)
{
    // Embedded quotes are doubled: A"B becomes "A""B".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

QStringList registryTables()
{
    // Only unquoted names at a line start match; they are upper-cased because the catalog stores
    // unquoted identifiers in upper case, and the contains() test below compares against it.
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+([A-Z0-9_$]+)"),
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    auto it = re.globalMatch(registryDdl());
    while (it.hasNext())
        tables << it.next().captured(1).toUpper();
    return tables;
}

std::vector<IndexStatistic> refreshIndexStatistics(fb::Connection& registry)
{
    const QStringList tables = registryTables();
    fb::Transaction t(&registry, systemTpb());
    t.start();
    std::vector<IndexStatistic> indexes;
    {
        fb::Statement list(&registry, &t);
        // Catalog names are padded CHAR columns, hence TRIM; only active user indexes are listed.
        list.sql() << QStringLiteral("SELECT TRIM(RDB$INDEX_NAME), TRIM(RDB$RELATION_NAME), RDB$STATISTICS")
                   << QStringLiteral("FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                   << QStringLiteral("AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0 ORDER BY RDB$INDEX_NAME");
        list.open();
        while (list.fetch()) {
            const QString table = list.value(1).toString();
            if (!tables.contains(table))
                continue;
            // after stays 0 until the read-back below.
            indexes.push_back({list.value(0).toString(), table, list.value(2).toDouble(), 0});
        }
    }
    for (IndexStatistic& s : indexes) {
        fb::Statement set(&registry, &t);
        set.sql() << QStringLiteral("SET STATISTICS INDEX ") + quoted(s.index);
        set.execute();
    }
    t.commit();

    // What the engine stored, read back after the commit.
    t.start();
    // The same transaction object is restarted; one prepared query is reopened per index, and an
    // index no longer in the catalog keeps after at 0.
    fb::Statement read(&registry, &t);
    read.sql() << QStringLiteral("SELECT RDB$STATISTICS FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NOME");
    for (IndexStatistic& s : indexes) {
        read.setParam(QStringLiteral("NOME"), s.index);
        read.open();
        if (read.fetch())
            s.after = read.value(0).toDouble();
        read.close();
    }
    t.commit();
    return indexes;
}

QStringList registryUpgradeScripts()
{
    return {QStringLiteral("registry_001_consulta.sql")};
}

void upgradeRegistry(fb::Connection& registry)
{
    for (const QString& name : registryUpgradeScripts()) {
        QFile f(kUpgradeFolder + name);
        // Scripts live in Qt resources; a missing one aborts before any later script runs.
        if (!f.open(QIODevice::ReadOnly))
            throw fb::Error(QStringLiteral("Atualização %1 ausente da biblioteca").arg(name));
        fb::executeScript(registry, QString::fromUtf8(f.readAll()));
    }
}

}  // namespace kolvar::schema
