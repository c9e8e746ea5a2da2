#pragma once
// A fresh embedded database per test, created from DDL in a private folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "fb/connection.h"
#include "fb/error.h"
#include "fb/script.h"
#include "fb/statement.h"
#include "fb/transaction.h"

namespace kolvar::fb::test {

inline const QStringList kSystemTpb{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                    QStringLiteral("nowait")};

class FbDatabase : public ::testing::Test {
protected:
    // DDL run on every new database; tests add their own tables after it.
    virtual QString schema() const { return QString(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("test.fdb"));
        createDatabase(m_path, {QStringLiteral("user_name=SYSDBA")});
        if (!schema().isEmpty()) {
            Connection c(m_path, {QStringLiteral("user_name=SYSDBA")});
            executeScript(c, schema());
        }
    }

    QString path() const { return m_path; }
    QStringList params(bool withCharset = true) const
    {
        QStringList p{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")};
        if (withCharset)
            p << QStringLiteral("lc_ctype=WIN1252");
        return p;
    }

    // One statement run and committed in a transaction of its own.
    void exec(Connection& c, const QString& sql)
    {
        Transaction t(&c, kSystemTpb);
        t.start();
        Statement s(&c, &t);
        s.sql().add(sql);
        s.execute();
        t.commit();
    }

    QTemporaryDir m_dir;
    QString m_path;
};

}  // namespace kolvar::fb::test
