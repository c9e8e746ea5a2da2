/*
 * Checks splitScript, which cuts an isql-style script into statements, and executeScript, which
 * runs them on a scratch database.
 */
#include <gtest/gtest.h>

#include "fb/script.h"
#include "scratch_database.h"

using namespace kolvar::fb;

TEST(SplitScript, TerminatorsCommentsAndSetTerm)
{
    const QString script = QStringLiteral(
        "SET SQL DIALECT 3;\n"
        "CREATE DATABASE '/x.fdb' PAGE_SIZE 8192;\n"
        "/* a comment; with a terminator */\n"
        "CREATE TABLE A (X VARCHAR(10) DEFAULT 'a;b'); -- trailing; comment\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'y'; END^\n"
        "SET TERM ; ^\n"
        "COMMIT WORK;\n"
        "SET GENERATOR G TO 5;\n"
        "INSERT INTO A VALUES ('--not a comment')");
    // Only four statements survive: SET SQL DIALECT, CREATE DATABASE, SET TERM and COMMIT WORK are
    // dropped. Semicolons inside quotes and comments do not split, and the trailing line comment
    // is removed. The ^ terminator keeps the trigger body whole, and a final statement with no
    // terminator is still kept.
    const QStringList parts = splitScript(script);
    ASSERT_EQ(parts.size(), 4) << parts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("CREATE TABLE A (X VARCHAR(10) DEFAULT 'a;b')"));
    EXPECT_EQ(parts[1], QStringLiteral("CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'y'; END"));
    EXPECT_EQ(parts[2], QStringLiteral("SET GENERATOR G TO 5"));
    EXPECT_EQ(parts[3], QStringLiteral("INSERT INTO A VALUES ('--not a comment')"));
}

class ScriptRun : public kolvar::test::ScratchDatabase {};

// The script's own trigger fills ID from G_T, so the first insert gets 1. The accented NOME must
// read back unchanged.
TEST_F(ScriptRun, CreatesObjectsUsableByLaterStatements)
{
    Connection c(path(), params());
    executeScript(c, QStringLiteral(
        "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n"
        "CREATE GENERATOR G_T;\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T_BI FOR T BEFORE INSERT AS BEGIN\n"
        "  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(G_T, 1);\n"
        "END^\n"
        "SET TERM ; ^\n"
        "INSERT INTO T (NOME) VALUES ('ORÇAMENTO');\n"));
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    s.sql() << QStringLiteral("SELECT ID, NOME FROM T");
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(s.value(QStringLiteral("NOME")).toString(), QStringLiteral("ORÇAMENTO"));
}

TEST_F(ScriptRun, FailingStatementIsNamedInTheError)
{
    Connection c(path(), params());
    try {
        // The first statement succeeds and the second is misspelled; the error must quote the
        // failing statement.
        executeScript(c, QStringLiteral("CREATE TABLE OK1 (A INTEGER);\nCREATE TABLEX BAD (A INTEGER);\n"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("CREATE TABLEX BAD"))) << e.what();
        EXPECT_FALSE(e.codes().empty());
    }
    // What ran before the failure stays.
    exec(c, QStringLiteral("INSERT INTO OK1 VALUES (1)"));
}

TEST_F(ScriptRun, CreatedDatabaseUsesWin1252AndPageSize8192)
{
    Connection c(path(), params(false));
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    // Character set and page size come from two one-row tables, so the cross join yields one row.
    s.sql() << QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) AS CS, MON$PAGE_SIZE AS PS")
            << QStringLiteral("FROM RDB$DATABASE CROSS JOIN MON$DATABASE");
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(QStringLiteral("CS")).toString(), QStringLiteral("WIN1252"));
    EXPECT_EQ(s.value(QStringLiteral("PS")).toInt(), 8192);
}
