/*
 * Holds the creation and teardown steps shared by the data modules: configuring and opening a
 * connection with its transaction, closing it, and committing or rolling back without throwing. It
 * also sends creation errors to a message box or to standard error.
 */
#include "module_support.h"

#include <cstdio>
#include <QCoreApplication>

#include "database_config.h"
#include "fb/connection.h"
#include "fb/error.h"
#include "fb/transaction.h"
#include "message_service.h"

namespace kolvar::data {

bool connectSilently(fb::Connection& connection, fb::Transaction& transaction,
                     const QString& databaseName, const QStringList& params)
{
    connection.setDatabaseName(databaseName);
    connection.setParams(params);
    connection.setLoginPrompt(false);
    transaction.setParams(fb::systemTransactionParams());
    // Only fb::Error is caught; on it the transaction is abandoned before the connection is
    // dropped, so both end closed.
    try {
        connection.connect();
        transaction.start();
        return true;
    } catch (const fb::Error&) {
        transaction.abandon();
        connection.disconnect();
        return false;
    }
}

void closeConnection(fb::Connection& connection) noexcept
{
    // A failure while closing datasets is swallowed so that disconnect still runs.
    try {
        connection.closeDataSets();
    } catch (...) {
    }
    connection.disconnect();
}

void reportCreationError(const QString& text)
{
    // Message boxes need a widget application; a library loaded before it (or
    // by a console program) writes to standard error instead.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && app->inherits("QApplication"))
        kolvar::mostrarErro(text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

bool connectRegistrySilently(fb::Connection& connection, fb::Transaction& transaction, bool withCharset)
{
    QString name;
    // The name is built before the connection is touched, so an unreadable configuration file
    // leaves it unconfigured and is reported, unlike a failed connect.
    try {
        name = registryDatabaseName();
    } catch (const ConfigReadError& e) {
        reportCreationError(e.message());
        return false;
    }
    return connectSilently(connection, transaction, name, registryParams(withCharset));
}

bool commitRetainingOrRollBack(fb::Transaction& transaction) noexcept
{
    try {
        transaction.commitRetaining();
        return true;
    } catch (...) {
        try {
            transaction.rollbackRetaining();
        } catch (...) {
        }
        return false;
    }
}

}  // namespace kolvar::data
