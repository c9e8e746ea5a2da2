#pragma once
// A document drawn on a recording A4 page at the resolution the test is run
// with (300 and 600 dpi), and its layout units to say where texts belong.
#include <gtest/gtest.h>

#include <QPainter>
#include <memory>

#include "gravador.h"
#include "trabalho.h"
#include "unidades.h"

namespace kolvar::test {

class DocumentoEmA4 : public ::testing::TestWithParam<int> {
protected:
    std::unique_ptr<Gravador> desenhar(const impressao::Desenho& desenho)
    {
        auto g = Gravador::a4(GetParam());
        EXPECT_TRUE(impressao::desenhar(*g, desenho, [&g] { g->novaPagina(); }));
        u = std::make_unique<impressao::Unidades>(impressao::Unidades::de(*g));
        return g;
    }
    // Device pixels of a position in layout units.
    QPoint em(double x, double y) const { return {u->x(x), u->y(y)}; }

    std::unique_ptr<impressao::Unidades> u;
};

}  // namespace kolvar::test
