#include "client_p.h"

#include <ibase.h>

#include <vector>

#include "cp1252.h"
#include "engine.h"

namespace kolvar::fb::detail {

using namespace Firebird;

IMaster* master()
{
    // The engine reads FIREBIRD and FIREBIRD_LOCK at the first call.
    static IMaster* m = (engine::prepare(), fb_get_master_interface());
    return m;
}

IUtil* util()
{
    static IUtil* u = master()->getUtilInterface();
    return u;
}

IProvider* provider()
{
    // One dispatcher for the whole process; it lives until the process ends
    // (releasing it at exit would race with the engine's own shutdown).
    static IProvider* p = master()->getDispatcher();
    return p;
}

namespace {

constexpr unsigned kStatusStockSize = 8;

// Statuses ready for reuse on this thread. A handful is enough: sequences
// nest only a few deep (a statement writing a blob parameter, say).
//
// Trivially destructible on purpose. A thread-local object with a destructor
// keeps its library loaded until the thread ends (glibc defers the unload of a
// library whose thread-local destructors are pending), which kept every
// screen module loaded to the end of the run; and at exit it is destroyed
// before the static objects of the libraries that use this layer, so a data
// module freed then wrote into a dead vector. This array is never destroyed.
struct StatusStock {
    IStatus* items[kStatusStockSize];
    unsigned count;
};
thread_local StatusStock stock = {};

void emptyStock() noexcept
{
    while (stock.count > 0)
        stock.items[--stock.count]->dispose();
}

// The statuses of the thread that unloads this library (or ends the process)
// go back to the client while it is still there. A status given back after
// this ran is kept in the array as before; only its memory is left to the
// end of the process.
struct EmptyStockAtUnload {
    ~EmptyStockAtUnload() { emptyStock(); }
} emptyStockAtUnload;

}  // namespace

IStatus* Status::take()
{
    if (stock.count == 0)
        return master()->getStatus();
    return stock.items[--stock.count];
}

void Status::giveBack(IStatus* clean) noexcept
{
    if (stock.count >= kStatusStockSize) {
        clean->dispose();
        return;
    }
    stock.items[stock.count++] = clean;
}

Error toError(const FbException& e, const QString& context)
{
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, e.getStatus());
    // Exception texts come in the attachment's character set: Windows-1252 here.
    QString text = cp1252::decode(QByteArray(buffer)).trimmed();
    if (!context.isEmpty())
        text = context + QLatin1Char('\n') + text;

    std::vector<long> codes;
    const ISC_STATUS* v = e.getStatus()->getErrors();
    while (v && *v != isc_arg_end) {
        const ISC_STATUS arg = *v++;
        if (arg == isc_arg_gds) {
            codes.push_back(long(*v++));
        } else if (arg == isc_arg_cstring) {
            v += 2;  // length, pointer
        } else {
            ++v;  // one value: number, string, interpreted text, sql state...
        }
    }
    return Error(text, std::move(codes));
}

void rethrow(const FbException& e, const QString& context)
{
    throw toError(e, context);
}

bool isRemoteName(const QString& name)
{
    if (name.startsWith(QLatin1String("inet://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("xnet://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("wnet://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("\\\\")))
        return true;
    const int colon = name.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    // "C:\..." is a drive letter, not a host.
    if (colon == 1 && name.size() > 2 && (name[2] == QLatin1Char('\\') || name[2] == QLatin1Char('/')))
        return false;
    // "host:path", "host/port:path", and ":path" (an empty host) all name a server.
    return true;
}

std::vector<unsigned char> buildDpb(const QString& databaseName, const QStringList& params, bool forCreate)
{
    Status st;
    IXpbBuilder* dpb = nullptr;
    try {
        dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        for (const QString& p : params) {
            const int eq = p.indexOf(QLatin1Char('='));
            const QString name = (eq < 0 ? p : p.left(eq)).trimmed().toLower();
            const QByteArray value = eq < 0 ? QByteArray() : p.mid(eq + 1).toLocal8Bit();
            if (name.isEmpty())
                continue;
            if (name == QLatin1String("user_name") || name == QLatin1String("user"))
                dpb->insertString(&st, isc_dpb_user_name, value.constData());
            else if (name == QLatin1String("password"))
                dpb->insertString(&st, isc_dpb_password, value.constData());
            else if (name == QLatin1String("lc_ctype"))
                dpb->insertString(&st, isc_dpb_lc_ctype, value.constData());
            else if (name == QLatin1String("sql_role_name"))
                dpb->insertString(&st, isc_dpb_sql_role_name, value.constData());
            else if (name == QLatin1String("force_write"))
                // Synchronous writes on or off; fixtures and demos are created far faster without.
                dpb->insertInt(&st, isc_dpb_force_write, value.trimmed() == "0" ? 0 : 1);
            else
                // The value is left out on purpose: it may be a secret.
                throw Error(QStringLiteral("Unknown connection parameter \"%1\"").arg(name));
        }
        if (forCreate) {
            dpb->insertInt(&st, isc_dpb_page_size, 8192);
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        }
        // A plain path means this machine's file through the embedded engine.
        // Without this the client silently retries through a local server
        // (Loopback provider) when the embedded open fails, which hides the
        // real error behind a network one.
        if (!isRemoteName(databaseName)) {
            engine::requireUsable();
            dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
        }
        const unsigned char* buffer = dpb->getBuffer(&st);
        std::vector<unsigned char> out(buffer, buffer + dpb->getBufferLength(&st));
        dpb->dispose();
        return out;
    } catch (const FbException& e) {
        if (dpb)
            dpb->dispose();
        rethrow(e);
    } catch (...) {
        if (dpb)
            dpb->dispose();
        throw;
    }
}

}  // namespace kolvar::fb::detail
