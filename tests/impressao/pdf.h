#pragma once
// Reading a PDF back with poppler's tools: the words pdftotext -bbox finds,
// each with its box in points, and the fonts pdffonts lists.
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kolvar::test {

struct PalavraPdf {
    int pagina;      // from 0
    QString texto;
    QRectF caixa;    // points (1/72 inch) from the page's top-left corner
};

// Every word of the PDF; fails the test when pdftotext cannot be run.
std::vector<PalavraPdf> palavrasPdf(const QString& arquivo);
// The words of a text, in order, starting at a word equal to its first word
// and followed by the others on the same line: the first word's box.
std::optional<PalavraPdf> acharFrase(const std::vector<PalavraPdf>& palavras, const QString& frase, int pagina = -1);
// The font names pdffonts lists (subset prefixes removed).
QStringList fontesPdf(const QString& arquivo);

}  // namespace kolvar::test
