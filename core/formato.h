#pragma once
// The one place where amounts, zero-padded numbers and dates become texts and
// where a typed date text becomes a date again. Every screen and printout
// formats through these free functions (namespace kolvar::formato), so the
// office sees one style everywhere:
//   amounts  "###,##0.00"  point thousands, comma decimals, minus sign kept
//   numbers  "000000", "00" ... at least N digits, zero-padded
//   dates    "dd/MM/yyyy" and "dd/MM/yyyy HH:NN"; "  /  /    " is no date
// Reading amount texts back is RetornarMoeda's job (Funcoes), not this one's.
#include <optional>
#include <stdexcept>

#include <QDate>
#include <QDateTime>
#include <QString>

#include "currency.h"
#include "kolvar_core_export.h"

namespace kolvar {

// A text that should have held a number or a date and does not. The message
// is Portuguese and meant for the operator (the screen shows what() as is).
class KOLVAR_CORE_EXPORT ErroConversao : public std::runtime_error {
public:
    explicit ErroConversao(const QString& mensagem);
    QString mensagem() const { return QString::fromUtf8(what()); }
};

namespace formato {

inline constexpr const char* kMascaraValor = "###,##0.00";
inline constexpr const char* kMascaraValorLonga = "###,###,##0.00";
// The text of an empty masked date field.
inline constexpr const char* kDataVazia = "  /  /    ";

// "###,##0.00": 1.234,56; -7,00; 0,00. Rounded to cents, halves away from
// zero. The pattern "###,###,##0.00" groups every three digits as well, so it
// gives the very same text: both patterns go through this function.
KOLVAR_CORE_EXPORT QString valor(Currency v);
// The same pattern for a double (for numbers that never were Currency). The
// double is taken at 15 significant digits before rounding, so 1,005 shows
// 1,01 as the clerk expects; a value that is not finite shows as 0,00.
KOLVAR_CORE_EXPORT QString valor(double v);
// The plain fixed form of a double: `decimais` decimals, comma decimal
// separator, no thousands separator ("1234,56", "-0,50"), rounded as valor().
KOLVAR_CORE_EXPORT QString fixo(double v, int decimais);

// Zero-padded integer with at least `digitos` digits: zeros(42, 6) is
// "000042" (pattern "000000"), zeros(7, 2) "07"; zeros(-5, 3) "-005".
KOLVAR_CORE_EXPORT QString zeros(qint64 n, int digitos);

// "dd/MM/yyyy"; an invalid (null) date gives the empty text.
KOLVAR_CORE_EXPORT QString data(const QDate& d);
// "dd/MM/yyyy HH:NN" (24-hour clock); an invalid value gives the empty text.
KOLVAR_CORE_EXPORT QString dataHora(const QDateTime& dt);
// The text for a masked date field: "dd/MM/yyyy", or kDataVazia for no date.
KOLVAR_CORE_EXPORT QString dataEdicao(const std::optional<QDate>& d);

// Reads a day/month/year text as typed in a masked date field.
//   nothing typed ("  /  /    ", "__/__/____", "//", "") -> no date
//   "05/03/2024", "5/3/2024"                          -> that date
//   a one- or two-digit year (the mask allows it)     -> the year of the
//       hundred that starts 50 years before the current one (24 -> 2024)
// Throws ErroConversao for a partly typed date ("12/03/    "), a year of
// three digits, letters, or a day that does not exist ("31/02/2024").
KOLVAR_CORE_EXPORT std::optional<QDate> lerData(const QString& texto);

}  // namespace formato
}  // namespace kolvar
