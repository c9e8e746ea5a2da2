#include "widgets.h"

#include "dataset/dataset_model.h"
#include "dateedit.h"
#include "texto.h"

#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

namespace kolvar::tela {

namespace {

// The row indicator of a data grid: an arrow on the current row, nothing on
// the others (row numbers would not fit a narrow column, nor mean anything).
class IndicadorDeLinha final : public QHeaderView {
public:
    explicit IndicadorDeLinha(QTableView* grade) : QHeaderView(Qt::Vertical, grade), m_grade(grade)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setFixedWidth(12);
    }

    // Follows the grid's current row (call once the grid has its model).
    void seguir()
    {
        if (m_grade->selectionModel())
            connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, viewport(),
                    qOverload<>(&QWidget::update), Qt::UniqueConnection);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        opt.text.clear();
        style()->drawControl(QStyle::CE_Header, &opt, painter, this);
        painter->restore();
        const QModelIndex atual = m_grade->currentIndex();
        if (!atual.isValid() || atual.row() != logicalIndex)
            return;
        const QPointF c = QRectF(rect).center();
        const QPolygonF seta({QPointF(c.x() - 2, c.y() - 4), QPointF(c.x() + 3, c.y()), QPointF(c.x() - 2, c.y() + 4)});
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::WindowText));
        painter->drawPolygon(seta);
        painter->restore();
    }

private:
    QTableView* m_grade;
};

// A grid whose indicator follows the current row of whatever model it shows.
class GradeDados final : public QTableView {
public:
    explicit GradeDados(QWidget* parent) : QTableView(parent), m_indicador(new IndicadorDeLinha(this))
    {
        setVerticalHeader(m_indicador);
    }
    void setModel(QAbstractItemModel* model) override
    {
        QTableView::setModel(model);
        m_indicador->seguir();
        disconnect(m_larguras);
        if (auto* colunas = qobject_cast<DataSetModel*>(model)) {
            aplicarLarguras(colunas);
            m_larguras = connect(colunas, &QAbstractItemModel::modelReset, this,
                                 [this, colunas] { aplicarLarguras(colunas); });
        }
    }

private:
    // The widths the screen gave its columns.
    void aplicarLarguras(DataSetModel* colunas)
    {
        for (size_t c = 0; c < colunas->columns().size(); ++c)
            if (colunas->columns()[c].width > 0)
                setColumnWidth(int(c), colunas->columns()[c].width);
    }

private:
    IndicadorDeLinha* m_indicador;
    QMetaObject::Connection m_larguras;
};

// A caption takes the size of its text. Measuring it lays the text out (a
// good part of the cost of building a small dialog, and dialogs are built on
// every click), while the same text in the same font on the same screen
// always takes the same size: the size found the first time is kept.
void ajustarAoTexto(QLabel* label)
{
    static QHash<QString, QSize> tamanhos;
    label->ensurePolished();
    const QString chave = label->text() + QChar(0) + label->font().key() + QChar(0)
                          + QString::number(label->logicalDpiX()) + QChar(0) + QString::number(label->logicalDpiY());
    const auto achado = tamanhos.constFind(chave);
    if (achado != tamanhos.constEnd()) {
        label->resize(*achado);
        return;
    }
    label->adjustSize();
    if (tamanhos.size() >= 1024)  // captions built from data would grow it without end
        tamanhos.clear();
    tamanhos.insert(chave, label->size());
}

template <class W>
W* criar(QWidget* parent, const char* nome, QRect geometria)
{
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(nome));
    widget->setGeometry(geometria);
    return widget;
}

}  // namespace

QColor corPainelPlano()
{
    // The classic button face: white edits stand out on it without a frame.
    return QColor(212, 208, 200);
}

void negrito(QWidget* w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

void pintarFundo(QWidget* w, const QColor& fundo)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, fundo);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void pintarTexto(QWidget* w, const QColor& cor)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, cor);
    pal.setColor(QPalette::Text, cor);
    w->setPalette(pal);
}

QLabel* rotulo(QWidget* parent, const QString& texto, QPoint pos, const char* nome, bool bold)
{
    auto* label = new QLabel(texto, parent);
    if (*nome)
        label->setObjectName(QString::fromLatin1(nome));
    if (bold)
        negrito(label);
    ajustarAoTexto(label);
    label->move(pos);
    return label;
}

QLabel* rotuloEmLinhas(QWidget* parent, const QString& texto, QPoint pos, int largura, const char* nome, bool bold)
{
    auto* label = new QLabel(texto, parent);
    if (*nome)
        label->setObjectName(QString::fromLatin1(nome));
    if (bold)
        negrito(label);
    label->setWordWrap(true);
    label->setGeometry(QRect(pos, QSize(largura, label->heightForWidth(largura))));
    return label;
}

QPushButton* botao(QWidget* parent, const char* nome, const QString& texto, QRect geometria)
{
    auto* button = criar<QPushButton>(parent, nome, geometria);
    button->setText(texto);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLineEdit* edit(QWidget* parent, const char* nome, QRect geometria, int maximo, int opcoes, const QColor& fundo)
{
    auto* e = criar<QLineEdit>(parent, nome, geometria);
    if (maximo > 0)
        e->setMaxLength(maximo);
    e->setValidator(new TextoValidator(opcoes & Maiusculas, e));
    if (opcoes & Plano)
        e->setFrame(false);
    const QColor cor = fundo.isValid() ? fundo : (opcoes & Plano) ? QColor(255, 255, 255) : QColor();
    if (cor.isValid()) {
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, cor);
        e->setPalette(pal);
    }
    if (opcoes & Senha) {
        e->setEchoMode(QLineEdit::Password);
        // The mask character is the style's choice unless the sheet fixes it.
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    return e;
}

TDateMaskEdit* campoData(QWidget* parent, const char* nome, QPoint pos, const QString& nomeCampo)
{
    auto* d = criar<TDateMaskEdit>(parent, nome, QRect(pos, QSize(73, 21)));
    d->setNomeCampo(nomeCampo);
    return d;
}

QFrame* painel(QWidget* parent, const char* nome, QRect geometria)
{
    auto* frame = criar<QFrame>(parent, nome, geometria);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QLabel* titulo(QWidget* parent, const char* nome, const QString& texto, QRect geometria, const QColor& fundo,
               const QColor& letra)
{
    auto* label = criar<QLabel>(parent, nome, geometria);
    label->setText(texto);
    label->setAlignment(Qt::AlignCenter);
    pintarFundo(label, fundo);
    pintarTexto(label, letra);
    negrito(label);
    return label;
}

QTableView* gradeDeDados(QWidget* parent, const char* nome, QRect geometria)
{
    QTableView* grade = criar<GradeDados>(parent, nome, geometria);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->setDefaultSectionSize(18);
    return grade;
}

}  // namespace kolvar::tela
