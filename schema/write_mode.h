#pragma once
// Forced (synchronous) writes of a database file. New databases have them on,
// which is right for the agency's data. Demo databases and test fixtures are
// rebuilt at will and are filled far faster without them.
#include <QString>
#include <QStringList>

#include "kolvar_schema_export.h"

namespace kolvar::schema {

// Attaches once with the forced-writes flag set as asked (the owner or SYSDBA
// may change it; `params` as for fb::Connection, only the user and password
// are used). Throws fb::Error.
KOLVAR_SCHEMA_EXPORT void setForcedWrites(const QString& databaseName, const QStringList& params, bool on);

}  // namespace kolvar::schema
