#pragma once
// Money as a signed 64-bit fixed-point value with four decimals. Never a
// binary floating-point value: every sum of the system is exact to the cent.
#include <cstdint>
#include <optional>
#include <QString>
#include <QStringView>

#include "kolvar_core_export.h"

class KOLVAR_CORE_EXPORT Currency {
public:
    static constexpr int64_t kScale = 10000;  // units per real

    constexpr Currency() = default;

    // Raw value in 1/10000 of a real.
    static constexpr Currency fromRaw(int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static constexpr Currency fromCents(int64_t cents) { return fromRaw(cents * 100); }
    static constexpr Currency fromReais(int64_t reais) { return fromRaw(reais * kScale); }
    // A Firebird exact numeric: value × 10^scale (scale is 0 or negative).
    // Digits beyond the fourth decimal are rounded half away from zero.
    static Currency fromScaled(int64_t value, int scale);
    // Nearest value with four decimals, halves away from zero.
    static Currency fromDouble(double value);
    // A plain decimal text: an optional sign, digits, optionally the decimal
    // separator and more digits (at least one digit in all; "12," and ",5"
    // are numbers). Leading zeros are ignored; decimals beyond the fourth are
    // rounded half away from zero. Nothing when the text is not such a number
    // or the value lies outside the range of Currency.
    static std::optional<Currency> fromDecimalText(QStringView text,
                                                   QChar decimalSeparator = QLatin1Char(','));

    constexpr int64_t raw() const { return m_raw; }
    // The value as a Firebird exact numeric of the given scale (e.g. -2 for
    // numeric(18,2)); halves away from zero.
    int64_t toScaled(int scale) const;
    // For display arithmetic only (e.g. percentages shown to the clerk).
    double toDouble() const { return double(m_raw) / kScale; }
    // The same value rounded to whole cents, halves away from zero.
    Currency roundedToCents() const { return fromScaled(toScaled(-2), -2); }

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }
    constexpr Currency abs() const { return m_raw < 0 ? fromRaw(-m_raw) : *this; }

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Currency operator*(int64_t n) const { return fromRaw(m_raw * n); }
    Currency& operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency& operator-=(Currency o) { m_raw -= o.m_raw; return *this; }

    constexpr bool operator==(Currency o) const { return m_raw == o.m_raw; }
    constexpr bool operator!=(Currency o) const { return m_raw != o.m_raw; }
    constexpr bool operator<(Currency o) const { return m_raw < o.m_raw; }
    constexpr bool operator<=(Currency o) const { return m_raw <= o.m_raw; }
    constexpr bool operator>(Currency o) const { return m_raw > o.m_raw; }
    constexpr bool operator>=(Currency o) const { return m_raw >= o.m_raw; }

private:
    int64_t m_raw = 0;
};
