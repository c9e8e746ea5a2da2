#pragma once
// Internal: the process-wide client interfaces and the conversion of
// Firebird's status into kolvar::fb::Error. Not installed, not for users.
#include <firebird/Interface.h>

#include <QString>
#include <QStringList>

#include "error.h"

namespace kolvar::fb::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// A status wrapper for one call sequence. The status object comes from a
// small per-thread stock and goes back to it cleared: the client allocates a
// new one per getStatus(), and fetching a row should not cost a malloc/free
// pair on top of the engine's work. Nested sequences take separate objects.
class Status {
public:
    Status() : m_status(take()), m_wrapper(m_status) {}
    ~Status()
    {
        m_wrapper.clearException();  // clears the status only when a call wrote to it
        giveBack(m_status);
    }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper* get() { return &m_wrapper; }

private:
    static Firebird::IStatus* take();
    static void giveBack(Firebird::IStatus* clean) noexcept;

    Firebird::IStatus* m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// Firebird's formatted text and codes of a failed call, as our Error.
Error toError(const Firebird::FbException& e, const QString& context = QString());
[[noreturn]] void rethrow(const Firebird::FbException& e, const QString& context = QString());

// The DPB of "name=value" parameters. `forCreate` adds page size 8192 and the
// WIN1252 default character set. Plain paths are opened by the embedded engine only.
std::vector<unsigned char> buildDpb(const QString& databaseName, const QStringList& params, bool forCreate);

// True when the name reaches a server ("host:path", "host/port:path", "inet://...").
bool isRemoteName(const QString& databaseName);

}  // namespace kolvar::fb::detail
