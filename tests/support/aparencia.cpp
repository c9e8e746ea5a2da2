#include "aparencia.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kolvar::test {

namespace {

QString nome(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

bool dentroDeRolagem(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return false;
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
            if (label->wordWrap()) {
                if (label->heightForWidth(area.width()) > area.height())
                    problemas << QStringLiteral("%1 cortado: \"%2\"").arg(nome(w), label->text());
            } else {
                for (const QString& linha : label->text().split(QLatin1Char('\n')))
                    if (label->fontMetrics().horizontalAdvance(linha) > area.width())
                        problemas << QStringLiteral("%1 cortado: \"%2\"").arg(nome(w), linha);
            }
        }
        // An editable combo box draws the frame around its own edit.
        if (edit && !edit->hasFrame() && painel && !qobject_cast<QComboBox*>(painel)) {
            const int fundo = edit->palette().color(QPalette::Base).lightness();
            const int volta = painel->palette().color(QPalette::Window).lightness();
            if (std::abs(fundo - volta) < 30)
                problemas << QStringLiteral("%1 sem moldura não se destaca de %2").arg(nome(w), nome(painel));
        }
    }
    return problemas;
}

}  // namespace kolvar::test
