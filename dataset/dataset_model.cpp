/*
 * Adapts a DataSet to a Qt table model. Cells are read through valueAt() with the column's field
 * looked up by name. Cell edits run setCurrentRow(), edit(), the field's setter and post(), and
 * cancel() on an error. The row count comes from m_shownRows. A reset sets it to the dataset's
 * posted rows. When rows are appended in parts, it can trail the dataset until showAppendedRows()
 * catches up, either at once or after a single-shot timer set by setAppendInterval().
 */
#include "dataset_model.h"

#include "fb/error.h"

#include <QTimer>

namespace kolvar {

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    connect(dataSet, &DataSet::dataReset, this, &DataSetModel::reset);
    // A change to a row the views do not know yet (appended but not shown) is dropped. So is any
    // change when there are no columns, since index(row, -1) would be invalid.
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount() && !m_columns.empty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    // Rows read in parts come in at the end: the view keeps its place.
    connect(dataSet, &DataSet::rowsAppended, this, &DataSetModel::rowsAppended);
    // Counts the rows already there, so a later rowsAppended inserts only newer ones.
    m_shownRows = dataSet->active() ? dataSet->recordCount() : 0;
}

void DataSetModel::reset()
{
    beginResetModel();
    // A reset catches up with every posted row, so rows waiting for the timer are shown now and
    // the later timeout finds nothing new.
    m_shownRows = m_dataSet && m_dataSet->active() ? m_dataSet->recordCount() : 0;
    endResetModel();
}

void DataSetModel::setAppendInterval(int ms)
{
    // A negative interval counts as 0. The timer exists only once an interval above 0 was set, and
    // only then does rowsAppended reach it.
    m_appendInterval = std::max(0, ms);
    if (m_appendInterval > 0 && !m_appendTimer) {
        m_appendTimer = new QTimer(this);
        m_appendTimer->setSingleShot(true);
        connect(m_appendTimer, &QTimer::timeout, this, &DataSetModel::showAppendedRows);
    }
}

void DataSetModel::rowsAppended()
{
    // Rows are shown at once when there is no interval, when the grid is still empty, when nothing
    // has been shown yet, or when the interval has passed. Example: with 250 ms and 100 ms since
    // the last show, the timer is started for 150 ms.
    if (m_appendInterval == 0 || m_shownRows == 0 || !m_lastShown.isValid()
        || m_lastShown.elapsed() >= m_appendInterval) {
        showAppendedRows();
        return;
    }
    // A running timer already covers these rows; restarting it would keep pushing them back.
    if (!m_appendTimer->isActive())
        m_appendTimer->start(int(std::max<qint64>(1, m_appendInterval - m_lastShown.elapsed())));
}

void DataSetModel::showAppendedRows()
{
    if (m_appendTimer)
        m_appendTimer->stop();
    // When a reset has already shown the rows, or the dataset closed, there is nothing to insert.
    const int rows = m_dataSet && m_dataSet->active() ? m_dataSet->recordCount() : 0;
    if (rows <= m_shownRows)
        return;
    // Inserts only the rows between the old and the new count, so the view keeps its place.
    beginInsertRows(QModelIndex(), m_shownRows, rows - 1);
    m_shownRows = rows;
    endInsertRows();
    m_lastShown.restart();
}

void DataSetModel::setColumns(const std::vector<Column>& columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void DataSetModel::setColumnReadOnly(const QString& fieldName, bool readOnly)
{
    for (Column& c : m_columns)
        if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            c.readOnly = readOnly;
}

void DataSetModel::setReadOnly(bool readOnly) { m_readOnly = readOnly; }

void DataSetModel::setCurrentRow(int row)
{
    if (!m_dataSet || !m_dataSet->active() || row < 0 || row >= rowCount())
        return;
    if (row != m_dataSet->recNo())
        m_dataSet->setRecNo(row);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    // The min keeps the count within the dataset's posted rows when it holds fewer than were
    // shown. In Insert state one row is added: 10 shown rows give 11.
    if (parent.isValid() || !m_dataSet || !m_dataSet->active())
        return 0;
    // An unposted new row is shown too (the clerk is typing into it).
    return std::min(m_shownRows, m_dataSet->recordCount())
           + (m_dataSet->state() == DataSet::State::Insert ? 1 : 0);
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

static bool isNumeric(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::Double || t == FieldType::Currency;
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataSet || !m_dataSet->active() || index.column() >= int(m_columns.size()))
        return {};
    const Column& col = m_columns[size_t(index.column())];
    // The field is looked up by name on every call, so a field that is absent gives an empty cell
    // instead of a wrong one.
    const int f = m_dataSet->fieldIndex(col.fieldName);
    if (f < 0)
        return {};
    const FieldDef& def = m_dataSet->fieldDefs()[size_t(f)];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(m_dataSet->valueAt(index.row(), f), def);
    case Qt::EditRole: {
        const Value v = m_dataSet->valueAt(index.row(), f);
        if (v.isNull())
            return QString();
        // setData accepts this form back: with a comma present it drops the points, so "1.234,56"
        // and "1234,50" both reach the field without thousands points.
        if (def.type == FieldType::Currency)  // plain, comma decimals: "1234,50"
            return QString(v.toString()).replace(QLatin1Char('.'), QLatin1Char(','));
        return v.toString();
    }
    case Qt::TextAlignmentRole:
        if (col.alignment)
            return int(col.alignment);
        return int((isNumeric(def.type) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        if (!m_styler)
            return {};
        CellStyle style;
        // The hook runs once per style role, so up to three times for one cell.
        m_styler(index.row(), col, *m_dataSet, style);
        if (role == Qt::BackgroundRole && style.background)
            return *style.background;
        if (role == Qt::ForegroundRole && style.foreground)
            return *style.foreground;
        if (role == Qt::FontRole && style.font)
            return *style.font;
        return {};
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < int(m_columns.size())) {
        // No size hint: a header takes its height from a hint, and the
        // model does not know the header's font.
        if (role == Qt::DisplayRole)
            return m_columns[size_t(section)].caption;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || m_readOnly || index.column() >= int(m_columns.size()))
        return f;
    const Column& col = m_columns[size_t(index.column())];
    const int field = m_dataSet ? m_dataSet->fieldIndex(col.fieldName) : -1;
    // Calculated fields are never editable, whatever the column says.
    if (!col.readOnly && field >= 0 && !m_dataSet->fieldDefs()[size_t(field)].calculated)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // flags() checks the index, the column range and read-only, so the column lookup below is
    // within m_columns.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_lastError.clear();
    const Column& col = m_columns[size_t(index.column())];
    try {
        setCurrentRow(index.row());
        Field field = m_dataSet->fieldByName(col.fieldName);
        QString text = value.toString();
        // Points are dropped only when a comma is present: "1234.5" stays as it is.
        if (isNumeric(field.dataType()) && text.contains(QLatin1Char(',')))
            text.remove(QLatin1Char('.'));  // "1.234,56": drop the thousands points
        m_dataSet->edit();
        if (text.trimmed().isEmpty())
            field.clear();
        else
            field.setValue(Value(text));
        m_dataSet->post();
        return true;
    } catch (const Abort&) {
        return false;  // the handler has said what it had to say
    } catch (const std::exception& e) {
        // A value that does not convert, or a database error: the row keeps
        // its old value and the grid says why.
        if (m_dataSet && m_dataSet->isEditing())
            m_dataSet->cancel();
        m_lastError = QString::fromUtf8(e.what());
        emit editFailed(m_lastError);
        return false;
    }
}

}  // namespace kolvar
