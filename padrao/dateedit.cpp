/*
 * A QLineEdit with a date input mask whose text reads blanks where Qt shows the "_" placeholder,
 * and whose date is parsed by formato::lerData.
 */
#include "dateedit.h"

#include "formato.h"

namespace {
// Qt's form of "!99/99/0099;1;_": every place optional, literals kept, "_"
// for an empty place.
constexpr const char* kMascaraData = "99/99/9999;_";
}  // namespace

TDateMaskEdit::TDateMaskEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QString::fromLatin1(kMascaraData));
    setMaxLength(10);
}

QString TDateMaskEdit::Text() const
{
    QString shown = displayText();
    // The mask's placeholder becomes a space, so an untouched field reads "  /  /    ".
    shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    return shown;
}

void TDateMaskEdit::SetText(const QString& text)
{
    if (text.trimmed().isEmpty() || text == QLatin1String(kolvar::formato::kDataVazia))
        clear();
    else
        setText(text);
}

bool TDateMaskEdit::vazio() const
{
    return Text() == QLatin1String(kolvar::formato::kDataVazia);
}

std::optional<QDate> TDateMaskEdit::data() const
{
    try {
        return kolvar::formato::lerData(Text());
    } catch (const kolvar::ErroConversao& e) {
        if (m_nomeCampo.isEmpty())
            throw;
        // The error is rethrown with the field's name in front of its message; without a name the
        // original error goes up untouched.
        throw kolvar::ErroConversao(m_nomeCampo + QStringLiteral(": ") + e.mensagem());
    }
}
