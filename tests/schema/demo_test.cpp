// The demo agency: balanced postings, valid tax numbers, the processes of
// particular shape the screens and benchmarks rely on, and determinism.
#include <set>

#include <QCryptographicHash>
#include <QImage>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "schema/demo.h"
#include "schema/tax_ids.h"
#include "side_connection.h"

using namespace kolvar::test;
using kolvar::fb::Value;
using kolvar::schema::DemoProcess;

namespace {

// Builds one demo pair of databases, 24 processes, once for the whole suite in a temporary folder.
// Each test opens its own connections and transactions. s_summary holds what createDemo reports:
// counts, special processes and manager credentials. The tests compare the database contents
// against it.
class Demo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The suite-wide objects are heap-allocated statics so they outlive every test.
        // TearDownTestSuite deletes the summary first, then the folder, which takes the database
        // files with it.
        s_dir = new QTemporaryDir;
        kolvar::schema::DemoOptions options;
        options.processes = 24;
        s_summary = new kolvar::schema::DemoSummary(kolvar::schema::createDemo(
            s_dir->filePath(QStringLiteral("DB_KOLVAR.GDB")), s_dir->filePath(QStringLiteral("DB_QUORVO.FDB")),
            options));
    }
    static void TearDownTestSuite()
    {
        delete s_summary;
        delete s_dir;
    }
    void SetUp() override
    {
        // The name is set before connect, and each transaction starts only after its connection is
        // up.
        registry.setDatabaseName(s_dir->filePath(QStringLiteral("DB_KOLVAR.GDB")));
        finance.setDatabaseName(s_dir->filePath(QStringLiteral("DB_QUORVO.FDB")));
        registry.connect();
        finance.connect();
        rt.start();
        ft.start();
    }
    // The first two named parameters in the SQL get the process date and number, in that order, so
    // each query must name the date before the number (:D, then :N).
    int64_t count(const QString& sql, const DemoProcess& p)
    {
        return scalar(registry, rt, sql, {Value(p.data), Value(p.nro)}).toInt64();
    }

    static QTemporaryDir* s_dir;
    static kolvar::schema::DemoSummary* s_summary;
    kolvar::fb::Connection registry;
    kolvar::fb::Connection finance;
    // These members are declared after the connections they point to, so they are built after them
    // and destroyed before them.
    kolvar::fb::Transaction rt{&registry, kTpb};
    kolvar::fb::Transaction ft{&finance, kTpb};
};

QTemporaryDir* Demo::s_dir = nullptr;
kolvar::schema::DemoSummary* Demo::s_summary = nullptr;

TEST_F(Demo, EveryPostingBalances)
{
    // Groups finance lines by posting: column 1 is the debit total, column 2 the credit total,
    // column 3 the line count.
    const auto sums = rows(finance, ft, QStringLiteral(
        "SELECT FLCCODIGO, SUM(CASE WHEN FLITIPO_LANC='D' THEN FLIVALOR ELSE 0 END), "
        "SUM(CASE WHEN FLITIPO_LANC='C' THEN FLIVALOR ELSE 0 END), COUNT(*) "
        "FROM FIN_LANCAMENTO_ITENS GROUP BY FLCCODIGO"));
    // One group per posting the summary reports. Each must balance, have at least two lines, and
    // have a positive debit total.
    ASSERT_EQ(int(sums.size()), s_summary->postings);
    for (const Row& r : sums) {
        EXPECT_EQ(r[1].toCurrency(), r[2].toCurrency()) << "posting " << r[0].toInt();
        EXPECT_GE(r[3].toInt(), 2) << "posting " << r[0].toInt();
        EXPECT_GT(r[1].toCurrency(), Currency()) << "posting " << r[0].toInt();
    }
    // No line is negative or without a side, and every account exists.
    EXPECT_EQ(scalar(finance, ft, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS WHERE FLIVALOR <= 0 OR "
                                                 "FLITIPO_LANC IS NULL OR FLITIPO_LANC NOT IN ('D','C')")).toInt(), 0);
    EXPECT_EQ(scalar(finance, ft, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS I WHERE NOT EXISTS "
                                                 "(SELECT 1 FROM FIN_PLANOCONTAS P WHERE P.FPCCODIGO = I.FPCCODIGO)")).toInt(), 0);
}

TEST_F(Demo, PaymentRowsPointAtTheirPostings)
{
    // Collects every posting code first, so each payment's LPGFINANCEIRO can be checked for a
    // matching posting.
    std::set<int> postings;
    for (const Row& r : rows(finance, ft, QStringLiteral("SELECT FLCCODIGO FROM FIN_LANCAMENTO")))
        postings.insert(r[0].toInt());
    const auto payments = rows(registry, rt, QStringLiteral("SELECT LPGCODIGO, LPGFINANCEIRO, LPGVALOR, LPGTIPO FROM LCRENAVAM_PAGAMENTO"));
    ASSERT_EQ(int(payments.size()), s_summary->paymentRows);
    for (const Row& r : payments) {
        EXPECT_TRUE(postings.count(r[1].toInt())) << "payment " << r[0].toInt();
        EXPECT_FALSE(r[2].toCurrency().isZero());
        EXPECT_TRUE(r[3].toString() == QLatin1String("C") || r[3].toString() == QLatin1String("L"));
    }
    // Money in and money out both occur.
    EXPECT_GT(scalar(registry, rt, QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO WHERE LPGVALOR < 0")).toInt(), 0);
    EXPECT_GT(scalar(finance, ft, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO WHERE FLCTIPO_LANCAMENTO='S'")).toInt(), 0);
}

TEST_F(Demo, OwnersCarryValidTaxNumbers)
{
    int cpfs = 0;
    int cnpjs = 0;
    for (const Row& r : rows(registry, rt, QStringLiteral("SELECT PROCPF_CNPJ FROM CDPROPRIETARIO"))) {
        const QString doc = r[0].toString();
        // The check is by length: an 11-character document is checked as a CPF, and any other
        // length as a CNPJ. The COUNT(DISTINCT) below, equal to the owner count, shows no document
        // repeats.
        if (doc.size() == 11) {
            EXPECT_TRUE(kolvar::schema::isValidCpf(doc)) << doc.toStdString();
            ++cpfs;
        } else {
            EXPECT_TRUE(kolvar::schema::isValidCnpj(doc)) << doc.toStdString();
            ++cnpjs;
        }
    }
    EXPECT_EQ(cpfs + cnpjs, s_summary->owners);
    EXPECT_GT(cpfs, 0);
    EXPECT_GT(cnpjs, 0);
    EXPECT_EQ(scalar(registry, rt, QStringLiteral("SELECT COUNT(DISTINCT PROCPF_CNPJ) FROM CDPROPRIETARIO")).toInt(),
              s_summary->owners);
}

TEST_F(Demo, OneVehicleHasNoPlate)
{
    const auto r = rows(registry, rt, QStringLiteral("SELECT V.VEICHASSI, R.LRPROCESSO_DATA, R.LRPROCESSO_NRO FROM CDVEICULO V "
                                                     "JOIN LCRENAVAM R ON R.LRCHASSI = V.VEICHASSI WHERE V.VEIPLACA IS NULL"));
    // Exactly one vehicle has a null plate. COUNT(DISTINCT VEIPLACA) skips the NULL, so vehicles -
    // 1 also shows every other plate is unique.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][1].toString(), s_summary->withoutPlate.data);
    EXPECT_EQ(r[0][2].toInt(), s_summary->withoutPlate.nro);
    EXPECT_EQ(scalar(registry, rt, QStringLiteral("SELECT COUNT(DISTINCT VEIPLACA) FROM CDVEICULO")).toInt(),
              s_summary->vehicles - 1);
}

TEST_F(Demo, ProcessesOfParticularShape)
{
    const auto& s = *s_summary;
    ASSERT_TRUE(s.heavy.isValid());
    // The heavy process's date key is 8 characters long. It carries 500 payments, 30 budget rows
    // and 20 bank rows.
    EXPECT_EQ(s.heavy.data.size(), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO WHERE LPGPROCESSO_DATA=:D AND LPGPROCESSO_NRO=:N"), s.heavy), 500);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_ORCAMENTO WHERE LORPROCESSO_DATA=:D AND LORPROCESSO_NRO=:N"), s.heavy), 30);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_BANCO WHERE LBPROCESSO_DATA=:D AND LBPROCESSO_NRO=:N"), s.heavy), 20);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_COMPLEMENTO WHERE LCOPROCESSO_DATA=:D AND LCOPROCESSO_NRO=:N"), s.withoutComplement), 0);
    // The withoutComplement process has no complement row, and the table holds processes - 1 rows
    // in total.
    EXPECT_EQ(scalar(registry, rt, QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_COMPLEMENTO")).toInt(), s.processes - 1);

    // Nothing stored for the standard-budget process; its service has a standard list.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_ORCAMENTO WHERE LORPROCESSO_DATA=:D AND LORPROCESSO_NRO=:N"), s.standardBudget), 0);
    EXPECT_GT(scalar(registry, rt, QStringLiteral("SELECT COUNT(*) FROM CDORCAMENTO_PADRAO P JOIN CDORCAMENTO O ON "
                                                  "O.ORCODIGO = P.ORPCODIGO WHERE P.ORPSERVICO=:S"),
                     {Value(s.standardBudgetService)}).toInt(), 2);

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM WHERE LRPROCESSO_DATA=:D AND LRPROCESSO_NRO=:N AND LRLOJA IS NULL"), s.withoutShop), 1);
}

TEST_F(Demo, AReversalPair)
{
    const DemoProcess& p = s_summary->withReversal;
    // E is the entry whose LPGESTORNO points at R, its reversal. Exactly one such pair exists for
    // this process. Their amounts are opposite and R's history starts "ESTORNO: ".
    const auto r = rows(registry, rt, QStringLiteral(
        "SELECT E.LPGVALOR, R.LPGVALOR, E.LPGFINANCEIRO, R.LPGFINANCEIRO, R.LPGHISTORICO FROM LCRENAVAM_PAGAMENTO E "
        "JOIN LCRENAVAM_PAGAMENTO R ON R.LPGCODIGO = E.LPGESTORNO "
        "WHERE E.LPGPROCESSO_DATA=:D AND E.LPGPROCESSO_NRO=:N"), {Value(p.data), Value(p.nro)});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toCurrency(), -r[0][1].toCurrency());
    EXPECT_TRUE(r[0][4].toString().startsWith(QLatin1String("ESTORNO: ")));
    // Both postings are marked; the reversal's lines mirror the entry's.
    for (int i : {2, 3})
        EXPECT_EQ(scalar(finance, ft, QStringLiteral("SELECT FLCESTORNO FROM FIN_LANCAMENTO WHERE FLCCODIGO=:C"), {r[0][i]}).toString(),
                  QStringLiteral("S"));
    // :R is named before :E, so R's posting (column 3) is bound first. Every line of E's posting
    // must have a line in R's with the same account and value on the other side; the counts must
    // be equal.
    const auto mirrored = rows(finance, ft, QStringLiteral(
        "SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS A JOIN FIN_LANCAMENTO_ITENS B ON B.FLCCODIGO=:R AND "
        "B.FPCCODIGO=A.FPCCODIGO AND B.FLIVALOR=A.FLIVALOR AND B.FLITIPO_LANC<>A.FLITIPO_LANC WHERE A.FLCCODIGO=:E"),
        {r[0][3], r[0][2]});
    EXPECT_EQ(mirrored[0][0].toInt64(),
              scalar(finance, ft, QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=:E"), {r[0][2]}).toInt64());
}

TEST_F(Demo, CatalogsAndChartOfAccounts)
{
    // Exactly one manager exists, and it is the one whose name and password the summary reports.
    EXPECT_EQ(scalar(registry, rt, QStringLiteral("SELECT COUNT(*) FROM CDUSUARIO WHERE USGERENTE='S'")).toInt(), 1);
    EXPECT_EQ(scalar(registry, rt, QStringLiteral("SELECT COUNT(*) FROM CDUSUARIO WHERE USNOME=:N AND USSENHA=:S AND USGERENTE='S'"),
                     {Value(s_summary->managerName), Value(s_summary->managerPassword)}).toInt(), 1);
    for (const char* table : {"CDMUNICIPIO", "CDMARCAMODELO", "CDCOR", "CDCOMBUSTIVEL", "CDESPECIE", "CDCATEGORIA",
                              "CDTIPO", "CDSERVICO", "CDFINANCIADORA", "CDLOJA", "CDORCAMENTO", "CDORCAMENTO_PADRAO"})
        EXPECT_GT(scalar(registry, rt, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 2) << table;

    // Every budget item is posted to an account of the chart.
    std::set<QString> accounts;
    for (const Row& r : rows(finance, ft, QStringLiteral("SELECT FPCCODIGO FROM FIN_PLANOCONTAS")))
        accounts.insert(r[0].toString());
    for (const Row& r : rows(registry, rt, QStringLiteral("SELECT ORCOD_PLANO_CONTAS FROM CDORCAMENTO")))
        EXPECT_TRUE(accounts.count(r[0].toString())) << r[0].toString().toStdString();
    // These account codes must exist, and each prefix must have at least two accounts under it.
    for (const char* code : {"1.01.01", "8.01.01", "2.01.23", "5.04.06", "5.04.07", "5.04.11"})
        EXPECT_TRUE(accounts.count(QString::fromLatin1(code))) << code;
    for (const char* prefix : {"1.01.02.", "1.01.06.", "1.01.08.", "1.01.09."})
        EXPECT_GE(scalar(finance, ft, QStringLiteral("SELECT COUNT(*) FROM FIN_PLANOCONTAS WHERE FPCCODIGO LIKE :P"),
                         {Value(QString::fromLatin1(prefix) + QLatin1Char('%'))}).toInt(), 2) << prefix;
    EXPECT_GT(scalar(finance, ft, QStringLiteral("SELECT COUNT(*) FROM FIN_BANCO")).toInt(), 5);
}

TEST_F(Demo, CompanyRecordWithJpegLogo)
{
    const auto r = rows(registry, rt, QStringLiteral("SELECT EMFANTASIA, EMLOGOMARCA FROM CDEMPRESA"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FALSE(r[0][0].toString().isEmpty());
    const QByteArray logo = r[0][1].toBytes();
    ASSERT_GT(logo.size(), 100);
    // FF D8 is the JPEG start-of-image marker. The data must also decode as JPG and be 360 pixels
    // wide.
    EXPECT_TRUE(logo.startsWith("\xFF\xD8"));
    QImage image;
    EXPECT_TRUE(image.loadFromData(logo, "JPG"));
    EXPECT_EQ(image.width(), 360);
}

TEST_F(Demo, GuidesOfSeveralServiceCodes)
{
    std::set<int> codes;
    int withoutCode = 0;
    // Guides with a null service code are counted apart from the codes collected in the set.
    for (const Row& r : rows(registry, rt, QStringLiteral("SELECT LBSERVICO_DETRAN FROM LCRENAVAM_BANCO"))) {
        if (r[0].isNull())
            ++withoutCode;
        else
            codes.insert(r[0].toInt());
    }
    EXPECT_GT(withoutCode, 0);
    for (int code : {1, 61, 62, 11, 12, 8})  // each fee row, and a code that counts in none
        EXPECT_TRUE(codes.count(code)) << code;
}

TEST_F(Demo, AccessHistoriesAndActiveFlags)
{
    // Only some processes have an access history: at least one, and fewer than the process count.
    // The first history contains " INCLUIU O PROCESSO".
    EXPECT_EQ(scalar(registry, rt, QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_ACESSO")).toInt(), s_summary->accessHistories);
    EXPECT_GT(s_summary->accessHistories, 0);
    EXPECT_LT(s_summary->accessHistories, s_summary->processes);
    const QString text = scalar(registry, rt, QStringLiteral("SELECT FIRST 1 LAHISTORICO FROM LCRENAVAM_ACESSO")).toString();
    EXPECT_TRUE(text.contains(QLatin1String(" INCLUIU O PROCESSO"))) << text.toStdString();
    // Active processes are "S" or empty; some are not active.
    EXPECT_GT(scalar(registry, rt, QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM WHERE LRATIVO IS NULL")).toInt(), 0);
    EXPECT_GT(scalar(registry, rt, QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM WHERE LRATIVO = 'N'")).toInt(), 0);
}

TEST_F(Demo, GeneratorsContinueAfterTheDemoRows)
{
    // For each key, the value generatorValue reports must equal the column's MAX + 1, so rows
    // added later get keys after the demo rows.
    for (const auto& [generator, table, column] :
         {std::tuple{"GEN_LCRENAVAM_PAGAMENTO", "LCRENAVAM_PAGAMENTO", "LPGCODIGO"},
          std::tuple{"GEN_LCRENAVAM_ORCAMENTO", "LCRENAVAM_ORCAMENTO", "LORCODIGO"},
          std::tuple{"ULTIMA_FICHA", "LCRENAVAM", "LRFICHA"}}) {
        const int64_t next = registry.generatorValue(QString::fromLatin1(generator));
        const int64_t max = scalar(registry, rt, QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(column), QLatin1String(table))).toInt64();
        EXPECT_EQ(next, max + 1) << generator;
    }
    const int64_t next = finance.generatorValue(QStringLiteral("GEN_FIN_LANCAMENTO"));
    EXPECT_EQ(next, scalar(finance, ft, QStringLiteral("SELECT MAX(FLCCODIGO) FROM FIN_LANCAMENTO")).toInt64() + 1);
}

// A digest of the rows of a few tables, in key order.
QByteArray digest(const QString& registryName, const QString& financeName)
{
    // Uses its own connections and transactions, so it can read any pair of files. Rows are read
    // in key order, so the digest depends only on their content.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    kolvar::fb::Connection r(registryName);
    kolvar::fb::Connection f(financeName);
    r.connect();
    f.connect();
    kolvar::fb::Transaction rt(&r, kTpb);
    kolvar::fb::Transaction ft(&f, kTpb);
    rt.start();
    ft.start();
    auto add = [&](kolvar::fb::Connection& c, kolvar::fb::Transaction& t, const char* sql) {
        for (const Row& row : rows(c, t, QString::fromLatin1(sql)))
            for (const Value& v : row)
                hash.addData(v.toString().toUtf8() + '|');
    };
    add(r, rt, "SELECT * FROM LCRENAVAM ORDER BY LRPROCESSO_DATA, LRPROCESSO_NRO");
    add(r, rt, "SELECT * FROM LCRENAVAM_PAGAMENTO ORDER BY LPGCODIGO");
    add(r, rt, "SELECT * FROM CDPROPRIETARIO ORDER BY PROCODIGO");
    add(f, ft, "SELECT * FROM FIN_LANCAMENTO_ITENS ORDER BY FLCCODIGO, FPCCODIGO, FLITIPO_LANC");
    return hash.result();
}

// Two fresh demos built with the same options in separate folders must hash the same, showing the
// fill is deterministic.
TEST(DemoFill, SameOptionsSameRows)
{
    kolvar::schema::DemoOptions options;
    options.processes = 9;
    options.heavyProcess = false;
    QTemporaryDir a;
    QTemporaryDir b;
    for (QTemporaryDir* d : {&a, &b})
        kolvar::schema::createDemo(d->filePath(QStringLiteral("r.gdb")), d->filePath(QStringLiteral("f.fdb")), options);
    EXPECT_EQ(digest(a.filePath(QStringLiteral("r.gdb")), a.filePath(QStringLiteral("f.fdb"))),
              digest(b.filePath(QStringLiteral("r.gdb")), b.filePath(QStringLiteral("f.fdb"))));
}

TEST(DemoFill, ProcessKeysAreDateTextAndNumber)
{
    kolvar::schema::DemoOptions options;
    options.processes = 7;
    options.heavyProcess = false;
    options.lastDay = QDate(2026, 12, 16);
    QTemporaryDir d;
    const auto s = kolvar::schema::createDemo(d.filePath(QStringLiteral("r.gdb")), d.filePath(QStringLiteral("f.fdb")), options);
    // With heavyProcess off, the summary reports no heavy process.
    EXPECT_FALSE(s.heavy.isValid());
    kolvar::fb::Connection r(d.filePath(QStringLiteral("r.gdb")));
    r.connect();
    kolvar::fb::Transaction t(&r, kTpb);
    t.start();
    // With seven processes, the last key in sorted order carries lastDay as yyyyMMdd text. Every
    // date key parses in that form and every number is at least 1.
    const auto keys = rows(r, t, QStringLiteral("SELECT LRPROCESSO_DATA, LRPROCESSO_NRO FROM LCRENAVAM ORDER BY 1, 2"));
    ASSERT_EQ(keys.size(), 7u);
    EXPECT_EQ(keys.back()[0].toString(), QStringLiteral("20261216"));
    for (const Row& k : keys) {
        EXPECT_TRUE(QDate::fromString(k[0].toString(), QStringLiteral("yyyyMMdd")).isValid());
        EXPECT_GE(k[1].toInt(), 1);
    }
}

}  // namespace
