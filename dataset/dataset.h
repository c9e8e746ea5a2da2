#pragma once
// The one dataset abstraction: rows of typed fields with a current row, the
// browse/edit/insert states and the events of the screens. Query (database) and
// MemTable (in memory) both derive from it, and views bind to it through
// DataSetModel and FieldBinding.
//
// Rows live in memory. Editing happens in place on the current row; cancel()
// restores the values it had, and a row started by append()/insert() stays
// out of recordCount() and aggregates until it is posted. Calculated fields
// (onCalcFields) are worked out when first read after the row is read, started,
// changed or posted, never for rows nobody reads.
#include <functional>
#include <optional>
#include <vector>
#include <QHash>
#include <QObject>

#include "field.h"
#include "kolvar_dataset_export.h"

namespace kolvar {

class KOLVAR_DATASET_EXPORT DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // ---- opening
    void open();
    void close();  // never throws; an unposted row is dropped
    bool active() const { return m_state != State::Inactive; }
    void setActive(bool on) { on ? open() : close(); }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    // ---- navigation (moving away from an edited row posts it first)
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return recordCount() == 0; }
    // Posted rows (an unposted new row is not counted).
    int recordCount() const;
    // Index of the current row, -1 when there is none.
    int recNo() const { return m_current; }
    void setRecNo(int row);
    // Moves to the first row whose field equals value (numbers compared as
    // numbers, text exactly); returns false and stays put when none does.
    bool locate(const QString& fieldName, const Value& value);

    // ---- fields
    const std::vector<FieldDef>& fieldDefs() const { return m_defs; }
    int fieldCount() const { return int(m_defs.size()); }
    int fieldIndex(const QString& name) const;  // -1 when absent
    Field fieldByName(const QString& name);     // throws DataSetError when absent
    Field field(int index);
    // A calculated field (filled by onCalcFields). Only while inactive.
    void addCalculatedField(const QString& name, FieldType type, int size = 0);
    // Display format used by views for one field (kept across opens).
    void setDisplayFormat(const QString& fieldName, const QString& format);

    // Value of a field in any row (for views and aggregates); no state change.
    Value valueAt(int row, int field) const;

    // ---- editing
    void append();        // new row at the end
    void insert();        // new row before the current one
    void edit();
    void post();          // throws Abort when beforePost aborts, DataSetError/fb::Error on failure
    void cancel();
    void deleteRecord();
    // Posts when editing (used before leaving a row or a grid).
    void checkBrowseMode();

    // Sum of a numeric field over the posted rows; no value when there is no
    // row with a value (an empty table). Always current.
    std::optional<Currency> aggregateSum(const QString& fieldName) const;

    // A field that gets the next value of `generator` whenever a new row is
    // started (append/insert), even if the row is never posted.
    void setGeneratorField(const QString& fieldName, std::function<Value()> generator);

    // ---- views
    // Suspends change notifications (nested); enableControls() sends one reset.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // ---- events (handlers get the dataset; throw Abort to abandon)
    std::function<void(DataSet&)> afterOpen;
    std::function<void(DataSet&)> beforeClose;
    std::function<void(DataSet&)> afterInsert;  // new row started; may cancel()
    std::function<void(DataSet&)> beforeEdit;
    std::function<void(DataSet&)> beforePost;   // may throw Abort or cancel() then throw Abort
    std::function<void(DataSet&)> afterPost;
    std::function<void(DataSet&)> beforeDelete;
    std::function<void(DataSet&)> afterDelete;
    std::function<void(DataSet&)> afterScroll;
    std::function<void(DataSet&)> onCalcFields;  // fill the calculated fields of the current row

signals:
    // The rows or field list changed as a whole (open, close, delete, new row...).
    void dataReset();
    // Values of one row changed.
    void rowChanged(int row);
    // The current row moved.
    void currentChanged(int row);
    void stateChanged(kolvar::DataSet::State state);
    // Rows first..last have been added at the end (a result read in parts,
    // see Query::openIncremental). Views insert rows instead of resetting, so
    // the clerk's place in a grid is kept.
    void rowsAppended(int first, int last);

protected:
    // ---- what a concrete dataset provides
    // Loads the rows and the field definitions (Query: runs its select).
    // With `lastFields` the dataset still holds the field list of its last
    // open: a dataset whose fields are the same may then leave `defs` empty
    // and return true (reopening a query costs no field list). Otherwise it
    // fills `defs` and returns false.
    virtual bool doOpen(std::vector<FieldDef>& defs, std::vector<std::vector<Value>>& rows, bool lastFields) = 0;
    virtual void doClose() noexcept {}
    // Writes a posted row (Query: modify or insert statement). `old` holds the
    // values the row had when read (empty for a new row). May change `values`
    // (e.g. a refresh). Throw to refuse; the dataset then stays in its state.
    virtual void doPost(std::vector<Value>& values, const std::vector<Value>& old, bool isNew) = 0;
    virtual void doDelete(const std::vector<Value>& values) = 0;
    // Field definitions of a dataset that does not load them (MemTable).
    void notifyReset();
    // Drops every row (MemTable::emptyDataSet); an edit in progress is cancelled.
    void clearRows();
    // Adds rows read after opening at the end (a result read in parts). The
    // current row stays where it is; an empty dataset moves to the first row.
    void appendRows(std::vector<std::vector<Value>>&& rows);
    // What a reader reserves for a row of that many columns: the dataset adds
    // its calculated fields and a marker to every row, and a row read at its
    // exact size would be copied to grow.
    size_t rowCapacity(size_t columns) const;

private:
    friend class Field;
    Value currentValue(int field) const;
    void setCurrentValue(int field, const Value& v);
    void computeCalcFields(int row);
    void takeFields(std::vector<FieldDef>&& defs);  // a new field list, with the calculated fields and formats
    static void finishRow(std::vector<Value>& row, size_t fields);  // sized to the field list, marked stale
    void ensureCalcFields(int row) const;  // when the row's are not worked out yet
    void moveTo(int row);
    void setState(State s);
    void startNewRow(int position);
    void requireActive(const char* what) const;
    void requireRow(const char* what) const;
    void notifyRow(int row);
    void notifyCurrent();
    void checkRequired() const;

    std::vector<FieldDef> m_defs;
    // The field list of the last open while closed, calculated fields and
    // display formats included; emptied when those change.
    std::vector<FieldDef> m_lastDefs;
    // Upper-case name -> first field of that name: every post looks up each
    // parameter's field, so a scan with case-blind compares showed in profiles.
    QHash<QString, int> m_fieldIndex;
    QStringList m_indexedNames;  // the names m_fieldIndex was built from
    std::vector<FieldDef> m_calcDefs;  // added in code, kept across opens
    QHash<QString, QString> m_displayFormats;
    std::vector<std::vector<Value>> m_rows;
    std::vector<Value> m_before;  // the current row as it was before edit()
    std::vector<std::pair<QString, std::function<Value()>>> m_generators;
    State m_state = State::Inactive;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_calculating = false;
    int m_disableCount = 0;
    bool m_pendingReset = false;
};

}  // namespace kolvar
