#pragma once
// The system speaks Brazilian Portuguese whatever the machine's locale: the
// toolkit's own texts (buttons of standard dialogs, the edits' context menus)
// come from Qt's pt_BR translation (qtbase_pt_BR.qm, Debian package
// qt6-translations-l10n), and numbers and dates follow the pt_BR locale.
// Called once by the program's start-up, after the application object exists.
#include "padrao_export.h"

namespace kolvar {

// Makes pt_BR the default locale and installs Qt's pt_BR translation. False
// when the translation file was not found (the toolkit then keeps its English
// texts; the system's own texts are Portuguese regardless).
PADRAO_EXPORT bool carregarTraducoes();

}  // namespace kolvar
