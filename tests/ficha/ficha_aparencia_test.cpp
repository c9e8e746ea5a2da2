// The Ficha as the clerk sees it, at the fonts this machine has: every text
// whole, no caption under the control beside it, the largest amounts the
// databases hold shown whole.
#include "ficha_test.h"

#include <algorithm>

#include <QImage>
#include <QLabel>
#include <QMap>
#include <QTreeWidget>

#include "aparencia.h"
#include "untficha.h"

namespace kolvar::test {
namespace {

TEST_F(FichaTest, EveryTextWholeEvenThirteenDigitAmounts)
{
    Process p;
    m_scenario->process(p);
    // The largest amounts the budget and payment columns hold.
    m_scenario->budgetRow(p, 1, "9999999999999.99", "9999999999999.99");
    // Paid in full on both sides (rows whose postings are kept elsewhere:
    // a posting line holds less).
    for (const char* lado : {"C", "L"}) {
        Payment pago;
        pago.side = QString::fromLatin1(lado);
        pago.value = "9999999999999.99";
        pago.posted = false;
        m_scenario->payment(p, pago);
    }
    TFrmFicha* f = abrir(p);
    ASSERT_EQ(f->LblTotalOrc->text(), QStringLiteral("19.999.999.999.999,98"));
    ASSERT_EQ(f->LblClienteRec->text(), QStringLiteral("9.999.999.999.999,99"));
    ASSERT_EQ(f->LblOrcTotalLoja->text(), QStringLiteral("9.999.999.999.999,99"));
    EXPECT_EQ(problemasDeAparencia(f).join(QLatin1Char('\n')).toStdString(), "");

    // Everyday amounts keep the label's own type.
    f->SetVLOrcamento(Currency::fromCents(12345));
    f->MostrarValores();
    EXPECT_EQ(f->LblLojaOrc->font(), f->LblLojaRec->font());
    EXPECT_EQ(f->LblLojaOrc->font().pointSizeF(), f->font().pointSizeF());
}

// The payment list draws its amounts ("Valor") against the right edge of the
// column.
TEST_F(FichaTest, PaymentAmountsDrawnToTheRight)
{
    Process p;
    m_scenario->process(p);
    m_scenario->budgetRow(p, 1, "0", "100");
    m_scenario->payment(p, {1, "C", "1", 501});
    TFrmFicha* f = abrir(p);
    QTreeWidget* lista = f->LtvPgto;
    ASSERT_EQ(lista->topLevelItemCount(), 1);
    const int coluna = lista->columnCount() - 1;
    ASSERT_EQ(lista->headerItem()->text(coluna), QStringLiteral("Valor"));
    ASSERT_EQ(lista->topLevelItem(0)->text(coluna), QStringLiteral("1,00"));

    // Inside the cell (its grid lines left out), the pixels that are not the
    // row's colour are the text's.
    const QImage imagem = lista->viewport()->grab().toImage();
    const QRect celula = lista->visualRect(lista->model()->index(0, coluna)).adjusted(2, 2, -2, -2);
    QMap<QRgb, int> cores;
    for (int y = celula.top(); y <= celula.bottom(); ++y)
        for (int x = celula.left(); x <= celula.right(); ++x)
            ++cores[imagem.pixel(x, y)];
    QRgb fundo = 0;
    int maximo = 0;
    for (auto it = cores.cbegin(); it != cores.cend(); ++it)
        if (it.value() > maximo)
            fundo = it.key(), maximo = it.value();
    int esquerda = celula.right(), direita = celula.left();
    for (int y = celula.top(); y <= celula.bottom(); ++y)
        for (int x = celula.left(); x <= celula.right(); ++x)
            if (imagem.pixel(x, y) != fundo) {
                esquerda = std::min(esquerda, x);
                direita = std::max(direita, x);
            }
    ASSERT_LT(esquerda, direita) << "no text drawn";
    EXPECT_LT(celula.right() - direita, esquerda - celula.left());
}

}  // namespace
}  // namespace kolvar::test
