#pragma once
// Creating an empty database file for a schema: page size 8192, SQL dialect 3,
// default character set WIN1252, and forced (synchronous) writes as asked.
// Test fixtures and demo databases are created many times faster without
// forced writes. (The access layer's fb::createDatabase has no way to ask for
// that yet; this is the one place that creates the schemas' files.)
#include <QString>
#include <QStringList>

namespace kolvar::schema {

// `params` as for fb::Connection; only the user and password are used. Throws
// fb::Error (for example when the file exists or the server refuses the login).
void createDatabaseFile(const QString& databaseName, const QStringList& params, bool forcedWrites);

}  // namespace kolvar::schema
