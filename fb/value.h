#pragma once
// One value of a column or parameter, with null as a state of its own.
// Conversions between kinds are the ones a clerk's data needs (a number from a
// text, a date from a timestamp); anything else throws fb::Error with a clear
// message instead of guessing.
#include <cstdint>
#include <variant>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include "currency.h"
#include "kolvar_fb_export.h"

namespace kolvar::fb {

// The type of a column as this system uses it.
enum class ColumnType {
    Unknown,
    Integer,   // SMALLINT, INTEGER, BIGINT (scale 0), BOOLEAN as 0/1
    Double,    // FLOAT, DOUBLE PRECISION
    Currency,  // NUMERIC/DECIMAL with a scale (value kept as Currency)
    String,    // CHAR, VARCHAR (char comes blank-padded as stored)
    Date,      // DATE
    DateTime,  // TIMESTAMP (1/10000 s; QDateTime keeps milliseconds)
    Memo,      // BLOB SUB_TYPE TEXT
    Blob,      // BLOB of any other sub type (bytes)
};

KOLVAR_FB_EXPORT const char* columnTypeName(ColumnType type);

class KOLVAR_FB_EXPORT Value {
public:
    enum class Kind { Null, Integer, Double, Currency, String, Date, DateTime, Bytes };

    Value() = default;  // null
    Value(int v) : m_v(int64_t(v)) {}
    Value(int64_t v) : m_v(v) {}
    Value(long long v) : m_v(int64_t(v)) {}
    Value(double v) : m_v(v) {}
    Value(::Currency v) : m_v(v) {}
    Value(const QString& v) : m_v(v) {}
    Value(QString&& v) : m_v(std::move(v)) {}
    Value(const char* v) : m_v(QString::fromUtf8(v)) {}
    Value(const QDate& v);       // a null/invalid QDate gives null
    Value(const QDateTime& v);   // a null/invalid QDateTime gives null
    Value(const QByteArray& v) : m_v(v) {}
    // A local timestamp from the wall-clock date and time a column holds,
    // kept as given (no zone lookup, so a time that a daylight-saving change
    // skips stays as stored); toDateTime() gives QDateTime(date, time).
    static Value localDateTime(const QDate& date, const QTime& time);

    Kind kind() const { return m_v.index() == kWallClockIndex ? Kind::DateTime : Kind(m_v.index()); }
    bool isNull() const { return m_v.index() == 0; }

    // Reading converts; a null reads as 0, 0.0, Currency(0), "", an invalid
    // QDate/QDateTime, an empty QByteArray (check isNull() where it matters).
    // A value that cannot be converted throws Error.
    int64_t toInt64() const;
    int toInt() const;  // throws when out of the 32-bit range
    double toDouble() const;
    ::Currency toCurrency() const;
    QString toString() const;  // dates as dd/MM/yyyy, timestamps dd/MM/yyyy hh:mm:ss, amounts 1234.56
    QDate toDate() const;
    QDateTime toDateTime() const;
    // The time of day of a timestamp (midnight for a date); what a TIME or
    // TIMESTAMP parameter takes, without building a QDateTime.
    QTime toTime() const;
    QByteArray toBytes() const;  // text as Windows-1252 bytes
    // The text a string value holds, without a copy; null for other kinds.
    const QString* text() const { return std::get_if<QString>(&m_v); }

    // Same kind and same content (nulls are equal to each other here).
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }
    // Compares across numeric kinds and between text and numbers as numbers,
    // otherwise by kind; used by locate().
    bool sameAs(const Value& o) const;

    // The value converted to what a column of the given type holds; throws
    // Error naming `what` (a parameter or field name) when it cannot.
    Value convertedTo(ColumnType type, const QString& what) const;

private:
    // A local timestamp kept as the wall-clock date and time it shows. A
    // local-time QDateTime asks the C library for the zone's offset (mktime)
    // when it is built, and without TZ in the environment glibc looks at
    // /etc/localtime on every call: reading a result with many timestamps paid
    // that per value. The QDateTime is built only when toDateTime() asks.
    struct WallClock {
        QDate date;
        QTime time;
        bool operator==(const WallClock& o) const { return date == o.date && time == o.time; }
    };
    // Local timestamps are always WallClock; the QDateTime alternative holds
    // only those given in UTC, at an offset or in a named zone.
    std::variant<std::monostate, int64_t, double, ::Currency, QString, QDate, QDateTime, QByteArray, WallClock> m_v;
    static constexpr size_t kWallClockIndex = 8;
};

}  // namespace kolvar::fb
