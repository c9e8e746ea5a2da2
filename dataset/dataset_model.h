#pragma once
// A table model over a dataset for QTableView grids: columns chosen by field
// name with captions, edits of cells go through edit()/post() of the dataset,
// the view's current row follows the dataset's and back (setCurrentRow).
// Row colours and fonts come from a hook, the place of a grid's cell-drawing
// handler.
#include <functional>
#include <optional>
#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QBrush>
#include <QFont>
#include <QPointer>

class QTimer;

#include "dataset.h"
#include "kolvar_dataset_views_export.h"

namespace kolvar {

class KOLVAR_DATASET_VIEWS_EXPORT DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString fieldName;
        QString caption;
        int width = 0;          // for the view (pixels; the screens' data grid applies it), 0 = default
        bool readOnly = false;
        Qt::Alignment alignment = {};  // default: numbers right, text left
    };

    // What a cell-drawing hook may change for one cell.
    struct CellStyle {
        std::optional<QBrush> background;
        std::optional<QBrush> foreground;
        std::optional<QFont> font;
    };
    using CellStyler = std::function<void(int row, const Column& column, DataSet& dataSet, CellStyle& style)>;

    explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);

    void setColumns(const std::vector<Column>& columns);
    const std::vector<Column>& columns() const { return m_columns; }
    void setColumnReadOnly(const QString& fieldName, bool readOnly);
    // The whole grid read-only (e.g. a browse state of the screen).
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }
    void setCellStyler(CellStyler styler) { m_styler = std::move(styler); }

    // Rows a dataset adds at its end while it is read in parts reach the
    // views at most every `ms` milliseconds (the first ones at once), so a
    // grid repaints a few times a second instead of after every part. 0 (the
    // default): at once.
    void setAppendInterval(int ms);
    // Shows the added rows that are still waiting (the reading has ended).
    void showAppendedRows();

    DataSet* dataSet() const { return m_dataSet; }
    // Makes `row` the dataset's current row (posting an edited row first).
    void setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Moves to the row, edit(), sets the field from the text, post(). Returns
    // false when the dataset refused (Abort, a conversion or database error:
    // the error is reported through lastError()).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QString lastError() const { return m_lastError; }

signals:
    // A post from a cell edit failed with an error (not an Abort).
    void editFailed(const QString& message);

private:
    void reset();
    void rowsAppended();
    QPointer<DataSet> m_dataSet;
    std::vector<Column> m_columns;
    CellStyler m_styler;
    bool m_readOnly = false;
    QString m_lastError;
    // Rows of the dataset the views know about.
    int m_shownRows = 0;
    int m_appendInterval = 0;
    QElapsedTimer m_lastShown;
    QTimer* m_appendTimer = nullptr;
};

}  // namespace kolvar
