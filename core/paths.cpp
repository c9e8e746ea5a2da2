/*
 * Maps the old fixed Windows paths onto folders under one root. root() picks the root from
 * KOLVAR_ROOT or the home folder. linuxComponents breaks a Windows path into lower-cased parts and
 * drops a leading zelqua part, or else prepends the drive letter. joined then appends those parts
 * to the root.
 */
#include "paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace kolvar::paths {

QString root()
{
    const QString env = qEnvironmentVariable("KOLVAR_ROOT");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/zelqua"));
}

namespace {
// Splits "C:\A\B" into the drive letter and its components.
QStringList linuxComponents(const QString& windowsPath, bool keepLast)
{
    QString path = windowsPath;
    QString drive;
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':')) {
        // The drive letter is lower-cased: "D:\X" maps to root/d/x.
        drive = path.left(1).toLower();
        path = path.mid(2);
    }
    // Both separators count; doubled separators leave no empty parts.
    QStringList parts = path.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        // Only a file name, the last part when keepLast is set, keeps its spelling.
        out << ((last && keepLast) ? parts.at(i) : parts.at(i).toLower());
    }
    // A leading zelqua part is the root itself, so "C:\ZELQUA\KOLVAR\CONFIG" becomes
    // root/kolvar/config. A file path made of that one part keeps it as the file name.
    if (!out.isEmpty() && out.first().compare(QLatin1String("zelqua"), Qt::CaseInsensitive) == 0
        && !(keepLast && out.size() == 1)) {
        out.removeFirst();
    } else if (!drive.isEmpty()) {
        out.prepend(drive);
    }
    return out;
}

QString joined(const QStringList& parts)
{
    QString p = root();
    for (const QString& part : parts)
        p += QLatin1Char('/') + part;
    return p;
}
}  // namespace

QString windowsFolder(const QString& windowsPath)
{
    return joined(linuxComponents(windowsPath, false));
}

QString windowsFile(const QString& windowsPath)
{
    return joined(linuxComponents(windowsPath, true));
}

QString configFolder()
{
    return windowsFolder(QStringLiteral("C:\\ZELQUA\\KOLVAR\\CONFIG"));
}

QString configFile(const QString& fileName)
{
    return configFolder() + QLatin1Char('/') + fileName;
}

QString programFolder()
{
    const QString env = qEnvironmentVariable("KOLVAR_PROGRAM_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without a QCoreApplication, the executable's folder comes from /proc/self/exe.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString tempFolder()
{
    return root() + QStringLiteral("/temp");
}

}  // namespace kolvar::paths
