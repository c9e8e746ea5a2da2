// Where the data modules look for their databases: LOCAL_BD.CFG, IP.CFG and
// params.ini, with the first-line, separator and host-prefix rules.
#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFile>

#include "database_config.h"
#include "paths.h"
#include "settings.h"
#include "temp_root.h"

using namespace kolvar;
using kolvar::test::TempRoot;

namespace {

// The program folder (where params.ini lies) moved into the private root.
class ProgramFolder {
public:
    // Points KOLVAR_PROGRAM_DIR at the given folder for the object's lifetime. The destructor
    // removes the variable whatever it held before, so use EnvVar where an outside value must come
    // back.
    explicit ProgramFolder(const QString& path) { qputenv("KOLVAR_PROGRAM_DIR", QFile::encodeName(path)); }
    ~ProgramFolder() { qunsetenv("KOLVAR_PROGRAM_DIR"); }
};

// An environment variable set for one test and put back afterwards.
class EnvVar {
public:
    // The old value, and whether the variable existed at all, are read in the member initialisers
    // before set() changes anything. m_had is needed because qgetenv gives an empty array both for
    // an unset variable and for one set to empty.
    EnvVar(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        set(value);
    }
    // Puts the environment back as it was found. A variable that was set gets its old bytes back,
    // even if they are empty, and one that was not set is removed again.
    ~EnvVar() { set(m_had ? std::optional<QByteArray>(m_old) : std::nullopt); }
    void set(const std::optional<QByteArray>& value)
    {
        // nullopt removes the variable, while an empty QByteArray leaves it set with no value.
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller in this file
    // passes a string literal.
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// Creates or empties the file, then writes the bytes. ASSERT_TRUE in a void helper only returns
// from the helper, so a failed open does not stop the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct RegistryCase {
    // Label given to SCOPED_TRACE, so a failing expectation names its case.
    const char* what;
    std::optional<QByteArray> localBd;  // nullopt: no LOCAL_BD.CFG
    std::optional<QByteArray> ip;       // nullopt: no IP.CFG
    QString expected;                   // "<default>" stands for the mapped C:\ZELQUA\KOLVAR + "/"
};

}  // namespace

TEST(RegistryDatabaseName, FollowsFirstLineSeparatorAndHostRules)
{
    const RegistryCase cases[] = {
        {"no files: the Linux form of C:\\ZELQUA\\KOLVAR", std::nullopt, std::nullopt, "<default>DB_KOLVAR.GDB"},
        {"Windows folder with host", QByteArray("D:\\DADOS\\"), QByteArray("SERVIDOR"), "SERVIDOR:D:\\DADOS\\DB_KOLVAR.GDB"},
        {"Windows folder without separator gets \\", QByteArray("D:\\DADOS"), QByteArray("SERVIDOR"), "SERVIDOR:D:\\DADOS\\DB_KOLVAR.GDB"},
        {"folder ending in / is kept", QByteArray("D:/DADOS/"), QByteArray("SERVIDOR"), "SERVIDOR:D:/DADOS/DB_KOLVAR.GDB"},
        {"Linux folder gets /", QByteArray("/srv/kolvar"), QByteArray("127.0.0.1"), "127.0.0.1:/srv/kolvar/DB_KOLVAR.GDB"},
        {"Linux folder ending in / is kept", QByteArray("/srv/kolvar/"), std::nullopt, "/srv/kolvar/DB_KOLVAR.GDB"},
        {"empty folder becomes \\", QByteArray(""), QByteArray("SERVIDOR"), "SERVIDOR:\\DB_KOLVAR.GDB"},
        {"empty IP.CFG line gives a leading colon", QByteArray("D:\\DADOS\\"), QByteArray(""), ":D:\\DADOS\\DB_KOLVAR.GDB"},
        {"only the first line counts (LF)", QByteArray("/srv/a\n/srv/b\n"), QByteArray("host1\nhost2"), "host1:/srv/a/DB_KOLVAR.GDB"},
        {"only the first line counts (CR LF)", QByteArray("D:\\DADOS\r\nX"), QByteArray("SERVIDOR\r\n"), "SERVIDOR:D:\\DADOS\\DB_KOLVAR.GDB"},
        {"nothing is trimmed", QByteArray(" D:\\DADOS "), QByteArray(" SERVIDOR "), " SERVIDOR : D:\\DADOS \\DB_KOLVAR.GDB"},
        {"default folder with a host", std::nullopt, QByteArray("SERVIDOR"), "SERVIDOR:<default>DB_KOLVAR.GDB"},
        {"Windows-1252 bytes", QByteArray("D:\\SEÇÃO\\").replace("Ç", "\xC7").replace("Ã", "\xC3"), QByteArray("S"),
         QString::fromUtf8("S:D:\\SEÇÃO\\DB_KOLVAR.GDB")},
    };
    for (const RegistryCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot root;
        if (c.localBd)
            root.writeConfig(QStringLiteral("LOCAL_BD.CFG"), *c.localBd);
        if (c.ip)
            root.writeConfig(QStringLiteral("IP.CFG"), *c.ip);
        QString expected = c.expected;
        // The mapped default depends on the TempRoot path, so the placeholder can only be filled
        // in at run time, inside the loop.
        expected.replace(QStringLiteral("<default>"), paths::windowsFolder(QStringLiteral("C:\\ZELQUA\\KOLVAR")) + '/');
        EXPECT_EQ(data::registryDatabaseName(), expected);
    }
}

// Without a host, a drive folder becomes a path under the root: the drive letter turns into a
// lower-case folder and the rest is lower-cased. So D:\DADOS becomes <root>/d/dados. The design
// folder C:\ZELQUA\KOLVAR becomes <root>/kolvar, not <root>/c/zelqua/kolvar.
TEST(RegistryDatabaseName, DriveFolderWithoutServerIsMappedToThisMachine)
{
    TempRoot root;
    root.writeConfig(QStringLiteral("LOCAL_BD.CFG"), "D:\\DADOS");
    EXPECT_EQ(data::registryDatabaseName(), root.path() + QStringLiteral("/d/dados/DB_KOLVAR.GDB"));
    // Rewriting the file between calls changes the result, so the name is read from disk on each
    // call.
    root.writeConfig(QStringLiteral("LOCAL_BD.CFG"), "C:\\ZELQUA\\KOLVAR\\");
    EXPECT_EQ(data::registryDatabaseName(), root.path() + QStringLiteral("/kolvar/DB_KOLVAR.GDB"));
}

TEST(RegistryDatabaseName, DefaultFolderLiesUnderTheRoot)
{
    TempRoot root;
    EXPECT_EQ(data::registryDatabaseName(), root.path() + QStringLiteral("/kolvar/DB_KOLVAR.GDB"));
}

TEST(RegistryDatabaseName, UnreadableFileIsAnInputOutputError)
{
    TempRoot root;
    // A folder where the file should be cannot be read, even by root.
    QDir().mkpath(paths::configFile(QStringLiteral("LOCAL_BD.CFG")));
    // The FAIL after the call makes the test fail if nothing is thrown. The caught error must name
    // the file, so the user can see which one could not be read.
    try {
        data::registryDatabaseName();
        FAIL() << "expected ConfigReadError";
    } catch (const data::ConfigReadError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("LOCAL_BD.CFG"))) << e.message().toStdString();
    }
}

TEST(WithSeparator, AppendsTheSeparatorOfTheFolderKind)
{
    const std::pair<QString, QString> cases[] = {
        {"D:\\DADOS", "D:\\DADOS\\"}, {"D:\\DADOS\\", "D:\\DADOS\\"}, {"D:/DADOS/", "D:/DADOS/"},
        {"/var/db", "/var/db/"},       {"/var/db/", "/var/db/"},       {"", "\\"},
        {"relativo", "relativo\\"},    {"/", "/"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(data::withSeparator(in), out) << in.toStdString();
}

struct FinanceCase {
    const char* what;
    std::optional<QByteArray> ini;
    QString expected;  // "<default>" stands for the mapped design value
};

TEST(FinanceDatabaseName, ReadsPathOfSectionQuorvo)
{
    const FinanceCase cases[] = {
        {"no params.ini", std::nullopt, "<default>"},
        {"no section", QByteArray("[OUTRA]\nPATH=/x/DB.FDB\n"), "<default>"},
        {"section without the key", QByteArray("[QUORVO]\nCAMINHO=/x/DB.FDB\n"), "<default>"},
        {"empty file", QByteArray(""), "<default>"},
        {"server path", QByteArray("[QUORVO]\nPATH=SERVIDOR:C:\\ZELQUA\\Quorvo\\DB_QUORVO.FDB\n"),
         "SERVIDOR:C:\\ZELQUA\\Quorvo\\DB_QUORVO.FDB"},
        {"Linux path", QByteArray("[GERAL]\nPATH=/nao\n[QUORVO]\nPATH=/srv/quorvo/DB_QUORVO.FDB\r\n"), "/srv/quorvo/DB_QUORVO.FDB"},
        {"section and key in other capitals, blanks around", QByteArray("[quorvo]\n path = 127.0.0.1:/srv/q.fdb \n"),
         "127.0.0.1:/srv/q.fdb"},
        {"local drive path is mapped", QByteArray("[QUORVO]\nPATH=D:\\FIN\\DB_QUORVO.FDB\n"), "<root>/d/fin/DB_QUORVO.FDB"},
    };
    for (const FinanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot root;
        // Declared after root, so the variable is removed before the temporary folder goes away.
        ProgramFolder program(root.path());
        if (c.ini)
            writeFile(root.path() + QStringLiteral("/params.ini"), *c.ini);
        QString expected = c.expected;
        expected.replace(QStringLiteral("<default>"), root.path() + QStringLiteral("/quorvo/DB_QUORVO.FDB"));
        expected.replace(QStringLiteral("<root>"), root.path());
        EXPECT_EQ(data::financeDatabaseName(), expected);
    }
}

// EnvVar sets all three settings so the outside environment cannot change the result. With
// KOLVAR_FIREBIRD_USER unset, the user is SYSDBA. registryParams(true) adds lc_ctype=WIN1252 as
// the last entry, and registryParams(false) leaves it out.
TEST(ConnectionParams, PasswordsComeFromTheSettings)
{
    TempRoot root;
    EnvVar password("KOLVAR_FIREBIRD_PASSWORD", QByteArray("registro-secreto"));
    EnvVar financePassword("KOLVAR_FIREBIRD_FINANCE_PASSWORD", std::nullopt);
    EnvVar user("KOLVAR_FIREBIRD_USER", std::nullopt);
    EXPECT_EQ(data::registryParams(true),
              QStringList({"user_name=SYSDBA", "password=registro-secreto", "lc_ctype=WIN1252"}));
    EXPECT_EQ(data::registryParams(false), QStringList({"user_name=SYSDBA", "password=registro-secreto"}));
    // The finance password falls back to the registry one...
    EXPECT_EQ(data::financeParams(), QStringList({"user_name=SYSDBA", "password=registro-secreto"}));
    // ...and is its own setting when given.
    financePassword.set(QByteArray("financeiro"));
    EXPECT_EQ(data::financeParams(), QStringList({"user_name=SYSDBA", "password=financeiro"}));
}
