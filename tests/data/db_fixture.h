#pragma once
// A pair of real databases (registry and finance) in a private root, at the
// places the data modules look for them without configuration files, and the
// five data modules re-created on them.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "fb/value.h"
#include "temp_root.h"

namespace kolvar::test {

// A statement run on a connection of its own, outside the data modules, in a
// short transaction that is committed at once.
class SideConnection {
public:
    SideConnection(const QString& databaseName, const QStringList& params);
    ~SideConnection();
    void exec(const QString& sql);
    // First column of the first row; null when there is no row.
    fb::Value scalar(const QString& sql);

private:
    struct Impl;
    Impl* d;
};

QStringList embeddedParams();

void criarModulos();
void liberarModulos();

class DataModulesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes every commit of the given database fail while the table
    // FALHA_COMMIT holds a row visible to the committing transaction.
    void addFailingCommitTrigger(const QString& databaseName);

    TempRoot m_root;
    QString m_registry;
    QString m_finance;
};

}  // namespace kolvar::test
