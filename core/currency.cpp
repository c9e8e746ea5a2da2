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
