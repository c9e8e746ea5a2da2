#pragma once
// Every warning, error, information, question, input box and printer choice
// of every screen goes through this one service. Programs with windows show
// Qt's standard dialogs (KolvarMessageDialogs installs them as the default
// when it is loaded); tests install a double that answers and records, so no
// test ever waits on a modal window. This library needs only QtCore, so the
// data modules can report through it without linking Qt Widgets.
//
// With KOLVAR_NONINTERACTIVE=1 (programs run by other programs) nothing waits
// for a person: messages go to standard error, Yes/No questions are answered
// No, three-answer questions Cancelar, input boxes and printer choices are
// cancelled.
#include <optional>
#include <QString>

#include "kolvar_messages_export.h"

class QPrinter;

namespace kolvar {

enum class MessageKind { Warning, Error, Information };
// What the clerk chose in the printer dialog.
enum class PrintChoice { Cancel, Print, Preview };

// The answer to a question with the buttons Sim / Não / Cancelar.
enum class Resposta { Sim, Nao, Cancelar };

class KOLVAR_MESSAGES_EXPORT MessageService {
public:
    virtual ~MessageService();
    // A modal box with an OK button. detail, when not empty, is kept behind
    // the box's "details" button (the database's own text of an error).
    virtual void show(MessageKind kind, const QString& text, const QString& detail) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const QString& text) = 0;
    // A question with Sim / Não / Cancelar; Cancelar also when the box is closed.
    virtual Resposta askYesNoCancel(const QString& text) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& value) = 0;
    // The printer selection dialog; false when cancelled.
    virtual bool choosePrinter(QPrinter* printer) = 0;
    // The printer dialog of the print path, with a "Visualizar" button that
    // asks for the print preview instead; the printer (or "Print to File
    // (PDF)") and the copies chosen are set on printer. Without an override:
    // choosePrinter, Print or Cancel.
    virtual PrintChoice choosePrint(QPrinter* printer);
};

// The service in force: the one installed last, else the default one (the
// dialogs when KolvarMessageDialogs is loaded, standard error otherwise).
KOLVAR_MESSAGES_EXPORT MessageService& messages();
// Installs a service (not owned); nullptr restores the default one.
KOLVAR_MESSAGES_EXPORT void setMessageService(MessageService* service);
// The service used when none is installed (not owned; nullptr: standard error).
KOLVAR_MESSAGES_EXPORT void setDefaultMessageService(MessageService* service);
// True when KOLVAR_NONINTERACTIVE=1: nothing may wait for a person.
KOLVAR_MESSAGES_EXPORT bool naoInterativo();

// Shorthands used by the screens.
KOLVAR_MESSAGES_EXPORT void avisar(const QString& text);     // warning
KOLVAR_MESSAGES_EXPORT void mostrarErro(const QString& text, const QString& detail = QString());  // error
KOLVAR_MESSAGES_EXPORT void informar(const QString& text);   // information
KOLVAR_MESSAGES_EXPORT bool perguntar(const QString& text);  // Yes/No
KOLVAR_MESSAGES_EXPORT Resposta perguntarSimNaoCancelar(const QString& text);

}  // namespace kolvar
