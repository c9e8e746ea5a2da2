/*
 * Shows the rows of a DataSet as a vertical list of fixed-size panels, each drawing one record's
 * fields as titled boxes at set positions. The vertical scroll bar's value is the first visible
 * row and nothing scrolls by pixels: paintEvent redraws the visible panels from that value. The
 * dataset's signals rebuild the cached field indices and scroll range or bring the current row
 * into view, and clicks and keys change the dataset's current row through irPara.
 */
#include "gradepaineis.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "dataset/dataset.h"

namespace kolvar {

GradePaineis::GradePaineis(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is always shown because sizeHint reserves its width.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::StyledPanel);
    // One step of the bar is one row.
    verticalScrollBar()->setSingleStep(1);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Window);
}

void GradePaineis::setCampos(std::vector<Campo> campos)
{
    m_campos = std::move(campos);
    dadosMudaram();
}

void GradePaineis::setPainel(int largura, int altura, int linhasVisiveis)
{
    m_largura = largura;
    m_altura = altura;
    m_visiveis = std::max(1, linhasVisiveis);
    // The widget is fixed to exactly linhasVisiveis panels; panels 300 by 40, 5 visible and a
    // 1-pixel frame give a height of 202 and a width of 302 plus the bar.
    setFixedSize(sizeHint());
    ajustarBarra();
}

QSize GradePaineis::sizeHint() const
{
    const int moldura = 2 * frameWidth();
    return {m_largura + verticalScrollBar()->sizeHint().width() + moldura, m_altura * m_visiveis + moldura};
}

void GradePaineis::setDataSet(DataSet* dataSet)
{
    // Connections from the previous dataset to this grid are dropped before the new one is taken.
    if (m_dataSet)
        m_dataSet->disconnect(this);
    m_dataSet = dataSet;
    if (m_dataSet) {
        connect(m_dataSet, &DataSet::dataReset, this, &GradePaineis::dadosMudaram);
        connect(m_dataSet, &DataSet::rowChanged, viewport(), qOverload<>(&QWidget::update));
        connect(m_dataSet, &DataSet::stateChanged, this, &GradePaineis::dadosMudaram);
        connect(m_dataSet, &DataSet::currentChanged, this, &GradePaineis::linhaAtualMudou);
    }
    dadosMudaram();
}

int GradePaineis::linhas() const
{
    if (!m_dataSet || !m_dataSet->active())
        return 0;
    // A row being inserted counts as one extra row so that it gets a panel.
    return m_dataSet->recordCount() + (m_dataSet->state() == DataSet::State::Insert ? 1 : 0);
}

int GradePaineis::primeiraVisivel() const
{
    return verticalScrollBar()->value();
}

void GradePaineis::dadosMudaram()
{
    // m_indices maps each entry of m_campos to its field index, -1 while no dataset is open, so
    // painting does not look names up for every row.
    m_indices.clear();
    const bool aberto = m_dataSet && m_dataSet->active();
    for (const Campo& c : m_campos)
        m_indices.push_back(aberto ? m_dataSet->fieldIndex(c.campo) : -1);
    ajustarBarra();
    if (aberto)
        mostrarLinha(m_dataSet->recNo());
    viewport()->update();
}

void GradePaineis::linhaAtualMudou(int linha)
{
    mostrarLinha(linha);
    viewport()->update();
}

void GradePaineis::ajustarBarra()
{
    QScrollBar* barra = verticalScrollBar();
    // For 10 rows and 4 visible the bar runs 0 to 6, so the last page shows rows 6 to 9; fewer
    // rows than panels give 0 to 0.
    barra->setRange(0, std::max(0, linhas() - m_visiveis));
    barra->setPageStep(m_visiveis);
}

void GradePaineis::mostrarLinha(int linha)
{
    if (linha < 0)
        return;
    QScrollBar* barra = verticalScrollBar();
    // Scrolls only as far as needed: with the first row at 3, 4 visible and linha 8, the first
    // becomes 5 so rows 5 to 8 show.
    if (linha < barra->value())
        barra->setValue(linha);
    else if (linha >= barra->value() + m_visiveis)
        barra->setValue(linha - m_visiveis + 1);
}

QString GradePaineis::texto(int linha, const QString& campo) const
{
    if (!m_dataSet || !m_dataSet->active() || linha < 0 || linha >= linhas())
        return {};
    const int i = m_dataSet->fieldIndex(campo);
    if (i < 0)
        return {};
    return displayText(m_dataSet->valueAt(linha, i), m_dataSet->fieldDefs()[size_t(i)]);
}

QRect GradePaineis::retanguloPainel(int linha) const
{
    const int posicao = linha - primeiraVisivel();
    // An empty rect for a row out of range or scrolled out of sight.
    if (linha < 0 || linha >= linhas() || posicao < 0 || posicao >= m_visiveis)
        return {};
    return {0, posicao * m_altura, viewport()->width(), m_altura};
}

int GradePaineis::linhaEm(const QPoint& ponto) const
{
    if (m_altura <= 0)
        return -1;
    // With panels 40 high, a click at y 95 hits the third visible panel, primeiraVisivel() + 2.
    const int linha = primeiraVisivel() + ponto.y() / m_altura;
    return linha < linhas() ? linha : -1;
}

void GradePaineis::irPara(int linha)
{
    // While a row is being entered the list stays where it is: moving would
    // post the row behind the entry panel's back.
    if (!m_dataSet || !m_dataSet->active() || m_dataSet->isEditing())
        return;
    // Keys can ask for rows past either end, so the row is clamped to the existing ones.
    linha = std::clamp(linha, 0, linhas() - 1);
    if (linha >= 0 && linha != m_dataSet->recNo())
        m_dataSet->setRecNo(linha);
}

void GradePaineis::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const int atual = m_dataSet && m_dataSet->active() ? m_dataSet->recNo() : -1;
    for (int i = 0; i < m_visiveis; ++i) {
        const int linha = primeiraVisivel() + i;
        if (linha >= linhas())
            break;
        // Panels are drawn until they or the rows run out; the dataset's current row is marked.
        desenharPainel(p, linha, QRect(0, i * m_altura, viewport()->width(), m_altura), linha == atual);
    }
}

void GradePaineis::desenharPainel(QPainter& p, int linha, const QRect& r, bool atual)
{
    const QPalette& pal = palette();
    if (atual) {
        QColor fundo = pal.color(QPalette::Highlight);
        fundo.setAlpha(60);
        // The window colour goes under the translucent highlight so the mark looks the same
        // whatever was painted there before.
        p.fillRect(r, pal.color(QPalette::Window));
        p.fillRect(r, fundo);
    }
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(r.bottomLeft(), r.bottomRight());

    const QFontMetrics fm(font());
    for (size_t c = 0; c < m_campos.size(); ++c) {
        const Campo& campo = m_campos[c];
        if (!campo.titulo.isEmpty()) {
            p.setPen(pal.color(QPalette::WindowText));
            // The title position is its top, so the font ascent is added to reach the baseline
            // drawText expects.
            p.drawText(QPoint(r.left() + campo.posicaoTitulo.x(), r.top() + campo.posicaoTitulo.y() + fm.ascent()),
                       campo.titulo);
        }
        // Value boxes are given in panel coordinates and moved onto this panel.
        const QRect caixa = campo.valor.translated(r.topLeft());
        p.fillRect(caixa, pal.color(QPalette::Base));
        p.setPen(pal.color(QPalette::Mid));
        p.drawRect(caixa.adjusted(0, 0, -1, -1));
        const int i = m_indices.size() > c ? m_indices[c] : -1;
        // A field without an index keeps an empty box.
        if (i < 0)
            continue;
        p.setPen(pal.color(QPalette::Text));
        const QString t = displayText(m_dataSet->valueAt(linha, i), m_dataSet->fieldDefs()[size_t(i)]);
        p.drawText(caixa.adjusted(3, 0, -3, 0), int(campo.alinhamento), t);
    }

    if (atual && hasFocus()) {
        QStyleOptionFocusRect foco;
        foco.initFrom(this);
        foco.rect = r.adjusted(1, 1, -1, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, &p, this);
    }
}

void GradePaineis::mousePressEvent(QMouseEvent* event)
{
    // Focus is taken first so the arrow keys and the focus frame follow the click.
    setFocus(Qt::MouseFocusReason);
    const int linha = linhaEm(event->position().toPoint());
    if (linha >= 0)
        irPara(linha);
    event->accept();
}

void GradePaineis::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int linha = linhaEm(event->position().toPoint());
    // The row is only reported; making it current is left to the press that came before.
    if (linha >= 0)
        emit duploClique(linha);
}

void GradePaineis::keyPressEvent(QKeyEvent* event)
{
    if (!m_dataSet || !m_dataSet->active()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int atual = m_dataSet->recNo();
    switch (event->key()) {
    case Qt::Key_Up: irPara(atual - 1); break;
    case Qt::Key_Down: irPara(atual + 1); break;
    case Qt::Key_PageUp: irPara(atual - m_visiveis); break;
    case Qt::Key_PageDown: irPara(atual + m_visiveis); break;
    case Qt::Key_Home: irPara(0); break;
    case Qt::Key_End: irPara(linhas() - 1); break;
    // Other keys go to the scroll area without being accepted here.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void GradePaineis::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    ajustarBarra();
}

// Painting reads the bar's value, so a scroll only needs a repaint.
void GradePaineis::scrollContentsBy(int, int)
{
    viewport()->update();
}

}  // namespace kolvar
