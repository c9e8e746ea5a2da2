#pragma once
// A connection of a test's own, outside the data modules: seeds rows and
// checks what the modules made durable.
#include <QString>
#include <QStringList>

#include "fb/value.h"

namespace kolvar::test {

// Statements run in a short transaction of their own that is committed at once.
class SideConnection {
public:
    SideConnection(const QString& databaseName, const QStringList& params);
    ~SideConnection();
    SideConnection(const SideConnection&) = delete;
    SideConnection& operator=(const SideConnection&) = delete;
    void exec(const QString& sql);
    // First column of the first row; null when there is no row.
    fb::Value scalar(const QString& sql);

private:
    struct Impl;
    Impl* d;
};

// Parameters of an embedded connection in the tests.
QStringList embeddedParams();

}  // namespace kolvar::test
