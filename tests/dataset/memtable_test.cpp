/*
 * Tests the in-memory table against the dataset behaviour the screens depend on. A fixture defines
 * and opens a five-field budget table, and add appends and posts a row. The tests cover
 * navigation, null handling, aggregate sums, the before-post and after-insert handlers, state
 * rules and notification batching. They also cover required and generated fields, calculated
 * fields worked out on read, and field definition changes around open and close.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "dataset/memtable.h"

using namespace kolvar;

namespace {

// The budget table of the ledger screen, as the screen defines it.
class Budget : public ::testing::Test {
protected:
    // Fields are added before open; while the table is open its fields cannot change.
    void SetUp() override
    {
        t.setObjectName(QStringLiteral("CdsOrcamento"));
        t.addField(QStringLiteral("CODIGO"), FieldType::Integer);
        t.addField(QStringLiteral("PLANOCONTAS"), FieldType::String, 7);
        t.addField(QStringLiteral("SERVICO"), FieldType::String, 45);
        t.addField(QStringLiteral("VALOR_LOJA"), FieldType::Currency);
        t.addField(QStringLiteral("VALOR_CLIENTE"), FieldType::Currency);
        t.open();
    }

    // Amounts are in cents; PLANOCONTAS is left null.
    void add(int codigo, const QString& servico, int64_t loja, int64_t cliente)
    {
        t.append();
        t.fieldByName(QStringLiteral("CODIGO")).setAsInteger(codigo);
        t.fieldByName(QStringLiteral("SERVICO")).setAsString(servico);
        t.fieldByName(QStringLiteral("VALOR_LOJA")).setAsCurrency(Currency::fromCents(loja));
        t.fieldByName(QStringLiteral("VALOR_CLIENTE")).setAsCurrency(Currency::fromCents(cliente));
        t.post();
    }

    // The Field returned here writes through to the current row, which is what every setter call
    // in these tests relies on.
    Field f(const char* name) { return t.fieldByName(QString::fromLatin1(name)); }

    MemTable t;
};

TEST_F(Budget, AppendPostAndNavigate)
{
    EXPECT_TRUE(t.active());
    EXPECT_TRUE(t.isEmpty());
    // An empty open table is at eof at once, so a first/next loop over it runs zero times.
    EXPECT_TRUE(t.eof());
    add(1, QStringLiteral("TRANSFERÊNCIA"), 5000, 0);
    add(2, QStringLiteral("LICENCIAMENTO"), 0, 12000);
    add(3, QStringLiteral("PLACA"), 100, 200);
    EXPECT_EQ(t.recordCount(), 3);

    QStringList seen;
    for (t.first(); !t.eof(); t.next())
        seen << f("SERVICO").asString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("TRANSFERÊNCIA"), QStringLiteral("LICENCIAMENTO"),
                                 QStringLiteral("PLACA")}));
    EXPECT_EQ(f("CODIGO").asInteger(), 3);  // eof stays on the last row

    // locate moves to the matching row and returns true; recNo is zero-based, so CODIGO 2 is recNo
    // 1.
    ASSERT_TRUE(t.locate(QStringLiteral("CODIGO"), 2));
    EXPECT_EQ(f("SERVICO").asString(), QStringLiteral("LICENCIAMENTO"));
    EXPECT_FALSE(t.locate(QStringLiteral("CODIGO"), 9));
    EXPECT_EQ(t.recNo(), 1);  // stays put
    // From recNo 1 the first prior reaches row 0; the second sets bof without moving.
    t.prior();
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 0);
}

TEST_F(Budget, NullsReadAsZeroButKnowTheyAreNull)
{
    t.append();
    EXPECT_TRUE(f("VALOR_LOJA").isNull());
    // A null currency reads as the default Currency and a null string as an empty QString; only
    // isNull tells these apart from real values.
    EXPECT_EQ(f("VALOR_LOJA").asCurrency(), Currency());
    EXPECT_EQ(f("SERVICO").asString(), QString());
    // An empty string is a value, not null; only clear makes the field null again.
    f("SERVICO").setAsString(QString());
    EXPECT_FALSE(f("SERVICO").isNull());
    f("SERVICO").clear();
    EXPECT_TRUE(f("SERVICO").isNull());
}

TEST_F(Budget, AggregatesFollowPostsAndHaveNoValueWhenEmpty)
{
    // A sum over no rows is an empty optional, not zero.
    EXPECT_FALSE(t.aggregateSum(QStringLiteral("VALOR_LOJA")).has_value());
    add(1, QStringLiteral("A"), 5000, 100);
    add(2, QStringLiteral("B"), 2550, 0);
    // 5000 + 2550 = 7550 cents.
    EXPECT_EQ(*t.aggregateSum(QStringLiteral("VALOR_LOJA")), Currency::fromCents(7550));
    EXPECT_EQ(*t.aggregateSum(QStringLiteral("VALOR_CLIENTE")), Currency::fromCents(100));

    // Unposted changes do not count yet.
    t.first();
    t.edit();
    f("VALOR_LOJA").setAsCurrency(Currency::fromCents(8000));
    EXPECT_EQ(*t.aggregateSum(QStringLiteral("VALOR_LOJA")), Currency::fromCents(7550));
    t.append();  // posts the edit first
    // The first row now holds 8000: 8000 + 2550 = 10550.
    EXPECT_EQ(*t.aggregateSum(QStringLiteral("VALOR_LOJA")), Currency::fromCents(10550));
    f("VALOR_LOJA").setAsCurrency(Currency::fromCents(1));
    // The new row's 1 cent is not posted, so it is not summed, and the row is not counted in
    // recordCount.
    EXPECT_EQ(*t.aggregateSum(QStringLiteral("VALOR_LOJA")), Currency::fromCents(10550));
    EXPECT_EQ(t.recordCount(), 2);
    t.cancel();

    t.first();
    // Deleting the first row (8000) leaves 2550.
    t.deleteRecord();
    EXPECT_EQ(*t.aggregateSum(QStringLiteral("VALOR_LOJA")), Currency::fromCents(2550));
    // emptyDataSet drops every row but keeps the table open.
    t.emptyDataSet();
    EXPECT_TRUE(t.active());
    EXPECT_FALSE(t.aggregateSum(QStringLiteral("VALOR_LOJA")).has_value());
}

TEST_F(Budget, BeforePostAbortKeepsTheEditAndCancelRestores)
{
    add(1, QStringLiteral("A"), 0, 0);
    int posts = 0;
    t.beforePost = [](DataSet&) { throw Abort(); };
    t.afterPost = [&](DataSet&) { ++posts; };
    t.edit();
    f("VALOR_LOJA").setAsCurrency(Currency::fromReais(80));
    // An Abort from beforePost leaves post: the table stays in Edit with the typed 80, and
    // afterPost is not called.
    EXPECT_THROW(t.post(), Abort);
    EXPECT_EQ(t.state(), DataSet::State::Edit);
    EXPECT_EQ(f("VALOR_LOJA").asCurrency(), Currency::fromReais(80));
    EXPECT_EQ(posts, 0);
    t.cancel();
    // add posted 0 cents, so cancel brings back an amount equal to Currency().
    EXPECT_EQ(f("VALOR_LOJA").asCurrency(), Currency());
    EXPECT_EQ(t.state(), DataSet::State::Browse);
}

TEST_F(Budget, BeforePostMayCancelThenAbortAndTheOldAmountComesBack)
{
    add(1, QStringLiteral("A"), 3000, 0);
    t.beforePost = [](DataSet& ds) {
        // The handler cancels before throwing, so the edit is discarded and the posted 3000 cents
        // are current again.
        if (ds.fieldByName(QStringLiteral("VALOR_LOJA")).asCurrency() > Currency()) {
            ds.cancel();
            throw Abort();
        }
    };
    t.edit();
    f("VALOR_LOJA").setAsCurrency(Currency::fromReais(80));
    EXPECT_THROW(t.post(), Abort);
    EXPECT_EQ(t.state(), DataSet::State::Browse);
    EXPECT_EQ(f("VALOR_LOJA").asCurrency(), Currency::fromCents(3000));

    // Filling empty amounts with zero in the handler is what gets posted.
    t.beforePost = [](DataSet& ds) {
        // A change made inside beforePost is part of the row that post writes.
        if (ds.fieldByName(QStringLiteral("VALOR_CLIENTE")).isNull())
            ds.fieldByName(QStringLiteral("VALOR_CLIENTE")).setAsCurrency(Currency());
    };
    t.edit();
    f("VALOR_CLIENTE").clear();
    t.post();
    EXPECT_FALSE(f("VALOR_CLIENTE").isNull());
}

TEST_F(Budget, AfterInsertCanRefuseTheNewRow)
{
    add(1, QStringLiteral("A"), 100, 0);
    bool allowed = false;
    t.afterInsert = [&](DataSet& ds) {
        if (!allowed) {
            // cancel inside afterInsert undoes the append: the state is Browse again and no row is
            // added.
            ds.cancel();
            return;
        }
        // Values set here are real values, not nulls, as the isNull check below shows.
        ds.fieldByName(QStringLiteral("VALOR_LOJA")).setAsCurrency(Currency());
        ds.fieldByName(QStringLiteral("VALOR_CLIENTE")).setAsCurrency(Currency());
    };
    t.append();
    EXPECT_EQ(t.state(), DataSet::State::Browse);
    EXPECT_EQ(t.recordCount(), 1);
    allowed = true;
    t.append();
    EXPECT_EQ(t.state(), DataSet::State::Insert);
    EXPECT_EQ(f("VALOR_LOJA").asCurrency(), Currency());
    EXPECT_FALSE(f("VALOR_LOJA").isNull());
}

TEST_F(Budget, EditingNeedsEditState)
{
    add(1, QStringLiteral("A"), 0, 0);
    // Writing in Browse throws DataSetError, and so does asking for an unknown field name.
    EXPECT_THROW(f("SERVICO").setAsString(QStringLiteral("X")), DataSetError);
    EXPECT_THROW(t.fieldByName(QStringLiteral("NAO_EXISTE")), DataSetError);
    t.edit();
    // Non-numeric text on an integer field raises fb::Error rather than DataSetError; numeric text
    // converts.
    EXPECT_THROW(f("CODIGO").setAsString(QStringLiteral("abc")), kolvar::fb::Error);
    f("CODIGO").setAsString(QStringLiteral("42"));
    EXPECT_EQ(f("CODIGO").asInteger(), 42);
    // A text longer than the field keeps the field's size.
    f("PLANOCONTAS").setAsString(QStringLiteral("6.01.123456"));
    // Size 7 keeps the first seven characters of "6.01.123456".
    EXPECT_EQ(f("PLANOCONTAS").asString(), QStringLiteral("6.01.12"));
    t.post();
}

TEST_F(Budget, EditOnAnEmptyTableStartsARow)
{
    t.edit();
    // With no row to change, edit on an empty table starts an insert.
    EXPECT_EQ(t.state(), DataSet::State::Insert);
}

TEST_F(Budget, DeleteWhileInsertingCancels)
{
    add(1, QStringLiteral("A"), 0, 0);
    t.append();
    // deleteRecord during Insert drops the pending row; the posted row stays current.
    t.deleteRecord();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(f("CODIGO").asInteger(), 1);
}

TEST_F(Budget, DisableControlsHoldsNotificationsUntilEnabled)
{
    QSignalSpy resets(&t, &DataSet::dataReset);
    QSignalSpy rows(&t, &DataSet::rowChanged);
    t.disableControls();
    // disableControls nests, so two calls need two enableControls before notifications resume.
    t.disableControls();
    add(1, QStringLiteral("A"), 0, 0);
    add(2, QStringLiteral("B"), 0, 0);
    t.enableControls();
    EXPECT_EQ(resets.count(), 0);
    t.enableControls();
    // The held-back changes come out as a single dataReset, not as one rowChanged per row.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(rows.count(), 0);
    t.edit();
    f("SERVICO").setAsString(QStringLiteral("C"));
    // Once enabled again, a field change notifies rowChanged.
    EXPECT_GE(rows.count(), 1);
}

TEST(MemTable, RequiredFieldsAndGeneratorsAndCalculatedFields)
{
    MemTable t;
    // The fourth argument marks ID as required.
    t.addField(QStringLiteral("ID"), FieldType::Integer, 0, true);
    t.addField(QStringLiteral("VALOR"), FieldType::Currency);
    t.addCalculatedField(QStringLiteral("DOBRO"), FieldType::Currency);
    int next = 10;
    // The generator fills ID on each append, so the first row gets 10.
    t.setGeneratorField(QStringLiteral("ID"), [&] { return Value(next++); });
    int calcs = 0;
    t.onCalcFields = [&](DataSet& ds) {
        ++calcs;
        ds.fieldByName(QStringLiteral("DOBRO"))
            .setAsCurrency(ds.fieldByName(QStringLiteral("VALOR")).asCurrency() * 2);
    };
    t.open();
    t.append();
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID")).asInteger(), 10);
    t.fieldByName(QStringLiteral("VALOR")).setAsCurrency(Currency::fromCents(150));
    t.post();
    // 150 cents doubled is 300.
    EXPECT_EQ(t.fieldByName(QStringLiteral("DOBRO")).asCurrency(), Currency::fromCents(300));
    EXPECT_GT(calcs, 0);
    // Outside onCalcFields, code cannot write a calculated field.
    EXPECT_THROW(t.fieldByName(QStringLiteral("DOBRO")).setAsCurrency(Currency()), DataSetError);

    t.append();  // the generator runs even when the row is dropped
    t.cancel();
    t.append();
    // The three appends used 10, 11 and 12; the cancelled row still took 11.
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID")).asInteger(), 12);
    t.fieldByName(QStringLiteral("ID")).clear();
    try {
        t.post();
        FAIL();
    } catch (const DataSetError& e) {
        // post refuses a null required field with this message and leaves the row in Insert.
        EXPECT_EQ(e.message(), QStringLiteral("O campo 'ID' precisa ter um valor."));
    }
    EXPECT_EQ(t.state(), DataSet::State::Insert);
}

TEST(MemTable, FieldsAreFixedWhileOpenAndRowsGoOnClose)
{
    MemTable t;
    // open with no fields defined throws.
    EXPECT_THROW(t.open(), DataSetError);
    t.addField(QStringLiteral("CONTA"), FieldType::String, 18);
    t.open();
    EXPECT_THROW(t.addField(QStringLiteral("X"), FieldType::Integer), DataSetError);
    t.append();
    t.fieldByName(QStringLiteral("CONTA")).setAsString(QStringLiteral("6.01.07"));
    t.post();
    t.close();
    EXPECT_FALSE(t.active());
    t.open();
    // close drops the rows but keeps the field definitions.
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(t.fieldCount(), 1);

    // Fields changed while closed show at the next open.
    t.close();
    t.addField(QStringLiteral("VALOR"), FieldType::Currency);
    t.open();
    EXPECT_EQ(t.fieldCount(), 2);
    EXPECT_EQ(t.fieldByName(QStringLiteral("VALOR")).dataType(), FieldType::Currency);
    t.close();
    // clearFields is done while closed, so CONTA is gone after the next open.
    t.clearFields();
    t.addField(QStringLiteral("ID"), FieldType::Integer);
    t.open();
    EXPECT_EQ(t.fieldCount(), 1);
    EXPECT_EQ(t.fieldIndex(QStringLiteral("CONTA")), -1);
    EXPECT_EQ(t.fieldIndex(QStringLiteral("ID")), 0);
}

}  // namespace

// Calculated fields are worked out when read: rows nobody reads cost no
// handler call (a lookup per row in the finance screens), and a read after a
// change sees the change.
TEST(MemTable, CalculatedFieldsAreWorkedOutWhenRead)
{
    MemTable t;
    t.addField(QStringLiteral("VALOR"), FieldType::Currency);
    t.addCalculatedField(QStringLiteral("DOBRO"), FieldType::Currency);
    int calcs = 0;
    t.onCalcFields = [&](DataSet& ds) {
        ++calcs;
        ds.fieldByName(QStringLiteral("DOBRO")).setAsCurrency(ds.fieldByName(QStringLiteral("VALOR")).asCurrency() * 2);
    };
    t.open();
    for (int cents : {100, 200, 300}) {
        t.append();
        t.fieldByName(QStringLiteral("VALOR")).setAsCurrency(Currency::fromCents(cents));
        t.post();
    }
    // Posting three rows calls no handler, because nothing has read DOBRO yet.
    EXPECT_EQ(calcs, 0);
    // Row 1, column 1 is 200 cents doubled; the second read of the unchanged row does not call the
    // handler again, so calcs stays 1.
    EXPECT_EQ(t.valueAt(1, 1).toCurrency(), Currency::fromCents(400));
    EXPECT_EQ(t.valueAt(1, 1).toCurrency(), Currency::fromCents(400));
    EXPECT_EQ(calcs, 1);

    t.setRecNo(1);
    t.edit();
    t.fieldByName(QStringLiteral("VALOR")).setAsCurrency(Currency::fromCents(50));
    // The edit buffer is worked out on read: 50 × 2 = 100.
    EXPECT_EQ(t.fieldByName(QStringLiteral("DOBRO")).asCurrency(), Currency::fromCents(100));
    // Until the post the totals keep the row as it was.
    EXPECT_EQ(t.aggregateSum(QStringLiteral("DOBRO")), Currency::fromCents(1200));
    t.post();
    EXPECT_EQ(t.aggregateSum(QStringLiteral("DOBRO")), Currency::fromCents(900));
    // locate also matches calculated fields: 600 belongs to the 300-cent row at recNo 2.
    EXPECT_TRUE(t.locate(QStringLiteral("DOBRO"), Value(Currency::fromCents(600))));
    EXPECT_EQ(t.recNo(), 2);
    t.cancel();

    // A handler that fails leaves a view's cell empty and the reader in code gets the error.
    t.onCalcFields = [](DataSet&) { throw DataSetError(QStringLiteral("sem conta")); };
    t.first();
    t.edit();
    t.fieldByName(QStringLiteral("VALOR")).setAsCurrency(Currency::fromCents(70));
    // Reading through the field passes on the handler's error.
    EXPECT_THROW(t.fieldByName(QStringLiteral("DOBRO")).value(), DataSetError);
    t.fieldByName(QStringLiteral("VALOR")).setAsCurrency(Currency::fromCents(80));
    // valueAt gives null for the failing cell instead of throwing.
    EXPECT_TRUE(t.valueAt(0, 1).isNull());
}
