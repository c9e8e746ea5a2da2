// After a post the row is read back only when the table can change it on its
// own (a trigger, a default, a computed column) or the statements are not the
// plain ones; a plain row takes the form the database keeps without a read.
#include <gtest/gtest.h>

#include "dataset/query.h"
#include "scratch_database.h"

using namespace kolvar;
using test::kTpb;

namespace {

class QueryRefreshTest : public test::ScratchDatabase {
protected:
    QString schema() const override
    {
        return QStringLiteral(
            "CREATE TABLE PLANO (K INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), TIPO CHAR(3),\n"
            "  VALOR NUMERIC(15,2), DIA DATE, QUANDO TIMESTAMP, TAXA DOUBLE PRECISION);\n"
            "CREATE TABLE GATILHO (K INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n"
            "CREATE TABLE PADRAO (K INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20),\n"
            "  SITUACAO VARCHAR(10) DEFAULT 'ABERTO');\n"
            "CREATE TABLE CALCULO (K INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), DOBRO COMPUTED BY (K * 2));\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER GATILHO_BIU FOR GATILHO BEFORE INSERT OR UPDATE AS BEGIN NEW.NOME = UPPER(NEW.NOME); END^\n"
            "SET TERM ; ^\n");
    }

    void SetUp() override
    {
        ScratchDatabase::SetUp();
        conn = std::make_unique<fb::Connection>(path(), params());
        conn->connect();
        tr = std::make_unique<fb::Transaction>(conn.get(), kTpb);
        tr->start();
    }

    // The statements the data modules build: the refresh reads `lidas`, the
    // insert and the update write `gravadas`, the key is K.
    static void tornarGravavel(Query& q, const QString& tabela, const QStringList& lidas, const QStringList& gravadas)
    {
        q.setObjectName(QStringLiteral("Q") + tabela);
        q.sql() << QStringLiteral("SELECT * FROM %1 WHERE K = :K").arg(tabela);
        q.updateSql().refreshSql << QStringLiteral("Select ") + lidas.join(QStringLiteral(",\n  "))
                                 << QStringLiteral("from %1 where K = :K").arg(tabela);
        QStringList sets, params;
        for (const QString& c : gravadas) {
            sets << QStringLiteral("  %1 = :%1").arg(c);
            params << QLatin1Char(':') + c;
        }
        q.updateSql().modifySql << QStringLiteral("update ") + tabela << QStringLiteral("set")
                                << sets.join(QStringLiteral(",\n")) << QStringLiteral("where K = :OLD_K");
        q.updateSql().insertSql << QStringLiteral("insert into %1 (%2)").arg(tabela, gravadas.join(QStringLiteral(", ")))
                                << QStringLiteral("values (%1)").arg(params.join(QStringLiteral(", ")));
    }

    static void abrir(Query& q, int k)
    {
        q.close();
        q.setParam(QStringLiteral("K"), k);
        q.open();
    }

    // Every field of the dataset's current row against the row read afresh.
    void conferirComOBanco(Query& q, const QString& tabela)
    {
        Query lido(conn.get(), tr.get());
        lido.sql() << QStringLiteral("SELECT * FROM %1 WHERE K = :K").arg(tabela);
        lido.setParam(QStringLiteral("K"), q.fieldByName(QStringLiteral("K")).asInteger());
        lido.open();
        ASSERT_EQ(lido.recordCount(), 1);
        ASSERT_EQ(lido.fieldCount(), q.fieldCount());
        for (int i = 0; i < q.fieldCount(); ++i)
            EXPECT_EQ(q.field(i).value(), lido.field(i).value()) << q.field(i).fieldName().toStdString();
    }

    std::unique_ptr<fb::Connection> conn;
    std::unique_ptr<fb::Transaction> tr;
};

TEST_F(QueryRefreshTest, PlainRowIsNotReadBackAndTakesTheStoredForm)
{
    const QStringList colunas{"K", "NOME", "TIPO", "VALOR", "DIA", "QUANDO", "TAXA"};
    Query q(conn.get(), tr.get());
    tornarGravavel(q, QStringLiteral("PLANO"), colunas, colunas);
    abrir(q, 1);
    q.append();
    q.fieldByName(QStringLiteral("K")).setAsInteger(1);
    q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Ana Célia"));
    q.fieldByName(QStringLiteral("TIPO")).setAsString(QStringLiteral("A"));
    q.fieldByName(QStringLiteral("VALOR")).setAsCurrency(Currency::fromScaled(12345, -4));  // 1,2345
    q.fieldByName(QStringLiteral("DIA")).setAsDate(QDate(2026, 12, 16));
    q.fieldByName(QStringLiteral("QUANDO")).setAsDateTime(QDateTime(QDate(2026, 12, 16), QTime(23, 5, 7, 123)));
    q.fieldByName(QStringLiteral("TAXA")).setAsDouble(0.1);
    q.post();
    EXPECT_EQ(q.refreshCount(), 0);
    // As the database keeps it: the amount at the column's scale, the CHAR padded.
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).asCurrency(), Currency::fromScaled(123, -2));
    EXPECT_EQ(q.fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("A  "));
    conferirComOBanco(q, QStringLiteral("PLANO"));

    q.edit();
    q.fieldByName(QStringLiteral("TIPO")).setAsString(QStringLiteral("BB"));
    q.fieldByName(QStringLiteral("VALOR")).setAsCurrency(Currency::fromScaled(-50, -2));
    q.fieldByName(QStringLiteral("QUANDO")).clear();
    q.post();
    EXPECT_EQ(q.refreshCount(), 0);
    conferirComOBanco(q, QStringLiteral("PLANO"));

    // A table named in lower case in the statements is the same table.
    Query minusculas(conn.get(), tr.get());
    tornarGravavel(minusculas, QStringLiteral("plano"), {"k", "nome"}, {"k", "nome"});
    abrir(minusculas, 2);
    minusculas.append();
    minusculas.fieldByName(QStringLiteral("K")).setAsInteger(2);
    minusculas.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Bia"));
    minusculas.post();
    EXPECT_EQ(minusculas.refreshCount(), 0);
    conferirComOBanco(minusculas, QStringLiteral("PLANO"));
}

// What the table does on its own shows in the dataset after the post.
TEST_F(QueryRefreshTest, RowTheTableCanChangeIsReadBack)
{
    const struct {
        const char* tabela;
        QStringList lidas, gravadas;
        const char* campo;
        const char* esperado;  // after the insert of NOME "ana"
    } casos[] = {
        // a trigger upper-cases the name
        {"GATILHO", {"K", "NOME"}, {"K", "NOME"}, "NOME", "ANA"},
        // the insert leaves out a column with a default
        {"PADRAO", {"K", "NOME", "SITUACAO"}, {"K", "NOME"}, "SITUACAO", "ABERTO"},
        // a computed column
        {"CALCULO", {"K", "NOME", "DOBRO"}, {"K", "NOME"}, "DOBRO", "14"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        Query q(conn.get(), tr.get());
        tornarGravavel(q, QString::fromLatin1(c.tabela), c.lidas, c.gravadas);
        abrir(q, 7);
        q.append();
        q.fieldByName(QStringLiteral("K")).setAsInteger(7);
        q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("ana"));
        q.post();
        EXPECT_EQ(q.refreshCount(), 1);
        EXPECT_EQ(q.fieldByName(QString::fromLatin1(c.campo)).asString(), QString::fromLatin1(c.esperado));
        conferirComOBanco(q, QString::fromLatin1(c.tabela));
        q.edit();
        q.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("bia"));
        q.post();
        EXPECT_EQ(q.refreshCount(), 2);
        conferirComOBanco(q, QString::fromLatin1(c.tabela));
    }
    // The trigger's work after an edit too.
    Query g(conn.get(), tr.get());
    tornarGravavel(g, QStringLiteral("GATILHO"), {"K", "NOME"}, {"K", "NOME"});
    abrir(g, 7);
    EXPECT_EQ(g.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("BIA"));
}

// A column with a default written as null, or a write that is not the plain
// form, is read back as before.
TEST_F(QueryRefreshTest, DefaultWrittenAsNullOrAnotherFormIsReadBack)
{
    Query q(conn.get(), tr.get());
    const QStringList colunas{"K", "NOME", "SITUACAO"};
    tornarGravavel(q, QStringLiteral("PADRAO"), colunas, colunas);
    abrir(q, 1);
    q.append();
    q.fieldByName(QStringLiteral("K")).setAsInteger(1);
    q.post();
    EXPECT_EQ(q.refreshCount(), 1);
    conferirComOBanco(q, QStringLiteral("PADRAO"));
    q.append();
    q.fieldByName(QStringLiteral("K")).setAsInteger(2);
    q.fieldByName(QStringLiteral("SITUACAO")).setAsString(QStringLiteral("FECHADO"));
    q.post();
    EXPECT_EQ(q.refreshCount(), 1);  // a value given: nothing to read back

    Query literal(conn.get(), tr.get());
    tornarGravavel(literal, QStringLiteral("PLANO"), {"K", "NOME"}, {"K", "NOME"});
    literal.updateSql().insertSql.setLines({QStringLiteral("insert into PLANO (K, NOME) values (:K, 'FIXO')")});
    abrir(literal, 3);
    literal.append();
    literal.fieldByName(QStringLiteral("K")).setAsInteger(3);
    literal.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("digitado"));
    literal.post();
    EXPECT_EQ(literal.refreshCount(), 1);
    EXPECT_EQ(literal.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("FIXO"));
}

}  // namespace
