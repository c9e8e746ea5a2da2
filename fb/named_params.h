#pragma once
// Named parameters (":NAME") in statement text, rewritten to the positional
// "?" that Firebird understands. Quoted text ('...' and "..."), comments
// (-- to end of line, /* ... */) and "::" are left alone. A name may occur more
// than once; one binding fills every position. ":OLD_X" is an ordinary name.
#include <vector>
#include <QString>
#include <QStringList>

#include "kolvar_fb_export.h"

namespace kolvar::fb {

struct KOLVAR_FB_EXPORT ParsedSql {
    QString sql;                 // the text with every :NAME replaced by ?
    std::vector<QString> placeholders;  // for each ?, in order, the upper-cased name it stands for
    QStringList names;           // distinct names in order of first appearance (upper case)
    std::vector<int> nameOf;     // for each ?, the index in `names` of the name it stands for

    // Positions (0-based, into `placeholders`) of one name; empty when absent.
    std::vector<int> positionsOf(const QString& name) const;
};

// Names are letters, digits, '_' and '$' after the colon, compared without case.
KOLVAR_FB_EXPORT ParsedSql parseNamedParams(const QString& sql);

}  // namespace kolvar::fb
