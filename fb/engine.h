#pragma once
// The embedded engine, shared by the processes of one machine.
//
// The system opens every screen as a process of its own, so two processes
// (the Ficha and a receipt, say) must be able to open the same database files
// at once without a server. Firebird's embedded engine does that in its
// SuperClassic mode, which it reads from firebird.conf in the Firebird root
// folder named by FIREBIRD; the processes that share a file coordinate through
// the lock files in the folder named by FIREBIRD_LOCK. Both are read once,
// when the process first calls into the client library, and every process
// that opens the files must use the same root mode and the same lock folder:
// a process in another mode is refused ("Database already opened with engine
// instance, incompatible with current"), but one with another lock folder
// would not see the others' locks at all.
//
// The system's folders, each taken only when the variable is unset:
//   FIREBIRD       the system's own Firebird root, "firebird" beside the
//                  library folder (the build writes build/firebird: links to
//                  Debian's engine files and a firebird.conf with
//                  "ServerMode = SuperClassic", see fb/firebird.conf)
//   FIREBIRD_LOCK  /tmp/kolvar-firebird-<user id>, created with mode 0700;
//                  refused when it is a link, belongs to another user or
//                  others can write to it
// A Firebird server in its default mode (Super) cannot open a file while
// processes of the system have it open, and the other way round.
#include <QString>

#include "kolvar_fb_export.h"

namespace kolvar::fb::engine {

struct Folders {
    QString root;   // FIREBIRD as this process uses it
    QString lock;   // FIREBIRD_LOCK as this process uses it
    QString error;  // why the embedded engine cannot be used; empty when it can
};

// Sets FIREBIRD and FIREBIRD_LOCK as above and keeps the client library loaded
// to the end of the process. Runs once, before the layer's first call into the
// client library; a program that calls the client library itself (the raw
// floor of a benchmark) calls it before its own first call. Never throws.
KOLVAR_FB_EXPORT const Folders& prepare();

// Throws Error with Folders::error when the embedded engine cannot be used
// (the layer checks it before opening a file of this machine).
KOLVAR_FB_EXPORT void requireUsable();

}  // namespace kolvar::fb::engine
