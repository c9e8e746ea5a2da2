/*
 * Keeps a line edit, plain-text edit or label showing one field of the dataset's current row, and
 * writes edits back. The constructor hooks the dataset's reset, current-row and row-change signals
 * to refresh(), and commits a line edit on editingFinished or a plain-text edit on focus out.
 * m_updating is shared by refresh() and commitWidget(), so a refresh set off by the write itself
 * is skipped, and a widget update cannot commit back.
 */
#include "field_binding.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kolvar {

FieldBinding::FieldBinding(DataSet* dataSet, const QString& fieldName, QWidget* widget)
    : QObject(widget), m_dataSet(dataSet), m_fieldName(fieldName), m_widget(widget)
{
    connect(dataSet, &DataSet::dataReset, this, &FieldBinding::refresh);
    connect(dataSet, &DataSet::currentChanged, this, &FieldBinding::refresh);
    // Only a change to the row now shown matters: with the current row at 5, a change to row 3 is
    // ignored.
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        if (m_dataSet && row == m_dataSet->recNo())
            refresh();
    });
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        connect(line, &QLineEdit::editingFinished, this, &FieldBinding::commitWidget);
    // A plain-text edit has no editingFinished signal, so its focus-out, seen in eventFilter(),
    // commits it.
    if (qobject_cast<QPlainTextEdit*>(widget))
        widget->installEventFilter(this);
    // Shows the value at once, before any dataset signal comes.
    refresh();
}

// The column's length, for a text field of a known size; 0 otherwise.
static int fieldLength(DataSet* ds, const QString& name)
{
    if (!ds || !ds->active())
        return 0;
    const int f = ds->fieldIndex(name);
    if (f < 0)
        return 0;
    const FieldDef& def = ds->field(f).def();
    // A String field of size 40 gives 40; any other type gives 0, so no limit is set.
    return def.type == FieldType::String ? def.size : 0;
}

static QString fieldText(DataSet* ds, const QString& name)
{
    if (!ds || !ds->active())
        return QString();
    const int f = ds->fieldIndex(name);
    if (f < 0)
        return QString();
    return ds->field(f).displayText();
}

void FieldBinding::refresh()
{
    if (!m_widget || m_updating)
        return;
    const QString text = fieldText(m_dataSet, m_fieldName);
    m_updating = true;
    if (auto* line = qobject_cast<QLineEdit*>(m_widget)) {
        // The edit takes no more than the column holds.
        if (const int length = fieldLength(m_dataSet, m_fieldName); length > 0 && line->maxLength() != length)
            line->setMaxLength(length);
        // Comparing first avoids resetting the text, and with it the cursor, when nothing changed.
        if (line->text() != text)
            line->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_widget)) {
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
    } else if (auto* label = qobject_cast<QLabel*>(m_widget)) {
        label->setText(text);
    }
    m_updating = false;
}

void FieldBinding::commitWidget()
{
    if (!m_widget || !m_dataSet || !m_dataSet->active() || m_updating)
        return;
    // A read-only editor only shows: leaving it must not write back a text
    // the widget reshaped (a memo turns lone carriage returns into breaks).
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(m_widget)) {
        if (line->isReadOnly())
            return;
        text = line->text();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(m_widget)) {
        if (plain->isReadOnly())
            return;
        text = plain->toPlainText();
    } else {
        return;  // labels only show
    }
    // Leaving a widget untouched must not put the dataset into edit.
    if (text == fieldText(m_dataSet, m_fieldName))
        return;
    m_updating = true;
    try {
        m_dataSet->edit();
        Field f = m_dataSet->fieldByName(m_fieldName);
        // An empty text clears the field to null rather than storing an empty string.
        if (text.isEmpty())
            f.clear();
        else
            f.setValue(Value(text));
    } catch (const Abort&) {
        m_updating = false;
        refresh();
        return;
    } catch (const std::exception& e) {
        // Called from the widget's signals: nothing may escape into the event loop.
        m_updating = false;
        refresh();
        emit editFailed(QString::fromUtf8(e.what()));
        return;
    }
    m_updating = false;
}

bool FieldBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::FocusOut)
        commitWidget();
    // The focus-out is still passed on, not consumed.
    return QObject::eventFilter(watched, event);
}

}  // namespace kolvar
