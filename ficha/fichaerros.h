#pragma once
// Where a handler of the Ficha meets the event loop. The handlers themselves
// let database and conversion errors go up to whoever called them (the
// lookup stops where it got to); a button, a key or a show event ends here,
// where the error is shown to the clerk the way the toolkit shows it, and an
// event handler that abandoned its operation on purpose (Abort) shows nothing.
#include <exception>
#include <functional>

#include <QObject>
#include <QEvent>

namespace kolvar::ficha {

// Runs f; returns false when it failed (the error was shown, or it was abandoned).
bool protegido(const std::function<void()>& f);

// A small event filter that hands the events of one object to a function
// (the place of a control's own OnKeyPress / OnExit handler).
class GanchoEventos final : public QObject {
public:
    using Funcao = std::function<bool(QObject*, QEvent*)>;
    GanchoEventos(QObject* alvo, Funcao funcao);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Funcao m_funcao;
};

}  // namespace kolvar::ficha
