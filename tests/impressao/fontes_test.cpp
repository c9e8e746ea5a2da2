// The documents ask for "Arial" and "Courier New". On this system those are
// the metric-compatible Liberation Sans and Liberation Mono
// (fonts-liberation2): any other face would move every right-aligned amount
// and every centred title, so a fallback to anything else fails here.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "canvas.h"
#include "pdf.h"
#include "trabalho.h"

// QFontInfo reports the face the font system actually matched, not the family that was asked for,
// so this catches a silent fallback. Each family is checked in regular and in bold, and a failure
// names the requested family.
TEST(Fontes, ArialAndCourierNewAreTheLiberationFaces)
{
    const struct {
        const char* pedida;
        const char* esperada;
    } casos[] = {{"Arial", "Liberation Sans"}, {"Courier New", "Liberation Mono"}};
    for (const auto& c : casos) {
        for (bool negrito : {false, true}) {
            QFont f(QString::fromLatin1(c.pedida));
            f.setPointSize(10);
            f.setBold(negrito);
            EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(c.esperada)) << c.pedida;
        }
    }
}

// Draws every style the documents use (regular, bold, italic, bold italic) into a real A4 PDF at
// 300 dpi, then lists the embedded fonts with pdffonts.
TEST(Fontes, APdfEmbedsOnlyLiberationSansAndLiberationMono)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("fontes.pdf"));
    QPdfWriter pdf(arquivo);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(kolvar::impressao::desenhar(pdf, [](QPainter& canvas, const kolvar::impressao::NovaPagina&) {
        kolvar::impressao::Folha folha(canvas);
        using namespace kolvar::impressao;
        folha.fonte("Arial", 10, Regular);
        // Accented capitals make the PDF carry non-ASCII glyphs, which must also come from the
        // Liberation face.
        folha.texto(5, 5, QStringLiteral("Cliente: ÇÃO"));
        folha.fonte("Arial", 14, Negrito);
        folha.texto(5, 10, QStringLiteral("VENCIMENTOS"));
        folha.fonte("Arial", 12, Italico);
        folha.texto(5, 15, QStringLiteral("Proveniente"));
        folha.fonte("Courier New", 10, Regular);
        folha.texto(5, 20, QStringLiteral("1.234,56"));
        folha.fonte("Courier New", 10, Negrito | Italico);
        folha.texto(5, 25, QStringLiteral("GASOLINA"));
    }));
    const QStringList fontes = kolvar::test::fontesPdf(arquivo);
    // An empty list means pdffonts failed or listed nothing; without this check the loop below
    // would pass on no fonts at all.
    ASSERT_FALSE(fontes.isEmpty());
    // The check uses a prefix rather than equality, so any style variant of either family passes
    // and any other face fails.
    for (const QString& f : fontes)
        EXPECT_TRUE(f.startsWith(QStringLiteral("LiberationSans")) || f.startsWith(QStringLiteral("LiberationMono")))
            << "fallback font in the PDF: " << f.toStdString();
    // Both families must be present, so a PDF where every text landed in only one of them also
    // fails.
    EXPECT_TRUE(fontes.filter(QStringLiteral("LiberationSans")).size() >= 1);
    EXPECT_TRUE(fontes.filter(QStringLiteral("LiberationMono")).size() >= 1);
}
