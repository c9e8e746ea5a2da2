#include "test_databases.h"

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "paths.h"
#include "schema/schema.h"
#include "settings.h"
#include "side_connection.h"

namespace kolvar::test {

namespace {

const char* const kRegistryFile = "DB_KOLVAR.GDB";
const char* const kFinanceFile = "DB_QUORVO.FDB";

struct Template {
    QTemporaryDir dir;
    QString registry;
    QString finance;
    Template()
        : registry(dir.filePath(QString::fromLatin1(kRegistryFile)))
        , finance(dir.filePath(QString::fromLatin1(kFinanceFile)))
    {
        // Test files need not survive a power cut; asynchronous writes make
        // every test faster.
        schema::createRegistryDatabase(registry, embeddedParams(), schema::Writes::Async);
        schema::createFinanceDatabase(finance, embeddedParams(), schema::Writes::Async);
    }
};

const Template& theTemplate()
{
    // Function-local static: the first call builds both databases and later calls reuse them. If
    // the schema calls throw, the static is left unbuilt and the next call tries again.
    static const Template t;
    return t;
}

void copy(const QString& from, const QString& to, QFileDevice::Permissions permissions)
{
    QDir().mkpath(QFileInfo(to).path());
    // QFile::copy fails when the target already exists, so copying over an existing file throws
    // instead of overwriting it.
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy the template database to " + to.toStdString());
    QFile::setPermissions(to, permissions);
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    // A short write is treated like a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

QString templateRegistry()
{
    return theTemplate().registry;
}

QString templateFinance()
{
    return theTemplate().finance;
}

bool serverTestsEnabled()
{
    // Only the exact value "1" enables the server tests; an unset variable or any other value
    // gives false.
    return qgetenv("KOLVAR_TEST_SERVER") == "1";
}

TestDatabases::TestDatabases(Engine engine, Contents contents)
    : m_engine(engine)
    , m_programDirBefore(qgetenv("KOLVAR_PROGRAM_DIR"))
    , m_hadProgramDir(qEnvironmentVariableIsSet("KOLVAR_PROGRAM_DIR"))
{
    // m_root is built before this body runs, because members are initialised before the body, so
    // programFolder already lies inside the private KOLVAR_ROOT.
    QDir().mkpath(programFolder());
    qputenv("KOLVAR_PROGRAM_DIR", QFile::encodeName(programFolder()));

    QString registryFile;
    QString financeFile;
    // Owner read and write is enough for the embedded engine. The server branch adds group and
    // other access.
    QFileDevice::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (engine == Engine::Embedded) {
        registryFile = paths::windowsFolder(QStringLiteral("C:\\ZELQUA\\KOLVAR")) + QLatin1Char('/') +
                       QString::fromLatin1(kRegistryFile);
        financeFile = paths::windowsFile(QStringLiteral("C:\\ZELQUA\\Quorvo\\DB_QUORVO.FDB"));
        // The folders are made even for Contents::Nothing, so a test can create its files at
        // registry() and finance() without making the folders itself.
        QDir().mkpath(QFileInfo(registryFile).path());
        QDir().mkpath(QFileInfo(financeFile).path());
        m_registry = registryFile;
        m_finance = financeFile;
    } else {
        // The server runs as user firebird: it must reach the folder and
        // write the files.
        m_serverFolder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/kolvar-server-XXXXXX"));
        // QTemporaryDir replaces the XXXXXX. isValid is false when the folder could not be
        // created.
        if (!m_serverFolder->isValid())
            throw std::runtime_error("cannot create a folder for the server's databases");
        QFile::setPermissions(m_serverFolder->path(), QFileDevice::Permissions(0x7777));
        permissions |= QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        registryFile = m_serverFolder->filePath(QString::fromLatin1(kRegistryFile));
        financeFile = m_serverFolder->filePath(QString::fromLatin1(kFinanceFile));
        // The names handed out carry the host prefix, while registryFile and financeFile stay
        // local paths for the copies below.
        m_registry = QStringLiteral("127.0.0.1:") + registryFile;
        m_finance = QStringLiteral("127.0.0.1:") + financeFile;
        // Written as an agency's Windows editor leaves them.
        m_root.writeConfig(QStringLiteral("IP.CFG"), "127.0.0.1\r\n");
        m_root.writeConfig(QStringLiteral("LOCAL_BD.CFG"), QFile::encodeName(m_serverFolder->path()) + "\r\n");
        writeFile(programFolder() + QStringLiteral("/params.ini"),
                  "[QUORVO]\r\nPATH=" + QFile::encodeName(m_finance) + "\r\n");
        // The reload runs only after the files are written; the reload in TempRoot's constructor
        // happened before they existed.
        settings::reload();
    }
    // With Contents::Nothing no file is copied and the permissions computed above are not applied.
    if (contents == Contents::Template) {
        copy(templateRegistry(), registryFile, permissions);
        copy(templateFinance(), financeFile, permissions);
    }
}

TestDatabases::~TestDatabases()
{
    // Mirrors TempRoot: the variable is restored to its earlier value, or unset if it was not set
    // before.
    if (m_hadProgramDir)
        qputenv("KOLVAR_PROGRAM_DIR", m_programDirBefore);
    else
        qunsetenv("KOLVAR_PROGRAM_DIR");
}

QStringList TestDatabases::params() const
{
    if (m_engine == Engine::Embedded)
        return embeddedParams();
    return serverParams();
}

QStringList serverParams()
{
    // The password is read from the settings on every call, so it follows the current KOLVAR_ROOT.
    return {QStringLiteral("user_name=SYSDBA"),
            QStringLiteral("password=") + settings::value(QString::fromLatin1(settings::kDbPassword))};
}

QString TestDatabases::programFolder() const
{
    // Derived from m_root on each call, so it always lies inside this object's private root.
    return m_root.path() + QStringLiteral("/programa");
}

}  // namespace kolvar::test
