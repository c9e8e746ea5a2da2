#pragma once
// A fresh, empty embedded database per test, for the tests of the Firebird
// layer and the datasets: no schema of the system, only the tables the test
// declares in schema().
//
//   class MyTest : public kolvar::test::ScratchDatabase {
//       QString schema() const override { return "CREATE TABLE T (ID INTEGER);"; }
//   };
//   TEST_F(MyTest, ...) { fb::Connection c(path(), params()); ... exec(c, "INSERT ..."); }
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "fb/connection.h"
#include "fb/error.h"
#include "fb/script.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "side_connection.h"

namespace kolvar::test {

class ScratchDatabase : public ::testing::Test {
protected:
    // DDL script run on the new database (statements ended by ";").
    virtual QString schema() const { return QString(); }

    void SetUp() override;

    QString path() const { return m_path; }
    // SYSDBA with a password, and the Windows-1252 character set unless told not to.
    QStringList params(bool withCharset = true) const;
    // One statement run and committed in a transaction of its own.
    void exec(fb::Connection& c, const QString& sql);

    QTemporaryDir m_dir;
    QString m_path;
};

}  // namespace kolvar::test
