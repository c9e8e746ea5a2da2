/*
 * Exercises Query against a scratch database built from schema(): free queries with parameters,
 * execSql, and posts that run the insert, modify, refresh and delete statements. It also covers a
 * generator field, counts of changed rows, inserts that leave columns null, required fields,
 * database errors that keep the edit state, commits, closeDataSets, calculated fields and
 * reopening. Every test gets one connection and one started transaction from SetUp. makeUpdatable
 * gives a query its statements and openKey opens it on a key. names() reads PROC through a
 * separate statement in the same transaction, so it sees writes not yet committed.
 */
#include <gtest/gtest.h>

#include "dataset/query.h"
#include "scratch_database.h"

using namespace kolvar;
using test::kTpb;

namespace {

// Each test works on PROC, keyed on PDATA and PNRO with three seeded rows, and on ITEM, whose
// defaults and NOT NULL column drive the null-column test.
class QueryTest : public test::ScratchDatabase {
protected:
    QString schema() const override
    {
        // PROC's trigger sets CRIADO on every insert, and ULTIMA_FICHA supplies FICHA values. ITEM
        // has a column default (QTD 5), a domain default (SETE through D_SETE, 7) and a required
        // COD. Seeds: two rows on 20240101 (VALOR 10.50 and 20) and one on 20240102 with a null
        // VALOR.
        return QStringLiteral(
            "CREATE TABLE PROC (PDATA VARCHAR(8) NOT NULL, PNRO INTEGER NOT NULL, FICHA INTEGER,\n"
            "  NOME VARCHAR(40), VALOR NUMERIC(18,2), OBS BLOB SUB_TYPE TEXT, CRIADO TIMESTAMP,\n"
            "  PRIMARY KEY (PDATA, PNRO));\n"
            "CREATE GENERATOR ULTIMA_FICHA;\n"
            "CREATE DOMAIN D_SETE INTEGER DEFAULT 7;\n"
            "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), OBS VARCHAR(20),\n"
            "  QTD INTEGER DEFAULT 5, SETE D_SETE, COD VARCHAR(4) NOT NULL);\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER PROC_BI FOR PROC BEFORE INSERT AS BEGIN NEW.CRIADO = '2024-01-02 03:04:05'; END^\n"
            "SET TERM ; ^\n"
            "INSERT INTO PROC (PDATA, PNRO, FICHA, NOME, VALOR) VALUES ('20240101', 1, 100, 'JOÃO', 10.50);\n"
            "INSERT INTO PROC (PDATA, PNRO, FICHA, NOME, VALOR) VALUES ('20240101', 2, 101, 'MARIA', 20);\n"
            "INSERT INTO PROC (PDATA, PNRO, FICHA, NOME, VALOR) VALUES ('20240102', 1, 102, 'JOSÉ', NULL);\n");
    }

    void SetUp() override
    {
        // The base setup runs first. Then one connection and one started transaction are shared by
        // every query and statement the test builds.
        ScratchDatabase::SetUp();
        conn = std::make_unique<fb::Connection>(path(), params());
        conn->connect();
        tr = std::make_unique<fb::Transaction>(conn.get(), kTpb);
        tr->start();
    }

    // The process dataset: select by key, four write statements by rule.
    void makeUpdatable(Query& q)
    {
        q.setObjectName(QStringLiteral("QProcesso"));
        q.sql() << QStringLiteral("SELECT * FROM PROC WHERE PDATA=:PDATA AND PNRO=:PNRO");
        // The refresh reads CRIADO, which the insert never writes, so the value the trigger stored
        // reaches the dataset after a post.
        q.updateSql().refreshSql << QStringLiteral("Select PDATA, PNRO, FICHA, NOME, VALOR, OBS, CRIADO")
                                 << QStringLiteral("from PROC where PDATA=:PDATA and PNRO=:PNRO");
        // The row is found through the OLD_ values, the key as it was when read. This lets an edit
        // that changes PDATA or PNRO move the row.
        q.updateSql().modifySql << QStringLiteral("update PROC set PDATA=:PDATA, PNRO=:PNRO, FICHA=:FICHA,")
                                << QStringLiteral("  NOME=:NOME, VALOR=:VALOR, OBS=:OBS")
                                << QStringLiteral("where PDATA=:OLD_PDATA and PNRO=:OLD_PNRO");
        // CRIADO is left out here; the trigger fills it.
        q.updateSql().insertSql << QStringLiteral("insert into PROC (PDATA, PNRO, FICHA, NOME, VALOR, OBS)")
                                << QStringLiteral("values (:PDATA, :PNRO, :FICHA, :NOME, :VALOR, :OBS)");
        q.updateSql().deleteSql << QStringLiteral("delete from PROC where PDATA=:OLD_PDATA and PNRO=:OLD_PNRO");
        // FICHA takes the generator's next value when a row is appended, before any field is set
        // by the caller.
        q.setGeneratorField(QStringLiteral("FICHA"), QStringLiteral("ULTIMA_FICHA"));
    }

    void openKey(Query& q, const QString& data, int nro)
    {
        // Closing first makes open run the select again with the new key values.
        q.close();
        q.setParam(QStringLiteral("PDATA"), data);
        q.setParam(QStringLiteral("PNRO"), nro);
        q.open();
    }

    // Reads through a separate statement in the same transaction.
    QStringList names(const QString& where = QStringLiteral("1=1"))
    {
        fb::Statement s(conn.get(), tr.get());
        // A row reads as e.g. "20240101.1=JOÃO". COALESCE keeps a null name from nulling the whole
        // string. The where text is pasted in as given, and ORDER BY makes the list order fixed
        // for comparison.
        s.sql() << QStringLiteral("SELECT PDATA || '.' || PNRO || '=' || COALESCE(NOME, '') FROM PROC WHERE ")
                       + where + QStringLiteral(" ORDER BY PDATA, PNRO");
        s.open();
        QStringList out;
        while (s.fetch())
            out << s.value(0).toString();
        return out;
    }

    std::unique_ptr<fb::Connection> conn;
    std::unique_ptr<fb::Transaction> tr;
};

TEST_F(QueryTest, FreeQueryPattern)
{
    Query q(conn.get(), tr.get());
    q.close();
    q.sql().clear();
    q.sql() << QStringLiteral("SELECT PNRO, NOME, VALOR FROM PROC") << QStringLiteral("WHERE PDATA=:PDATA ")
            << QStringLiteral("ORDER BY PNRO");
    q.setParam(QStringLiteral("PDATA"), QStringLiteral("20240101"));
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("JOÃO"));
    // Field lookup ignores case, and NUMERIC(18,2) comes back as Currency: 10.50 is 1050 cents.
    EXPECT_EQ(q.fieldByName(QStringLiteral("valor")).asCurrency(), Currency::fromCents(1050));
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).dataType(), FieldType::Currency);
    q.next();
    EXPECT_EQ(q.fieldByName(QStringLiteral("PNRO")).asInteger(), 2);
    q.next();
    EXPECT_TRUE(q.eof());
    q.close();

    // The next user starts from a clear text: the old parameters are gone.
    q.sql().clear();
    q.sql() << QStringLiteral("SELECT COUNT(*) AS N FROM PROC WHERE PDATA=:PDATA");
    // Clearing the text dropped the earlier PDATA value, so opening with :PDATA unset fails in the
    // database layer.
    EXPECT_THROW(q.open(), fb::Error);
    q.setParam(QStringLiteral("PDATA"), QStringLiteral("20240102"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asInteger(), 1);
}

TEST_F(QueryTest, MissingKeyGivesAnEmptyDataSet)
{
    Query q(conn.get(), tr.get());
    makeUpdatable(q);
    // No row has this key: the query is still active but empty. A null FICHA reads as 0 through
    // asInteger.
    openKey(q, QStringLiteral("19990101"), 7);
    EXPECT_TRUE(q.active());
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.fieldByName(QStringLiteral("FICHA")).isNull());
    EXPECT_EQ(q.fieldByName(QStringLiteral("FICHA")).asInteger(), 0);
}

TEST_F(QueryTest, ExecSqlRunsStatementsAndCountsRows)
{
    Query q(conn.get(), tr.get());
    q.sql() << QStringLiteral("UPDATE PROC SET NOME=:NOME WHERE PDATA=:PDATA");
    q.setParam(QStringLiteral("NOME"), QStringLiteral("AÇÃO"));
    q.setParam(QStringLiteral("PDATA"), QStringLiteral("20240101"));
    // execSql returns the number of rows changed: both rows dated 20240101.
    EXPECT_EQ(q.execSql(), 2);
    EXPECT_EQ(names(QStringLiteral("PDATA='20240101'")),
              (QStringList{QStringLiteral("20240101.1=AÇÃO"), QStringLiteral("20240101.2=AÇÃO")}));
}

TEST_F(QueryTest, PostOfANewRowRunsInsertAndRefreshes)
{
    Query q(conn.get(), tr.get());
    makeUpdatable(q);
    openKey(q, QStringLiteral("20240301"), 5);
    q.append();
    // The generator gave FICHA its value on append; the test expects 1, the first value drawn
    // here.
    const int ficha = q.fieldByName(QStringLiteral("FICHA")).asInteger();
    EXPECT_EQ(ficha, 1);
    q.fieldByName(QStringLiteral("PDATA")).setAsString(QStringLiteral("20240301"));
    q.fieldByName(QStringLiteral("PNRO")).setAsInteger(5);
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("NOVO"));
    q.fieldByName(QStringLiteral("OBS")).setAsString(QStringLiteral("observação longa"));
    // post runs insertSql and then the refresh select for the new key.
    q.post();
    EXPECT_EQ(names(QStringLiteral("PDATA='20240301'")), QStringList{QStringLiteral("20240301.5=NOVO")});
    // The refresh statement brought back what the trigger wrote.
    EXPECT_EQ(q.fieldByName(QStringLiteral("CRIADO")).asDateTime(),
              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    // Reopening reads from the table, so the blob text and the generated FICHA are shown to have
    // been stored.
    openKey(q, QStringLiteral("20240301"), 5);
    EXPECT_EQ(q.fieldByName(QStringLiteral("OBS")).asString(), QStringLiteral("observação longa"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("FICHA")).asInteger(), ficha);
}

TEST_F(QueryTest, GeneratorFieldIsTakenEvenWhenTheRowIsNeverPosted)
{
    Query q(conn.get(), tr.get());
    makeUpdatable(q);
    openKey(q, QStringLiteral("20240301"), 5);
    q.append();
    EXPECT_EQ(q.fieldByName(QStringLiteral("FICHA")).asInteger(), 1);
    q.cancel();
    tr->rollback();  // generators ignore transactions
    tr->start();
    // After the rollback and a new start, the next append draws 2, so the 1 taken before was
    // consumed for good.
    q.append();
    EXPECT_EQ(q.fieldByName(QStringLiteral("FICHA")).asInteger(), 2);
}

TEST_F(QueryTest, PostOfAnEditedRowRunsModify)
{
    Query q(conn.get(), tr.get());
    makeUpdatable(q);
    openKey(q, QStringLiteral("20240101"), 2);
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("MARIA JOSÉ"));
    // fromCents(-3333) is -33.33, which fits NUMERIC(18,2) exactly and reads back unchanged after
    // the reopen.
    q.fieldByName(QStringLiteral("VALOR")).setAsCurrency(Currency::fromCents(-3333));
    q.post();
    EXPECT_EQ(names(QStringLiteral("PNRO=2")), QStringList{QStringLiteral("20240101.2=MARIA JOSÉ")});
    openKey(q, QStringLiteral("20240101"), 2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).asCurrency(), Currency::fromCents(-3333));
}

TEST_F(QueryTest, EditingTheKeyMovesTheRow)
{
    Query q(conn.get(), tr.get());
    makeUpdatable(q);
    openKey(q, QStringLiteral("20240101"), 1);
    q.edit();
    q.fieldByName(QStringLiteral("PDATA")).setAsString(QStringLiteral("20250505"));
    q.fieldByName(QStringLiteral("PNRO")).setAsInteger(9);
    // The modify finds the row by OLD_PDATA 20240101 and OLD_PNRO 1, and writes 20250505 and 9.
    q.post();
    // A second edit of the same row matches on the key it now has.
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("JOÃO MOVIDO"));
    q.post();
    EXPECT_TRUE(names(QStringLiteral("PDATA='20240101' AND PNRO=1")).isEmpty());
    EXPECT_EQ(names(QStringLiteral("PDATA='20250505'")), QStringList{QStringLiteral("20250505.9=JOÃO MOVIDO")});
}

TEST_F(QueryTest, DeleteRunsDelete)
{
    Query q(conn.get(), tr.get());
    makeUpdatable(q);
    openKey(q, QStringLiteral("20240102"), 1);
    // deleteRecord runs deleteSql with the OLD_ key; the row was the only one open, so the dataset
    // ends up empty.
    q.deleteRecord();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(names(QStringLiteral("PDATA='20240102'")).isEmpty());
    // Undoes the delete but keeps the transaction running, so names() can still read and finds the
    // row back.
    tr->rollbackRetaining();
    EXPECT_EQ(names(QStringLiteral("PDATA='20240102'")).size(), 1);
}


// Write parameters are bound by their place in the text, whatever the order
// of the fields and however often a name appears; every write tells the rows
// it changed, an insert's count read only when asked, even after its
// statement is gone.
TEST_F(QueryTest, WritesBindByPlaceAndTellTheRowsTheyChanged)
{
    Query q(conn.get(), tr.get());
    makeUpdatable(q);
    // The new insert names the columns in another order and uses :PNRO twice, also for FICHA.
    // FICHA is therefore stored as 7 rather than a generated value, and VALOR, never set, stays
    // null.
    q.updateSql().insertSql.clear();
    q.updateSql().insertSql << QStringLiteral("insert into PROC (NOME, PNRO, PDATA, FICHA, VALOR)")
                            << QStringLiteral("values (:NOME, :PNRO, :PDATA, :PNRO, :VALOR)");
    openKey(q, QStringLiteral("20240301"), 7);
    q.append();
    q.fieldByName(QStringLiteral("PDATA")).setAsString(QStringLiteral("20240301"));
    q.fieldByName(QStringLiteral("PNRO")).setAsInteger(7);
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("SETE"));
    q.post();
    EXPECT_EQ(q.rowsAffected(), 1);
    fb::Statement s(conn.get(), tr.get());
    s.sql() << QStringLiteral("SELECT FICHA, NOME, VALOR FROM PROC WHERE PDATA='20240301' AND PNRO=7");
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toInt(), 7);
    EXPECT_EQ(s.value(1).toString(), QStringLiteral("SETE"));
    EXPECT_TRUE(s.value(2).isNull());
    s.close();

    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("SETE E MEIO"));
    q.post();
    EXPECT_EQ(q.rowsAffected(), 1);

    Query todos(conn.get(), tr.get());
    todos.sql() << QStringLiteral("UPDATE PROC SET VALOR = 1 WHERE PDATA = '20240101'");
    // execSql's return and rowsAffected agree: both rows of 20240101 changed.
    EXPECT_EQ(todos.execSql(), 2);
    EXPECT_EQ(todos.rowsAffected(), 2);

    // A new row whose count nobody read before the query changed transaction.
    q.append();
    q.fieldByName(QStringLiteral("PDATA")).setAsString(QStringLiteral("20240301"));
    q.fieldByName(QStringLiteral("PNRO")).setAsInteger(8);
    q.post();
    fb::Transaction outra(conn.get(), kTpb);
    // The query moves to a transaction that was never started before the insert's count is read.
    // The count is still reported.
    q.setTransaction(&outra);
    EXPECT_EQ(q.rowsAffected(), 1);

    // Back on the shared transaction, so reopening row 8 sees the insert.
    q.setTransaction(tr.get());
    openKey(q, QStringLiteral("20240301"), 8);
    q.deleteRecord();
    EXPECT_EQ(q.rowsAffected(), 1);
    EXPECT_TRUE(names(QStringLiteral("PDATA='20240301' AND PNRO=8")).isEmpty());
}
// A new row of a table that does nothing on its own is written without the
// nullable columns it leaves null that have no default: the row stored is the
// same (a column with a default, its own or its domain's, written as null
// stays null), whatever columns each row leaves null, also after the insert
// text changes.
TEST_F(QueryTest, NewRowsLeavingColumnsNullAreStoredAsWritten)
{
    // Only an insert statement is given; opening on ID 0 yields an empty set that still carries
    // ITEM's columns.
    Query q(conn.get(), tr.get());
    q.sql() << QStringLiteral("SELECT * FROM ITEM WHERE ID = :ID");
    q.updateSql().insertSql << QStringLiteral("insert into ITEM (ID, NOME, OBS, QTD, SETE, COD)")
                            << QStringLiteral("values (:ID, :NOME, :OBS, :QTD, :SETE, :COD)");
    q.setParam(QStringLiteral("ID"), 0);
    q.open();
    // Null shows as "-", so each row compares as one space-separated string.
    const auto texto = [](const Value& v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
    // Reads all six columns in ID order through a separate statement of the same transaction.
    const auto lidas = [&](const QString& tabela) {
        fb::Statement s(conn.get(), tr.get());
        s.sql() << QStringLiteral("SELECT ID, NOME, OBS, QTD, SETE, COD FROM ") + tabela + QStringLiteral(" ORDER BY ID");
        s.open();
        QStringList out;
        while (s.fetch()) {
            QStringList r;
            for (int i = 0; i < 6; ++i)
                r << texto(s.value(i));
            out << r.join(QLatin1Char(' '));
        }
        return out;
    };
    const struct {
        const char* nome;
        const char* obs;
        int qtd;  // 0: null
    } linhas[] = {{"A", nullptr, 0}, {nullptr, "B", 0}, {"C", "D", 3}, {nullptr, nullptr, 0}, {"E", nullptr, 0}};
    int id = 0;
    for (const auto& l : linhas) {
        q.append();
        // COD is NOT NULL, so every row sets it.
        q.fieldByName(QStringLiteral("ID")).setAsInteger(++id);
        q.fieldByName(QStringLiteral("COD")).setAsString(QStringLiteral("K"));
        if (l.nome)
            q.fieldByName(QStringLiteral("NOME")).setAsString(QString::fromLatin1(l.nome));
        if (l.obs)
            q.fieldByName(QStringLiteral("OBS")).setAsString(QString::fromLatin1(l.obs));
        if (l.qtd)
            q.fieldByName(QStringLiteral("QTD")).setAsInteger(l.qtd);
        q.post();
        EXPECT_EQ(q.rowsAffected(), 1);
    }
    // QTD and SETE stay null in rows that left them null, even though the column and the domain
    // give defaults of 5 and 7. Only row 3 set QTD, to 3.
    EXPECT_EQ(lidas(QStringLiteral("ITEM")),
              (QStringList{QStringLiteral("1 A - - - K"), QStringLiteral("2 - B - - K"), QStringLiteral("3 C D 3 - K"),
                           QStringLiteral("4 - - - - K"), QStringLiteral("5 E - - - K")}));

    // Another text whose columns come in another order: a row leaving null
    // the column at the place the last row left null is written by it.
    q.updateSql().insertSql.clear();
    q.updateSql().insertSql << QStringLiteral("insert into ITEM (ID, OBS, NOME, QTD, SETE, COD)")
                            << QStringLiteral("values (:ID, :OBS, :NOME, :QTD, :SETE, :COD)");
    q.append();
    q.fieldByName(QStringLiteral("ID")).setAsInteger(6);
    q.fieldByName(QStringLiteral("OBS")).setAsString(QStringLiteral("G"));
    q.fieldByName(QStringLiteral("COD")).setAsString(QStringLiteral("K"));
    q.post();
    // Row 6 set only OBS, so it reads "6 - G - - K": NOME was not swapped into OBS's place.
    EXPECT_EQ(lidas(QStringLiteral("ITEM")).value(5), QStringLiteral("6 - G - - K"));

    // A required column left null is refused as before.
    q.updateSql().insertSql.clear();
    q.updateSql().insertSql << QStringLiteral("insert into ITEM (ID, NOME, OBS, QTD, SETE, COD)")
                            << QStringLiteral("values (:ID, :NOME, :OBS, :QTD, :SETE, :COD)");
    // With COD no longer required by the dataset, its own check no longer stops the post, so the
    // database's NOT NULL refuses it with fb::Error. Close and open come before append so the
    // setting applies.
    q.setRequired(QStringLiteral("COD"), false);
    q.close();
    q.open();
    q.append();
    q.fieldByName(QStringLiteral("ID")).setAsInteger(7);
    EXPECT_THROW(q.post(), fb::Error);
    // Cancelling drops the refused row; the table still has the six rows written above.
    q.cancel();
    EXPECT_EQ(lidas(QStringLiteral("ITEM")).size(), 6);
}

TEST_F(QueryTest, RequiredFieldsMustBeFilledBeforePost)
{
    Query q(conn.get(), tr.get());
    makeUpdatable(q);
    openKey(q, QStringLiteral("20240301"), 5);
    // PDATA is NOT NULL in the table and comes out required; NOME, nullable, does not.
    EXPECT_TRUE(q.fieldByName(QStringLiteral("PDATA")).required());
    EXPECT_FALSE(q.fieldByName(QStringLiteral("NOME")).required());
    q.append();
    q.fieldByName(QStringLiteral("PDATA")).setAsString(QStringLiteral("20240301"));
    try {
        // PNRO is still null, so the dataset refuses the post with a message naming it. The row
        // stays in Insert state.
        q.post();
        FAIL();
    } catch (const DataSetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O campo 'PNRO' precisa ter um valor."));
    }
    EXPECT_EQ(q.state(), DataSet::State::Insert);
}

TEST_F(QueryTest, DatabaseErrorOnPostKeepsTheEditState)
{
    Query q(conn.get(), tr.get());
    makeUpdatable(q);
    openKey(q, QStringLiteral("20240101"), 1);
    q.append();
    q.fieldByName(QStringLiteral("PDATA")).setAsString(QStringLiteral("20240101"));
    q.fieldByName(QStringLiteral("PNRO")).setAsInteger(2);  // exists already
    try {
        q.post();
        FAIL();
    } catch (const fb::Error& e) {
        // The key 20240101/2 already exists, so the database refuses the insert with a unique
        // violation. The row stays in Insert so it can be corrected.
        EXPECT_TRUE(e.isUniqueViolation()) << e.what();
    }
    EXPECT_EQ(q.state(), DataSet::State::Insert);
    q.fieldByName(QStringLiteral("PNRO")).setAsInteger(3);
    q.post();
    // The corrected key posts; the dataset then holds the opened row 20240101/1 and the new one.
    EXPECT_EQ(q.recordCount(), 2);
}

TEST_F(QueryTest, LockConflictSurfacesFromPost)
{
    // A second connection and transaction on the same database. mine updates the row and keeps it
    // uncommitted, so theirs' update of it must clash.
    fb::Connection other(path(), params(false));
    other.connect();
    fb::Transaction otr(&other, kTpb);
    otr.start();
    Query mine(conn.get(), tr.get());
    Query theirs(&other, &otr);
    makeUpdatable(mine);
    makeUpdatable(theirs);
    openKey(mine, QStringLiteral("20240101"), 1);
    openKey(theirs, QStringLiteral("20240101"), 1);
    mine.edit();
    mine.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("PRIMEIRO"));
    mine.post();
    theirs.edit();
    theirs.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("SEGUNDO"));
    try {
        theirs.post();
        FAIL();
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.what();
    }
    // After the clash the edit is kept, not cancelled.
    EXPECT_EQ(theirs.state(), DataSet::State::Edit);
}

TEST_F(QueryTest, ModifyOfARowThatIsGoneFails)
{
    Query q(conn.get(), tr.get());
    makeUpdatable(q);
    openKey(q, QStringLiteral("20240101"), 1);
    Query del(conn.get(), tr.get());
    // The row is deleted through another query in the same transaction, so the later modify finds
    // no row to change.
    del.sql() << QStringLiteral("DELETE FROM PROC WHERE PDATA='20240101' AND PNRO=1");
    del.execSql();
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("X"));
    // A modify that reaches no row is reported by the dataset, not by the database, and the edit
    // state stays.
    EXPECT_THROW(q.post(), DataSetError);
    EXPECT_EQ(q.state(), DataSet::State::Edit);
}

TEST_F(QueryTest, ReadOnlyQueryRefusesWrites)
{
    // Without write statements an edit may change values in memory, but post and deleteRecord both
    // throw, and all three rows remain.
    Query q(conn.get(), tr.get());
    q.sql() << QStringLiteral("SELECT * FROM PROC");
    q.open();
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("X"));
    EXPECT_THROW(q.post(), DataSetError);
    q.cancel();
    EXPECT_THROW(q.deleteRecord(), DataSetError);
    EXPECT_EQ(q.recordCount(), 3);
}

TEST_F(QueryTest, CommitKeepsAnOpenQueryUsable)
{
    Query q(conn.get(), tr.get());
    makeUpdatable(q);
    openKey(q, QStringLiteral("20240101"), 1);
    // commitRetaining keeps the transaction and the open query usable, so the edit and post after
    // it still work.
    tr->commitRetaining();
    q.edit();
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("DEPOIS DO COMMIT"));
    q.post();
    tr->commit();
    // Even after a full commit the query stays open with the posted value. The transaction must be
    // started again before names() reads.
    EXPECT_TRUE(q.active());
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("DEPOIS DO COMMIT"));
    tr->start();
    EXPECT_EQ(names(QStringLiteral("PNRO=1 AND PDATA='20240101'")),
              QStringList{QStringLiteral("20240101.1=DEPOIS DO COMMIT")});
}

TEST_F(QueryTest, CloseDataSetsClosesEveryQueryOfTheConnection)
{
    // a and b use conn; c uses another connection and must not be touched by conn's closeDataSets.
    Query a(conn.get(), tr.get()), b(conn.get(), tr.get());
    for (Query* q : {&a, &b}) {
        q->sql() << QStringLiteral("SELECT * FROM PROC");
        q->open();
    }
    fb::Connection other(path(), params());
    other.connect();
    fb::Transaction otr(&other, kTpb);
    otr.start();
    Query c(&other, &otr);
    c.sql() << QStringLiteral("SELECT * FROM PROC");
    c.open();
    // openCount counts only the open queries of conn, not c.
    EXPECT_EQ(conn->openCount(), 2);
    conn->closeDataSets();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
    EXPECT_TRUE(c.active());
    EXPECT_EQ(conn->openCount(), 0);
    // A closed query can be opened again; the count follows each open and close.
    a.open();
    EXPECT_EQ(conn->openCount(), 1);
    a.close();
    EXPECT_EQ(conn->openCount(), 0);
}

TEST_F(QueryTest, CalculatedFieldsArePerRow)
{
    Query q(conn.get(), tr.get());
    q.sql() << QStringLiteral("SELECT PNRO, NOME FROM PROC ORDER BY PDATA, PNRO");
    // A calculated field is declared before open, and onCalcFields fills it for each row as the
    // cursor moves.
    q.addCalculatedField(QStringLiteral("ROTULO"), FieldType::String, 60);
    q.onCalcFields = [](DataSet& ds) {
        ds.fieldByName(QStringLiteral("ROTULO"))
            .setAsString(ds.fieldByName(QStringLiteral("PNRO")).asString() + QLatin1Char(' ')
                         + ds.fieldByName(QStringLiteral("NOME")).asString());
    };
    q.open();
    QStringList labels;
    for (q.first(); !q.eof(); q.next())
        labels << q.fieldByName(QStringLiteral("ROTULO")).asString();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("1 JOÃO"), QStringLiteral("2 MARIA"), QStringLiteral("1 JOSÉ")}));
}

// A query reopened with the same columns keeps its field list; whatever
// changed while it was closed (the text, a required field, a display format,
// a calculated field) shows at the next open, also after an open that failed
// half-way with other columns.
TEST_F(QueryTest, ReopeningShowsWhatChangedWhileClosed)
{
    Query q(conn.get(), tr.get());
    // Lists the names of the current field definitions; this lambda hides the fixture's names().
    const auto names = [&q] {
        QStringList out;
        for (const FieldDef& d : q.fieldDefs())
            out << d.name;
        return out;
    };
    q.sql() << QStringLiteral("SELECT PNRO, NOME FROM PROC WHERE PDATA=:PDATA ORDER BY PNRO");
    q.setParam(QStringLiteral("PDATA"), QStringLiteral("20240101"));
    q.open();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("PNRO"), QStringLiteral("NOME")}));
    EXPECT_FALSE(q.fieldByName(QStringLiteral("NOME")).required());
    q.close();
    // Closing leaves no fields until the next open.
    EXPECT_EQ(q.fieldCount(), 0);
    q.open();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("PNRO"), QStringLiteral("NOME")}));
    q.close();

    // Required flag, display format and a calculated field set while closed; the calculated field
    // is placed after the columns.
    q.setRequired(QStringLiteral("NOME"), true);
    q.setDisplayFormat(QStringLiteral("PNRO"), QStringLiteral("000"));
    q.addCalculatedField(QStringLiteral("ROTULO"), FieldType::String, 20);
    q.onCalcFields = [](DataSet& ds) {
        ds.fieldByName(QStringLiteral("ROTULO")).setAsString(ds.fieldByName(QStringLiteral("NOME")).asString());
    };
    q.open();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("PNRO"), QStringLiteral("NOME"), QStringLiteral("ROTULO")}));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("NOME")).required());
    EXPECT_EQ(q.fieldByName(QStringLiteral("PNRO")).def().displayFormat, QStringLiteral("000"));
    // The first row by PNRO is JOÃO, copied into ROTULO.
    EXPECT_EQ(q.fieldByName(QStringLiteral("ROTULO")).asString(), QStringLiteral("JOÃO"));
    q.close();
    q.open();
    EXPECT_TRUE(q.fieldByName(QStringLiteral("NOME")).required());
    EXPECT_EQ(q.fieldByName(QStringLiteral("PNRO")).def().displayFormat, QStringLiteral("000"));
    q.close();

    // Other columns; the first open fails while reading its rows.
    q.sql().clear();
    // With N 1, the first row divides 10 by (1 - 1) and the open fails while reading. With N 3 it
    // gives 10 / (1 - 3) = -5.
    q.sql() << QStringLiteral("SELECT VALOR, 10 / (PNRO - CAST(:N AS INTEGER)) AS X FROM PROC WHERE PDATA=:PDATA ORDER BY PNRO");
    q.setParam(QStringLiteral("PDATA"), QStringLiteral("20240101"));
    q.setParam(QStringLiteral("N"), 1);
    EXPECT_THROW(q.open(), fb::Error);
    q.setParam(QStringLiteral("N"), 3);
    q.open();
    // The calculated field outlives the column change, while NOME, gone from the text, can no
    // longer be found.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("VALOR"), QStringLiteral("X"), QStringLiteral("ROTULO")}));
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).asCurrency(), Currency::fromCents(1050));
    EXPECT_EQ(q.fieldByName(QStringLiteral("X")).asInteger(), -5);
    EXPECT_THROW(q.fieldByName(QStringLiteral("NOME")), DataSetError);
}

// Columns are matched with display formats and calculated fields without
// regard to case, whatever case an alias is written in.
TEST_F(QueryTest, FormatsAndCalculatedFieldsMatchColumnsInAnyCase)
{
    Query q(conn.get(), tr.get());
    // Quoted aliases keep their case: Numero, rótulo, VALOR_AÇÃO.
    q.sql() << QStringLiteral("SELECT PNRO AS \"Numero\", NOME AS \"rótulo\", VALOR AS \"VALOR_AÇÃO\", FICHA FROM PROC")
            << QStringLiteral("WHERE PDATA='20240101' AND PNRO=1");
    q.setDisplayFormat(QStringLiteral("numero"), QStringLiteral("000"));
    q.setDisplayFormat(QStringLiteral("Rótulo"), QStringLiteral("[r]"));
    q.setDisplayFormat(QStringLiteral("valor_ação"), QStringLiteral("###,##0.00"));
    // FICH matches no column, as names must match in full, so FICHA gets no format. The format
    // goes to the calculated field Fich.
    q.setDisplayFormat(QStringLiteral("FICH"), QStringLiteral("x"));
    // A calculated field of a column's name is the column; others are added.
    q.addCalculatedField(QStringLiteral("RÓTULO"), FieldType::String, 40);
    q.addCalculatedField(QStringLiteral("RÓTULO2"), FieldType::String, 40);
    q.addCalculatedField(QStringLiteral("Fich"), FieldType::String, 40);
    q.open();
    QStringList nomes, formatos;
    for (const FieldDef& d : q.fieldDefs()) {
        nomes << d.name;
        formatos << d.displayFormat;
    }
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Numero"), QStringLiteral("rótulo"), QStringLiteral("VALOR_AÇÃO"),
                                  QStringLiteral("FICHA"), QStringLiteral("RÓTULO2"), QStringLiteral("Fich")}));
    EXPECT_EQ(formatos, (QStringList{QStringLiteral("000"), QStringLiteral("[r]"), QStringLiteral("###,##0.00"),
                                     QString(), QString(), QStringLiteral("x")}));
    // RÓTULO reads the column aliased rótulo, which holds NOME.
    EXPECT_EQ(q.fieldByName(QStringLiteral("RÓTULO")).asString(), QStringLiteral("JOÃO"));
}

TEST_F(QueryTest, QueryWithoutTransactionFailsClearly)
{
    // A query built without a connection or transaction fails at open with a dataset error and
    // stays inactive.
    Query q;
    q.sql() << QStringLiteral("SELECT * FROM PROC");
    EXPECT_THROW(q.open(), DataSetError);
    EXPECT_FALSE(q.active());
}

}  // namespace
