/*
 * Tests that DataSetModel shows a MemTable's fields as table columns and that FieldBinding ties
 * single widgets to one field, both following the table's current row. The fixture builds a
 * four-field table with two posted rows and maps two of its fields to model columns. Each test
 * then reads cells, headers and flags, or edits through setData or a widget, and checks what
 * reached the table. Cell edits pass through the table's edit and post, so the beforePost and
 * afterPost hooks see them. A refused value leaves the table in Browse and the shown value as it
 * was.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>

#include "dataset/dataset_model.h"
#include "dataset/field_binding.h"
#include "dataset/memtable.h"

using namespace kolvar;

namespace {

class Views : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.addField(QStringLiteral("CODIGO"), FieldType::Integer);
        t.addField(QStringLiteral("SERVICO"), FieldType::String, 45);
        t.addField(QStringLiteral("VALOR_LOJA"), FieldType::Currency);
        t.addField(QStringLiteral("OBS"), FieldType::Memo);
        // The tests below expect this format to group thousands with a dot and show two decimals
        // after a comma, e.g. 123456 cents shown as "1.234,56".
        t.setDisplayFormat(QStringLiteral("VALOR_LOJA"), QStringLiteral("###,##0.00"));
        t.open();
        // Amounts are in cents: 123456 shows as "1.234,56" and -5 as "-0,05", the two values the
        // formats test checks.
        add(1, QStringLiteral("TRANSFERÊNCIA"), 123456);
        add(2, QStringLiteral("PLACA"), -5);
        // Only SERVICO and VALOR_LOJA become columns, so CODIGO and OBS stay hidden and
        // columnCount is 2; the true on SERVICO matches that column not being editable in the
        // flags test.
        model.setColumns({{QStringLiteral("SERVICO"), QStringLiteral("Serviço"), 352, true},
                          {QStringLiteral("VALOR_LOJA"), QStringLiteral("Loja"), 80}});
    }

    // Appends and posts one row, leaving OBS unset, so a memo bound to such a row shows empty
    // text.
    void add(int codigo, const QString& servico, int64_t cents)
    {
        t.append();
        t.fieldByName(QStringLiteral("CODIGO")).setAsInteger(codigo);
        t.fieldByName(QStringLiteral("SERVICO")).setAsString(servico);
        t.fieldByName(QStringLiteral("VALOR_LOJA")).setAsCurrency(Currency::fromCents(cents));
        t.post();
    }

    MemTable t;
    // The model is built before the table is opened; its row count follows the table's state and
    // drops to 0 once the table is closed.
    DataSetModel model{&t};
};

TEST_F(Views, ShowsColumnsWithCaptionsAndFormats)
{
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Serviço"));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("TRANSFERÊNCIA"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("1.234,56"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("-0,05"));
    // EditRole gives the amount without group separators, the form an editor starts from.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::EditRole).toString(), QStringLiteral("1234,56"));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    model.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(Views, FollowsRowsAddedAndRemoved)
{
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    add(3, QStringLiteral("VISTORIA"), 0);
    EXPECT_EQ(model.rowCount(), 3);
    t.deleteRecord();
    EXPECT_EQ(model.rowCount(), 2);
    // Only a lower bound, since one append or delete may reset the model more than once.
    EXPECT_GE(resets.count(), 2);
    t.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(Views, CellEditsGoThroughEditAndPost)
{
    int posts = 0;
    t.afterPost = [&](DataSet&) { ++posts; };
    // "1.000,50" is read as 100050 cents for row 1, so the column sum becomes 100050 + 123456 =
    // 223506.
    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("1.000,50")));
    EXPECT_EQ(posts, 1);
    // The edit leaves the table's current record on the edited row.
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t.fieldByName(QStringLiteral("VALOR_LOJA")).asCurrency(), Currency::fromCents(100050));
    EXPECT_EQ(*t.aggregateSum(QStringLiteral("VALOR_LOJA")), Currency::fromCents(223506));

    // An empty cell posts as null; the table's handler may turn it into zero.
    t.beforePost = [](DataSet& ds) {
        if (ds.fieldByName(QStringLiteral("VALOR_LOJA")).isNull())
            ds.fieldByName(QStringLiteral("VALOR_LOJA")).setAsCurrency(Currency());
    };
    // The empty string posts VALOR_LOJA as null; beforePost turns it into zero, which displays as
    // "0,00".
    EXPECT_TRUE(model.setData(model.index(0, 1), QString()));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("0,00"));
}

TEST_F(Views, RefusedEditsKeepTheOldValue)
{
    QSignalSpy failures(&model, &DataSetModel::editFailed);
    // "abc" is not a currency, so setData returns false, emits editFailed once and leaves no edit
    // open.
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("abc")));
    EXPECT_EQ(failures.count(), 1);
    EXPECT_EQ(t.state(), DataSet::State::Browse);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("1.234,56"));

    // The handler cancels, then throws Abort; setData reports false without emitting editFailed,
    // so the count stays at 1.
    t.beforePost = [](DataSet& ds) {
        ds.cancel();
        throw Abort();
    };
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("80,00")));
    EXPECT_EQ(failures.count(), 1);  // an Abort is silent
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("1.234,56"));
}

TEST_F(Views, CellStylerColoursRows)
{
    // The styler reads the value by row through valueAt, so it does not move the current record;
    // row 1 holds -5 cents and turns red, row 0 gets no foreground at all.
    model.setCellStyler([](int row, const DataSetModel::Column&, DataSet& ds, DataSetModel::CellStyle& s) {
        if (ds.valueAt(row, ds.fieldIndex(QStringLiteral("VALOR_LOJA"))).toCurrency() < Currency())
            s.foreground = QBrush(Qt::red);
    });
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.data(model.index(1, 0), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
}

TEST_F(Views, ATableViewCanShowTheModel)
{
    QTableView view;
    view.setModel(&model);
    view.show();
    // Selecting a row in the model moves the table's current record with it.
    model.setCurrentRow(1);
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(view.model()->rowCount(), 2);
}

TEST_F(Views, BindingsFollowTheCurrentRowAndWriteBack)
{
    QLineEdit edit;
    QLabel label;
    QPlainTextEdit memo;
    // Each binding refreshes its widget whenever the table moves to another record.
    new FieldBinding(&t, QStringLiteral("SERVICO"), &edit);
    new FieldBinding(&t, QStringLiteral("VALOR_LOJA"), &label);
    auto* memoBinding = new FieldBinding(&t, QStringLiteral("OBS"), &memo);
    t.first();
    EXPECT_EQ(edit.text(), QStringLiteral("TRANSFERÊNCIA"));
    EXPECT_EQ(label.text(), QStringLiteral("1.234,56"));
    t.next();
    EXPECT_EQ(edit.text(), QStringLiteral("PLACA"));
    EXPECT_EQ(label.text(), QStringLiteral("-0,05"));

    edit.setText(QStringLiteral("PLACA MERCOSUL"));
    // Emitting editingFinished by hand stands in for the user leaving the field: the text goes
    // into the field and the table enters Edit without posting.
    emit edit.editingFinished();
    EXPECT_EQ(t.state(), DataSet::State::Edit);
    EXPECT_EQ(t.fieldByName(QStringLiteral("SERVICO")).asString(), QStringLiteral("PLACA MERCOSUL"));
    memo.setPlainText(QStringLiteral("linha 1\nlinha 2"));
    // A plain text edit is written back through an explicit commitWidget call.
    memoBinding->commitWidget();
    t.post();
    t.first();
    // Row 0's OBS was never set, so the memo is cleared on moving there.
    EXPECT_EQ(memo.toPlainText(), QString());
    t.next();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("linha 1\nlinha 2"));

    // A value the field refuses restores the widget and says why.
    QLineEdit amount;
    // Row 1's CODIGO holds 2; "dois" is refused, editFailed fires once and the widget goes back to
    // "2".
    auto* b = new FieldBinding(&t, QStringLiteral("CODIGO"), &amount);
    QSignalSpy failed(b, &FieldBinding::editFailed);
    amount.setText(QStringLiteral("dois"));
    emit amount.editingFinished();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(amount.text(), QStringLiteral("2"));
    t.cancel();
}

TEST_F(Views, ReadOnlyEditorsNeverWriteBack)
{
    t.first();
    t.edit();
    // A lone carriage return, which the memo widget shows as a line break, so the widget text
    // differs from the stored value.
    t.fieldByName(QStringLiteral("OBS")).setAsString(QStringLiteral("antes\r   ~ depois"));
    t.post();
    QPlainTextEdit memo;
    memo.setReadOnly(true);
    auto* binding = new FieldBinding(&t, QStringLiteral("OBS"), &memo);
    memo.setPlainText(QStringLiteral("antes\n   ~ depois"));  // what a memo makes of a lone CR
    // Although the widget text differs, a read-only editor writes nothing: the table stays in
    // Browse and the field keeps its CR.
    binding->commitWidget();
    EXPECT_EQ(t.state(), DataSet::State::Browse);
    EXPECT_EQ(t.fieldByName(QStringLiteral("OBS")).asString(), QStringLiteral("antes\r   ~ depois"));
}

}  // namespace
