#pragma once
// The seam of every modal window that an operation opens in the middle of its
// work: the password screen, the budget catalog, the payment chooser and the
// method dialogs, the money-out dialog, the print preview. The message boxes,
// questions, input boxes and the printer choice have their own seam, the
// message service (message_service.h).
//
// The caller keeps the whole life of its window as the screens describe it:
// create it, set its properties, show it modally *through exibirModal*, read
// its properties, free it. Only the modal show goes through the seam:
//
//   TFrmSenha senha(this);
//   senha.SetModo(msFixo);
//   senha.SetSenha(codigo);
//   kolvar::exibirModal(senha);        // in place of senha.exec()
//   if (senha.acessar()) ...
//
// In a normal run exibirModal is the window's own exec(). A test installs a
// ModalWindows double (tests/support/scripted_windows.h) that answers each
// window in place of the person: it receives the real, configured window and
// returns the dialog result, either by setting what the window would have
// set (calling the window's own handlers, such as BtnSelecionarClick, or its
// setters) without showing it, or by showing it and driving it. The strict
// double fails the test on a window nobody expected and on an answer nobody
// used, so answers never leak from one test into the next.
//
// A window's kind is its class name (metaObject()->className(), e.g.
// "TFrmSenha", "TFrmOrcamento", "QPrintPreviewDialog"): every window class
// that an operation opens is its own kind.
//
// With KOLVAR_NONINTERACTIVE=1 no window is shown: exibirModal reports the
// kind on standard error and returns QDialog::Rejected, as if the person had
// closed the window at once.
#include <QString>

#include "kolvar_message_dialogs_export.h"

class QDialog;

namespace kolvar {

class KOLVAR_MESSAGE_DIALOGS_EXPORT ModalWindows {
public:
    virtual ~ModalWindows();
    // Shows window modally (or answers for it) and returns its result
    // (QDialog::Accepted, QDialog::Rejected or the value given to done()).
    virtual int exibir(QDialog& window) = 0;
};

// The kind of a window: the name of its class.
KOLVAR_MESSAGE_DIALOGS_EXPORT QString tipoDaJanela(const QDialog& window);

// Shows window modally through the installed seam; the window's exec() when
// none is installed.
KOLVAR_MESSAGE_DIALOGS_EXPORT int exibirModal(QDialog& window);

// Installs a seam (not owned); nullptr restores the windows' own exec().
KOLVAR_MESSAGE_DIALOGS_EXPORT void setModalWindows(ModalWindows* windows);

}  // namespace kolvar
