/*
 * Converts between Windows-1252 bytes and QString one unit at a time. A 32-entry table covers the
 * codes 0x80 to 0x9F, and every other code maps to itself. byteDe searches that table backwards,
 * and foraDoCodigo uses the same test to list what encode would turn into "?".
 */
#include "win1252.h"

namespace kolvar::win1252 {

namespace {
// Characters of the codes 0x80 to 0x9F; every other code is its Latin-1 self.
constexpr char16_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t caractere(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) ? kAlto[b - 0x80] : char16_t(b);
}

int byteDe(char16_t c)
{
    // Below 0x80 and from 0xA0 to 0xFF a character is its own byte, so é (U+00E9) gives 0xE9
    // without a table search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == c)
            return 0x80 + i;
    return -1;
}
}  // namespace

QString decode(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(caractere(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray encode(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is stepped over as one character; its high half has no byte, so the
        // pair yields a single "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        const int b = byteDe(c.unicode());
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

QString foraDoCodigo(QStringView text)
{
    QString fora;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const QStringView par = text.mid(i, 2);
            if (!fora.contains(par))
                fora += par;
            ++i;
            continue;
        }
        if (byteDe(c.unicode()) < 0 && !fora.contains(c))
            fora += c;
    }
    return fora;
}

}  // namespace kolvar::win1252
