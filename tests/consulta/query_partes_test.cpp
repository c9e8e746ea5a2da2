// A query read in parts: the rows come in at the end as they are read, a grid
// over it inserts them instead of starting over, and anyone's close or reopen
// of the query ends the reading.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "dataset/dataset_model.h"
#include "dataset/query.h"
#include "scratch_database.h"

using namespace kolvar;
using test::kTpb;

namespace {

class QueryEmPartes : public test::ScratchDatabase {
protected:
    QString schema() const override
    {
        return QStringLiteral(
            "CREATE TABLE T (N INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n"
            "SET TERM ^ ;\n"
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
            "  WHILE (I <= 250) DO BEGIN INSERT INTO T VALUES (:I, 'N' || :I); I = I + 1; END\n"
            "END^\n"
            "SET TERM ; ^\n");
    }
    void SetUp() override
    {
        ScratchDatabase::SetUp();
        conn = std::make_unique<fb::Connection>(path(), params());
        conn->connect();
        tr = std::make_unique<fb::Transaction>(conn.get(), kTpb);
        tr->start();
        q = std::make_unique<Query>(conn.get(), tr.get());
        q->sql() << QStringLiteral("SELECT N, NOME FROM T WHERE N >= :DE ORDER BY N");
        q->setParam(QStringLiteral("DE"), 1);
    }

    std::unique_ptr<fb::Connection> conn;
    std::unique_ptr<fb::Transaction> tr;
    std::unique_ptr<Query> q;
};

}  // namespace

TEST_F(QueryEmPartes, LinhasChegamAoFimEAGradeAsInsere)
{
    DataSetModel model(q.get());
    model.setColumns({{QStringLiteral("N"), QStringLiteral("N")}, {QStringLiteral("NOME"), QStringLiteral("Nome")}});
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inseridas(&model, &QAbstractItemModel::rowsInserted);

    q->openIncremental();
    EXPECT_TRUE(q->active());
    EXPECT_TRUE(q->fetching());
    EXPECT_EQ(q->recordCount(), 0);
    EXPECT_EQ(q->fieldIndex(QStringLiteral("NOME")), 1);  // fields known before any row
    const int resetsAoAbrir = resets.count();

    EXPECT_EQ(q->fetchMore(100), 100);
    EXPECT_EQ(q->recNo(), 0);
    EXPECT_EQ(q->fieldByName(QStringLiteral("N")).asInteger(), 1);
    q->setRecNo(60);  // the clerk's place in the grid

    EXPECT_EQ(q->fetchMore(1000), 150);
    EXPECT_FALSE(q->fetching());
    EXPECT_EQ(q->fetchMore(10), 0);
    EXPECT_EQ(q->recordCount(), 250);
    EXPECT_EQ(q->recNo(), 60);
    EXPECT_EQ(q->valueAt(249, 1).toString(), QStringLiteral("N250"));
    EXPECT_EQ(model.rowCount(), 250);
    EXPECT_EQ(model.data(model.index(249, 0)).toString(), QStringLiteral("250"));

    EXPECT_EQ(resets.count(), resetsAoAbrir);
    ASSERT_EQ(inseridas.count(), 2);
    EXPECT_EQ(inseridas[0][1].toInt(), 0);
    EXPECT_EQ(inseridas[0][2].toInt(), 99);
    EXPECT_EQ(inseridas[1][1].toInt(), 100);
    EXPECT_EQ(inseridas[1][2].toInt(), 249);

    // A result read whole (open()) is not read in parts.
    q->close();
    q->open();
    EXPECT_FALSE(q->fetching());
    EXPECT_EQ(q->recordCount(), 250);
}

TEST_F(QueryEmPartes, AGradeRecebeAsLinhasAosPoucos)
{
    DataSetModel model(q.get());
    model.setColumns({{QStringLiteral("N"), QStringLiteral("N")}});
    model.setAppendInterval(60000);
    q->openIncremental();
    EXPECT_EQ(q->fetchMore(100), 100);
    EXPECT_EQ(model.rowCount(), 100);  // the first rows at once
    EXPECT_EQ(q->fetchMore(100), 100);
    EXPECT_EQ(model.rowCount(), 100);  // the next ones wait for the interval
    EXPECT_EQ(q->recordCount(), 200);
    QSignalSpy inseridas(&model, &QAbstractItemModel::rowsInserted);
    q->fetchMore(1000);
    model.showAppendedRows();  // the reading ended
    EXPECT_EQ(model.rowCount(), 250);
    ASSERT_EQ(inseridas.count(), 1);
    EXPECT_EQ(inseridas[0][1].toInt(), 100);
    EXPECT_EQ(inseridas[0][2].toInt(), 249);

    // With a short interval the waiting rows come by themselves.
    q->close();
    model.setAppendInterval(20);
    q->openIncremental();
    q->fetchMore(10);
    q->fetchMore(10);
    EXPECT_EQ(model.rowCount(), 10);
    QTRY_COMPARE(model.rowCount(), 20);
}

TEST_F(QueryEmPartes, FecharOuReabrirEncerraALeitura)
{
    q->openIncremental();
    const uint64_t primeira = q->openSerial();
    EXPECT_EQ(q->fetchMore(10), 10);

    // Someone else takes the query for a statement of their own.
    q->close();
    EXPECT_FALSE(q->fetching());
    EXPECT_EQ(q->fetchMore(10), 0);
    q->sql().clear();
    q->sql() << QStringLiteral("SELECT NOME FROM T WHERE N = 7");
    q->open();
    EXPECT_NE(q->openSerial(), primeira);
    EXPECT_EQ(q->fetchMore(10), 0);
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->field(0).asString(), QStringLiteral("N7"));
}

TEST_F(QueryEmPartes, CommitRetendoNoMeioNaoPerdeLinhas)
{
    q->openIncremental();
    EXPECT_EQ(q->fetchMore(50), 50);
    tr->commitRetaining();
    while (q->fetchMore(40, 1) > 0) {
    }
    EXPECT_EQ(q->recordCount(), 250);

    // A real commit kills the cursor: the reading ends with what it had.
    q->close();
    q->openIncremental();
    EXPECT_EQ(q->fetchMore(30), 30);
    tr->commit();
    EXPECT_EQ(q->fetchMore(30), 0);
    EXPECT_FALSE(q->fetching());
    EXPECT_EQ(q->recordCount(), 30);
}
