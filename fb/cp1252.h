#pragma once
// Windows-1252, the one character set of text crossing the client boundary
// (the table is core/win1252.h). Characters that the code page cannot hold
// become '?'.
#include <QByteArray>
#include <QString>

#include "kolvar_fb_export.h"

namespace kolvar::fb::cp1252 {

KOLVAR_FB_EXPORT QByteArray encode(const QString& text);
KOLVAR_FB_EXPORT QString decode(const char* bytes, int length);
inline QString decode(const QByteArray& bytes) { return decode(bytes.constData(), int(bytes.size())); }

}  // namespace kolvar::fb::cp1252
