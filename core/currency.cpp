#include "currency.h"

#include <cmath>

namespace {
int64_t pow10(int n)
{
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Integer division rounding halves away from zero.
int64_t divRound(int64_t value, int64_t divisor)
{
    const int64_t q = value / divisor;
    const int64_t r = value % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        return q + (value < 0 ? -1 : 1);
    return q;
}
}  // namespace

Currency Currency::fromScaled(int64_t value, int scale)
{
    // Currency keeps four decimals: scale -4 is the raw value itself.
    const int shift = scale + 4;
    if (shift >= 0)
        return fromRaw(value * pow10(shift));
    return fromRaw(divRound(value, pow10(-shift)));
}

int64_t Currency::toScaled(int scale) const
{
    const int shift = -scale - 4;  // decimals wanted minus four
    if (shift >= 0)
        return m_raw * pow10(shift);
    return divRound(m_raw, pow10(-shift));
}

Currency Currency::fromDouble(double value)
{
    return fromRaw(static_cast<int64_t>(std::llround(value * kScale)));
}

std::optional<Currency> Currency::fromDecimalText(QStringView text, QChar decimalSeparator)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // The magnitude is gathered as a non-positive number so that the most
    // negative value fits as well as the most positive one.
    constexpr int64_t kMin = INT64_MIN;
    int64_t acc = 0;  // -(value in 1/10000)
    bool anyDigit = false;
    bool separatorSeen = false;
    int decimals = 0;
    bool roundUp = false;  // the fifth decimal is 5 or more
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        anyDigit = true;
        const int d = c.unicode() - '0';
        if (separatorSeen) {
            ++decimals;
            if (decimals == 5)
                roundUp = d >= 5;
            if (decimals > 4)
                continue;
        }
        if (acc < kMin / 10)
            return std::nullopt;
        acc *= 10;
        if (acc < kMin + d)
            return std::nullopt;
        acc -= d;
    }
    if (!anyDigit)
        return std::nullopt;
    for (; decimals < 4; ++decimals) {
        if (acc < kMin / 10)
            return std::nullopt;
        acc *= 10;
    }
    if (roundUp) {
        if (acc == kMin)
            return std::nullopt;
        acc -= 1;
    }
    if (negative)
        return fromRaw(acc);
    if (acc == kMin)
        return std::nullopt;
    return fromRaw(-acc);
}
