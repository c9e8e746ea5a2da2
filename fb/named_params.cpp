/*
 * Rewrites named parameters in one left-to-right pass. Quoted text, comments and "::" are copied
 * untouched. Each ":NAME" becomes '?' and is recorded twice: as an upper-cased name per position,
 * and as an index into the list of distinct names. positionsOf() scans the per-position list.
 */
#include "named_params.h"

namespace kolvar::fb {

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
}  // namespace

std::vector<int> ParsedSql::positionsOf(const QString& name) const
{
    // Upper-cased to match the parser's stored names, so ":id" in the text is found by "ID" or
    // "id".
    const QString upper = name.toUpper();
    std::vector<int> out;
    for (int i = 0; i < int(placeholders.size()); ++i)
        if (placeholders[i] == upper)
            out.push_back(i);
    return out;
}

ParsedSql parseNamedParams(const QString& sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Quoted text and quoted identifiers: copied up to the closing quote
        // (a doubled quote inside stays inside).
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote, as in 'it''s', is skipped as a pair and stays inside the
                    // quoted text.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote copies everything to the end of the text, so a colon after it is
            // never taken as a parameter.
            const int end = j < n ? j + 1 : n;
            out.sql += sql.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The newline itself is not consumed; the main loop copies it.
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.sql += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                // Both colons are copied together, so the second one cannot start a name.
                out.sql += QLatin1String("::");
                i += 2;
                continue;
            }
            int j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            // A colon followed by no name character, such as ": " or a trailing colon, falls
            // through and is copied as a plain character.
            if (j > i + 1) {
                const QString name = sql.mid(i + 1, j - i - 1).toUpper();
                out.placeholders.push_back(name);
                // For "a = :X or b = :x", placeholders are X, X, names is [X] and nameOf is [0,
                // 0].
                int at = int(out.names.indexOf(name));
                if (at < 0) {
                    at = int(out.names.size());
                    out.names.append(name);
                }
                out.nameOf.push_back(at);
                out.sql += QLatin1Char('?');
                i = j;
                continue;
            }
        }
        out.sql += c;
        ++i;
    }
    return out;
}

}  // namespace kolvar::fb
