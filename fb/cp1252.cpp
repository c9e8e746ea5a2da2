#include "cp1252.h"

#include "win1252.h"

// The table itself is KolvarCore's (one table for every layer); this is the
// spelling the database layer uses.
namespace kolvar::fb::cp1252 {

QByteArray encode(const QString& text) { return win1252::encode(text); }

QString decode(const char* bytes, int length)
{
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
