/*
 * Gives each test its own KOLVAR_ROOT. The constructor records the previous value and whether the
 * variable was set at all, points it at a fresh temporary folder and reloads the settings. The
 * destructor puts the old value back, or unsets the variable if it had none, and reloads again.
 * buildDir and sourceDir read CTest variables and fall back to the current folder.
 */
#include "temp_root.h"

#include "paths.h"
#include "settings.h"

#include <QDir>
#include <QFile>

namespace kolvar::test {

TempRoot::TempRoot()
    : m_previous(qgetenv("KOLVAR_ROOT"))
    , m_hadPrevious(qEnvironmentVariableIsSet("KOLVAR_ROOT"))
{
    qputenv("KOLVAR_ROOT", QFile::encodeName(m_dir.path()));
    settings::reload();
}

TempRoot::~TempRoot()
{
    if (m_hadPrevious)
        qputenv("KOLVAR_ROOT", m_previous);
    else
        qunsetenv("KOLVAR_ROOT");
    settings::reload();
}

void TempRoot::writeConfig(const QString& fileName, const QByteArray& content) const
{
    QDir().mkpath(paths::configFolder());
    QFile f(paths::configFile(fileName));
    // If the file cannot be opened, nothing is written and nothing is reported.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QString buildDir()
{
    const QString env = qEnvironmentVariable("KOLVAR_TEST_BUILD_DIR");
    return env.isEmpty() ? QDir::currentPath() : env;
}

QString sourceDir()
{
    const QString env = qEnvironmentVariable("KOLVAR_SOURCE_DIR");
    return env.isEmpty() ? QDir::currentPath() : env;
}

}  // namespace kolvar::test
