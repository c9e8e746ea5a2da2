#pragma once
// The two schemas of the system and the creation of databases from them.
//
// The registry database (DB_KOLVAR.GDB) and the finance database
// (DB_QUORVO.FDB) are described once, by registry.sql and finance.sql of this
// folder. They are compiled into the library, so a program or a test needs no
// source tree to create a database.
#include <QString>
#include <QStringList>

#include "kolvar_schema_export.h"

namespace kolvar::schema {

// The DDL scripts as compiled in (statements ended by ";", no CREATE DATABASE).
KOLVAR_SCHEMA_EXPORT QString registryDdl();
KOLVAR_SCHEMA_EXPORT QString financeDdl();

// Whether the new database is left writing its pages synchronously
// (Firebird's forced writes, so a power cut loses no committed work). Every
// database the system creates is Forced; Async is for throwaway test files.
enum class Writes { Forced, Async };

// Creates the database file (page size 8192, default character set WIN1252)
// and runs the schema in it, with synchronous writes off while it runs; the
// database is left closed, and with forced writes on unless Async is asked. `databaseName` is a
// path (embedded engine) or "host:path" (server); `params` are connection
// parameters such as "user_name=SYSDBA" and "password=...". Throws fb::Error,
// for example when the file already exists.
KOLVAR_SCHEMA_EXPORT void createRegistryDatabase(const QString& databaseName, const QStringList& params = {},
                                                 Writes writes = Writes::Forced);
KOLVAR_SCHEMA_EXPORT void createFinanceDatabase(const QString& databaseName, const QStringList& params = {},
                                                Writes writes = Writes::Forced);

}  // namespace kolvar::schema
