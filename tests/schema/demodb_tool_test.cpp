// kolvar-demodb: where it puts the databases, that it keeps them unless told,
// and the owner-only demo settings file.
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "side_connection.h"
#include "temp_root.h"

using namespace kolvar::test;

namespace {

// Runs the kolvar-demodb binary as a child process. KOLVAR_ROOT points at a TempRoot and
// KOLVAR_PROGRAM_DIR at an empty temporary folder. KOLVAR_SETTINGS is removed, so an inherited
// value cannot change where the tool looks. Qt runs offscreen.
class DemoTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());  // no params.ini beside the "program"
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KOLVAR_ROOT"), root.path());
        env.insert(QStringLiteral("KOLVAR_PROGRAM_DIR"), programDir.path());
        env.remove(QStringLiteral("KOLVAR_SETTINGS"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    // Waits up to 300000 ms. When asked, output holds stdout followed by stderr. A crash returns
    // -1 so it cannot pass as a real exit code.
    int run(const QStringList& args, QString* output = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(kolvar::test::buildDir() + QStringLiteral("/bin/kolvar-demodb"), args);
        EXPECT_TRUE(p.waitForFinished(300000));
        if (output)
            *output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Counting the processes tells which run's database is on disk, since each run below asks for
    // a different count.
    int64_t processes(const QString& registry)
    {
        kolvar::fb::Connection c(registry);
        c.connect();
        kolvar::fb::Transaction t(&c, kTpb);
        t.start();
        return scalar(c, t, QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM")).toInt64();
    }

    kolvar::test::TempRoot root;
    QTemporaryDir programDir;
    QProcessEnvironment env;
};

TEST_F(DemoTool, DefaultLocationsKeepAndForce)
{
    // Default layout under the root: the registry in kolvar/, the finance database in quorvo/, and
    // the settings file in kolvar/config/.
    const QString registry = root.path() + QStringLiteral("/kolvar/DB_KOLVAR.GDB");
    const QString finance = root.path() + QStringLiteral("/quorvo/DB_QUORVO.FDB");
    const QString settings = root.path() + QStringLiteral("/kolvar/config/kolvar.ini");

    QString out;
    ASSERT_EQ(run({QStringLiteral("--processes"), QStringLiteral("5")}, &out), 0) << out.toStdString();
    ASSERT_TRUE(QFileInfo::exists(registry)) << out.toStdString();
    ASSERT_TRUE(QFileInfo::exists(finance));
    EXPECT_EQ(processes(registry), 5);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(settings).constData(), &st), 0);
    // Masking with 0777 drops the file-type bits. 0600 means the owner can read and write and
    // nobody else has access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Kept: a second run with another size changes nothing.
    ASSERT_EQ(run({QStringLiteral("--processes"), QStringLiteral("7")}, &out), 0) << out.toStdString();
    EXPECT_EQ(processes(registry), 5);

    // Recreated on request.
    ASSERT_EQ(run({QStringLiteral("--processes"), QStringLiteral("7"), QStringLiteral("--force")}, &out), 0)
        << out.toStdString();
    EXPECT_EQ(processes(registry), 7);
}

TEST_F(DemoTool, ExplicitPathsAndAnExistingSettingsFile)
{
    QTemporaryDir dir;
    // The explicit paths point into subfolders a and b of another temporary folder.
    const QString registry = dir.filePath(QStringLiteral("a/DB_KOLVAR.GDB"));
    const QString finance = dir.filePath(QStringLiteral("b/DB_QUORVO.FDB"));
    // A settings file is written before the run; the run must leave its content byte for byte as
    // it was.
    root.writeConfig(QStringLiteral("kolvar.ini"), "[firebird]\npassword=mine\n");
    const QString settings = root.path() + QStringLiteral("/kolvar/config/kolvar.ini");

    QString out;
    ASSERT_EQ(run({QStringLiteral("--processes"), QStringLiteral("3"), QStringLiteral("--registry"), registry,
                   QStringLiteral("--finance"), finance}, &out), 0)
        << out.toStdString();
    EXPECT_EQ(processes(registry), 3);
    QFile f(settings);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[firebird]\npassword=mine\n"));  // never overwritten

    // Only one of the pair left: refused without --force (the postings of one point into the other).
    ASSERT_TRUE(QFile::remove(finance));
    // The refusal exits with 1 and does not recreate the removed file. The non-numeric --processes
    // value below exits with 2.
    EXPECT_EQ(run({QStringLiteral("--registry"), registry, QStringLiteral("--finance"), finance}, &out), 1);
    EXPECT_FALSE(QFileInfo::exists(finance));
    EXPECT_EQ(run({QStringLiteral("--processes"), QStringLiteral("x")}, &out), 2);
}

}  // namespace
