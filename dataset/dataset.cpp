/*
 * Keeps a query result in memory as rows of Values, with one cursor row, a Browse, Edit, Insert or
 * Inactive state, and field definitions looked up by case-blind name. Reading, posting, deleting
 * and closing go through doOpen, doPost, doDelete and doClose. Around those calls, open, post,
 * cancel and deleteRecord keep the cursor, the BOF and EOF flags and the saved pre-edit row
 * m_before in step. Each row carries one extra trailing slot that marks its calculated fields
 * stale; onCalcFields fills them only when a cell of that row is read. Signals to views go out at
 * once, or collapse into one pending reset while disableControls is in force.
 */
#include "dataset.h"

#include <algorithm>

#include "same_text.h"

namespace kolvar {

namespace {
// The last slot of every row: set while its calculated fields are not worked
// out. They are worked out when read, so a row nobody looks at costs no
// lookups (an account's name per payment row, for instance).
const Value kStale(int64_t(1));

// Restores a flag/value when a handler throws.
template <typename T>
struct Restore {
    T& ref;
    T old;
    // The destructor runs on every exit, a normal return included, so the saved value always comes
    // back.
    ~Restore() { ref = old; }
};
}  // namespace

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet() = default;

// ---------------------------------------------------------------- notifications

void DataSet::notifyReset()
{
    // While controls are disabled, every kind of notification collapses into one pending reset;
    // enableControls later turns it into a single dataReset.
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    emit dataReset();
    emit currentChanged(m_current);
}

void DataSet::notifyRow(int row)
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    emit rowChanged(row);
}

void DataSet::notifyCurrent()
{
    if (m_disableCount > 0) {
        m_pendingReset = true;
        return;
    }
    emit currentChanged(m_current);
}

void DataSet::disableControls() { ++m_disableCount; }

void DataSet::enableControls()
{
    // An unmatched enable is ignored, so the count never goes below zero.
    if (m_disableCount == 0)
        return;
    // Example: after two disableControls calls and two enables, only the second enable sends the
    // reset, and only if something was notified meanwhile.
    if (--m_disableCount == 0 && m_pendingReset) {
        m_pendingReset = false;
        notifyReset();
    }
}

void DataSet::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

// ---------------------------------------------------------------- open / close

void DataSet::open()
{
    // Opening an open dataset does nothing; close it first to read again.
    if (active())
        return;
    std::vector<FieldDef> defs;
    std::vector<std::vector<Value>> rows;
    rows.swap(m_rows);  // empty while closed; a small list keeps its room for the next read
    // The third argument tells doOpen whether definitions from the last close are kept. When it
    // returns true with them present, they are taken back whole and takeFields, with its
    // calculated-field and format work, is skipped.
    if (doOpen(defs, rows, !m_lastDefs.empty()) && !m_lastDefs.empty()) {
        m_defs = std::move(m_lastDefs);
        m_lastDefs.clear();
    } else {
        takeFields(std::move(defs));
    }
    // Each row is padded to the field count and given its stale slot, so calculated fields are
    // worked out only when read.
    for (auto& r : rows)
        finishRow(r, m_defs.size());
    m_rows = std::move(rows);
    m_before.clear();
    // The cursor starts on the first row, or at -1 for an empty result; BOF is set, and EOF only
    // when the result is empty.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    setState(State::Browse);
    try {
        if (afterOpen)
            afterOpen(*this);
    } catch (...) {
        // A failing afterOpen leaves the dataset closed before the error reaches the caller.
        close();
        throw;
    }
    notifyReset();
}

void DataSet::takeFields(std::vector<FieldDef>&& defs)
{
    // Calculated fields go after the read columns; one whose name matches a read column is
    // dropped, so the column wins.
    for (const FieldDef& c : m_calcDefs) {
        // Names of other lengths never match (a case-blind compare folds one
        // character to one): most columns are told apart without comparing.
        const auto same = [&](const FieldDef& d) {
            return d.name.size() == c.name.size() && d.name.compare(c.name, Qt::CaseInsensitive) == 0;
        };
        if (std::none_of(defs.begin(), defs.end(), same))
            defs.push_back(c);
    }
    for (FieldDef& d : defs) {
        if (m_displayFormats.isEmpty())
            break;
        // m_displayFormats is keyed by upper-case name; names already in upper case are looked up
        // without a copy.
        const auto f = m_displayFormats.constFind(d.name.isUpper() ? d.name : d.name.toUpper());
        if (f != m_displayFormats.constEnd())
            d.displayFormat = *f;
    }
    // Reopening with the same field names (the usual case) keeps the index.
    const bool sameNames = std::equal(defs.begin(), defs.end(), m_indexedNames.begin(), m_indexedNames.end(),
                                      [](const FieldDef& d, const QString& n) { return detail::sameText(d.name, n); });
    m_defs = std::move(defs);
    m_lastDefs.clear();
    // The index maps upper-case names to positions. Example: columns A, B and a give A→0 and B→1,
    // and the later a is reachable only by position.
    if (!sameNames) {
        m_fieldIndex.clear();
        m_indexedNames.clear();
        m_fieldIndex.reserve(qsizetype(m_defs.size()));
        for (int i = 0; i < int(m_defs.size()); ++i) {
            m_indexedNames << m_defs[size_t(i)].name;
            const QString key = m_defs[size_t(i)].name.toUpper();
            if (!m_fieldIndex.contains(key))  // the first of a name wins
                m_fieldIndex.insert(key, i);
        }
    }
}

void DataSet::close()
{
    if (!active())
        return;
    if (beforeClose) {
        try {
            beforeClose(*this);
        } catch (...) {
            // Closing never fails; a handler cannot keep the dataset open.
        }
    }
    doClose();
    m_rows.clear();
    if (m_rows.capacity() > 64)
        m_rows.shrink_to_fit();  // a long result's room is not kept while closed
    m_before.clear();
    m_lastDefs = std::move(m_defs);  // the next open of the same fields takes them back
    m_defs.clear();
    m_current = -1;
    m_bof = m_eof = true;
    // The state changes before the reset is sent, so views already see an inactive dataset.
    setState(State::Inactive);
    notifyReset();
}

void DataSet::clearRows()
{
    if (!active())
        return;
    // A row being edited or inserted is cancelled, not posted; the dataset stays open in Browse
    // with no rows.
    if (isEditing())
        cancel();
    m_rows.clear();
    m_current = -1;
    m_bof = m_eof = true;
    notifyReset();
}

size_t DataSet::rowCapacity(size_t columns) const
{
    // Room a reader should reserve per row: read columns, calculated fields and the stale slot.
    // Example: 5 columns and 2 calculated fields give 8.
    return columns + m_calcDefs.size() + 1;
}

// A row shorter than the field count is padded with null Values and a longer one is cut, then the
// stale slot is added.
void DataSet::finishRow(std::vector<Value>& row, size_t fields)
{
    // Within the capacity a reader reserved (rowCapacity) this moves nothing.
    row.resize(fields);
    row.push_back(kStale);
}

void DataSet::appendRows(std::vector<std::vector<Value>>&& rows)
{
    if (!active() || rows.empty())
        return;
    // A new row being typed sits among the rows; read rows wait until it is
    // posted or cancelled.
    if (m_state == State::Insert)
        throw DataSetError(QStringLiteral("%1: Cannot add read rows while a new row is open").arg(objectName()));
    // With controls disabled the rows still go in, but rowsAppended is not sent; a reset is queued
    // instead.
    const bool notify = m_disableCount == 0;
    const int first = int(m_rows.size());
    const int last = first + int(rows.size()) - 1;
    m_rows.reserve(m_rows.size() + rows.size());
    for (auto& r : rows) {
        finishRow(r, m_defs.size());
        m_rows.push_back(std::move(r));
    }
    // An empty dataset gets its cursor on the first new row, and only then is currentChanged sent.
    const bool wasEmpty = m_current < 0;
    if (wasEmpty) {
        m_current = 0;
        m_bof = true;
    }
    m_eof = false;
    if (!notify) {
        m_pendingReset = true;
        return;
    }
    emit rowsAppended(first, last);
    if (wasEmpty)
        notifyCurrent();
}

// ---------------------------------------------------------------- navigation

int DataSet::recordCount() const
{
    // The unposted insert row is not counted. Example: 3 read rows plus one being typed give 3.
    return int(m_rows.size()) - (m_state == State::Insert ? 1 : 0);
}

void DataSet::moveTo(int row)
{
    // afterScroll and currentChanged fire only when the cursor really moves.
    if (row == m_current)
        return;
    m_current = row;
    notifyCurrent();
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::first()
{
    requireActive("first");
    // Navigation posts a pending edit first; if that post throws, the cursor stays where it was.
    checkBrowseMode();
    moveTo(m_rows.empty() ? -1 : 0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void DataSet::last()
{
    requireActive("last");
    checkBrowseMode();
    // On an empty dataset this moves to -1 and sets both BOF and EOF.
    moveTo(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void DataSet::next()
{
    requireActive("next");
    checkBrowseMode();
    // At the last row the cursor stays put and only EOF is set.
    if (m_current + 1 < int(m_rows.size())) {
        moveTo(m_current + 1);
        m_eof = false;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    requireActive("prior");
    checkBrowseMode();
    if (m_current > 0) {
        moveTo(m_current - 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void DataSet::setRecNo(int row)
{
    requireActive("setRecNo");
    // Row numbers are zero-based and are checked before any pending edit is posted.
    if (row < 0 || row >= int(m_rows.size()))
        throw DataSetError(QStringLiteral("Registro %1 não existe").arg(row));
    if (row == m_current)
        return;
    checkBrowseMode();
    // Posting may have removed or moved nothing, but a cancelled insert shrinks the list.
    row = std::min(row, int(m_rows.size()) - 1);
    moveTo(row);
    m_bof = m_eof = false;
}

bool DataSet::locate(const QString& fieldName, const Value& value)
{
    requireActive("locate");
    checkBrowseMode();
    const int f = fieldByName(fieldName).index();
    for (int i = 0; i < int(m_rows.size()); ++i) {
        // Calculated values are worked out row by row only when the searched field is calculated;
        // a match moves the cursor, and no match leaves it where it was.
        if (m_defs[size_t(f)].calculated)
            ensureCalcFields(i);
        if (m_rows[size_t(i)][size_t(f)].sameAs(value)) {
            moveTo(i);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- fields

int DataSet::fieldIndex(const QString& name) const
{
    if (m_defs.empty())
        return -1;  // closed: the index is kept for the next open
    // Most callers spell names in upper case already: no copy for them.
    auto it = m_fieldIndex.constFind(name);
    if (it == m_fieldIndex.constEnd())
        it = m_fieldIndex.constFind(name.toUpper());
    return it == m_fieldIndex.constEnd() ? -1 : *it;
}

Field DataSet::fieldByName(const QString& name)
{
    const int i = fieldIndex(name);
    // Unlike fieldIndex, an unknown name, or any name while closed, throws with the dataset and
    // field named.
    if (i < 0)
        throw DataSetError(QStringLiteral("%1: o campo '%2' não existe").arg(objectName(), name));
    return Field(this, i);
}

Field DataSet::field(int index)
{
    if (index < 0 || index >= int(m_defs.size()))
        throw DataSetError(QStringLiteral("%1: o campo de número %2 não existe").arg(objectName()).arg(index));
    return Field(this, index);
}

void DataSet::addCalculatedField(const QString& name, FieldType type, int size)
{
    // Calculated fields must be declared while closed; clearing m_lastDefs makes the next open
    // rebuild the definitions through takeFields, so the new field appears.
    if (active())
        throw DataSetError(QStringLiteral("O campo '%1' não pode ser criado com os dados abertos").arg(name));
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.calculated = true;
    m_calcDefs.push_back(d);
    m_lastDefs.clear();
}

void DataSet::setDisplayFormat(const QString& fieldName, const QString& format)
{
    // The format is kept for later opens; on an open dataset it also applies at once and views are
    // reset.
    m_displayFormats.insert(fieldName.toUpper(), format);
    m_lastDefs.clear();  // closed: the next open applies it
    const int i = fieldIndex(fieldName);
    if (i >= 0) {
        m_defs[size_t(i)].displayFormat = format;
        notifyReset();
    }
}

Value DataSet::valueAt(int row, int field) const
{
    // Out-of-range requests return a null Value instead of throwing.
    if (row < 0 || row >= int(m_rows.size()) || field < 0 || field >= int(m_defs.size()))
        return Value();
    if (m_defs[size_t(field)].calculated) {
        try {
            ensureCalcFields(row);
        } catch (...) {
            // A view asking for a cell gets it empty; the error shows where
            // the field is read in code (currentValue).
        }
    }
    return m_rows[size_t(row)][size_t(field)];
}

Value DataSet::currentValue(int field) const
{
    if (!active())
        throw DataSetError(QStringLiteral("%1: operação impossível com os dados fechados").arg(objectName()));
    // Worked out here outside any catch, so a handler error reaches the caller; the call inside
    // valueAt then finds the row already fresh.
    if (field >= 0 && field < int(m_defs.size()) && m_defs[size_t(field)].calculated)
        ensureCalcFields(m_current);
    return valueAt(m_current, field);
}

void DataSet::setCurrentValue(int field, const Value& v)
{
    requireActive("set a field");
    const FieldDef& def = m_defs.at(size_t(field));
    // While onCalcFields runs, only calculated fields may be written and no edit state is needed;
    // otherwise the dataset must be in Edit or Insert.
    if (m_calculating) {
        if (!def.calculated)
            throw DataSetError(QStringLiteral("O campo '%1' não é calculado").arg(def.name));
    } else if (!isEditing()) {
        throw DataSetError(QStringLiteral("%1: os dados não estão em edição nem em inclusão").arg(objectName()));
    }
    Value converted = v.convertedTo(def.type, def.name);
    // Example: a string field of size 15 given 20 characters keeps the first 15.
    if (def.type == FieldType::String && def.size > 0 && converted.kind() == Value::Kind::String) {
        const QString text = converted.toString();
        if (text.size() > def.size)
            converted = Value(text.left(def.size));  // as a string field of that size keeps it
    }
    std::vector<Value>& row = m_rows[size_t(m_current)];
    row[size_t(field)] = std::move(converted);
    if (!m_calculating) {
        row.back() = kStale;  // the calculated fields follow what was typed
        notifyRow(m_current);
    }
}

void DataSet::ensureCalcFields(int row) const
{
    // The m_calculating check also stops a handler from working out another row's fields; it reads
    // them as they stand.
    if (row < 0 || row >= int(m_rows.size()) || m_calculating)
        return;
    auto* self = const_cast<DataSet*>(this);
    Value& stale = self->m_rows[size_t(row)].back();
    if (stale.isNull())
        return;
    stale = Value();  // before the handler: one that reads its own fields does not come back here
    self->computeCalcFields(row);
}

void DataSet::computeCalcFields(int row)
{
    // With no handler, the row is still marked fresh and its calculated cells keep what they hold.
    if (!onCalcFields || row < 0 || row >= int(m_rows.size()))
        return;
    bool any = false;
    for (size_t f = 0; f < m_defs.size(); ++f) {
        if (m_defs[f].calculated) {
            // Calculated cells are emptied before the handler runs. A field the handler skips
            // stays null, and if the handler throws, they stay null until the row is marked stale
            // again.
            m_rows[size_t(row)][f] = Value();
            any = true;
        }
    }
    if (!any)
        return;
    // The cursor moves to the row being calculated so fieldByName reads it; both it and
    // m_calculating come back when the handler returns or throws.
    Restore<int> keepRow{m_current, m_current};
    Restore<bool> keepFlag{m_calculating, m_calculating};
    m_current = row;
    m_calculating = true;
    onCalcFields(*this);
}

void DataSet::setGeneratorField(const QString& fieldName, std::function<Value()> generator)
{
    for (auto& g : m_generators) {
        // Names compare case-blind; registering a field again replaces its generator and keeps its
        // place in the order.
        if (g.first.compare(fieldName, Qt::CaseInsensitive) == 0) {
            g.second = std::move(generator);
            return;
        }
    }
    m_generators.emplace_back(fieldName, std::move(generator));
}

// ---------------------------------------------------------------- editing

void DataSet::requireActive(const char* what) const
{
    if (!active())
        throw DataSetError(QStringLiteral("%1: operação impossível com os dados fechados (%2)")
                               .arg(objectName(), QLatin1String(what)));
}

void DataSet::requireRow(const char* what) const
{
    if (m_current < 0 || m_current >= int(m_rows.size()))
        throw DataSetError(QStringLiteral("%1: operação impossível sem registros (%2)").arg(objectName(), QLatin1String(what)));
}

void DataSet::checkBrowseMode()
{
    // A pending edit is posted, never cancelled, before navigating or starting a new row.
    if (isEditing())
        post();
}

void DataSet::append()
{
    requireActive("append");
    checkBrowseMode();
    startNewRow(int(m_rows.size()));
}

void DataSet::insert()
{
    requireActive("insert");
    checkBrowseMode();
    // The new row goes before the cursor row, or at 0 when there is no cursor row.
    startNewRow(m_current < 0 ? 0 : m_current);
}

void DataSet::startNewRow(int position)
{
    // New rows get m_defs.size() null cells plus the stale slot.
    m_rows.insert(m_rows.begin() + position, std::vector<Value>(m_defs.size() + 1));
    m_rows[size_t(position)].back() = kStale;
    m_current = position;
    m_before.clear();
    m_bof = m_eof = false;
    setState(State::Insert);
    try {
        // Generators run in registration order and fill the row before any view is told or
        // afterInsert runs; a failure removes the row again and rethrows.
        for (const auto& g : m_generators) {
            const int f = fieldIndex(g.first);
            if (f < 0)
                throw DataSetError(QStringLiteral("%1: o campo '%2' não existe").arg(objectName(), g.first));
            m_rows[size_t(position)][size_t(f)] = g.second().convertedTo(m_defs[size_t(f)].type, g.first);
        }
    } catch (...) {
        cancel();
        throw;
    }
    notifyReset();
    if (afterInsert) {
        try {
            afterInsert(*this);
        } catch (const Abort&) {
            if (m_state == State::Insert)
                cancel();
            throw;
        }
    }
}

void DataSet::edit()
{
    requireActive("edit");
    if (isEditing())
        return;
    // Editing an empty dataset starts a new appended row instead.
    if (m_rows.empty()) {
        append();
        return;
    }
    // beforeEdit may throw to refuse the edit; nothing has changed yet at that point.
    if (beforeEdit)
        beforeEdit(*this);
    ensureCalcFields(m_current);  // the row as it was, calculated fields too
    // The saved copy includes the stale slot, now null, so cancel brings back the calculated
    // values without working them out again.
    m_before = m_rows[size_t(m_current)];
    setState(State::Edit);
}

void DataSet::checkRequired() const
{
    const auto& row = m_rows[size_t(m_current)];
    // Calculated fields are never checked as required.
    for (size_t f = 0; f < m_defs.size(); ++f)
        if (m_defs[f].required && !m_defs[f].calculated && row[f].isNull())
            throw DataSetError(QStringLiteral("O campo '%1' precisa ter um valor.").arg(m_defs[f].name));
}

void DataSet::post()
{
    requireActive("post");
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);  // Abort leaves the row in its edit state
    if (!isEditing())
        return;  // the handler cancelled
    checkRequired();
    // Read before setState(Browse) below, which would hide that the row was new.
    const bool isNew = m_state == State::Insert;
    std::vector<Value>& row = m_rows[size_t(m_current)];
    doPost(row, m_before, isNew);  // an error leaves the dataset in its state
    m_before.clear();
    setState(State::Browse);
    row.back() = kStale;  // worked out again when something reads them
    if (isNew)
        notifyReset();
    else
        notifyRow(m_current);
    if (afterPost)
        afterPost(*this);
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    if (m_state == State::Insert) {
        // A cancelled new row is removed; the cursor keeps its index, or moves to the new last row
        // when it was last.
        m_rows.erase(m_rows.begin() + m_current);
        if (m_current >= int(m_rows.size()))
            m_current = int(m_rows.size()) - 1;
        m_eof = m_rows.empty();
        m_bof = m_rows.empty();
        setState(State::Browse);
        notifyReset();
    } else {
        // Cancelling an edit puts back the row saved by edit, cells and stale slot alike.
        m_rows[size_t(m_current)] = m_before;
        m_before.clear();
        setState(State::Browse);
        notifyRow(m_current);
    }
}

void DataSet::deleteRecord()
{
    requireActive("delete");
    // A new row is only discarded; beforeDelete and doDelete are not called for it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // An edit is undone first, so doDelete receives the row as posted.
    if (m_state == State::Edit)
        cancel();
    requireRow("delete");
    if (beforeDelete)
        beforeDelete(*this);
    doDelete(m_rows[size_t(m_current)]);
    m_rows.erase(m_rows.begin() + m_current);
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    m_bof = m_rows.empty();
    notifyReset();
    if (afterDelete)
        afterDelete(*this);
}

std::optional<Currency> DataSet::aggregateSum(const QString& fieldName) const
{
    const int f = fieldIndex(fieldName);
    if (f < 0)
        throw DataSetError(QStringLiteral("%1: o campo '%2' não existe").arg(objectName(), fieldName));
    // Stays empty when there are no rows or every value is null, so callers can tell no data from
    // a zero sum.
    std::optional<Currency> sum;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        if (m_defs[size_t(f)].calculated && !(r == m_current && isEditing()))
            ensureCalcFields(r);
        if (r == m_current && m_state == State::Insert)
            continue;  // not posted yet
        // Example: rows of 10 and 5, with the second being edited to 8, plus a null row sum to 15;
        // a new unposted row is left out.
        const Value& v = r == m_current && m_state == State::Edit ? m_before[size_t(f)]  // the posted value
                                                                   : m_rows[size_t(r)][size_t(f)];
        if (v.isNull())
            continue;
        sum = sum.value_or(Currency()) + v.toCurrency();
    }
    return sum;
}

}  // namespace kolvar
