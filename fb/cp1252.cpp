#include "cp1252.h"

#include "win1252.h"

// The table itself is KolvarCore's (one table for every layer); this is the
// spelling the database layer uses.
namespace kolvar::fb::cp1252 {

QByteArray encode(const QString& text) { return win1252::encode(text); }

QString decode(const char* bytes, int length) { return win1252::decode(QByteArrayView(bytes, length)); }

}  // namespace kolvar::fb::cp1252
