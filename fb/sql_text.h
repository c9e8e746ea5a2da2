#pragma once
// The lines of a statement, edited the way every caller does it: clear, add
// lines, bind, run. Any change tells the owner (which drops the parameter
// values of the previous text, so a stale value never fills a new statement).
#include <functional>
#include <QStringList>

#include "kolvar_fb_export.h"

namespace kolvar::fb {

class KOLVAR_FB_EXPORT SqlText {
public:
    void clear();
    void add(const QString& line);
    SqlText& operator<<(const QString& line) { add(line); return *this; }
    void setLines(const QStringList& lines);
    // The whole text at once (split on line breaks).
    void setText(const QString& text);

    const QStringList& lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // The lines joined by '\n', exactly as added (trailing blanks kept).
    QString text() const { return m_lines.join(QLatin1Char('\n')); }

    // Called after every change; set by the statement or query that owns the text.
    std::function<void()> onChanged;

private:
    void changed() { if (onChanged) onChanged(); }
    QStringList m_lines;
};

}  // namespace kolvar::fb
