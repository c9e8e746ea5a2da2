/*
 * Each edit replaces or extends the stored lines and then calls changed(), which runs onChanged
 * when the owner set one.
 */
#include "sql_text.h"

namespace kolvar::fb {

void SqlText::clear()
{
    m_lines.clear();
    changed();
}

void SqlText::add(const QString& line)
{
    m_lines.append(line);
    changed();
}

void SqlText::setLines(const QStringList& lines)
{
    m_lines = lines;
    changed();
}

void SqlText::setText(const QString& text)
{
    m_lines = text.split(QLatin1Char('\n'));
    changed();
}

}  // namespace kolvar::fb
