#pragma once
// Check digits of the Brazilian tax numbers the demo owners carry: CPF (persons,
// 11 digits) and CNPJ (companies, 14 digits). Both use modulo 11: a remainder
// below 2 gives the digit 0, any other remainder r gives 11 - r.
#include <QString>

#include "kolvar_schema_export.h"

namespace kolvar::schema {

// The full number from its first 9 (CPF) or 12 (CNPJ) digits; empty when the
// input is not exactly that many digits.
KOLVAR_SCHEMA_EXPORT QString cpfWithCheckDigits(const QString& nineDigits);
KOLVAR_SCHEMA_EXPORT QString cnpjWithCheckDigits(const QString& twelveDigits);

// True for 11 (14) digits whose check digits are right and that are not one
// digit repeated (such numbers pass the arithmetic but are never issued).
KOLVAR_SCHEMA_EXPORT bool isValidCpf(const QString& digits);
KOLVAR_SCHEMA_EXPORT bool isValidCnpj(const QString& digits);

}  // namespace kolvar::schema
