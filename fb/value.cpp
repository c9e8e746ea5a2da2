/*
 * Holds one database value in a variant whose alternative is its kind, and converts it on demand
 * to what a caller reads or a column holds. Text is read and written with day-first patterns, with
 * ISO as a fallback, and amounts go through an exact decimal parser rather than through double.
 * Every conversion that cannot succeed ends in cannot(), which throws Error. sameAs() catches that
 * Error to mean "not the same", and convertedTo() rethrows it prefixed with the field or parameter
 * name. Local timestamps stay WallClock until a caller asks for a QDateTime.
 */
#include "value.h"

#include <cmath>
#include <limits>

#include "cp1252.h"
#include "error.h"

namespace kolvar::fb {

namespace {

// Each pattern both writes text and reads it back, so what toString() gives parses again in
// toDate() and toDateTime().
const QString kDate = QStringLiteral("dd/MM/yyyy");
const QString kDateTime = QStringLiteral("dd/MM/yyyy hh:mm:ss");
const QString kTime = QStringLiteral("hh:mm:ss");

// Every failed conversion ends here; the message reads "'<text>' is not <what>" in Portuguese, and
// `what` completes that sentence.
[[noreturn]] void cannot(const QString& text, const char* what)
{
    throw Error(QStringLiteral("'%1' não é %2").arg(text, QString::fromUtf8(what)));
}

// An exact decimal text ("-1234.5", "1234,56", " 7 ") as Currency; false when
// the text is not one.
bool parseDecimal(const QString& input, ::Currency& out)
{
    // Surrounding blanks are dropped, and a blank text is refused, so an empty string never reads
    // as zero.
    const QString t = input.trimmed();
    if (t.isEmpty())
        return false;
    int i = 0;
    bool negative = false;
    // One leading sign is allowed; "+" is accepted and has no effect.
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        negative = t[0] == QLatin1Char('-');
        ++i;
    }
    int64_t whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool digits = false;
    bool inFraction = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            digits = true;
            if (!inFraction) {
                // Refuses the text once the whole part is large enough that another digit, scaled
                // by kScale, could leave the int64 range.
                if (whole > (std::numeric_limits<int64_t>::max() / 10 - 9) / ::Currency::kScale)
                    return false;
                whole = whole * 10 + c.digitValue();
            } else if (fracDigits < 5) {  // the fifth digit only rounds
                frac = frac * 10 + c.digitValue();
                ++fracDigits;
            }
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !inFraction) {
            // Either '.' or ',' starts the fraction; a second separator refuses the text, so
            // "1.234,56" is not a decimal.
            inFraction = true;
        } else {
            return false;
        }
    }
    // A sign or separator alone, such as "-" or ",", has no digits and is refused.
    if (!digits)
        return false;
    // Example "-1234,5": whole 1234, frac 5, fracDigits 1. The fraction and its digit count go to
    // Currency::fromScaled, its raw units are added to the scaled whole part, and the sign is
    // applied last.
    const int64_t scaledFrac = ::Currency::fromScaled(frac, -fracDigits).raw();
    int64_t raw = whole * ::Currency::kScale + scaledFrac;
    out = ::Currency::fromRaw(negative ? -raw : raw);
    return true;
}

QString currencyText(::Currency c)
{
    const int64_t raw = c.raw();
    // The magnitude is taken in unsigned arithmetic, so the most negative raw value, which has no
    // positive int64, still yields its digits.
    const uint64_t abs = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    QString text = QString::number(abs / ::Currency::kScale);
    uint64_t frac = abs % ::Currency::kScale;
    if (frac != 0) {
        // Example: a fraction of 500 pads to "0500", loses its trailing zeros to become "05", and
        // the text ends in ".05". A zero fraction adds no point.
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        text += QLatin1Char('.') + f;
    }
    // The sign goes in front last, so a negative amount below one still reads "-0.5".
    return raw < 0 ? QLatin1Char('-') + text : text;
}

}  // namespace

const char* columnTypeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Unknown: return "unknown";
    case ColumnType::Integer: return "integer";
    case ColumnType::Double: return "double";
    case ColumnType::Currency: return "currency";
    case ColumnType::String: return "string";
    case ColumnType::Date: return "date";
    case ColumnType::DateTime: return "timestamp";
    case ColumnType::Memo: return "memo";
    case ColumnType::Blob: return "blob";
    }
    // Reached only for a value outside the enumerators.
    return "unknown";
}

Value::Value(const QDate& v)
{
    // An invalid date leaves the variant at monostate, so the Value is null.
    if (v.isValid())
        m_v = v;
}

Value::Value(const QDateTime& v)
{
    if (!v.isValid())
        return;
    // Only a local-time QDateTime becomes WallClock; UTC, offset and named-zone ones keep their
    // QDateTime.
    if (v.timeSpec() == Qt::LocalTime)
        m_v = WallClock{v.date(), v.time()};  // rebuilt as the same QDateTime by toDateTime()
    else
        m_v = v;
}

Value Value::localDateTime(const QDate& date, const QTime& time)
{
    Value v;
    if (date.isValid() && time.isValid())
        v.m_v = WallClock{date, time};
    return v;
}

bool Value::operator==(const Value& o) const
{
    // The same alternative compares by content, so two nulls are equal. An Integer 1 and a Double
    // 1.0 sit in different alternatives and are unequal.
    if (m_v.index() == o.m_v.index())
        return m_v == o.m_v;
    // A local timestamp against one in another zone: the same instant.
    if (kind() == Kind::DateTime && o.kind() == Kind::DateTime)
        return toDateTime() == o.toDateTime();
    return false;
}

int64_t Value::toInt64() const
{
    switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Integer: return std::get<int64_t>(m_v);
    case Kind::Double: {
        const double d = std::round(std::get<double>(m_v));
        // std::round takes halves away from zero, so 2.5 gives 3. The negated test also throws for
        // NaN, which compares false, and for magnitudes near the int64 limits.
        if (!(std::fabs(d) < 9.2e18))
            cannot(QString::number(std::get<double>(m_v)), "um número inteiro válido");
        return int64_t(d);
    }
    case Kind::Currency: return std::get<::Currency>(m_v).toScaled(0);
    case Kind::String: {
        const QString t = std::get<QString>(m_v).trimmed();
        bool ok = false;
        // Only a plain whole number is read after trimming; "12.0" and "12,5" throw rather than
        // being truncated.
        const qlonglong v = t.toLongLong(&ok);
        if (!ok)
            cannot(std::get<QString>(m_v), "um número inteiro válido");
        return v;
    }
    case Kind::Date:
    case Kind::DateTime:
    case Kind::Bytes:
        break;
    }
    cannot(toString(), "um número inteiro válido");
}

int Value::toInt() const
{
    // The range is checked on the 64-bit value, so 3000000000 throws here although toInt64()
    // accepts it.
    const int64_t v = toInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        cannot(QString::number(v), "um número inteiro válido");
    return int(v);
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Null: return 0.0;
    case Kind::Integer: return double(std::get<int64_t>(m_v));
    case Kind::Double: return std::get<double>(m_v);
    case Kind::Currency: return std::get<::Currency>(m_v).toDouble();
    case Kind::String: {
        QString t = std::get<QString>(m_v).trimmed();
        // A comma counts as the decimal point only when there is no point and a single comma:
        // "12,5" reads 12.5, while "1.234,5" is left as is and fails to parse.
        if (!t.contains(QLatin1Char('.')) && t.count(QLatin1Char(',')) == 1)
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            cannot(std::get<QString>(m_v), "um número válido");
        return d;
    }
    default:
        break;
    }
    cannot(toString(), "um número válido");
}

::Currency Value::toCurrency() const
{
    switch (kind()) {
    case Kind::Null: return ::Currency();
    case Kind::Integer: return ::Currency::fromReais(std::get<int64_t>(m_v));
    case Kind::Double: return ::Currency::fromDouble(std::get<double>(m_v));
    case Kind::Currency: return std::get<::Currency>(m_v);
    case Kind::String: {
        ::Currency c;
        if (!parseDecimal(std::get<QString>(m_v), c))
            cannot(std::get<QString>(m_v), "um valor válido");
        return c;
    }
    default:
        break;
    }
    cannot(toString(), "um valor válido");
}

QString Value::toString() const
{
    switch (kind()) {
    case Kind::Null: return QString();
    case Kind::Integer: return QString::number(std::get<int64_t>(m_v));
    // 'g' with 15 significant digits prints 0.1 as "0.1" rather than as its full binary expansion.
    case Kind::Double: return QString::number(std::get<double>(m_v), 'g', 15);
    case Kind::Currency: return currencyText(std::get<::Currency>(m_v));
    case Kind::String: return std::get<QString>(m_v);
    case Kind::Date: return std::get<QDate>(m_v).toString(kDate);
    case Kind::DateTime:
        if (const auto* w = std::get_if<WallClock>(&m_v))
            return w->date.toString(kDate) + QLatin1Char(' ') + w->time.toString(kTime);
        return std::get<QDateTime>(m_v).toString(kDateTime);
    // Bytes are read as Windows-1252, the same encoding toBytes() writes.
    case Kind::Bytes: return cp1252::decode(std::get<QByteArray>(m_v));
    }
    return QString();
}

QDate Value::toDate() const
{
    switch (kind()) {
    case Kind::Null: return QDate();
    case Kind::Date: return std::get<QDate>(m_v);
    case Kind::DateTime:
        if (const auto* w = std::get_if<WallClock>(&m_v))
            return w->date;
        return std::get<QDateTime>(m_v).date();
    case Kind::String: {
        const QString t = std::get<QString>(m_v).trimmed();
        // The day-first form is tried first and ISO yyyy-MM-dd second; any other text throws.
        QDate d = QDate::fromString(t, kDate);
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid())
            cannot(std::get<QString>(m_v), "uma data válida");
        return d;
    }
    default:
        break;
    }
    cannot(toString(), "uma data válida");
}

QDateTime Value::toDateTime() const
{
    switch (kind()) {
    case Kind::Null: return QDateTime();
    case Kind::Date: return QDateTime(std::get<QDate>(m_v), QTime(0, 0));
    case Kind::DateTime:
        if (const auto* w = std::get_if<WallClock>(&m_v))
            return QDateTime(w->date, w->time);
        return std::get<QDateTime>(m_v);
    case Kind::String: {
        const QString t = std::get<QString>(m_v).trimmed();
        // Text is tried with seconds, then without seconds, then as a bare date at midnight, and
        // last as ISO with milliseconds. The results parsed by format are in local time.
        for (const QString& f : {kDateTime, QStringLiteral("dd/MM/yyyy hh:mm")}) {
            const QDateTime dt = QDateTime::fromString(t, f);
            if (dt.isValid())
                return dt;
        }
        const QDate d = QDate::fromString(t, kDate);
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
        const QDateTime iso = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (iso.isValid())
            return iso;
        cannot(std::get<QString>(m_v), "uma data e hora válidas");
    }
    default:
        break;
    }
    cannot(toString(), "uma data e hora válidas");
}

QTime Value::toTime() const
{
    switch (kind()) {
    case Kind::Null: return QTime();
    case Kind::Date: return QTime(0, 0);
    case Kind::DateTime:
        if (const auto* w = std::get_if<WallClock>(&m_v))
            return w->time;
        return std::get<QDateTime>(m_v).time();
    default:
        // Other kinds go through toDateTime(), so a string follows its parsing rules, and numbers
        // or bytes throw there.
        return toDateTime().time();
    }
}

QByteArray Value::toBytes() const
{
    if (kind() == Kind::Bytes)
        return std::get<QByteArray>(m_v);
    if (isNull())
        return QByteArray();
    // Any other value becomes the Windows-1252 bytes of its text, so Integer 42 gives the two
    // bytes of "42".
    return cp1252::encode(toString());
}

bool Value::sameAs(const Value& o) const
{
    if (isNull() || o.isNull())
        return isNull() && o.isNull();
    try {
        switch (kind()) {
        case Kind::Integer:
            if (o.kind() == Kind::Integer)
                return std::get<int64_t>(m_v) == std::get<int64_t>(o.m_v);
            if (o.kind() == Kind::Double)
                return double(std::get<int64_t>(m_v)) == std::get<double>(o.m_v);
            // Against any other kind, both sides are read as Currency, so Integer 5 matches the
            // text "5,00". A text that is not a decimal throws, and the catch answers false.
            return toCurrency() == o.toCurrency();
        case Kind::Double: return toDouble() == o.toDouble();
        case Kind::Currency: return toCurrency() == o.toCurrency();
        case Kind::String:
            if (o.kind() == Kind::String || o.kind() == Kind::Bytes)
                return toString() == o.toString();
            // Against a non-text kind the other side decides, so "5" against Integer 5 runs the
            // Integer branch. This cannot loop, because that side is not a String.
            return o.sameAs(*this);
        case Kind::Date:
            // A date matches a timestamp only at midnight of that day.
            if (o.kind() == Kind::DateTime)
                return QDateTime(toDate(), QTime(0, 0)) == o.toDateTime();
            return toDate() == o.toDate();
        case Kind::DateTime:
            if (o.m_v.index() == kWallClockIndex && m_v.index() == kWallClockIndex)
                return std::get<WallClock>(m_v) == std::get<WallClock>(o.m_v);
            return toDateTime() == o.toDateTime();
        case Kind::Bytes: return toBytes() == o.toBytes();
        case Kind::Null: break;
        }
    } catch (const Error&) {
        // A side that cannot be read as the other's kind is simply not the same.
        return false;
    }
    return false;
}

Value Value::convertedTo(ColumnType type, const QString& what) const
{
    // A null converts to null for every column type.
    if (isNull())
        return Value();
    try {
        switch (type) {
        // A value already of the target kind is returned unchanged, and Memo takes text just as
        // String does.
        case ColumnType::Integer: return kind() == Kind::Integer ? *this : Value(toInt64());
        case ColumnType::Double: return kind() == Kind::Double ? *this : Value(toDouble());
        case ColumnType::Currency: return kind() == Kind::Currency ? *this : Value(toCurrency());
        case ColumnType::String:
        case ColumnType::Memo: return kind() == Kind::String ? *this : Value(toString());
        case ColumnType::Date: return kind() == Kind::Date ? *this : Value(toDate());
        case ColumnType::DateTime: return kind() == Kind::DateTime ? *this : Value(toDateTime());
        case ColumnType::Blob: return kind() == Kind::Bytes ? *this : Value(toBytes());
        case ColumnType::Unknown: return *this;
        }
    } catch (const Error& e) {
        // Example: the text "abc" converted for LRFICHA fails with "LRFICHA: 'abc' não é um número
        // inteiro válido".
        throw Error(QStringLiteral("%1: %2").arg(what, e.message()));
    }
    return *this;
}

}  // namespace kolvar::fb
