#include "cp1252.h"

#include "win1252.h"

#include <array>

// The table itself is KolvarCore's (one table for every layer); this is the
// spelling the database layer uses.
namespace kolvar::fb::cp1252 {

QByteArray encode(const QString& text) { return win1252::encode(text); }

namespace {

// One-character texts (flags such as 'S'/'N', CHAR(1) codes) are most of
// the short values a row brings: share one string per byte instead of
// allocating one per value.
const QString& oneCharacter(unsigned char byte)
{
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> t;
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            t[size_t(b)] = win1252::decode(QByteArrayView(&c, 1));
        }
        return t;
    }();
    return table[byte];
}

}  // namespace

QString decode(const char* bytes, int length)
{
    if (length == 1)
        return oneCharacter(static_cast<unsigned char>(bytes[0]));
    // Windows-1252 differs from Latin-1 only in 0x80-0x9F; text without those
    // bytes (nearly all of it) takes Qt's vectorised Latin-1 conversion.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    bool latin1 = length > 0;
    for (int i = 0; i < length && latin1; ++i)
        latin1 = (p[i] & 0xE0) != 0x80;
    if (latin1)
        return QString::fromLatin1(bytes, length);
    return win1252::decode(QByteArrayView(bytes, length));
}

}  // namespace kolvar::fb::cp1252
