#pragma once
// Equality of two texts that are usually copies of one another (a field's
// name as read at the last open and as read now): shared text is equal
// without comparing characters. Internal to the dataset library.
#include <QString>

namespace kolvar::detail {

inline bool sameText(const QString& a, const QString& b)
{
    // Shared text cannot change under its holders, so one address means one content.
    const QString::DataPointer& x = a.data_ptr();
    const QString::DataPointer& y = b.data_ptr();
    return (x.data() == y.data() && x.size == y.size) || a == b;
}

}  // namespace kolvar::detail
