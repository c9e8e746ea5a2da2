/*
 * Walks every label and edit that is visible in a window and not inside a scroll area, and reports
 * one line for each problem it finds. It flags a widget that sticks out of its parent panel and a
 * plain-text label whose text is wider or taller than its contents rect. It also flags a label
 * whose drawn text a visible sibling that is not a label overlaps, and a frameless edit whose Base
 * lightness is within 30 of its panel's Window lightness. Widths come from each label's own font
 * metrics.
 */
#include "aparencia.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace kolvar::test {

namespace {

QString nome(const QWidget* w)
{
    // Falls back to the class name, so an unnamed edit still yields a line such as "QLineEdit sai
    // de QWidget".
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The caller skips widgets under any scroll area, because scrolled content may lie outside its
// viewport.
bool dentroDeRolagem(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
}

// Where a one-line label draws its text.
QRect areaDoTexto(const QLabel* label)
{
    // The box is as wide as the widest line and one font height per line. Text lines of 80 and 60
    // pixels give an 80 by two-heights box, placed by the label's alignment inside its contents
    // rect.
    int largura = 0;
    const QStringList linhas = label->text().split(QLatin1Char('\n'));
    for (const QString& linha : linhas)
        largura = std::max(largura, label->fontMetrics().horizontalAdvance(linha));
    const QSize tamanho(largura, label->fontMetrics().height() * int(linhas.size()));
    const QRect dentro = QStyle::alignedRect(label->layoutDirection(), label->alignment(), tamanho,
                                             label->contentsRect());
    // alignedRect works in the label's own coordinates; shifting by pos() moves the box into the
    // parent's coordinates, where the sibling geometries are.
    return dentro.translated(label->pos());
}

// A control drawn over part of a label's text (a caption whose colon hides
// under the edit beside it).
QString coberto(const QLabel* label)
{
    const QWidget* painel = label->parentWidget();
    // Rich text and wrapped text are not measured, since the raw text's font metrics do not say
    // where they are drawn.
    if (!painel || label->text().isEmpty() || label->textFormat() == Qt::RichText || label->wordWrap())
        return QString();
    const QRect texto = areaDoTexto(label);
    for (const QObject* o : painel->children()) {
        const auto* irmao = qobject_cast<const QWidget*>(o);
        // Only the first overlapping sibling in child order is named.
        if (!irmao || irmao == label || qobject_cast<const QLabel*>(irmao) || !irmao->isVisibleTo(painel))
            continue;
        if (irmao->geometry().intersects(texto))
            return nome(irmao);
    }
    return QString();
}

}  // namespace

QStringList problemasDeAparencia(QWidget* janela)
{
    QStringList problemas;
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(janela) || dentroDeRolagem(w))
            continue;
        auto* label = qobject_cast<QLabel*>(w);
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (!label && !edit)
            continue;
        QWidget* painel = w->parentWidget();
        if (painel && !painel->rect().contains(w->geometry()))
            problemas << QStringLiteral("%1 sai de %2").arg(nome(w), nome(painel));
        if (label && !label->text().isEmpty() && label->textFormat() != Qt::RichText) {
            const QRect area = label->contentsRect();
            // A wrapped label counts as cut when its height at the available width exceeds the
            // height it has; otherwise each line is measured against the width.
            if (label->wordWrap()) {
                if (label->heightForWidth(area.width()) > area.height())
                    problemas << QStringLiteral("%1 cortado: \"%2\"").arg(nome(w), label->text());
            } else {
                for (const QString& linha : label->text().split(QLatin1Char('\n')))
                    if (label->fontMetrics().horizontalAdvance(linha) > area.width())
                        problemas << QStringLiteral("%1 cortado: \"%2\"").arg(nome(w), linha);
            }
        }
        if (label) {
            const QString sobre = coberto(label);
            if (!sobre.isEmpty())
                problemas << QStringLiteral("%1 coberto por %2: \"%3\"").arg(nome(w), sobre, label->text());
        }
        // An editable combo box draws the frame around its own edit.
        if (edit && !edit->hasFrame() && painel && !qobject_cast<QComboBox*>(painel)) {
            // Lightness runs from 0 to 255, so a white edit at 255 on a panel at 240 differs by 15
            // and is reported.
            const int fundo = edit->palette().color(QPalette::Base).lightness();
            const int volta = painel->palette().color(QPalette::Window).lightness();
            if (std::abs(fundo - volta) < 30)
                problemas << QStringLiteral("%1 sem moldura não se destaca de %2").arg(nome(w), nome(painel));
        }
    }
    return problemas;
}

}  // namespace kolvar::test
