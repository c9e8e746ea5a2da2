#include "unidades.h"

#include <QPaintDevice>
#include <cmath>

namespace kolvar::impressao {

int arredondarPar(double n)
{
    // The default floating-point rounding mode sends halves to the even neighbour.
    return int(std::lrint(n));
}

Unidades::Unidades(int largura, int altura)
    : m_largura(largura),
      m_altura(altura),
      m_fatorX(float(double(largura) / 200.0)),
      m_fatorY(float(double(altura) / 200.0))
{
}

Unidades Unidades::de(const QPaintDevice& device)
{
    return Unidades(device.width(), device.height());
}

}  // namespace kolvar::impressao
