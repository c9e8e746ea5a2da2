#pragma once
// Scrolling record panels: one panel per row of a dataset, all of the same
// layout (captions over value boxes), N panels visible at a time, the current
// row's panel highlighted. A view only: rows are changed through the dataset
// (an entry panel, a button), and the panels follow it. Clicking a panel or
// moving with the arrow keys makes its row the dataset's current row.
//
//   auto* grade = new kolvar::GradePaineis(this);
//   grade->setCampos({{"FCHVALOR", "Valor", {8, 4}, {8, 18, 90, 19}, Qt::AlignRight}, ...});
//   grade->setPainel(520, 44, 5);        // panel width and height, rows visible
//   grade->setDataSet(DtmFinanceLink->QCheque);
#include <vector>

#include <QAbstractScrollArea>
#include <QPointer>
#include <QString>

#include "dataset/dataset.h"
#include "padraokit_export.h"

namespace kolvar {

class PADRAOKIT_EXPORT GradePaineis : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct Campo {
        QString campo;   // field name
        QString titulo;  // caption
        QPoint posicaoTitulo;  // caption's top-left inside the panel
        QRect valor;           // the value's box inside the panel
        Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit GradePaineis(QWidget* parent = nullptr);

    void setCampos(std::vector<Campo> campos);
    const std::vector<Campo>& campos() const { return m_campos; }
    // Panel size and the number of panels visible; the widget takes the
    // height of that many panels (its width: a panel and the scroll bar).
    void setPainel(int largura, int altura, int linhasVisiveis);
    int linhasVisiveis() const { return m_visiveis; }
    int alturaPainel() const { return m_altura; }
    int larguraPainel() const { return m_largura; }

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }

    // Rows shown: the posted rows and a row being inserted.
    int linhas() const;
    // The first row whose panel is visible.
    int primeiraVisivel() const;
    // The text a panel shows for a field (as drawn, before any clipping).
    QString texto(int linha, const QString& campo) const;
    // The rectangle of a row's panel in viewport coordinates (empty when hidden).
    QRect retanguloPainel(int linha) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void duploClique(int linha);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void dadosMudaram();
    void linhaAtualMudou(int linha);
    void ajustarBarra();
    void mostrarLinha(int linha);
    int linhaEm(const QPoint& ponto) const;
    void irPara(int linha);
    void desenharPainel(QPainter& p, int linha, const QRect& r, bool atual);

    std::vector<Campo> m_campos;
    std::vector<int> m_indices;  // field index of each Campo in the open dataset (-1: absent)
    QPointer<DataSet> m_dataSet;
    int m_largura = 200;
    int m_altura = 40;
    int m_visiveis = 5;
};

}  // namespace kolvar
