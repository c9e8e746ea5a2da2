#pragma once
// Creating a database and running a DDL script without isql: for tests, the
// demo tool and schema setup.
#include <QString>
#include <QStringList>

#include "kolvar_fb_export.h"

namespace kolvar::fb {

class Connection;

// Creates the database file (page size 8192, default character set WIN1252)
// through the provider, with the same "name=value" parameters as a
// Connection, and leaves it closed. Throws Error (e.g. the file exists).
KOLVAR_FB_EXPORT void createDatabase(const QString& databaseName, const QStringList& params = {});

// Switches the database's synchronous writes (Firebird's forced writes) on or
// off: attaches with the same "name=value" parameters plus force_write, and
// detaches. Throws Error.
KOLVAR_FB_EXPORT void setForcedWrites(const QString& databaseName, const QStringList& params, bool on);

// Removes a database created by createDatabase (it must not be in use). Never throws.
KOLVAR_FB_EXPORT void dropDatabase(const QString& databaseName, const QStringList& params = {});

// Splits a script into statements: ';' ends a statement unless SET TERM chose
// another terminator; comments and quoted text are respected; SET TERM, SET
// SQL DIALECT, SET NAMES, COMMIT and CREATE DATABASE lines are handled here
// and not returned.
KOLVAR_FB_EXPORT QStringList splitScript(const QString& script);

// Runs every statement of the script (a file path when it names an existing
// file, otherwise the text itself; files are read as UTF-8) in one
// transaction, committing after each DDL statement so later statements see
// the new objects, and once at the end. Throws Error naming the failing
// statement; what ran before stays committed.
KOLVAR_FB_EXPORT void executeScript(Connection& connection, const QString& sqlFileOrText);

}  // namespace kolvar::fb
