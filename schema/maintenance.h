#pragma once
// Keeping an agency's registry database fast as it grows: the upgrade that
// adds the indexes of newer versions to an existing database, and the
// recomputation of index statistics.
//
// Firebird measures an index's selectivity when the index is built and when
// asked to (SET STATISTICS INDEX); a database whose indexes were built on
// empty tables keeps a selectivity of 0 while it fills, and the optimizer then
// passes over useful indexes (the name search reads every process instead of
// starting from the owners). "kolvar-manutencao estatisticas" runs
// refreshIndexStatistics; an administrator schedules it, and the upgrade runs
// it after adding indexes.
#include <vector>
#include <QString>
#include <QStringList>

#include "kolvar_schema_export.h"

namespace kolvar::fb { class Connection; }

namespace kolvar::schema {

// The tables of the registry schema (registry.sql), in upper case.
KOLVAR_SCHEMA_EXPORT QStringList registryTables();

struct IndexStatistic {
    QString index;
    QString table;
    double before = 0;  // selectivity as stored before the refresh
    double after = 0;
};

// Recomputes the statistics of every active index of the registry schema's
// tables (indexes of any other table are left alone) and commits. Returns
// the indexes in name order. Throws fb::Error.
KOLVAR_SCHEMA_EXPORT std::vector<IndexStatistic> refreshIndexStatistics(fb::Connection& registry);

// The upgrade scripts of the registry database, in the order they run (names
// of the compiled-in files, for messages).
KOLVAR_SCHEMA_EXPORT QStringList registryUpgradeScripts();
// Runs every upgrade script on an existing registry database. Each script
// can run again on a database it has already upgraded. Throws fb::Error.
KOLVAR_SCHEMA_EXPORT void upgradeRegistry(fb::Connection& registry);

}  // namespace kolvar::schema
