#pragma once
// Every warning, error, information, Yes/No question, input box and printer
// choice of every screen goes through this one service. In normal runs it
// shows Qt's standard dialogs; tests install a double that answers and
// records, so no test ever waits on a modal window.
#include <optional>
#include <QString>

#include "kolvar_messages_export.h"

class QPrinter;
class QWidget;

namespace kolvar {

enum class MessageKind { Warning, Error, Information };

class KOLVAR_MESSAGES_EXPORT MessageService {
public:
    virtual ~MessageService();
    // A modal box with an OK button.
    virtual void show(MessageKind kind, const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool ask(const QString& text) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& value) = 0;
    // The printer selection dialog; false when cancelled.
    virtual bool choosePrinter(QPrinter* printer) = 0;
};

// The service in force: the one installed last, else the dialog one.
KOLVAR_MESSAGES_EXPORT MessageService& messages();
// Installs a service (not owned); nullptr restores the dialog one.
KOLVAR_MESSAGES_EXPORT void setMessageService(MessageService* service);

// Shorthands used by the screens.
KOLVAR_MESSAGES_EXPORT void avisar(const QString& text);     // warning
KOLVAR_MESSAGES_EXPORT void mostrarErro(const QString& text);  // error
KOLVAR_MESSAGES_EXPORT void informar(const QString& text);   // information
KOLVAR_MESSAGES_EXPORT bool perguntar(const QString& text);  // Yes/No

}  // namespace kolvar
