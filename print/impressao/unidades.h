#pragma once
// Layout units: the positions of every printed document. X counts 1/200 of
// the printable width of the page, Y 1/200 of its printable height, so one
// layout serves any printer, paper size and resolution.
//
// The factors are width / 200 and height / 200 held in single precision, and
// a product is rounded to the nearest device pixel with halves going to the
// even neighbour: the same pixels the agency's printouts always had.
#include "impressao_export.h"

class QPaintDevice;

namespace kolvar::impressao {

// n rounded to the nearest integer, halves to the even neighbour.
IMPRESSAO_EXPORT int arredondarPar(double n);

class IMPRESSAO_EXPORT Unidades {
public:
    // For a printable area of largura x altura device pixels.
    Unidades(int largura, int altura);
    // For the printable area of a device (its width() and height()).
    static Unidades de(const QPaintDevice& device);

    // Device pixels of a position in layout units (halves such as 57.5 allowed).
    int x(double unidades) const { return arredondarPar(double(m_fatorX) * unidades); }
    int y(double unidades) const { return arredondarPar(double(m_fatorY) * unidades); }

    float fatorX() const { return m_fatorX; }
    float fatorY() const { return m_fatorY; }
    int largura() const { return m_largura; }
    int altura() const { return m_altura; }

private:
    int m_largura;
    int m_altura;
    float m_fatorX;
    float m_fatorY;
};

}  // namespace kolvar::impressao
