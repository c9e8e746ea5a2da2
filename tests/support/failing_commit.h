#pragma once
// Commits that fail on purpose, to test what a failed commit leaves behind.
//
// installFailingCommitTrigger() adds a database trigger that refuses a commit
// (exception E_FALHA_COMMIT, "commit recusado de proposito") when either
//   - the committing transaction sees a row in FALHA_COMMIT: run
//     kFailNextCommit in the transaction whose next commit must fail; the
//     rollback that follows the failure takes the row away, so the commit
//     after it works; or
//   - the attachment was marked with kFailEveryCommit: every commit of that
//     connection fails until it disconnects.
// Database triggers are read when a connection attaches: re-create the data
// modules (or reconnect) after installing it.
#include <QString>
#include <QStringList>

#include "side_connection.h"

namespace kolvar::test {

void installFailingCommitTrigger(const QString& databaseName, const QStringList& params = embeddedParams());

inline const QString kFailNextCommit = QStringLiteral("INSERT INTO FALHA_COMMIT (X) VALUES (1)");
inline const QString kFailEveryCommit =
    QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'FALHA_COMMIT', '1') FROM RDB$DATABASE");

}  // namespace kolvar::test
