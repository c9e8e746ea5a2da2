#pragma once
// Windows-1252, the single-byte code page of the agency's texts. Qt offers no
// codec for it without ICU, and the scrambler needs every byte value to map
// to one character and back, so the table lives here.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "kolvar_core_export.h"

namespace kolvar::win1252 {

// Each byte becomes its character; the five codes the code page leaves
// undefined (81, 8D, 8F, 90, 9D) become the control characters of the same
// number, as Windows does, so decoding never loses a byte.
KOLVAR_CORE_EXPORT QString decode(QByteArrayView bytes);
// Each character becomes its byte; a character the code page cannot hold
// becomes "?" (a character outside the Basic Multilingual Plane gives one "?").
KOLVAR_CORE_EXPORT QByteArray encode(QStringView text);
// The characters of text that the code page cannot hold, each once, in the
// order they first appear (a surrogate pair is one character); empty when the
// whole text fits.
KOLVAR_CORE_EXPORT QString foraDoCodigo(QStringView text);

}  // namespace kolvar::win1252
