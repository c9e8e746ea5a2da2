// scripts/firebird-server.sh chooses the server's SYSDBA password without
// touching the server (its "password" command): the test command's own
// throwaway password when KOLVAR_FIREBIRD_PASSWORD is set, else the one in the
// settings file, else a new random one stored there, owner-only, where the
// programs of the system read it.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "settings.h"
#include "temp_root.h"

namespace {

// The result of one run of the script. Only standard error is kept; standard output is never read.
struct Saida {
    int exitCode = -1;
    QString err;
};

// Starts from the current environment minus the two variables, so the host's own settings file or
// password cannot leak in. Only what the case asks for is added back, with an empty argument
// meaning unset. KOLVAR_ROOT points the script at the temporary directory.
Saida runPassword(const QString& root, const QString& settingsFile = QString(), const QString& envPassword = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KOLVAR_FIREBIRD_PASSWORD"));
    env.remove(QStringLiteral("KOLVAR_SETTINGS"));
    env.insert(QStringLiteral("KOLVAR_ROOT"), root);
    if (!settingsFile.isEmpty())
        env.insert(QStringLiteral("KOLVAR_SETTINGS"), settingsFile);
    if (!envPassword.isEmpty())
        env.insert(QStringLiteral("KOLVAR_FIREBIRD_PASSWORD"), envPassword);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {kolvar::test::sourceDir() + QStringLiteral("/scripts/firebird-server.sh"),
                                     QStringLiteral("password")});
    // A timeout fails the test but still returns whatever exit code and error text exist.
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

// The password as the system's programs read it from that file.
QString storedPassword(const QString& file)
{
    // Both variables are saved and restored around the reload, so the rest of the process keeps
    // its own settings. The password variable is unset so the value comes from the file.
    const QByteArray before = qgetenv("KOLVAR_SETTINGS");
    const QByteArray envPassword = qgetenv("KOLVAR_FIREBIRD_PASSWORD");
    qputenv("KOLVAR_SETTINGS", QFile::encodeName(file));
    qunsetenv("KOLVAR_FIREBIRD_PASSWORD");
    kolvar::settings::reload();
    const QString value = kolvar::settings::value(QString::fromLatin1(kolvar::settings::kDbPassword));
    qputenv("KOLVAR_SETTINGS", before);
    // isNull tells an unset variable from one set to an empty value, so only a variable that
    // existed is restored.
    if (!envPassword.isNull())
        qputenv("KOLVAR_FIREBIRD_PASSWORD", envPassword);
    kolvar::settings::reload();
    return value;
}

// A settings file as an administrator left it.
void writeSettings(const QString& file, const QByteArray& text, QFileDevice::Permissions permissions)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    // Permissions are set after the file is written and closed.
    f.setPermissions(permissions);
}

QByteArray contents(const QString& file)
{
    QFile f(file);
    // An unreadable or missing file reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FirebirdServerPassword, GeneratedOnceAndStoredOwnerOnly)
{
    QTemporaryDir a;
    QTemporaryDir b;
    // The path the script uses when KOLVAR_SETTINGS is not set.
    const QString file = a.path() + QStringLiteral("/kolvar/config/kolvar.ini");
    const Saida first = runPassword(a.path());
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file));
    // 0x0077 masks the group and other bits of QFileDevice::Permissions, so zero means owner-only.
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, 0) << "readable by others";
    const QString password = storedPassword(file);
    EXPECT_GE(password.size(), 16);
    // Must differ from the password SetUp of the server tests falls back to.
    EXPECT_NE(password, QStringLiteral("kolvar-test"));
    EXPECT_FALSE(first.err.contains(password)) << "the password was printed";

    // Kept on the next run; another installation gets another one.
    ASSERT_EQ(runPassword(a.path()).exitCode, 0);
    EXPECT_EQ(storedPassword(file), password);
    ASSERT_EQ(runPassword(b.path()).exitCode, 0);
    // A second installation root gets its own random password.
    EXPECT_NE(storedPassword(b.path() + QStringLiteral("/kolvar/config/kolvar.ini")), password);
}

TEST(FirebirdServerPassword, AddedToAnExistingSettingsFileKeepingTheRest)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/kolvar.ini");
    writeSettings(file, "[senha]\npadrao=XYZ\n[firebird]\nuser=SYSDBA\n[autorizacao]\nestorno=E1\n",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_EQ(runPassword(dir.path(), file).exitCode, 0);
    const QByteArray text = contents(file);
    EXPECT_TRUE(text.contains("[senha]\npadrao=XYZ\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[autorizacao]\nestorno=E1\n")) << text.toStdString();
    // The password is appended right after the existing user line of the [firebird] section.
    EXPECT_TRUE(text.contains("[firebird]\nuser=SYSDBA\npassword=")) << text.toStdString();
    EXPECT_GE(storedPassword(file).size(), 16);
    EXPECT_EQ(QFileInfo(file).permissions() & 0x0077, 0);
}

TEST(FirebirdServerPassword, TheTestCommandsOwnPasswordIsNeverStored)
{
    QTemporaryDir dir;
    ASSERT_EQ(runPassword(dir.path(), QString(), QStringLiteral("descartavel")).exitCode, 0);
    // With a password in the environment, no settings file is created.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/kolvar/config/kolvar.ini")));
}

TEST(FirebirdServerPassword, ASettingsFileOthersCanReadIsRefused)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/kolvar.ini");
    writeSettings(file, "[firebird]\nuser=SYSDBA\n",
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const Saida run = runPassword(dir.path(), file);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("chmod 600"))) << run.err.toStdString();
    EXPECT_EQ(contents(file), QByteArray("[firebird]\nuser=SYSDBA\n"));
}

}  // namespace
