#pragma once
// Qt's standard dialogs behind the message service: loading this library
// makes them the service's default (message_service.h), so every program with
// windows shows real boxes while programs without windows (the data modules'
// tools) never link Qt Widgets. Buttons carry the system's own Portuguese
// captions ("&Sim", "&Não", "Cancelar"), whatever translation is loaded.
#include "kolvar_message_dialogs_export.h"
#include "message_service.h"

namespace kolvar {

// The dialog service itself (what messages() returns when nothing else is installed).
KOLVAR_MESSAGE_DIALOGS_EXPORT MessageService& dialogMessageService();

}  // namespace kolvar
