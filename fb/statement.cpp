/*
 * Prepares, binds, runs and reads Firebird statements through the engine's object interface. A
 * Statement parses its SqlText into ParsedSql (kept per thread as KnownText), gets a
 * PreparedStatement from the connection's StatementCache keyed by transaction and rewritten SQL,
 * writes bound Values into that form's input message in bindInput, then executes it or opens a
 * cursor whose rows land in the shared output buffer that value() decodes. Since one prepared form
 * can serve several Statements, an open cursor marks it busy so it is not handed out again, and
 * the affected-row count of its last write is kept for the Statement that ran it (m_countOwner)
 * until read or settled.
 */
#include "statement.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "connection.h"
#include "cp1252.h"
#include "win1252.h"
#include "statement_p.h"
#include "transaction.h"

using namespace Firebird;

namespace kolvar::fb {

using detail::Status;

namespace {

// ISC_DATE counts days from 1858-11-17 (the modified Julian day).
constexpr qint64 kMjdOffset = 2400001;

// Example: 2000-01-01 is Julian day 2451545 and is stored as 51544.
ISC_DATE encodeDate(const QDate& d) { return ISC_DATE(d.toJulianDay() - kMjdOffset); }
QDate decodeDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + kMjdOffset); }
// ISC_TIME counts 1/10000 s from midnight; QTime keeps milliseconds.
ISC_TIME encodeTime(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }
// 12:00:00.500 encodes as 432005000; decoding drops the tenth of a millisecond, so 432005009 reads
// back as 12:00:00.500.
QTime decodeTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }
// A TIME column has no date; it reads as a timestamp on Delphi's day zero.
const QDate kTimeOnlyDate(1899, 12, 30);

// Used only to turn an output column's byte length into characters.
constexpr int kCharsetUnicodeFss = 3;
constexpr int kCharsetUtf8 = 4;

// The rewritten form of the texts seen lately, per thread. Held through a
// plain pointer: a thread-local object with a destructor would keep this
// library loaded until the thread ends (see the status stock in client.cpp).
// The cache of the thread that unloads the library (or ends the process) is
// freed then; another thread's is left to the end of the process.
thread_local QHash<QString, std::shared_ptr<const KnownText>>* recentTextsOfThread = nullptr;

// Created on first use by each thread; nothing trims it but the 512-entry reset in parsed().
QHash<QString, std::shared_ptr<const KnownText>>& recentTexts()
{
    if (!recentTextsOfThread)
        recentTextsOfThread = new QHash<QString, std::shared_ptr<const KnownText>>;
    return *recentTextsOfThread;
}

// A namespace-scope object: its destructor runs at unload or exit on the thread doing it, so it
// can reach only that thread's pointer.
struct FreeRecentTextsAtUnload {
    ~FreeRecentTextsAtUnload()
    {
        delete recentTextsOfThread;
        recentTextsOfThread = nullptr;
    }
} freeRecentTextsAtUnload;

// Scaled integers are money: NUMERIC(15,2) arrives as SQL_INT64 with scale -2 and maps to
// Currency, while a zero or positive scale stays Integer. Booleans read as Integer, and only BLOB
// subtype 1 (text) becomes Memo.
ColumnType columnTypeOf(unsigned sqlType, int scale, int subType)
{
    switch (sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return scale < 0 ? ColumnType::Currency : ColumnType::Integer;
    case SQL_BOOLEAN: return ColumnType::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return ColumnType::Double;
    case SQL_TEXT:
    case SQL_VARYING: return ColumnType::String;
    case SQL_TYPE_DATE: return ColumnType::Date;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIME: return ColumnType::DateTime;
    case SQL_BLOB: return subType == 1 ? ColumnType::Memo : ColumnType::Blob;
    default: return ColumnType::Unknown;
    }
}

// The bytes of a text parameter. A character that Windows-1252 cannot hold
// would reach the database as "?", a changed text nobody typed: refused.
[[noreturn]] void recusarCaracteres(const QString& what, const QString& text)
{
    // The message lists the characters that win1252::foraDoCodigo reports for the text.
    throw Error(QStringLiteral("%1: os caracteres \"%2\" não podem ser gravados").arg(what, win1252::foraDoCodigo(text)));
}

QByteArray textoDoParametro(const QString& what, const QString& text)
{
    // Any character reported there refuses the whole value; otherwise the text is encoded with
    // cp1252.
    if (!win1252::foraDoCodigo(text).isEmpty())
        recusarCaracteres(what, text);
    return cp1252::encode(text);
}

// The byte of a character outside ASCII and Latin-1 (the code page's 0x80 to
// 0x9F), or -1 when the code page has none.
int byteOfCodePage(char16_t c)
{
    // bindInput calls this only for characters outside 0x00-0x7F and 0xA0-0xFF; the byte is the
    // first one win1252::encode gives for the single character.
    const QChar ch(c);
    if (!win1252::foraDoCodigo(QStringView(&ch, 1)).isEmpty())
        return -1;
    return static_cast<unsigned char>(win1252::encode(QStringView(&ch, 1)).at(0));
}

// Whether Value::convertedTo would give the value back as it is.
bool holdsKindOf(Value::Kind kind, ColumnType type)
{
    // Unknown accepts any kind, so no conversion is tried and bindInput's switch on the SQL type
    // decides.
    switch (type) {
    case ColumnType::Integer: return kind == Value::Kind::Integer;
    case ColumnType::Double: return kind == Value::Kind::Double;
    case ColumnType::Currency: return kind == Value::Kind::Currency;
    case ColumnType::String:
    case ColumnType::Memo: return kind == Value::Kind::String;
    case ColumnType::Date: return kind == Value::Kind::Date;
    case ColumnType::DateTime: return kind == Value::Kind::DateTime;
    case ColumnType::Blob: return kind == Value::Kind::Bytes;
    case ColumnType::Unknown: return true;
    }
    return false;
}

QString slotText(const ParsedSql& parsed, int index)
{
    // Falls back to the 1-based position: index 2 with only two placeholders gives "3".
    return index < int(parsed.placeholders.size()) ? parsed.placeholders[index] : QString::number(index + 1);
}

}  // namespace

// ---------------------------------------------------------------- prepared

PreparedStatement::PreparedStatement(IAttachment* att, ITransaction* tra, const ParsedSql& p) : parsed(p)
{
    Status st;
    // A constructor that throws never runs its destructor, so each failure path releases what was
    // got so far before passing the error on.
    try {
        const QByteArray sql = cp1252::encode(parsed.sql);
        m_statement = att->prepare(&st, tra, unsigned(sql.size()), sql.constData(), 3,
                                   IStatement::PREPARE_PREFETCH_METADATA);
        m_type = m_statement->getType(&st);
        m_hasCursor = (m_statement->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
        describeInput(st.get());
        describeOutput(st.get());
    } catch (const FbException& e) {
        release();
        detail::rethrow(e);
    } catch (...) {
        release();
        throw;
    }
}

PreparedStatement::~PreparedStatement() { release(); }

void PreparedStatement::settleCount() noexcept
{
    // The owner is forgotten before reading, so a second call does nothing; a failed read leaves
    // 0. This must run before the prepared form runs again or is freed, as either loses the count.
    const Statement* owner = m_countOwner;
    if (!owner)
        return;
    m_countOwner = nullptr;
    owner->m_countPending = false;
    owner->m_rowsAffected = 0;
    if (!m_statement)
        return;
    Status st;
    try {
        owner->m_rowsAffected = int64_t(m_statement->getAffectedRecords(&st));
    } catch (const FbException&) {
        // Nothing to read any more: the count stays 0.
    }
}

void PreparedStatement::release() noexcept
{
    // Settling comes first, while the handle can still report its count. Every pointer is nulled,
    // so release can be called again.
    settleCount();
    if (m_inMeta) {
        m_inMeta->release();
        m_inMeta = nullptr;
    }
    if (m_outMeta) {
        m_outMeta->release();
        m_outMeta = nullptr;
    }
    if (m_statement) {
        Status st;
        try {
            m_statement->free(&st);
        } catch (const FbException&) {
            // A failed free only drops the reference.
            m_statement->release();
        }
        m_statement = nullptr;
    }
}

static std::vector<Slot> slotsOf(ThrowStatusWrapper* st, IMessageMetadata* meta)
{
    std::vector<Slot> out;
    const unsigned n = meta->getCount(st);
    out.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        Slot s;
        // The low bit of the type is the nullable flag: SQL_VARYING|1 becomes SQL_VARYING.
        s.sqlType = meta->getType(st, i) & ~1u;
        s.subType = meta->getSubType(st, i);
        s.scale = meta->getScale(st, i);
        s.length = meta->getLength(st, i);
        s.offset = meta->getOffset(st, i);
        s.nullOffset = meta->getNullOffset(st, i);
        s.type = columnTypeOf(s.sqlType, s.scale, s.subType);
        out.push_back(s);
    }
    return out;
}

void PreparedStatement::describeInput(ThrowStatusWrapper* st)
{
    IMessageMetadata* meta = m_statement->getInputMetadata(st);
    const unsigned n = meta->getCount(st);
    // Text goes in as VARCHAR: no blank padding to do for CHAR parameters.
    bool hasFixedText = false;
    for (unsigned i = 0; i < n; ++i)
        hasFixedText = hasFixedText || (meta->getType(st, i) & ~1u) == SQL_TEXT;
    // CHAR parameters become nullable VARCHAR in rebuilt metadata, so bindInput writes a
    // length-prefixed text for them; the original metadata is released and the rebuilt one kept.
    if (hasFixedText) {
        IMetadataBuilder* b = meta->getBuilder(st);
        for (unsigned i = 0; i < n; ++i)
            if ((meta->getType(st, i) & ~1u) == SQL_TEXT)
                b->setType(st, i, SQL_VARYING | 1);
        IMessageMetadata* rebuilt = b->getMetadata(st);
        b->release();
        meta->release();
        meta = rebuilt;
    }
    m_inMeta = meta;
    m_in = slotsOf(st, meta);
    // Zero-filled to the message length; bindInput overwrites each slot and its null indicator.
    m_inBuffer.assign(meta->getMessageLength(st), 0);
}

void PreparedStatement::describeOutput(ThrowStatusWrapper* st)
{
    m_outMeta = m_statement->getOutputMetadata(st);
    m_out = slotsOf(st, m_outMeta);
    m_outBuffer.assign(m_outMeta->getMessageLength(st), 0);
    m_columns.clear();
    m_columnIndex.clear();
    for (unsigned i = 0; i < m_out.size(); ++i) {
        const Slot& s = m_out[i];
        Column c;
        const char* alias = m_outMeta->getAlias(st, i);
        // The alias names the column, or the field when the alias is empty; origin is filled only
        // for columns read from a table.
        c.name = QString::fromLatin1(alias && *alias ? alias : m_outMeta->getField(st, i));
        c.relation = QString::fromLatin1(m_outMeta->getRelation(st, i));
        if (!c.relation.isEmpty())
            c.origin = QString::fromLatin1(m_outMeta->getField(st, i));
        c.length = s.length;
        c.sqlType = s.sqlType;
        c.subType = s.subType;
        c.scale = s.scale;
        c.type = columnTypeOf(s.sqlType, s.scale, s.subType);
        c.nullable = m_outMeta->isNullable(st, i);
        if (c.type == ColumnType::String) {
            const unsigned cs = m_outMeta->getCharSet(st, i) & 0xFF;
            // Size counts characters: a UTF8 VARCHAR(10) is 40 bytes and gives 10; every other
            // character set counts one byte per character.
            const unsigned perChar = cs == kCharsetUtf8 ? 4 : cs == kCharsetUnicodeFss ? 3 : 1;
            c.size = int(s.length / perChar);
        }
        const QString key = c.name.toUpper();
        // With duplicate names, such as two ID columns from a join, the first keeps the index.
        if (!m_columnIndex.contains(key))
            m_columnIndex.insert(key, int(i));
        m_columns.push_back(c);
    }
}

// ---------------------------------------------------------------- cache

StatementCache::~StatementCache() { clear(); }

std::shared_ptr<PreparedStatement> StatementCache::acquire(IAttachment* att, Transaction* transaction,
                                                           const KnownText& text)
{
    Key key{transaction, text.parsed.sql, text.hash};
    auto it = m_entries.find(key);
    // Reused only while still valid and not busy with another cursor.
    if (it != m_entries.end() && it->second->valid() && !it->second->m_busy)
        return it->second;
    auto prepared = std::make_shared<PreparedStatement>(att, transaction->handle(), text.parsed);
    // An absent or invalid entry takes the new form; when the entry is valid but busy, the new
    // form is returned uncached and dies with its last holder.
    if (it == m_entries.end()) {
        // Texts built with literals would grow the cache without end: drop
        // what nobody holds once it gets large.
        if (m_entries.size() >= 512) {
            for (auto e = m_entries.begin(); e != m_entries.end();)
                e = e->second.use_count() == 1 ? m_entries.erase(e) : std::next(e);
        }
        m_entries.emplace(std::move(key), prepared);
    } else if (!it->second->valid()) {
        it->second = prepared;
    }
    return prepared;
}

void StatementCache::forget(Transaction* transaction) noexcept
{
    for (auto e = m_entries.begin(); e != m_entries.end();) {
        if (e->first.transaction == transaction) {
            // Released even when a Statement still holds it, since its transaction is going.
            e->second->release();
            e = m_entries.erase(e);
        } else {
            ++e;
        }
    }
}

void StatementCache::clear() noexcept
{
    for (auto& e : m_entries)
        e.second->release();
    m_entries.clear();
}

// ---------------------------------------------------------------- statement

Statement::Statement(Connection* connection, Transaction* transaction)
    : m_connection(connection), m_transaction(transaction)
{
    // The connection is taken from the transaction when not given. From here on every text edit
    // runs textChanged.
    if (!m_connection && m_transaction)
        m_connection = m_transaction->connection();
    m_sql.onChanged = [this] { textChanged(); };
}

Statement::~Statement()
{
    close();
    // Detached so a later settleCount never writes into this destroyed object.
    if (m_prepared && m_prepared->m_countOwner == this)
        m_prepared->m_countOwner = nullptr;
}

void Statement::dropPrepared()
{
    // Settled first so rowsAffected still gives the last count after the form is dropped.
    if (m_prepared && m_prepared->m_countOwner == this)
        m_prepared->settleCount();
    m_prepared.reset();
}

void Statement::setConnection(Connection* connection)
{
    if (connection == m_connection)
        return;
    // The prepared form belongs to the old attachment, and the cache key holds the transaction, so
    // it and any cursor go.
    close();
    dropPrepared();
    m_connection = connection;
}

void Statement::setTransaction(Transaction* transaction)
{
    if (transaction == m_transaction)
        return;
    close();
    dropPrepared();
    m_transaction = transaction;
    if (!m_connection && transaction)
        m_connection = transaction->connection();
}

void Statement::textChanged()
{
    // Any text edit drops bound values, the prepared form and the parse: values must be bound
    // after the text is complete.
    m_nextName = 0;
    m_params.clear();
    dropPrepared();
    m_known.reset();
}

const ParsedSql& Statement::parsed() const
{
    if (!m_known) {
        // The screens rebuild the same few texts over and over (clear, add
        // lines, bind): remember their rewritten form instead of parsing
        // again, one copy shared by every statement of the text.
        auto& recent = recentTexts();
        const QString text = m_sql.text();
        const auto it = recent.constFind(text);
        if (it != recent.constEnd()) {
            m_known = *it;
        } else {
            auto known = std::make_shared<KnownText>();
            known->parsed = parseNamedParams(text);
            known->hash = qHash(known->parsed.sql);
            known->blank = known->parsed.sql.trimmed().isEmpty();
            // At 512 texts the whole cache is emptied, not trimmed.
            if (recent.size() >= 512)
                recent.clear();
            recent.insert(text, known);
            m_known = std::move(known);
        }
    }
    return m_known->parsed;
}

int Statement::positionOf(const QString& name) const
{
    // The names are upper case, and so is almost every name asked for: an
    // exact comparison first, without making an upper-case copy. Callers
    // that bind every name bind them in the text's order: the name after the
    // last one found is tried first.
    const QStringList& names = parsed().names;
    const int count = int(names.size());
    // With names {CODE, NAME, DATE}, binding CODE, NAME, DATE in turn moves m_nextName 0, 1, 2, 0
    // and each hits on the first comparison. A case-insensitive match leaves m_nextName unchanged.
    if (m_nextName < count && names.at(m_nextName) == name) {
        const int at = m_nextName;
        m_nextName = at + 1 < count ? at + 1 : 0;
        return at;
    }
    for (int i = 0; i < count; ++i) {
        if (names.at(i) == name) {
            m_nextName = i + 1 < count ? i + 1 : 0;
            return i;
        }
    }
    for (int i = 0; i < int(names.size()); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Statement::setParam(const QString& name, const Value& value)
{
    const int at = positionOf(name);
    if (at < 0)
        throw Error(QStringLiteral("Parâmetro \"%1\" não existe no comando").arg(name));
    setParam(at, value);
}

void Statement::setParam(int position, const Value& value)
{
    const int count = int(parsed().names.size());
    if (position < 0 || position >= count)
        throw Error(QStringLiteral("Parâmetro %1 não existe no comando (%2 nomes)").arg(position + 1).arg(count));
    // Sized to the name count on the first bind after a text change; set tells a value bound as
    // null from no value at all.
    if (m_params.size() != size_t(count))
        m_params.resize(size_t(count));
    Bound& b = m_params[size_t(position)];
    b.value = value;
    b.set = true;
}

Value Statement::param(const QString& name) const
{
    const int at = positionOf(name);
    // An unknown or unbound name gives a null Value.
    return at >= 0 && size_t(at) < m_params.size() ? m_params[size_t(at)].value : Value();
}

bool Statement::hasParam(const QString& name) const { return positionOf(name) >= 0; }

bool Statement::isParamBound(const QString& name) const
{
    const int at = positionOf(name);
    return at >= 0 && size_t(at) < m_params.size() && m_params[size_t(at)].set;
}

QStringList Statement::paramNames() const { return parsed().names; }

void Statement::clearParams()
{
    // The slots stay but are emptied, so bindInput refuses to run until every name is bound again.
    for (Bound& b : m_params)
        b = Bound();
}

void Statement::requireReady() const
{
    if (!m_connection)
        throw Error(QStringLiteral("Sem conexão com o banco de dados."));
    if (!m_connection->connected())
        throw m_connection->notConnectedError();
    if (!m_transaction)
        throw Error(QStringLiteral("Comando sem transação"));
    if (!m_transaction->active())
        throw Error(QStringLiteral("A transação não está ativa (sem conexão com o banco de dados)."));
    // Worked out with the rewritten text, once per text.
    parsed();
    // The parsed() call above fills m_known, which blank is read from.
    if (m_known->blank)
        throw Error(QStringLiteral("Comando vazio"));
}

void Statement::prepare()
{
    requireReady();
    // The statement's own form is kept unless invalid or busy with a cursor.
    if (m_prepared && m_prepared->valid() && !m_prepared->m_busy)
        return;
    dropPrepared();
    parsed();
    m_prepared = m_connection->statementCache().acquire(m_connection->handle(), m_transaction, *m_known);
}

QString Statement::plan()
{
    prepare();
    Status st;
    try {
        // The short plan (detailed false), trimmed; a null plan gives an empty string.
        const char* text = m_prepared->m_statement->getPlan(&st, false);
        return text ? QString::fromUtf8(text).trimmed() : QString();
    } catch (const FbException& e) {
        detail::rethrow(e);
    }
    return {};
}

void Statement::bindInput()
{
    PreparedStatement& p = *m_prepared;
    // This statement's own names: a cached statement may have been prepared from
    // another text that rewrites to the same SQL with other names (":COD" for ":FPCCODIGO").
    const ParsedSql& ps = parsed();
    // Every name must be bound, even to null, before anything is written.
    for (int n = 0; n < int(ps.names.size()); ++n)
        if (size_t(n) >= m_params.size() || !m_params[size_t(n)].set)
            throw Error(QStringLiteral("Sem valor para o parâmetro \"%1\"").arg(ps.names.at(n)));
    // nameOf maps each placeholder to its name, so a name used twice fills two slots from one
    // bound value.
    if (ps.placeholders.size() != p.m_in.size())
        throw Error(QStringLiteral("Número de parâmetros errado (%1 nomeados, %2 no comando)")
                        .arg(ps.placeholders.size())
                        .arg(p.m_in.size()));

    for (int i = 0; i < int(p.m_in.size()); ++i) {
        const Value& raw = m_params[size_t(ps.nameOf[size_t(i)])].value;
        const Slot* s = &p.m_in[i];
        unsigned char* buf = p.m_inBuffer.data();
        // Null indicator -1; the value bytes are left as they were.
        if (raw.isNull()) {
            *reinterpret_cast<short*>(buf + s->nullOffset) = -1;
            continue;
        }
        // The parameter's name, for a message: only worked out when one is needed.
        const auto what = [&ps, i] { return slotText(ps, i); };
        // A value of the slot's kind already is used as it is, without a copy.
        std::optional<Value> converted;
        if (!holdsKindOf(raw.kind(), s->type))
            converted = raw.convertedTo(s->type, what());
        const Value& v = converted ? *converted : raw;
        switch (s->sqlType) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            // A Currency of 12.34 into scale -2 gives 1234. SHORT and LONG are range-checked
            // before the narrowing write, so 40000 into a SHORT throws.
            const int64_t n = s->scale < 0 ? v.toCurrency().toScaled(s->scale) : v.toInt64();
            if (s->sqlType == SQL_SHORT) {
                if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
                    throw Error(QStringLiteral("%1: o valor %2 não cabe na coluna").arg(what(), raw.toString()));
                *reinterpret_cast<int16_t*>(buf + s->offset) = int16_t(n);
            } else if (s->sqlType == SQL_LONG) {
                if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                    throw Error(QStringLiteral("%1: o valor %2 não cabe na coluna").arg(what(), raw.toString()));
                *reinterpret_cast<int32_t*>(buf + s->offset) = int32_t(n);
            } else {
                *reinterpret_cast<int64_t*>(buf + s->offset) = n;
            }
            break;
        }
        // Any non-zero value writes 1.
        case SQL_BOOLEAN:
            *reinterpret_cast<unsigned char*>(buf + s->offset) = v.toInt64() != 0;
            break;
        case SQL_FLOAT:
            *reinterpret_cast<float*>(buf + s->offset) = float(v.toDouble());
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            *reinterpret_cast<double*>(buf + s->offset) = v.toDouble();
            break;
        case SQL_VARYING: {
            // The value's own text when it holds one: no copy of it.
            const QString* own = v.text();
            const QString copy = own ? QString() : v.toString();
            const QString& text = own ? *own : copy;
            // Straight into the message: every character that the code page
            // holds is one byte; the first that it does not refuses the text.
            const qsizetype length = text.size();
            char* out = reinterpret_cast<char*>(buf + s->offset + 2);
            // Every character is checked but only the first length bytes are written, so a text
            // too long and with a refused character reports the character first.
            for (qsizetype c = 0; c < length; ++c) {
                const char16_t u = text.at(c).unicode();
                int byte = u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? int(u) : byteOfCodePage(u);
                if (byte < 0)
                    recusarCaracteres(what(), text);
                if (unsigned(c) < s->length)
                    out[c] = char(byte);
            }
            // With length 5, "abcdefg" passes the character check, fills five bytes and then
            // throws here.
            if (unsigned(length) > s->length)
                // The engine refuses a longer value too ("expected length"),
                // so say which parameter, with the codes Firebird uses for it.
                throw Error(QStringLiteral("%1: texto longo demais (%2 caracteres, no máximo %3)")
                                .arg(what())
                                .arg(length)
                                .arg(s->length),
                            {isc::arithmetic, isc::stringTruncation});
            *reinterpret_cast<uint16_t*>(buf + s->offset) = uint16_t(length);
            break;
        }
        case SQL_TYPE_DATE:
            *reinterpret_cast<ISC_DATE*>(buf + s->offset) = encodeDate(v.toDate());
            break;
        case SQL_TYPE_TIME:
            *reinterpret_cast<ISC_TIME*>(buf + s->offset) = encodeTime(v.toTime());
            break;
        case SQL_TIMESTAMP: {
            // The wall-clock parts as the value holds them: no zone lookup.
            auto* ts = reinterpret_cast<ISC_TIMESTAMP*>(buf + s->offset);
            ts->timestamp_date = encodeDate(v.toDate());
            ts->timestamp_time = encodeTime(v.toTime());
            break;
        }
        case SQL_BLOB: {
            // Bytes go in as they are; any other value is checked and encoded as cp1252 text.
            const QByteArray bytes = v.kind() == Value::Kind::Bytes ? v.toBytes() : textoDoParametro(what(), v.toString());
            Status st;
            IBlob* blob = nullptr;
            try {
                auto* id = reinterpret_cast<ISC_QUAD*>(buf + s->offset);
                // The engine writes the new blob's id into the slot. An empty value writes no
                // segment and still leaves a blob.
                blob = m_connection->handle()->createBlob(&st, m_transaction->handle(), id, 0, nullptr);
                for (int at = 0; at < bytes.size(); at += 32768) {
                    const int len = std::min<int>(32768, int(bytes.size()) - at);
                    blob->putSegment(&st, unsigned(len), bytes.constData() + at);
                }
                blob->close(&st);
                blob = nullptr;
            } catch (const FbException& e) {
                if (blob)
                    blob->release();
                detail::rethrow(e);
            }
            break;
        }
        default:
            // Thrown before the null indicator is cleared.
            throw Error(QStringLiteral("%1: tipo de parâmetro %2 não suportado").arg(what()).arg(s->sqlType));
        }
        *reinterpret_cast<short*>(buf + s->nullOffset) = 0;
    }
}

void Statement::execute()
{
    prepare();
    bindInput();
    PreparedStatement& p = *m_prepared;
    // The count of this statement's previous write is overwritten; another
    // statement's, left unread on this prepared form, is read now.
    if (p.m_countOwner == this) {
        p.m_countOwner = nullptr;
        m_countPending = false;
    }
    p.settleCount();
    m_rowsAffected = 0;
    m_haveOutput = false;
    // close keeps the output buffer, so after this the first row stays readable through value().
    if (p.m_hasCursor) {
        // A select run for its side effects or its first row.
        open();
        fetch();
        const bool had = m_haveOutput;
        close();
        m_haveOutput = had;
        return;
    }
    Status st;
    try {
        p.m_statement->execute(&st, m_transaction->handle(), p.m_inMeta, p.m_inBuffer.data(), p.m_outMeta,
                               p.m_outBuffer.data());
        // Output columns of a statement without a cursor, such as one with RETURNING, are filled
        // by this call.
        m_haveOutput = !p.m_out.empty();
        // Only inserts, updates and deletes leave a count, read later by rowsAffected or
        // settleCount.
        if (p.m_type == isc_info_sql_stmt_insert || p.m_type == isc_info_sql_stmt_update
            || p.m_type == isc_info_sql_stmt_delete) {
            m_countPending = true;
            p.m_countOwner = this;
        }
    } catch (const FbException& e) {
        detail::rethrow(e);
    }
}

void Statement::open()
{
    // Any cursor this statement had open is closed first.
    close();
    prepare();
    bindInput();
    PreparedStatement& p = *m_prepared;
    if (!p.m_hasCursor)
        throw Error(QStringLiteral("O comando não devolve linhas: use execute"));
    p.settleCount();
    Status st;
    try {
        m_cursor = p.m_statement->openCursor(&st, m_transaction->handle(), p.m_inMeta, p.m_inBuffer.data(),
                                             p.m_outMeta, 0);
    } catch (const FbException& e) {
        detail::rethrow(e);
    }
    // busy stops prepare and the cache from handing this form to another Statement while rows are
    // read; m_cursorPrepared keeps it alive until close clears the flag. The transaction is told,
    // so it can call cursorDied when it ends.
    p.m_busy = true;
    m_cursorPrepared = m_prepared;
    m_haveOutput = false;
    m_transaction->registerCursor(this);
}

bool Statement::fetch()
{
    if (!m_cursor)
        return false;
    Status st;
    int r = IStatus::RESULT_NO_DATA;
    try {
        r = static_cast<IResultSet*>(m_cursor)->fetchNext(&st, m_prepared->m_outBuffer.data());
    } catch (const FbException& e) {
        close();
        detail::rethrow(e);
    }
    // End of data closes the cursor, so a while (fetch()) loop leaves nothing open.
    if (r != IStatus::RESULT_OK) {
        close();
        m_haveOutput = false;
        return false;
    }
    m_haveOutput = true;
    return true;
}

void Statement::close() noexcept
{
    if (m_cursor) {
        auto* rs = static_cast<IResultSet*>(m_cursor);
        // Nulled before the call, so a second close finds nothing; a failed close only releases.
        m_cursor = nullptr;
        Status st;
        try {
            rs->close(&st);
        } catch (const FbException&) {
            rs->release();
        }
        if (m_transaction)
            m_transaction->unregisterCursor(this);
    }
    if (m_cursorPrepared) {
        m_cursorPrepared->m_busy = false;
        m_cursorPrepared.reset();
    }
}

int64_t Statement::rowsAffected() const
{
    // Unlike settleCount, errors here throw; once read or settled, the stored count is returned.
    if (m_countPending && m_prepared && m_prepared->m_countOwner == this) {
        PreparedStatement& p = *m_prepared;
        p.m_countOwner = nullptr;
        m_countPending = false;
        m_rowsAffected = 0;
        if (p.m_statement) {
            Status st;
            try {
                m_rowsAffected = int64_t(p.m_statement->getAffectedRecords(&st));
            } catch (const FbException& e) {
                detail::rethrow(e);
            }
        }
    }
    return m_rowsAffected;
}

void Statement::cursorDied() noexcept
{
    // The transaction is ending: close now, while the attachment can still take it.
    close();
}

const std::vector<Column>& Statement::columns() const
{
    static const std::vector<Column> none;
    return m_prepared ? m_prepared->m_columns : none;
}

int Statement::columnIndex(const QString& name) const
{
    // Looked up in upper case, so a name in any case finds its column.
    return m_prepared ? m_prepared->m_columnIndex.value(name.toUpper(), -1) : -1;
}

Value Statement::value(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Coluna \"%1\" não existe").arg(name));
    return value(i);
}

Value Statement::value(int index) const
{
    if (!m_prepared || index < 0 || index >= int(m_prepared->m_out.size()))
        throw Error(QStringLiteral("Coluna %1 não existe").arg(index));
    if (!m_haveOutput)
        throw Error(QStringLiteral("Nenhuma linha atual"));
    const PreparedStatement& p = *m_prepared;
    const Slot& s = p.m_out[index];
    const unsigned char* buf = p.m_outBuffer.data();
    // A non-zero null indicator gives a null Value.
    if (*reinterpret_cast<const short*>(buf + s.nullOffset) != 0)
        return Value();
    const unsigned char* d = buf + s.offset;
    switch (s.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const int64_t n = s.sqlType == SQL_SHORT ? *reinterpret_cast<const int16_t*>(d)
                          : s.sqlType == SQL_LONG ? *reinterpret_cast<const int32_t*>(d)
                                                  : *reinterpret_cast<const int64_t*>(d);
        // A negative scale gives Currency; a positive one goes through Currency to a whole number.
        if (s.scale < 0)
            return Value(::Currency::fromScaled(n, s.scale));
        if (s.scale > 0)
            return Value(::Currency::fromScaled(n, s.scale).toScaled(0));
        return Value(n);
    }
    case SQL_BOOLEAN: return Value(int64_t(*d ? 1 : 0));
    case SQL_FLOAT: return Value(double(*reinterpret_cast<const float*>(d)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Value(*reinterpret_cast<const double*>(d));
    // CHAR is decoded over its whole length, so blank padding comes back.
    case SQL_TEXT: return Value(cp1252::decode(reinterpret_cast<const char*>(d), int(s.length)));
    case SQL_VARYING: {
        const uint16_t len = *reinterpret_cast<const uint16_t*>(d);
        return Value(cp1252::decode(reinterpret_cast<const char*>(d + 2), len));
    }
    case SQL_TYPE_DATE: return Value(decodeDate(*reinterpret_cast<const ISC_DATE*>(d)));
    case SQL_TYPE_TIME: return Value::localDateTime(kTimeOnlyDate, decodeTime(*reinterpret_cast<const ISC_TIME*>(d)));
    case SQL_TIMESTAMP: {
        const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(d);
        return Value::localDateTime(decodeDate(ts->timestamp_date), decodeTime(ts->timestamp_time));
    }
    case SQL_BLOB: {
        ISC_QUAD id = *reinterpret_cast<const ISC_QUAD*>(d);
        QByteArray bytes;
        Status st;
        IBlob* blob = nullptr;
        try {
            blob = m_connection->handle()->openBlob(&st, m_transaction->handle(), &id, 0, nullptr);
            char chunk[32768];
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
                // RESULT_SEGMENT means the chunk was part of a longer segment, so reading goes on;
                // any other result than it or RESULT_OK ends the loop.
                if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
                    break;
                bytes.append(chunk, int(got));
            }
            blob->close(&st);
            blob = nullptr;
        } catch (const FbException& e) {
            if (blob)
                blob->release();
            detail::rethrow(e);
        }
        // Subtype 1 is text and is decoded with cp1252.
        if (s.subType == 1)
            return Value(cp1252::decode(bytes));
        return Value(bytes);
    }
    default:
        throw Error(QStringLiteral("Coluna %1: tipo %2 não suportado").arg(p.m_columns[index].name).arg(s.sqlType));
    }
}

std::vector<Value> Statement::row() const
{
    std::vector<Value> out;
    // An unprepared statement gives an empty row; a prepared one without a current row throws from
    // value().
    const int n = m_prepared ? int(m_prepared->m_out.size()) : 0;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(value(i));
    return out;
}

}  // namespace kolvar::fb
