/*
 * Computes and checks the check digits of CPF and CNPJ numbers. Both builders take the leading
 * digits and append two digits from mod11Digit, the second computed over the first digit too. The
 * validators rebuild a number from its prefix and compare it with the whole input.
 */
#include "tax_ids.h"

#include <algorithm>

namespace kolvar::schema {

namespace {

bool allDigits(const QString& s, int count)
{
    return s.size() == count && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool oneDigitRepeated(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [&](QChar c) { return c == s.front(); });
}

// Each digit is multiplied by the weight at its position, so `weights` must have at least
// digits.size() entries. For CPF 123456789, the sum with weights 10..2 is 210 and 210 % 11 = 1,
// giving 0. Then 1234567890 with weights 11..2 sums to 255, 255 % 11 = 2, giving 9: the result is
// 12345678909.
QChar mod11Digit(const QString& digits, const int* weights)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += digits.at(i).digitValue() * weights[i];
    const int r = sum % 11;
    return QChar(QLatin1Char('0').unicode() + (r < 2 ? 0 : 11 - r));
}

const int kCpfWeights1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
const int kCpfWeights2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
const int kCnpjWeights1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
const int kCnpjWeights2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

}  // namespace

QString cpfWithCheckDigits(const QString& nineDigits)
{
    if (!allDigits(nineDigits, 9))
        return {};
    QString n = nineDigits;
    n += mod11Digit(n, kCpfWeights1);
    n += mod11Digit(n, kCpfWeights2);
    return n;
}

QString cnpjWithCheckDigits(const QString& twelveDigits)
{
    if (!allDigits(twelveDigits, 12))
        return {};
    QString n = twelveDigits;
    n += mod11Digit(n, kCnpjWeights1);
    n += mod11Digit(n, kCnpjWeights2);
    return n;
}

bool isValidCpf(const QString& digits)
{
    // Rebuilding from the first 9 digits and comparing the whole string checks both check digits
    // at once. allDigits runs first, so oneDigitRepeated never sees an empty string.
    return allDigits(digits, 11) && !oneDigitRepeated(digits) && cpfWithCheckDigits(digits.left(9)) == digits;
}

bool isValidCnpj(const QString& digits)
{
    return allDigits(digits, 14) && !oneDigitRepeated(digits) && cnpjWithCheckDigits(digits.left(12)) == digits;
}

}  // namespace kolvar::schema
