#pragma once
// The error boundary of the screens: where a handler meets the event loop.
// Handlers let database, dataset and conversion errors go up to whoever
// called them (a lookup stops where it got to); a button, a key or a show
// event ends here, where the error becomes the message the clerk sees:
//   - a lock conflict with another workstation (the database does not wait):
//     "Outro usuário está alterando este mesmo processo neste momento. A
//     operação pode ser tentada novamente.", with the engine's own text kept
//     behind the box's details button;
//   - any other database, dataset or conversion error: its own (Portuguese)
//     text, as the toolkit shows it;
//   - an Abort (an event handler that abandoned its operation on purpose and
//     has told the clerk why): nothing.
//
//   connect(botao, &QPushButton::clicked, this, [this] { kolvar::protegido([this] { BtnGravarClick(); }); });
#include <exception>
#include <functional>

#include <QEvent>
#include <QObject>
#include <QString>

#include "padraokit_export.h"

namespace kolvar {

// What the clerk is shown for an error: the text, and the detail kept behind it.
struct MensagemDeErro {
    QString texto;
    QString detalhe;
};

// The message for e. `assunto` names what another user may be changing in a
// lock conflict ("processo", "item do orçamento").
PADRAOKIT_EXPORT MensagemDeErro mensagemDoErro(const std::exception& e,
                                               const QString& assunto = QStringLiteral("processo"));

// Shows e as an error box (nothing for an Abort).
PADRAOKIT_EXPORT void mostrarErroDe(const std::exception& e,
                                    const QString& assunto = QStringLiteral("processo"));

// Runs f; returns false when it failed (the error was shown, or it was abandoned).
PADRAOKIT_EXPORT bool protegido(const std::function<void()>& f,
                                const QString& assunto = QStringLiteral("processo"));

// Whether event is a leave of its widget that the clerk made inside the window
// (a focus-out not caused by another window, such as a message box, coming up).
PADRAOKIT_EXPORT bool saidaDoCampo(QEvent* event);

// A small event filter that hands the events of one object to a function
// (the place of a control's own OnKeyPress / OnExit handler). Owned by the
// object; return true from the function to stop the event.
class PADRAOKIT_EXPORT GanchoEventos final : public QObject {
public:
    using Funcao = std::function<bool(QObject*, QEvent*)>;
    GanchoEventos(QObject* alvo, Funcao funcao);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Funcao m_funcao;
};

}  // namespace kolvar
