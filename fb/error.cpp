/*
 * Error keeps the message as std::runtime_error's text and the ISC codes in their order. The
 * predicates check whether a code occurs anywhere in that list, not only in the first position.
 */
#include "error.h"

#include <algorithm>

namespace kolvar::fb {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

Error::Error(const QString& message, std::vector<long> codes)
    : std::runtime_error(message.toStdString()), m_codes(std::move(codes))
{
}

QString Error::message() const
{
    // Stored with toStdString() and read back with fromStdString(), both UTF-8, so non-ASCII text
    // survives the round trip.
    return QString::fromStdString(what());
}

bool Error::hasCode(long code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

bool Error::isLockConflict() const
{
    return hasCode(isc::deadlock) || hasCode(isc::updateConflict) || hasCode(isc::lockConflict);
}

bool Error::isConnectionLost() const
{
    return hasCode(isc::networkError) || hasCode(isc::connectionLost);
}

}  // namespace kolvar::fb
