// The schemas hold every column, key and generator the system relies on, with
// the types and required flags the data modules declare, in WIN1252.
#include <map>
#include <set>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "expected_columns.h"
#include "fb/error.h"
#include "schema/schema.h"
#include "side_connection.h"

using namespace kolvar::test;
using kolvar::fb::Value;

namespace {

// One column as read from the system tables. The type is the text typeText builds, so it can be
// compared with the expected tables as a string. The required flag combines the column's own null
// flag with its domain's. The charset is checked only for text types.
struct ActualColumn {
    QString type;
    bool notNull = false;
    QString charset;
};

// Maps Firebird's RDB$FIELD_TYPE code to the type text the expectations use. Character types take
// the character length, not the byte length. An unknown code comes out as "TYPE n", so a failure
// message shows the raw code.
QString typeText(int type, int subType, int scale, int precision, int length)
{
    switch (type) {
    case 7:
    case 8:
    case 16:
        // The scale is stored negative. A column on code 16 with precision 15 and scale -2 gives
        // NUMERIC(15,2); with scale 0 it stays BIGINT.
        if (scale < 0)
            return QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(-scale);
        return type == 7 ? QStringLiteral("SMALLINT") : type == 8 ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 12: return QStringLiteral("DATE");
    case 35: return QStringLiteral("TIMESTAMP");
    case 37: return QStringLiteral("VARCHAR(%1)").arg(length);
    case 14: return QStringLiteral("CHAR(%1)").arg(length);
    // Sub-type 1 is a text blob, which expectColumns then holds to WIN1252. Every other sub-type
    // reads as binary and escapes the charset check.
    case 261: return subType == 1 ? QStringLiteral("BLOB TEXT") : QStringLiteral("BLOB BINARY");
    default: return QStringLiteral("TYPE %1").arg(type);
    }
}

// Only the two database files are shared by the tests of this suite. Each test opens its own
// attachments in SetUp and starts its own transactions on them.
class Schema : public ::testing::Test {
protected:
    // Both databases are created once for all the checks of this file.
    static void SetUpTestSuite()
    {
        // On the heap so the directory, and both files in it, live until TearDownTestSuite. If the
        // directory is invalid, ASSERT_TRUE returns before any database is created.
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        kolvar::schema::createRegistryDatabase(s_dir->filePath(QStringLiteral("DB_KOLVAR.GDB")), {},
                                               kolvar::schema::Writes::Async);
        kolvar::schema::createFinanceDatabase(s_dir->filePath(QStringLiteral("DB_QUORVO.FDB")), {},
                                              kolvar::schema::Writes::Async);
    }
    // Deleting the QTemporaryDir removes the directory with both database files in it. The pointer
    // is reset so no later use reaches freed memory.
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    // rt and ft are bound to these connections at construction, so they can start only after both
    // connect calls.
    void SetUp() override
    {
        registry.setDatabaseName(s_dir->filePath(QStringLiteral("DB_KOLVAR.GDB")));
        finance.setDatabaseName(s_dir->filePath(QStringLiteral("DB_QUORVO.FDB")));
        registry.connect();
        finance.connect();
        rt.start();
        ft.start();
    }

    // Reads every column of the user tables, where a null system flag counts as 0, keyed
    // "TABLE.COLUMN", for example "CDCOR.CRCOR". TRIM removes the padding of the system tables'
    // CHAR names, so keys match the expected names. COALESCE takes the column's null flag before
    // its domain's, and treats both null as nullable.
    static std::map<QString, ActualColumn> columns(kolvar::fb::Connection& c, kolvar::fb::Transaction& t)
    {
        std::map<QString, ActualColumn> out;
        const auto r = rows(c, t, QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
            "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), "
            "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), TRIM(CS.RDB$CHARACTER_SET_NAME) "
            "FROM RDB$RELATION_FIELDS RF "
            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
        for (const Row& row : r) {
            ActualColumn a;
            // The indexes follow the select list: field type, sub-type, scale, precision and
            // character length.
            a.type = typeText(row[2].toInt(), row[3].toInt(), row[4].toInt(), row[5].toInt(), row[6].toInt());
            a.notNull = row[7].toInt() != 0;
            a.charset = row[8].toString();
            // Built the same way as the key in expectColumns, so the lookup there matches.
            out[row[0].toString() + QLatin1Char('.') + row[1].toString()] = a;
        }
        return out;
    }

    // Each expected column must exist, with the same type text and required flag. VARCHAR, CHAR
    // and BLOB TEXT columns must also be in WIN1252. A missing column adds a failure and the loop
    // goes on, so one run lists every missing column.
    template <size_t N>
    static void expectColumns(const ExpectedColumn (&expected)[N], const std::map<QString, ActualColumn>& actual,
                              const std::set<QString>& allowedExtras)
    {
        std::set<QString> seen;
        for (const ExpectedColumn& e : expected) {
            const QString key = QString::fromLatin1(e.table) + QLatin1Char('.') + QString::fromLatin1(e.column);
            seen.insert(key);
            const auto it = actual.find(key);
            if (it == actual.end()) {
                ADD_FAILURE() << "missing column " << key.toStdString();
                continue;
            }
            EXPECT_EQ(it->second.type.toStdString(), e.type) << key.toStdString();
            EXPECT_EQ(it->second.notNull, e.notNull) << key.toStdString();
            if (it->second.type.startsWith(QLatin1String("VARCHAR")) || it->second.type.startsWith(QLatin1String("CHAR"))
                || it->second.type == QLatin1String("BLOB TEXT"))
                EXPECT_EQ(it->second.charset.toStdString(), "WIN1252") << key.toStdString();
        }
        // The second pass makes the check exact: any actual column that is neither expected nor in
        // allowedExtras fails.
        for (const auto& [key, column] : actual) {
            if (!seen.count(key))
                EXPECT_TRUE(allowedExtras.count(key)) << "unexpected column " << key.toStdString();
        }
    }

    // Reads each table's primary key columns in key order through the index segments of its
    // constraint. Ordering by relation, then segment position, fills each list in key order, e.g.
    // the four columns of FIN_LANC_CHEQUE. A table without a primary key gets no entry.
    static std::map<QString, QStringList> primaryKeys(kolvar::fb::Connection& c, kolvar::fb::Transaction& t)
    {
        std::map<QString, QStringList> out;
        for (const Row& row : rows(c, t, QStringLiteral(
                 "SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                 "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                 "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY 1, S.RDB$FIELD_POSITION")))
            out[row[0].toString()] << row[1].toString();
        return out;
    }

    // Only user generators count, where a null system flag is taken as 0.
    static std::set<QString> generators(kolvar::fb::Connection& c, kolvar::fb::Transaction& t)
    {
        std::set<QString> out;
        for (const Row& row : rows(c, t, QStringLiteral(
                 "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
            out.insert(row[0].toString());
        return out;
    }

    static QTemporaryDir* s_dir;
    kolvar::fb::Connection registry;
    kolvar::fb::Connection finance;
    kolvar::fb::Transaction rt{&registry, kTpb};
    kolvar::fb::Transaction ft{&finance, kTpb};
};

// The static member needs this definition outside the class. It starts null until SetUpTestSuite
// runs.
QTemporaryDir* Schema::s_dir = nullptr;

TEST_F(Schema, RegistryHoldsEveryColumnWithItsType)
{
    // LCRENAVAM_PENDENCIA is selected whole; its columns besides the key are the schema's.
    expectColumns(kRegistryColumns, columns(registry, rt),
                  {QStringLiteral("LCRENAVAM_PENDENCIA.LPDESCRICAO"), QStringLiteral("LCRENAVAM_PENDENCIA.LPDATA"),
                   QStringLiteral("LCRENAVAM_PENDENCIA.LPUSUARIO"), QStringLiteral("LCRENAVAM_PENDENCIA.LPRESOLVIDA")});
}

TEST_F(Schema, FinanceHoldsExactlyTheFinanceColumns)
{
    // Empty extras: the finance columns must match the expected list exactly, with nothing left
    // over.
    expectColumns(kFinanceColumns, columns(finance, ft), {});
}

TEST_F(Schema, RowKeysAreTheIdentifyingColumns)
{
    const std::map<QString, QStringList> expected = {
        {"LCRENAVAM", {"LRPROCESSO_DATA", "LRPROCESSO_NRO"}},
        {"LCRENAVAM_COMPLEMENTO", {"LCOPROCESSO_DATA", "LCOPROCESSO_NRO"}},
        {"LCRENAVAM_ORCAMENTO", {"LORCODIGO"}},
        {"LCRENAVAM_PAGAMENTO", {"LPGCODIGO"}},
        {"LCRENAVAM_TAXA", {"LTXCODIGO"}},
        {"LCRENAVAM_BANCO", {"LB_INDICE"}},
        {"LCRENAVAM_VALOR", {"LVPROCESSO_DATA", "LVPROCESSO_NRO", "LVCOD_PLANO_CONTAS"}},
        {"LCRENAVAM_PENDENCIA", {"LPPROCESSO_DATA", "LPPROCESSO_NRO", "LPINDICE"}},
        {"LCRENAVAM_ACESSO", {"LAPROCESSO_DATA", "LAPROCESSO_NRO"}},
        {"LCRENAVAM_OBSERVACAO", {"LOPROCESSO_DATA", "LOPROCESSO_NRO"}},
        {"CDVEICULO", {"VEICHASSI"}},
        {"CDPROPRIETARIO", {"PROCODIGO"}},
        {"CDORCAMENTO", {"ORCODIGO"}},
        {"CDLOJA", {"LJCODIGO"}},
        {"CDUSUARIO", {"USCODIGO"}},
        {"CDMUNICIPIO", {"MUCODIGO"}},
        {"CDMARCAMODELO", {"MMCODIGO"}},
        {"CDCOR", {"CRCODIGO"}},
        {"CDCOMBUSTIVEL", {"CBCODIGO"}},
        {"CDESPECIE", {"ESCODIGO"}},
        {"CDCATEGORIA", {"CTCODIGO"}},
        {"CDTIPO", {"TPCODIGO"}},
        {"CDSERVICO", {"SCCODIGO"}},
        {"CDFINANCIADORA", {"FNCODIGO"}},
    };
    // Map equality checks the set of tables and the column order of each key. An extra, missing or
    // reordered key column fails, as does a primary key on an unlisted table.
    EXPECT_EQ(primaryKeys(registry, rt), expected);

    const std::map<QString, QStringList> expectedFinance = {
        {"FIN_LANCAMENTO", {"FLCCODIGO", "FLCUNIDADE"}},
        {"FIN_PLANOCONTAS", {"FPCCODIGO"}},
        {"FIN_CHEQUE", {"FCHCODIGO", "FCHUNIDADE"}},
        {"FIN_LANC_CHEQUE", {"FLCCODIGO", "FCHCODIGO", "FLCUNIDADE", "FCHUNIDADE"}},
        {"FIN_CARTAO", {"FCTCODIGO"}},
        {"FIN_DEPOSITO_BANCO", {"FDBCODIGO"}},
        {"FIN_FINANCIAMENTO", {"FINCODIGO"}},
        {"FIN_BANCO", {"FBCCODIGO"}},
    };
    EXPECT_EQ(primaryKeys(finance, ft), expectedFinance);
}

TEST_F(Schema, GeneratorsOfBothDatabases)
{
    // Set equality, so an extra generator fails just as a missing one does.
    EXPECT_EQ(generators(registry, rt),
              (std::set<QString>{"ULTIMA_FICHA", "GEN_LCRENAVAM_ORCAMENTO", "GEN_LCRENAVAM_PAGAMENTO"}));
    EXPECT_EQ(generators(finance, ft),
              (std::set<QString>{"GEN_FIN_LANCAMENTO", "GEN_FIN_CHEQUE", "GEN_FIN_CARTAO", "GEN_FIN_DEPOSITO_BANCO",
                                 "GEN_FIN_FINANCIAMENTO"}));
}

TEST_F(Schema, DefaultCharacterSetIsWin1252)
{
    // Each connection gets a transaction of its own here, alongside the rt or ft that SetUp
    // already started on it.
    for (auto* pair : {&registry, &finance}) {
        kolvar::fb::Transaction t(pair, kTpb);
        t.start();
        // RDB$DATABASE holds the database's default character set, the one used by columns
        // declared without their own.
        EXPECT_EQ(scalar(*pair, t, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(),
                  QStringLiteral("WIN1252"));
    }
}

TEST_F(Schema, AccentedTextRoundTrips)
{
    // "ç", "ã", "É" are single WIN1252 bytes: a varchar(8) holds eight of them.
    execute(registry, rt, QStringLiteral("INSERT INTO CDCOR (CRCODIGO, CRCOR) VALUES (1, :N)"),
            {Value(QStringLiteral("AÇÃO É ÔNIBUS"))});
    execute(registry, rt, QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO) VALUES (:D, 1)"),
            {Value(QStringLiteral("ÇÃÉÍÓÚÀÜ"))});
    EXPECT_EQ(scalar(registry, rt, QStringLiteral("SELECT CRCOR FROM CDCOR WHERE CRCODIGO = 1")).toString(),
              QStringLiteral("AÇÃO É ÔNIBUS"));
    EXPECT_EQ(scalar(registry, rt, QStringLiteral("SELECT LRPROCESSO_DATA FROM LCRENAVAM")).toString(),
              QStringLiteral("ÇÃÉÍÓÚÀÜ"));
    // Rolled back so these rows never reach the database files the other tests of the suite share.
    rt.rollback();
}

TEST_F(Schema, DdlIsCompiledIn)
{
    // A program without the source tree still has the schema.
    EXPECT_TRUE(kolvar::schema::registryDdl().contains(QLatin1String("CREATE TABLE LCRENAVAM (")));
    EXPECT_TRUE(kolvar::schema::financeDdl().contains(QLatin1String("CREATE TABLE FIN_LANCAMENTO_ITENS (")));
    // MultilineOption makes ^ match at the start of every line. So any line that begins with
    // CREATE DATABASE, indented or not and in any case, fails the check. A mention in the middle
    // of a line does not.
    const QRegularExpression createDatabase(QStringLiteral("^\\s*CREATE\\s+DATABASE"),
                                            QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(kolvar::schema::registryDdl().contains(createDatabase));
    EXPECT_FALSE(kolvar::schema::financeDdl().contains(createDatabase));
}

// Uses its own directory rather than the suite's, so the shared databases are untouched.
TEST(SchemaCreation, AnExistingFileIsNotOverwritten)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("DB_KOLVAR.GDB"));
    kolvar::schema::createRegistryDatabase(name, {}, kolvar::schema::Writes::Async);
    // The second call uses the default parameters and must throw because the file exists.
    EXPECT_THROW(kolvar::schema::createRegistryDatabase(name), kolvar::fb::Error);
    kolvar::fb::Connection c(name);
    c.connect();  // still the database created first
    kolvar::fb::Transaction t(&c, kTpb);
    t.start();
    // The refused second creation left the file a working database that still has its tables.
    EXPECT_EQ(scalar(c, t, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'LCRENAVAM'")).toInt(), 1);
}

}  // namespace
