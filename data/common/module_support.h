#pragma once
// What every data module does the same way when it is created and freed.
#include <QString>
#include <QStringList>

namespace kolvar::fb {
class Connection;
class Transaction;
}  // namespace kolvar::fb

namespace kolvar::data {

// Sets the database name and parameters, connects and starts the transaction.
// A failure is not reported: both are left closed and false is returned, so
// the first statement that needs them fails in the screen with the database's
// own error.
bool connectSilently(fb::Connection& connection, fb::Transaction& transaction,
                     const QString& databaseName, const QStringList& params);

// The registry database as the configuration names it, connected silently as
// above. A configuration file that cannot be read is reported
// (reportCreationError) and leaves the connection closed.
bool connectRegistrySilently(fb::Connection& connection, fb::Transaction& transaction, bool withCharset);

// Commits the transaction retaining it; when that fails, rolls it back
// (retaining) and returns false. Never throws and shows nothing.
bool commitRetainingOrRollBack(fb::Transaction& transaction) noexcept;

// Closes every dataset open on the connection and the connection itself (an
// active transaction is rolled back: pending work of a run that did not save
// is dropped). Never throws.
void closeConnection(fb::Connection& connection) noexcept;

// An error inside a creation handler (a configuration file that cannot be
// read): shown as an error message when a widget application exists, on
// standard error otherwise (a library loaded before the application object).
void reportCreationError(const QString& text);

}  // namespace kolvar::data
