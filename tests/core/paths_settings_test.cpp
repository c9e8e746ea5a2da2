/*
 * Checks that Windows-style paths map into folders under a temporary root, and that the settings
 * file is read only when just its owner may access it, with an environment variable taking the
 * password's place. Each test makes its own TempRoot, so the paths and config files resolve inside
 * a throwaway directory.
 */
#include "paths.h"
#include "settings.h"
#include "temp_root.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(Paths, WindowsFoldersMapUnderTheRoot)
{
    kolvar::test::TempRoot root;
    const QString r = root.path();
    // Matching ignores case and a trailing backslash. File names keep their case while folders
    // become lowercase, as in C:\TEMP\logo.jpg becoming /c/temp/logo.jpg.
    struct Case { QString windows; bool file; QString linux; };
    const Case cases[] = {
        {QStringLiteral("C:\\ZELQUA\\KOLVAR\\CONFIG\\LOCAL_BD.CFG"), true, r + QStringLiteral("/kolvar/config/LOCAL_BD.CFG")},
        {QStringLiteral("C:\\Zelqua\\KOLVAR\\Config\\IP.CFG"), true, r + QStringLiteral("/kolvar/config/IP.CFG")},
        {QStringLiteral("C:\\ZELQUA\\KOLVAR"), false, r + QStringLiteral("/kolvar")},
        {QStringLiteral("C:\\ZELQUA\\Kolvar\\"), false, r + QStringLiteral("/kolvar")},
        {QStringLiteral("C:\\ZELQUA\\Quorvo\\DB_QUORVO.FDB"), true, r + QStringLiteral("/quorvo/DB_QUORVO.FDB")},
        {QStringLiteral("C:\\TEMP\\logo.jpg"), true, r + QStringLiteral("/c/temp/logo.jpg")},
    };
    for (const Case& c : cases) {
        const QString got = c.file ? kolvar::paths::windowsFile(c.windows) : kolvar::paths::windowsFolder(c.windows);
        EXPECT_EQ(got, c.linux) << c.windows.toStdString();
    }
    EXPECT_EQ(kolvar::paths::configFile(QStringLiteral("usuario.cfg")), r + QStringLiteral("/kolvar/config/usuario.cfg"));
}

TEST(Settings, OwnerOnlyFileIsReadAndOthersRefused)
{
    kolvar::test::TempRoot root;
    // The variable is saved and cleared so the file's value is what gets read; the end of the test
    // restores it, or unsets it if it was absent.
    const QByteArray saved = qgetenv("KOLVAR_FIREBIRD_PASSWORD");
    qunsetenv("KOLVAR_FIREBIRD_PASSWORD");
    root.writeConfig(QStringLiteral("kolvar.ini"), "[firebird]\npassword=segredo\n");
    const QByteArray file = QFile::encodeName(kolvar::settings::settingsFile());

    ::chmod(file.constData(), 0644);
    // With mode 0644, group and others can read the file, so reload refuses it and the given
    // default comes back.
    kolvar::settings::reload();
    EXPECT_EQ(kolvar::settings::value(QStringLiteral("firebird/password"), QStringLiteral("nenhum")), QStringLiteral("nenhum"));

    ::chmod(file.constData(), 0600);
    kolvar::settings::reload();
    EXPECT_EQ(kolvar::settings::value(QStringLiteral("firebird/password")), QStringLiteral("segredo"));

    qputenv("KOLVAR_FIREBIRD_PASSWORD", "do-ambiente");
    // The environment variable takes precedence over the file without any reload.
    EXPECT_EQ(kolvar::settings::value(QStringLiteral("firebird/password")), QStringLiteral("do-ambiente"));
    if (saved.isNull())
        qunsetenv("KOLVAR_FIREBIRD_PASSWORD");
    else
        qputenv("KOLVAR_FIREBIRD_PASSWORD", saved);
}

}  // namespace
