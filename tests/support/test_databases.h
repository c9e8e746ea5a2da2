#pragma once
// The two databases of a test (registry DB_KOLVAR.GDB and finance
// DB_QUORVO.FDB), each test with files of its own.
//
// Creating a database from the schemas takes seconds, so one pair is created
// per test program (the template, empty but for what the schemas insert) and
// every TestDatabases copies it into its own private KOLVAR_ROOT.
//
//   TestDatabases db;                          // embedded engine
//   TestDatabases db(Engine::Server);          // through the test server
//   SideConnection reg(db.registry(), db.params());
//
// Embedded: the files lie where the data modules look without any
// configuration file (root/kolvar/DB_KOLVAR.GDB, root/quorvo/DB_QUORVO.FDB).
// Server: the files lie in a folder user firebird can use, and IP.CFG,
// LOCAL_BD.CFG and params.ini name them as 127.0.0.1:/tmp/kolvar-server-…/….
// Server tests start with KOLVAR_SKIP_WITHOUT_SERVER(); the SYSDBA password is
// the setting the data modules read (KOLVAR_FIREBIRD_PASSWORD in the tests).
//
// While it lives, KOLVAR_ROOT and KOLVAR_PROGRAM_DIR point into the private
// root; both are put back on destruction.
#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "temp_root.h"

namespace kolvar::test {

enum class Engine { Embedded, Server };
enum class Contents {
    Template,  // copies of the template pair
    Nothing    // no files yet: the test creates them at registry() and finance()
};

class TestDatabases {
public:
    explicit TestDatabases(Engine engine = Engine::Embedded, Contents contents = Contents::Template);
    ~TestDatabases();
    TestDatabases(const TestDatabases&) = delete;
    TestDatabases& operator=(const TestDatabases&) = delete;

    // Database names as the data modules open them.
    QString registry() const { return m_registry; }
    QString finance() const { return m_finance; }
    // Connection parameters for a test's own connections.
    QStringList params() const;
    Engine engine() const { return m_engine; }

    const TempRoot& root() const { return m_root; }
    // KOLVAR_PROGRAM_DIR: where params.ini would lie.
    QString programFolder() const;

private:
    Engine m_engine;
    TempRoot m_root;
    std::unique_ptr<QTemporaryDir> m_serverFolder;
    QString m_registry;
    QString m_finance;
    QByteArray m_programDirBefore;
    bool m_hadProgramDir = false;
};

// The template pair itself (created on first use; never write to it).
QString templateRegistry();
QString templateFinance();

// Parameters of a test's own connection through the test server (SYSDBA and
// the password setting the data modules read).
QStringList serverParams();

// Whether this run has the Firebird server of the tests (KOLVAR_TEST_SERVER=1).
bool serverTestsEnabled();

}  // namespace kolvar::test

#define KOLVAR_SKIP_WITHOUT_SERVER()                                                                                 \
    do {                                                                                                             \
        if (!::kolvar::test::serverTestsEnabled())                                                                   \
            GTEST_SKIP() << "needs the Firebird server of the tests: set KOLVAR_TEST_SERVER=1 "                      \
                            "(see scripts/firebird-server.sh)";                                                      \
    } while (false)
