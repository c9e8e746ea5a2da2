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

// A status wrapper for one call sequence; disposes the status when it goes.
class Status {
public:
    Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}
    ~Status() { m_status->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::ThrowStatusWrapper* get() { return &m_wrapper; }

private:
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
