// The Ficha as the clerk sees it, at the fonts this machine has: every text
// whole, no caption under the control beside it, the largest amounts the
// databases hold shown whole.
#include "ficha_test.h"

#include <QLabel>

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

}  // namespace
}  // namespace kolvar::test
