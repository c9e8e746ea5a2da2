/*
 * Installs on one database a commit trigger that raises E_FALHA_COMMIT when the transaction sees a
 * FALHA_COMMIT row or its session flag is '1'. It works through a private connection that it
 * closes afterwards.
 */
#include "failing_commit.h"

#include "fb/connection.h"
#include "fb/script.h"

namespace kolvar::test {

void installFailingCommitTrigger(const QString& databaseName, const QStringList& params)
{
    fb::Connection c(databaseName, params);
    c.connect();
    fb::executeScript(c, QStringLiteral(
        "CREATE TABLE FALHA_COMMIT (X INTEGER);\n"
        "CREATE EXCEPTION E_FALHA_COMMIT 'commit recusado de proposito';\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T_FALHA_COMMIT ON TRANSACTION COMMIT AS\n"
        "BEGIN\n"
        "  IF (EXISTS(SELECT 1 FROM FALHA_COMMIT)\n"
        "      OR RDB$GET_CONTEXT('USER_SESSION', 'FALHA_COMMIT') = '1') THEN\n"
        "    EXCEPTION E_FALHA_COMMIT;\n"
        "END^\n"
        "SET TERM ; ^\n"));
    c.disconnect();
}

}  // namespace kolvar::test
