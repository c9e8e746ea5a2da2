#pragma once
// Key preview for any window, a TFrmPadrao screen or a plain dialog: the
// window sees every key bound for one of its controls before the control
// does, as a character (Enter is 13, Escape 27; keys without a character,
// such as the arrows, are not previewed). The handler may swallow the key
// (set it to 0), replace it with another character, or let it pass. A key
// that a control ignores travels up to its parents as the same event; it is
// previewed once, where it was first delivered.
//
//   // a plain dialog whose Enter steps to the next field:
//   kolvar::instalarEnterComoTab(this);
//   // a window with a handler of its own:
//   new kolvar::KeyPreview(this, [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); });
//
// Control characters other than Enter and Escape (Tab, Backspace, Ctrl+A...)
// reach the handler too; a handler that filters keys must let them through.
#include <QObject>
#include <functional>

#include "padrao_export.h"

class QWidget;

namespace kolvar {

class PADRAO_EXPORT KeyPreview final : public QObject {
public:
    using Handler = std::function<void(QObject* sender, QChar& key)>;
    // Watches the keys of window's controls while window is visible; owned
    // by window.
    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Handler m_handler;
    bool m_replacing = false;
};

// The base screen's Enter: character 13 becomes 0, so the focused control
// never sees it, and the focus steps to the next control in window's tab
// order (from the last control to the first). Every other key passes.
PADRAO_EXPORT void enterComoTab(QWidget* window, QChar& key);

// Gives a plain dialog key preview with enterComoTab, and takes the default
// off its buttons (Return must never press one). Returns the preview.
PADRAO_EXPORT KeyPreview* instalarEnterComoTab(QWidget* window);

// Steps the focus to the next control in window's tab order.
PADRAO_EXPORT void focarProximo(QWidget* window);

}  // namespace kolvar
