/*
 * SetUp creates a fresh database file in a temporary directory and runs schema() on it if that is
 * not empty; exec runs one statement and commits it.
 */
#include "scratch_database.h"

#include "fb/connection.h"
#include "fb/script.h"
#include "side_connection.h"

namespace kolvar::test {

void ScratchDatabase::SetUp()
{
    // ASSERT_TRUE returns from SetUp when the directory could not be made, so no database is
    // created.
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("test.fdb"));
    fb::createDatabase(m_path, embeddedParams());
    if (!schema().isEmpty()) {
        fb::Connection c(m_path, embeddedParams());
        fb::executeScript(c, schema());
    }
}

QStringList ScratchDatabase::params(bool withCharset) const
{
    // A password, as a connection to a server carries one; the embedded
    // engine ignores it.
    QStringList p{QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=masterkey")};
    if (withCharset)
        p << QStringLiteral("lc_ctype=WIN1252");
    return p;
}

void ScratchDatabase::exec(fb::Connection& c, const QString& sql)
{
    fb::Transaction t(&c, kTpb);
    t.start();
    execute(c, t, sql);
    t.commit();
}

}  // namespace kolvar::test
