#include "keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace kolvar {

namespace {
// focusNextPrevChild is protected; a window's own override must still run.
struct Foco : QWidget {
    static bool proximo(QWidget* w) { return (w->*(&Foco::focusNextPrevChild))(true); }
};
}  // namespace

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_replacing)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window || !m_window->isVisible())
        return false;
    // A key the focused control ignores travels up to its parents as the same
    // event: preview it once, where it was first delivered.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == m_window && widget != focus)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    QChar key;
    if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)
        key = QChar(13);
    else if (keyEvent->key() == Qt::Key_Escape)
        key = QChar(27);
    else if (!keyEvent->text().isEmpty())
        key = keyEvent->text().at(0);
    else
        return false;  // arrows, function keys: not characters
    const QChar before = key;
    m_handler(watched, key);
    if (key.isNull())
        return true;
    if (key != before) {
        // The handler replaced the character: deliver the new one instead.
        QKeyEvent replaced(QEvent::KeyPress, 0, keyEvent->modifiers(), QString(key));
        m_replacing = true;
        QCoreApplication::sendEvent(watched, &replaced);
        m_replacing = false;
        return true;
    }
    return false;
}

void focarProximo(QWidget* window)
{
    Foco::proximo(window);
}

void enterComoTab(QWidget* window, QChar& key)
{
    if (key == QChar(13)) {
        key = QChar(0);
        focarProximo(window);
    }
}

KeyPreview* instalarEnterComoTab(QWidget* window)
{
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    return new KeyPreview(window, [window](QObject*, QChar& key) { enterComoTab(window, key); });
}

}  // namespace kolvar
