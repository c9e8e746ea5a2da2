#pragma once
// Test double of the modal-window seam (modal_windows.h): answers each modal
// window an operation opens, in the order the test queued the answers, in
// place of the person. An answer receives the real window, already created
// and configured by the code under test, and returns its dialog result; it
// may call the window's own handlers or setters (the window is not shown), or
// show it and drive it.
//
//   ScriptedWindows janelas;
//   janelas.answer<TFrmSenha>([](TFrmSenha& s) { s.SetAcessar(true); return QDialog::Accepted; });
//   ficha->BtnDtComisLojaClick();
//
// A window of another kind than the next answer expects, a window with no
// answer left, and an answer never used (when the double goes out of scope)
// each fail the test. Installed on construction, removed on destruction.
#include "modal_windows.h"

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace kolvar::test {

class ScriptedWindows final : public ModalWindows {
public:
    using Answer = std::function<int(QDialog&)>;

    ScriptedWindows();
    ~ScriptedWindows() override;

    // Queue the answer to the next window, which must be of the given kind.
    void answer(const QString& kind, Answer answer);
    template <class Window>
    void answer(std::function<int(Window&)> f)
    {
        answer(QString::fromLatin1(Window::staticMetaObject.className()),
               [f = std::move(f)](QDialog& w) { return f(static_cast<Window&>(w)); });
    }

    // Drops the answers not used so far and returns how many there were: for
    // an operation that may stop before its window opens (a row locked by
    // another workstation), where that is not a fault.
    size_t dropUnused();

    // Kinds of the windows opened so far, in order.
    const std::vector<QString>& opened() const { return m_opened; }

    int exibir(QDialog& window) override;

private:
    struct Expected {
        QString kind;
        Answer answer;
    };
    std::deque<Expected> m_answers;
    std::vector<QString> m_opened;
};

}  // namespace kolvar::test
