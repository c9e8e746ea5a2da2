#pragma once
// A pair of real databases (registry and finance) in a private root, at the
// places the data modules look for them without configuration files, and the
// five data modules re-created on them.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "side_connection.h"
#include "temp_root.h"

namespace kolvar::test {

// The five modules re-created from the configuration as it is now, in the
// order of their libraries; and freed in the opposite order.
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
