/*
 * Prepares a fresh page's painter and implements Folha, which turns layout-unit positions into
 * device pixels through its Unidades and passes them to the text helpers or straight to QPainter.
 * Each font setter copies the painter's current font, changes only what it names and sets the font
 * back, so settings pile up from call to call.
 */
#include "canvas.h"

#include <QPainter>
#include <QPen>

#include "untfuncoes.h"

namespace kolvar::impressao {

void prepararCanvas(QPainter& canvas)
{
    // Pen width 0 is a cosmetic pen: one device pixel wide whatever the resolution.
    canvas.setPen(QPen(Qt::black, 0));
    canvas.setBrush(Qt::white);
    // Transparent mode keeps text from painting an opaque box behind its glyphs.
    canvas.setBackgroundMode(Qt::TransparentMode);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSize(10);
    canvas.setFont(fonte);
}

// The units come from the painter's current device, which exists only while the painter is active.
Folha::Folha(QPainter& canvas) : m_canvas(canvas), m_u(Unidades::de(*canvas.device())) {}

Folha::Folha(QPainter& canvas, const Unidades& unidades) : m_canvas(canvas), m_u(unidades) {}

void Folha::fonte(const char* nome, int pontos, int estilo)
{
    QFont f = m_canvas.font();
    f.setFamily(QString::fromLatin1(nome));
    f.setPointSize(pontos);
    // Unset bits clear the style, so fonte(..., Regular) also drops an earlier bold; Negrito |
    // Italico (3) sets both.
    f.setBold(estilo & Negrito);
    f.setItalic(estilo & Italico);
    m_canvas.setFont(f);
}

void Folha::nome(const char* nome)
{
    QFont f = m_canvas.font();
    f.setFamily(QString::fromLatin1(nome));
    m_canvas.setFont(f);
}

void Folha::tamanho(int pontos)
{
    QFont f = m_canvas.font();
    f.setPointSize(pontos);
    m_canvas.setFont(f);
}

void Folha::estilo(int estilo)
{
    QFont f = m_canvas.font();
    f.setBold(estilo & Negrito);
    f.setItalic(estilo & Italico);
    m_canvas.setFont(f);
}

void Folha::texto(double x, double y, const QString& texto)
{
    TextOut(m_canvas, m_u.x(x), m_u.y(y), texto);
}

void Folha::esquerda(double x, double y, const QString& texto)
{
    PrintLeft(m_canvas, m_u.x(x), m_u.y(y), texto);
}

void Folha::centro(double largura, double y, const QString& texto)
{
    // largura is a width along X, so it scales by the X factor like any x position.
    PrintCenter(m_canvas, m_u.x(largura), m_u.y(y), texto);
}

void Folha::caixa(double esquerda, double topo, double direita, double base, const QString& texto)
{
    PrintText(m_canvas, m_u.x(esquerda), m_u.y(topo), m_u.x(direita), m_u.y(base), texto);
}

void Folha::linha(double x1, double y1, double x2, double y2)
{
    m_canvas.drawLine(m_u.x(x1), m_u.y(y1), m_u.x(x2), m_u.y(y2));
}

}  // namespace kolvar::impressao
