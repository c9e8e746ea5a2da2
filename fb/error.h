#pragma once
// The one exception of the database layer. It carries Firebird's own formatted
// message and the ISC codes of the status vector, so callers can tell a lock
// conflict from a constraint violation without parsing text. Errors raised by
// the layer itself (a value that does not fit a column, an unbound parameter)
// use the same class with no codes.
#include <stdexcept>
#include <vector>
#include <QString>

#include "kolvar_fb_export.h"

namespace kolvar::fb {

// ISC codes the callers of this layer test for.
namespace isc {
inline constexpr long deadlock = 335544336;         // isc_deadlock
inline constexpr long lockConflict = 335544345;     // isc_lock_conflict
inline constexpr long updateConflict = 335544451;   // isc_update_conflict
inline constexpr long uniqueKeyViolation = 335544665; // isc_unique_key_violation
inline constexpr long foreignKey = 335544466;       // isc_foreign_key
inline constexpr long notNull = 335544347;          // isc_not_valid (validation / not null)
inline constexpr long exceptionRaised = 335544517;  // isc_except (a user exception)
inline constexpr long networkError = 335544721;     // isc_network_error
inline constexpr long ioError = 335544344;          // isc_io_error
inline constexpr long connectionLost = 335544741;   // isc_lost_db_connection
inline constexpr long arithmetic = 335544321;       // isc_arith_except
inline constexpr long stringTruncation = 335544914; // isc_string_truncation
}  // namespace isc

class KOLVAR_FB_EXPORT Error : public std::runtime_error {
public:
    // An error of the layer itself (no ISC codes).
    explicit Error(const QString& message);
    Error(const QString& message, std::vector<long> codes);

    // The message as the operator sees it (Firebird's text, lines joined by '\n').
    QString message() const;
    // Every isc_arg_gds code of the status vector, in order.
    const std::vector<long>& codes() const { return m_codes; }
    // The first code, or 0 for an error of the layer itself.
    long code() const { return m_codes.empty() ? 0 : m_codes.front(); }
    bool hasCode(long code) const;

    // A write met a row (or object) locked by another transaction: under
    // "nowait" this fails at once; the caller may retry after the other commits.
    bool isLockConflict() const;
    // A duplicate primary/unique key.
    bool isUniqueViolation() const { return hasCode(isc::uniqueKeyViolation); }
    // The connection to the database or server is gone.
    bool isConnectionLost() const;

private:
    std::vector<long> m_codes;
};

}  // namespace kolvar::fb
