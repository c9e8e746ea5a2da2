/*
 * Creates an empty Firebird database file through the engine's object interface and leaves it
 * closed. The database parameter block takes the user and password from `params`, plus fixed page
 * size, dialect, character set and the forced-writes flag. The provider creates the file, and the
 * new attachment is detached at once. Every engine exception becomes an fb::Error carrying the
 * formatted text and its engine error codes, after the builder, provider and status are released.
 */
#include "database_file.h"

#include <firebird/Interface.h>

#include <vector>

#include "fb/error.h"

namespace kolvar::schema {

namespace {

using namespace Firebird;

// Walks the status vector pair by pair and keeps only the numbers that follow isc_arg_gds. A
// cstring argument takes two slots (length and pointer), and every other argument takes one.
fb::Error errorOf(IUtil* util, const FbException& e)
{
    char buffer[1024];
    util->formatStatus(buffer, sizeof buffer, e.getStatus());
    std::vector<long> codes;
    for (const ISC_STATUS* v = e.getStatus()->getErrors(); v && *v != isc_arg_end;) {
        const ISC_STATUS arg = *v++;
        if (arg == isc_arg_gds)
            codes.push_back(long(*v++));
        else
            v += arg == isc_arg_cstring ? 2 : 1;
    }
    return fb::Error(QString::fromLocal8Bit(buffer).trimmed(), std::move(codes));
}

}  // namespace

void createDatabaseFile(const QString& databaseName, const QStringList& params, bool forcedWrites)
{
    IMaster* master = fb_get_master_interface();
    IUtil* util = master->getUtilInterface();
    IStatus* status = master->getStatus();
    ThrowStatusWrapper st(status);
    IXpbBuilder* dpb = nullptr;
    IProvider* provider = nullptr;
    try {
        dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        for (const QString& p : params) {
            const int eq = p.indexOf(QLatin1Char('='));
            // Entries without "=" are skipped. Names are trimmed and lower-cased, so "User =
            // SYSDBA" matches, but the value keeps its spaces.
            if (eq < 0)
                continue;
            const QString name = p.left(eq).trimmed().toLower();
            const QByteArray value = p.mid(eq + 1).toLocal8Bit();
            if (name == QLatin1String("user_name") || name == QLatin1String("user"))
                dpb->insertString(&st, isc_dpb_user_name, value.constData());
            else if (name == QLatin1String("password"))
                dpb->insertString(&st, isc_dpb_password, value.constData());
        }
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        dpb->insertInt(&st, isc_dpb_force_write, forcedWrites ? 1 : 0);
        // A plain path is this machine's file: the embedded engine, never a fallback server.
        if (databaseName.startsWith(QLatin1Char('/')))
            dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
        provider = master->getDispatcher();
        const QByteArray name = databaseName.toLocal8Bit();
        IAttachment* att = provider->createDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        // The file stays on disk; only this connection is closed.
        att->detach(&st);
        dpb->dispose();
        provider->release();
        status->dispose();
    } catch (const FbException& e) {
        // The exception's text and codes are read before any cleanup, and then the caller gets
        // fb::Error, never FbException.
        fb::Error error = errorOf(util, e);
        if (dpb)
            dpb->dispose();
        if (provider)
            provider->release();
        status->dispose();
        throw error;
    }
}

}  // namespace kolvar::schema
