// Layout units: single-precision factors and halves to the even neighbour.
#include <gtest/gtest.h>

#include "gravador.h"
#include "unidades.h"

using kolvar::impressao::arredondarPar;
using kolvar::impressao::Unidades;

TEST(Unidades, HalvesGoToTheEvenNeighbour)
{
    const struct {
        double n;
        int r;
    } casos[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                 {2.4999, 2}, {2.5001, 3}, {12.5, 12}, {37.5, 38}, {0, 0}};
    for (const auto& c : casos)
        EXPECT_EQ(arredondarPar(c.n), c.r) << c.n;
}

TEST(Unidades, FactorsAreHeldInSinglePrecision)
{
    // 201 / 200 in double is 1.005 and 300 units would be 301.5 -> 302; the
    // single-precision factor is a hair below 1.005, so the product rounds to 301.
    const Unidades u(201, 201);
    EXPECT_EQ(u.x(300), 301);
    EXPECT_EQ(u.y(300), 301);
    // An exact half: 2500 / 200 = 12.5.
    const Unidades w(2500, 3000);
    EXPECT_EQ(w.x(1), 12);
    EXPECT_EQ(w.x(3), 38);
    EXPECT_EQ(w.y(1), 15);
    EXPECT_EQ(w.x(57.5), 719);  // 718.75
    EXPECT_EQ(w.x(200), 2500);
    EXPECT_EQ(w.x(0), 0);
}

TEST(Unidades, TheSameLayoutLandsAtTheSameRelativePlaceAtAnyResolution)
{
    for (int dpi : {300, 600}) {
        const auto a4 = kolvar::test::Gravador::a4(dpi);
        const Unidades u = Unidades::de(*a4);
        EXPECT_EQ(u.largura(), a4->width());
        EXPECT_EQ(u.x(200), a4->width());
        EXPECT_EQ(u.y(200), a4->height());
        EXPECT_NEAR(double(u.x(100)) / a4->width(), 0.5, 1e-3) << dpi;
        EXPECT_NEAR(double(u.y(25)) / a4->height(), 0.125, 1e-3) << dpi;
    }
    // A4 at 300 dpi is 2480 x 3508: 12.4 and 17.54 pixels a unit.
    const Unidades a4 = Unidades::de(*kolvar::test::Gravador::a4(300));
    EXPECT_EQ(a4.x(5), 62);
    EXPECT_EQ(a4.y(5), 88);    // 87.7
    EXPECT_EQ(a4.y(141), 2473);  // 2473.14
}
