#pragma once
// Keeps one widget (QLineEdit, QPlainTextEdit, QLabel) in step with one field
// of a dataset's current row: the widget shows the field when the row or the
// value changes; for editable widgets, typing puts the dataset in edit and
// sets the field when the widget is left (editingFinished / focus out). A
// line edit bound to a text field takes at most the field's length.
#include <QObject>
#include <QPointer>

#include "dataset.h"
#include "kolvar_dataset_views_export.h"

class QWidget;

namespace kolvar {

class KOLVAR_DATASET_VIEWS_EXPORT FieldBinding : public QObject {
    Q_OBJECT
public:
    // The binding is owned by the widget (deleted with it).
    FieldBinding(DataSet* dataSet, const QString& fieldName, QWidget* widget);

    // Shows the current value now.
    void refresh();
    // Writes the widget's text to the field (edit() first when browsing).
    // Never throws: a refused value restores the widget and emits editFailed.
    void commitWidget();

signals:
    void editFailed(const QString& message);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QPointer<DataSet> m_dataSet;
    QString m_fieldName;
    QPointer<QWidget> m_widget;
    bool m_updating = false;
};

}  // namespace kolvar
