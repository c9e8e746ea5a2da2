/*
 * Runs Connection against a scratch database seeded with table T (rows 1 to 3) and two generators,
 * covering connecting, error text, generator draws, the registry of open data sets and the sharing
 * of prepared statements. Every test builds its own Connection from path() and params(), connects
 * it and starts a Transaction before making any Statement. A Statement's text is set, then its
 * parameters are bound, then it is opened or executed. Probe is registered on a connection to
 * observe when closeDataSets or disconnect closes what is open.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fb/error.h"
#include "scratch_database.h"

using namespace kolvar::fb;

namespace {

// Its schema is what the expected values below are traced from: three rows in T, and GEN_T and
// GEN_U drawn for the first time here.
class ConnectionTest : public kolvar::test::ScratchDatabase {
protected:
    QString schema() const override
    {
        // GEN_T and GEN_U are created without a start value, and the tests expect the first draw
        // with increment 1 to return 1.
        return QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n"
            "CREATE GENERATOR GEN_T;\n"
            "CREATE GENERATOR GEN_U;\n"
            "INSERT INTO T VALUES (1, 'UM');\n"
            "INSERT INTO T VALUES (2, 'DOIS');\n"
            "INSERT INTO T VALUES (3, 'TRES');\n");
    }
};

// Records that the connection closed it. connection must be set before registering, because the
// close callback dereferences it.
struct Probe : OpenOnConnection {
    Connection* connection = nullptr;
    bool closed = false;
    void closeOnConnection() override
    {
        closed = true;
        // Removes itself from the registry from inside the close callback, so closeDataSets runs
        // while the set it walks is shrinking.
        connection->unregisterOpen(this);
    }
};

TEST_F(ConnectionTest, ConnectsAndDisconnects)
{
    Connection c(path(), params());
    EXPECT_FALSE(c.connected());
    c.connect();
    EXPECT_TRUE(c.connected());
    c.connect();  // again: nothing happens
    c.disconnect();
    EXPECT_FALSE(c.connected());
    // A second disconnect on a closed connection must not throw; an escaping exception would fail
    // the test.
    c.disconnect();
}

TEST_F(ConnectionTest, MissingFileGivesFirebirdMessageAndCodesWithoutThePassword)
{
    // The password has a value that can be found in text, so the test can check that the error
    // message never echoes it.
    Connection c(m_dir.filePath(QStringLiteral("nao_existe.fdb")),
                 {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=S3cr3tPw"),
                  QStringLiteral("lc_ctype=WIN1252")});
    try {
        c.connect();
        FAIL() << "connected to a missing file";
    } catch (const Error& e) {
        EXPECT_FALSE(e.codes().empty());
        EXPECT_TRUE(e.hasCode(isc::ioError)) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("nao_existe.fdb"))) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("S3cr3tPw")));
        EXPECT_FALSE(e.isLockConflict());
    }
    EXPECT_FALSE(c.connected());
}

TEST_F(ConnectionTest, UnknownParameterIsRefusedWithoutItsValue)
{
    // The key is misspelled on purpose: the refusal must name the unknown key but leave out its
    // value.
    Connection c(path(), {QStringLiteral("user_name=SYSDBA"), QStringLiteral("pasword=S3cr3tPw")});
    try {
        c.connect();
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("pasword")));
        EXPECT_FALSE(e.message().contains(QStringLiteral("S3cr3tPw")));
    }
}

TEST_F(ConnectionTest, GeneratorValues)
{
    Connection c(path(), params());
    c.connect();
    // GEN_T starts at 0. The first draw gives 1, the lower-case name reaches the same generator
    // and gives 2, increment 10 gives 12, and a draw inside the transaction gives 13.
    EXPECT_EQ(c.generatorValue(QStringLiteral("GEN_T")), 1);
    EXPECT_EQ(c.generatorValue(QStringLiteral("gen_t")), 2);
    EXPECT_EQ(c.generatorValue(QStringLiteral("GEN_T"), 10), 12);
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    EXPECT_EQ(c.generatorValue(QStringLiteral("GEN_T"), 1, &t), 13);
    // A name with SQL appended must be refused, not spliced into the query that draws the value.
    EXPECT_THROW(c.generatorValue(QStringLiteral("GEN_T, 1) from rdb$database; --")), Error);
    EXPECT_THROW(c.generatorValue(QStringLiteral("NO_SUCH_GEN")), Error);
}

TEST_F(ConnectionTest, TwoGeneratorsDrawnInTurnEachKeepTheirOwnOrder)
{
    Connection c(path(), params());
    c.connect();
    // Trace of the draws: GEN_T goes 1, 2, then +5 to 7, then +1 to 8, and GEN_U goes 1, 2, 7, 8,
    // 13. Interleaving them shows that each generator keeps its own count whatever the case of the
    // name.
    const struct {
        const char* name;
        int64_t increment;
        int64_t expected;
    } draws[] = {{"GEN_T", 1, 1}, {"GEN_U", 1, 1},  {"GEN_T", 1, 2},  {"gen_u", 1, 2}, {"GEN_U", 5, 7},
                 {"GEN_T", 5, 7}, {"GEN_U", 1, 8}, {"GEN_T", 1, 8}, {"GEN_U", 5, 13}};
    for (const auto& d : draws)
        EXPECT_EQ(c.generatorValue(QString::fromLatin1(d.name), d.increment), d.expected) << d.name << " " << d.increment;
    // A name refused once is refused again, not remembered as good.
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(c.generatorValue(QStringLiteral("GEN_T; --")), Error);
}

TEST_F(ConnectionTest, CloseDataSetsClosesEveryRegisteredOne)
{
    Connection c(path(), params());
    c.connect();
    Probe a, b;
    a.connection = b.connection = &c;
    c.registerOpen(&a);
    c.registerOpen(&b);
    // Registering a again is not counted twice, so two entries remain.
    c.registerOpen(&a);
    EXPECT_EQ(c.openCount(), 2);
    c.closeDataSets();
    EXPECT_TRUE(a.closed);
    EXPECT_TRUE(b.closed);
    EXPECT_EQ(c.openCount(), 0);
}

// The transaction holds an uncommitted insert of row 9 when the connection drops. A count of 3
// after reconnecting shows the insert was rolled back, not committed.
TEST_F(ConnectionTest, DisconnectRollsBackAndClosesWhatIsOpen)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    s.sql() << QStringLiteral("INSERT INTO T VALUES (9, 'NOVE')");
    s.execute();
    Probe p;
    p.connection = &c;
    c.registerOpen(&p);
    c.disconnect();
    EXPECT_TRUE(p.closed);
    EXPECT_FALSE(t.active());

    c.connect();
    Transaction t2(&c, kolvar::test::kTpb);
    t2.start();
    Statement q(&c, &t2);
    q.sql() << QStringLiteral("SELECT COUNT(*) FROM T");
    q.open();
    ASSERT_TRUE(q.fetch());
    EXPECT_EQ(q.value(0).toInt(), 3);
}

// Each pass closes the statement, clears the text, sets the same two lines again and rebinds ID,
// yet only one prepared form is made.
TEST_F(ConnectionTest, ReopeningTheSameTextReusesThePreparedStatement)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    QStringList names;
    for (int id = 1; id <= 3; ++id) {
        s.close();
        s.sql().clear();
        s.sql() << QStringLiteral("SELECT NOME FROM T") << QStringLiteral("WHERE ID=:ID");
        s.setParam(QStringLiteral("ID"), id);
        s.open();
        ASSERT_TRUE(s.fetch());
        names << s.value(QStringLiteral("NOME")).toString();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("UM"), QStringLiteral("DOIS"), QStringLiteral("TRES")}));
    EXPECT_EQ(c.preparedStatementCount(), 1);

    // A later transaction reuses it too (the cache is per transaction object).
    t.commit();
    t.start();
    // The text is unchanged across the commit, so only ID is rebound. The open is allowed without
    // close() because commit already closed the cursor.
    s.setParam(QStringLiteral("ID"), 2);
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toString(), QStringLiteral("DOIS"));
    EXPECT_EQ(c.preparedStatementCount(), 1);
}

// Two texts that differ only in their parameters' names share one prepared
// statement; each binds by its own names.
TEST_F(ConnectionTest, TextsDifferingOnlyInParameterNamesBindByTheirOwnNames)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    // The second text rewrites to the same positional SQL as the first, with only the parameter
    // name changed. The count of 1 shows that the prepared form is matched without regard to
    // names, while each text binds by its own name.
    const struct {
        const char* texto;
        const char* nome;
        int id;
        const char* esperado;
    } casos[] = {{"SELECT NOME FROM T WHERE ID=:ID", "ID", 1, "UM"},
                 {"SELECT NOME FROM T WHERE ID=:COD", "COD", 2, "DOIS"},
                 {"SELECT NOME FROM T WHERE ID=:ID", "ID", 3, "TRES"}};
    for (const auto& caso : casos) {
        s.close();
        s.sql().setLines({QString::fromLatin1(caso.texto)});
        s.setParam(QString::fromLatin1(caso.nome), caso.id);
        s.open();
        ASSERT_TRUE(s.fetch()) << caso.texto;
        EXPECT_EQ(s.value(0).toString(), QString::fromLatin1(caso.esperado));
    }
    EXPECT_EQ(c.preparedStatementCount(), 1);
}

// A transaction keeps one statement per fixed text: found again by the text,
// prepared once, handed back unbound and closed, bound by position.
TEST_F(ConnectionTest, ATransactionKeepsOneStatementPerTextBoundByPosition)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    const char* texto = "SELECT NOME FROM T WHERE ID = :ID OR NOME = :NOME ORDER BY ID";
    // t.statement returns a reference to a statement kept by the transaction. Positions follow the
    // placeholders: 0 is ID and 1 is NOME.
    Statement& s = t.statement(texto);
    s.setParam(0, 2);
    s.setParam(1, QStringLiteral("TRES"));
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toString(), QStringLiteral("DOIS"));
    // The text has two placeholders, so position 2 is out of range and throws, and so does -1.
    EXPECT_THROW(s.setParam(2, 1), Error);
    EXPECT_THROW(s.setParam(-1, 1), Error);

    // The same text from another buffer is the same statement, its cursor
    // closed and nothing of the previous use bound.
    const QByteArray copia(texto);
    // The lookup goes by the characters of the text, not by the pointer, so a copy in another
    // buffer finds the same object.
    Statement& outra = t.statement(copia.constData());
    EXPECT_EQ(&outra, &s);
    EXPECT_FALSE(s.isOpen());
    EXPECT_FALSE(s.isParamBound(QStringLiteral("ID")));
    // The statement was handed back unbound, so opening it before binding throws.
    EXPECT_THROW(s.open(), Error);
    // Binding by the lower-case name and then by position gives WHERE ID = 3 OR NOME = 'UM', which
    // returns UM (ID 1) and then TRES (ID 3) because of ORDER BY ID.
    s.setParam(QStringLiteral("nome"), QStringLiteral("UM"));
    s.setParam(0, 3);
    s.open();
    QStringList nomes;
    while (s.fetch())
        nomes << s.value(0).toString();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("UM"), QStringLiteral("TRES")}));

    // A buffer that held that text and now holds another is the other text's
    // statement, and back again.
    char buffer[128];
    // The same buffer is filled in turn with different texts, so a lookup keyed on the address
    // would return the wrong statement.
    std::strcpy(buffer, texto);
    EXPECT_EQ(&t.statement(buffer), &s);
    std::strcpy(buffer, "SELECT ID FROM T WHERE NOME = :NOME");
    Statement& porNome = t.statement(buffer);
    EXPECT_NE(&porNome, &s);
    EXPECT_EQ(porNome.paramNames(), QStringList{QStringLiteral("NOME")});
    std::strcpy(buffer, texto);
    EXPECT_EQ(&t.statement(buffer), &s);
    EXPECT_EQ(&t.statement(texto), &s);

    // A write on a text of its own, across a commit; one prepared form each.
    t.commit();
    t.start();
    for (int id = 4; id <= 5; ++id) {
        Statement& inclui = t.statement("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)");
        EXPECT_NE(&inclui, &s);
        inclui.setParam(0, id);
        // Value() binds NULL, so both inserted rows (4 and 5) have a null NOME, which is why the
        // count below is 2.
        inclui.setParam(1, Value());
        inclui.execute();
    }
    EXPECT_EQ(kolvar::test::scalar(c, t, QStringLiteral("SELECT COUNT(*) FROM T WHERE NOME IS NULL")).toInt(), 2);
    // The insert ran in two passes across a commit and was prepared once; the test expects three
    // prepared forms on the connection at this point.
    EXPECT_EQ(c.preparedStatementCount(), 3);
}

TEST_F(ConnectionTest, TwoCursorsOnTheSameTextAtOnce)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    // Two Statement objects with one text keep separate cursors: a stays on ID 1 while b has moved
    // to ID 2.
    Statement a(&c, &t), b(&c, &t);
    for (Statement* s : {&a, &b}) {
        s->sql() << QStringLiteral("SELECT ID FROM T ORDER BY ID");
        s->open();
    }
    ASSERT_TRUE(a.fetch());
    ASSERT_TRUE(b.fetch());
    ASSERT_TRUE(b.fetch());
    EXPECT_EQ(a.value(0).toInt(), 1);
    EXPECT_EQ(b.value(0).toInt(), 2);
}

TEST_F(ConnectionTest, UnboundOrUnknownParametersAreRefused)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    s.sql() << QStringLiteral("SELECT NOME FROM T WHERE ID=:ID OR NOME=:NOME");
    s.setParam(QStringLiteral("ID"), 1);
    // An unknown name is refused at bind time, before anything runs.
    EXPECT_THROW(s.setParam(QStringLiteral("IDX"), 1), Error);
    try {
        s.open();
        FAIL();
    } catch (const Error& e) {
        // Opening with NOME unbound must fail, and the message must name the missing parameter.
        EXPECT_TRUE(e.message().contains(QStringLiteral("NOME"))) << e.what();
    }
    // Changing the text drops the old values.
    s.sql().clear();
    s.sql() << QStringLiteral("SELECT NOME FROM T WHERE ID=:ID");
    EXPECT_FALSE(s.isParamBound(QStringLiteral("ID")));
    EXPECT_THROW(s.open(), Error);
    // Names are matched without case, so "id" binds ID.
    s.setParam(QStringLiteral("id"), 1);
    s.open();
    EXPECT_TRUE(s.fetch());
}

TEST_F(ConnectionTest, SyntaxErrorCarriesFirebirdText)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    s.sql() << QStringLiteral("SELEC * FROM T");
    try {
        s.open();
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Token unknown"))) << e.what();
        // The message keeps the engine's own wording, and code() is non-zero.
        EXPECT_NE(e.code(), 0);
    }
}

TEST_F(ConnectionTest, ExecuteReportsRowsAffected)
{
    Connection c(path(), params());
    c.connect();
    Transaction t(&c, kolvar::test::kTpb);
    t.start();
    Statement s(&c, &t);
    s.sql() << QStringLiteral("UPDATE T SET NOME=NOME WHERE ID>=:ID");
    s.setParam(QStringLiteral("ID"), 2);
    s.execute();
    // ID >= 2 matches rows 2 and 3.
    EXPECT_EQ(s.rowsAffected(), 2);

    // The count is asked of the engine only when read: it stays the count of
    // each statement's own last write when another statement runs the same
    // prepared form, when the text changes and after the commit.
    Statement outra(&c, &t);
    s.setParam(QStringLiteral("ID"), 3);
    // Trace: s with ID 3 updates 1 row, and outra with ID 1 updates 3. inclui copies rows 1 and 2
    // as 11 and 12, so it reports 2. s with ID 100 updates 0. After its text becomes the DELETE,
    // inclui still reports 2. The DELETE of ID > 11 removes only row 12, so it reports 1.
    s.execute();
    outra.sql() << QStringLiteral("UPDATE T SET NOME=NOME WHERE ID>=:ID");
    outra.setParam(QStringLiteral("ID"), 1);
    outra.execute();
    EXPECT_EQ(outra.rowsAffected(), 3);
    EXPECT_EQ(s.rowsAffected(), 1);
    Statement inclui(&c, &t);
    inclui.sql() << QStringLiteral("INSERT INTO T (ID, NOME) SELECT ID + 10, NOME FROM T WHERE ID <= :ID");
    inclui.setParam(QStringLiteral("ID"), 2);
    inclui.execute();
    s.setParam(QStringLiteral("ID"), 100);
    s.execute();
    inclui.sql().clear();
    inclui.sql() << QStringLiteral("DELETE FROM T WHERE ID > :ID");
    EXPECT_EQ(inclui.rowsAffected(), 2);
    inclui.setParam(QStringLiteral("ID"), 11);
    inclui.execute();
    t.commit();
    EXPECT_EQ(inclui.rowsAffected(), 1);
    EXPECT_EQ(s.rowsAffected(), 0);
    // A select run by execute() changes nothing.
    t.start();
    s.sql().clear();
    s.sql() << QStringLiteral("SELECT COUNT(*) FROM T");
    // A SELECT run through execute() writes nothing, so its count is 0.
    s.execute();
    EXPECT_EQ(s.rowsAffected(), 0);
}

}  // namespace
