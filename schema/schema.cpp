#include "schema.h"

#include <QFile>

#include "fb/connection.h"
#include "fb/error.h"
#include "fb/script.h"

namespace kolvar::schema {

namespace {

QString resourceText(const QString& name)
{
    QFile f(QStringLiteral(":/kolvar/schema/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Esquema %1 ausente da biblioteca").arg(name));
    return QString::fromUtf8(f.readAll());
}

// The schema runs with synchronous writes off (every DDL statement commits);
// they are switched on at the end unless the caller asked for a throwaway file.
void createFromScript(const QString& databaseName, const QStringList& params, const QString& ddl, Writes writes)
{
    fb::createDatabase(databaseName, QStringList(params) << QStringLiteral("force_write=0"));
    {
        fb::Connection connection(databaseName, params);
        connection.connect();
        fb::executeScript(connection, ddl);
        connection.disconnect();
    }
    if (writes == Writes::Forced)
        fb::setForcedWrites(databaseName, params, true);
}

}  // namespace

QString registryDdl()
{
    return resourceText(QStringLiteral("registry.sql"));
}

QString financeDdl()
{
    return resourceText(QStringLiteral("finance.sql"));
}

void createRegistryDatabase(const QString& databaseName, const QStringList& params, Writes writes)
{
    createFromScript(databaseName, params, registryDdl(), writes);
}

void createFinanceDatabase(const QString& databaseName, const QStringList& params, Writes writes)
{
    createFromScript(databaseName, params, financeDdl(), writes);
}

}  // namespace kolvar::schema
