/*
 * Reads a finished PDF back by running the poppler command-line tools through QProcess and parsing
 * their standard output. rodar runs a tool and turns any failure into a non-fatal test failure
 * with empty output. palavrasPdf parses the XML word list that pdftotext -bbox writes. acharFrase
 * searches that list for consecutive words, and fontesPdf parses the font table that pdffonts
 * prints.
 */
#include "pdf.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <optional>

namespace kolvar::test {

namespace {

// Waits up to 60 s. A timeout, a crash or a non-zero exit adds a non-fatal failure with the tool's
// stderr and returns empty output, so callers parse nothing and the test goes on to its own
// assertions.
QByteArray rodar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

}  // namespace

std::vector<PalavraPdf> palavrasPdf(const QString& arquivo)
{
    std::vector<PalavraPdf> r;
    // The "-" output argument sends the XML to stdout, which rodar captures.
    QXmlStreamReader xml(rodar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")}));
    // The counter starts at -1, so the first page element becomes page 0.
    int pagina = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++pagina;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const double x0 = a.value(QLatin1String("xMin")).toDouble();
            const double y0 = a.value(QLatin1String("yMin")).toDouble();
            const double x1 = a.value(QLatin1String("xMax")).toDouble();
            const double y1 = a.value(QLatin1String("yMax")).toDouble();
            // readElementText consumes the word's text and its closing element. The box is built
            // from its min and max corners.
            r.push_back({pagina, xml.readElementText(), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
        }
    }
    return r;
}

std::optional<PalavraPdf> acharFrase(const std::vector<PalavraPdf>& palavras, const QString& frase, int pagina)
{
    // Splitting skips empty parts, so repeated spaces in the phrase do not matter.
    const QStringList partes = frase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The loop bound keeps the window i..i+n-1 inside the word list.
    for (size_t i = 0; i + partes.size() <= palavras.size(); ++i) {
        // A negative page accepts a phrase starting on any page; otherwise the first word must lie
        // on that page.
        if (pagina >= 0 && palavras[i].pagina != pagina)
            continue;
        bool igual = true;
        for (int k = 0; k < partes.size() && igual; ++k)
            igual = palavras[i + k].texto == partes[k] && palavras[i + k].pagina == palavras[i].pagina;
        if (igual)
            return palavras[i];
    }
    return std::nullopt;
}

QStringList fontesPdf(const QString& arquivo)
{
    QStringList r;
    const QStringList linhas = QString::fromUtf8(rodar(QStringLiteral("pdffonts"), {arquivo})).split(QLatin1Char('\n'));
    // Two heading lines, then one font a line, its name first.
    for (int i = 2; i < linhas.size(); ++i) {
        // The name is the first space-separated field. The part after the last '+' drops the
        // subset tag, a name with no '+' is kept whole, and blank lines such as the trailing one
        // are skipped.
        const QString nome = linhas[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (!nome.isEmpty())
            r << nome.section(QLatin1Char('+'), -1);
    }
    return r;
}

}  // namespace kolvar::test
