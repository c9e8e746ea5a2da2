/*
 * Reads named settings. An environment variable KOLVAR_<KEY> comes first; otherwise the value
 * comes from an INI file readable only by its owner, loaded once into a shared hash guarded by a
 * mutex. reload() empties the hash, so the next value() reads the file again.
 */
#include "settings.h"

#include "paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <cstdio>
#include <sys/stat.h>

namespace kolvar::settings {

namespace {
QMutex g_mutex;
bool g_loaded = false;
QHash<QString, QString> g_values;

QString envName(const QString& key)
{
    // "db/host" becomes KOLVAR_DB_HOST: upper-cased, and anything but letters and digits turned
    // into '_'.
    QString name = QStringLiteral("KOLVAR_") + key.toUpper();
    for (QChar& c : name) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    return name;
}

void load()
{
    g_values.clear();
    // Marked loaded before any check, so a missing or refused file is not looked at again on each
    // call until reload().
    g_loaded = true;
    const QString file = settingsFile();
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return;
    // Any group or other permission bit makes the whole file ignored.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        std::fprintf(stderr, "kolvar: %s ignorado: o arquivo de configuração deve ser legível apenas pelo dono (chmod 600).\n",
                     QFile::encodeName(file).constData());
        return;
    }
    QSettings ini(file, QSettings::IniFormat);
    for (const QString& key : ini.allKeys())
        g_values.insert(key, ini.value(key).toString());
}
}  // namespace

QString settingsFile()
{
    const QString env = qEnvironmentVariable("KOLVAR_SETTINGS");
    return env.isEmpty() ? paths::configFile(QStringLiteral("kolvar.ini")) : env;
}

QString value(const QString& key, const QString& fallback)
{
    const QByteArray env = qgetenv(envName(key).toLatin1().constData());
    // isNull and not isEmpty: a variable set to an empty text still overrides the file.
    if (!env.isNull())
        return QString::fromUtf8(env);
    QMutexLocker lock(&g_mutex);
    if (!g_loaded)
        load();
    return g_values.value(key, fallback);
}

void reload()
{
    QMutexLocker lock(&g_mutex);
    g_loaded = false;
    g_values.clear();
}

}  // namespace kolvar::settings
