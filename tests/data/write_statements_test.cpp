// The four write statements built from a table's columns and key.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tables.h"
#include "write_statements.h"

using namespace kolvar::data;

TEST(WriteStatements, OneKeyTableInTheCatalogLayout)
{
    // The catalog's hand-written statements use this very layout; its refresh
    // and delete name the columns in table order.
    const WriteStatements s = buildWriteStatements(writableTable(QStringLiteral("CDORCAMENTO")));
    // Refresh selects by the current key values, while modify and remove match the row by its OLD_
    // values, so a changed key still finds the stored row.
    EXPECT_EQ(s.refresh, QStringList({"Select ", "  ORCODIGO,", "  ORDESCRICAO,", "  ORCOD_PLANO_CONTAS",
                                      "from CDORCAMENTO ", "where", "  ORCODIGO = :ORCODIGO"}));
    // Every set line except the last ends with a comma; the key column is set too.
    EXPECT_EQ(s.modify, QStringList({"update CDORCAMENTO", "set", "  ORCODIGO = :ORCODIGO,",
                                     "  ORDESCRICAO = :ORDESCRICAO,", "  ORCOD_PLANO_CONTAS = :ORCOD_PLANO_CONTAS",
                                     "where", "  ORCODIGO = :OLD_ORCODIGO"}));
    EXPECT_EQ(s.insert, QStringList({"insert into CDORCAMENTO", "  (ORCODIGO, ORDESCRICAO, ORCOD_PLANO_CONTAS)",
                                     "values", "  (:ORCODIGO, :ORDESCRICAO, :ORCOD_PLANO_CONTAS)"}));
    EXPECT_EQ(s.remove, QStringList({"delete from CDORCAMENTO", "where", "  ORCODIGO = :OLD_ORCODIGO"}));
}

TEST(WriteStatements, ReproducesTheCatalogStatementsForTheirColumnOrder)
{
    // The catalog's modify and insert list the columns in another order; given
    // that order the builder writes exactly those texts.
    const WriteStatements s = buildWriteStatements(
        QStringLiteral("CDORCAMENTO"), {"ORCOD_PLANO_CONTAS", "ORCODIGO", "ORDESCRICAO"}, {"ORCODIGO"});
    EXPECT_EQ(s.modify, QStringList({"update CDORCAMENTO", "set", "  ORCOD_PLANO_CONTAS = :ORCOD_PLANO_CONTAS,",
                                     "  ORCODIGO = :ORCODIGO,", "  ORDESCRICAO = :ORDESCRICAO", "where",
                                     "  ORCODIGO = :OLD_ORCODIGO"}));
    EXPECT_EQ(s.insert, QStringList({"insert into CDORCAMENTO", "  (ORCOD_PLANO_CONTAS, ORCODIGO, ORDESCRICAO)",
                                     "values", "  (:ORCOD_PLANO_CONTAS, :ORCODIGO, :ORDESCRICAO)"}));
}

TEST(WriteStatements, CompositeKeyJoinsConditionsWithAnd)
{
    const WriteStatements s = buildWriteStatements(writableTable(QStringLiteral("LCRENAVAM_VALOR")));
    const QStringList keyOld = {"  LVPROCESSO_DATA = :OLD_LVPROCESSO_DATA and",
                                "  LVPROCESSO_NRO = :OLD_LVPROCESSO_NRO and",
                                "  LVCOD_PLANO_CONTAS = :OLD_LVCOD_PLANO_CONTAS"};
    EXPECT_EQ(s.remove, QStringList({"delete from LCRENAVAM_VALOR", "where"}) + keyOld);
    // The last four lines of modify are the where line and the three key conditions.
    EXPECT_EQ(s.modify.mid(s.modify.size() - 4), QStringList({"where"}) + keyOld);
    // The modify statement sets every column, the key columns too.
    EXPECT_EQ(s.modify.at(2), QStringLiteral("  LVPROCESSO_DATA = :LVPROCESSO_DATA,"));
    // Index 2 is the first set line, so index 10 is the ninth, and it has no trailing comma:
    // LCRENAVAM_VALOR has nine columns, with LVVALOR_RECEBIDO last.
    EXPECT_EQ(s.modify.at(2 + 8), QStringLiteral("  LVVALOR_RECEBIDO = :LVVALOR_RECEBIDO"));
    EXPECT_EQ(s.refresh.mid(s.refresh.size() - 3),
              QStringList({"  LVPROCESSO_DATA = :LVPROCESSO_DATA and", "  LVPROCESSO_NRO = :LVPROCESSO_NRO and",
                           "  LVCOD_PLANO_CONTAS = :LVCOD_PLANO_CONTAS"}));
}

TEST(WriteStatements, EveryWritableTableNamesEveryColumnOnce)
{
    for (const QString& name : writableTableNames()) {
        SCOPED_TRACE(name.toStdString());
        const TableDef& t = writableTable(name);
        const WriteStatements s = buildWriteStatements(t);
        const QString modify = s.modify.join('\n');
        const QString insert = s.insert.join('\n');
        const QString refresh = s.refresh.join('\n');
        for (const QString& c : t.columns) {
            // A set line ends in a comma, or in the newline before where for the last column. The
            // leading space keeps a longer name ending in c from matching, and the sum being
            // exactly 1 catches a missing or a repeated column.
            EXPECT_EQ(modify.count(QStringLiteral(" ") + c + QStringLiteral(" = :") + c + QStringLiteral(",")) +
                          modify.count(QStringLiteral(" ") + c + QStringLiteral(" = :") + c + QStringLiteral("\n")),
                      1)
                << c.toStdString();
            // Looser checks: insert and refresh only have to mention each column somewhere.
            EXPECT_TRUE(insert.contains(QStringLiteral(":") + c)) << c.toStdString();
            EXPECT_TRUE(refresh.contains(QStringLiteral("  ") + c)) << c.toStdString();
        }
        for (const QString& k : t.keys)
            EXPECT_TRUE(s.remove.join('\n').contains(k + QStringLiteral(" = :OLD_") + k)) << k.toStdString();
    }
}

TEST(WriteStatements, RefusesAKeyThatIsNotAColumn)
{
    // A key outside the columns, an empty key list and an empty column list all throw
    // invalid_argument; a table not in the writable list throws out_of_range.
    EXPECT_THROW(buildWriteStatements(QStringLiteral("T"), {"A", "B"}, {"C"}), std::invalid_argument);
    EXPECT_THROW(buildWriteStatements(QStringLiteral("T"), {"A"}, {}), std::invalid_argument);
    EXPECT_THROW(buildWriteStatements(QStringLiteral("T"), {}, {"A"}), std::invalid_argument);
    EXPECT_THROW(writableTable(QStringLiteral("CDLOJA")), std::out_of_range);
}

TEST(WriteStatements, KeysOfTheProcessTables)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"LCRENAVAM", {"LRPROCESSO_DATA", "LRPROCESSO_NRO"}},
        {"CDPROPRIETARIO", {"PROCODIGO"}},
        {"LCRENAVAM_BANCO", {"LB_INDICE"}},
        {"FIN_LANCAMENTO_ITENS", {"FLCCODIGO", "FLCUNIDADE", "FPCCODIGO", "FLITIPO_LANC"}},
        {"FIN_CARTAO", {"FCTCODIGO", "FLCCODIGO", "FLCUNIDADE"}},
        {"LCRENAVAM_ORCAMENTO", {"LORCODIGO"}},
    };
    // QStringList equality follows order, so the order of each table's keys is fixed as well.
    for (const auto& [table, keys] : cases)
        EXPECT_EQ(writableTable(QString::fromLatin1(table)).keys, keys) << table;
    EXPECT_EQ(writableTable(QStringLiteral("LCRENAVAM")).columns.size(), 84);
}
