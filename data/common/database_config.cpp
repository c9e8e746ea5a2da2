/*
 * Reads the small configuration files that name the two databases and builds the connection
 * parameter lists. readWhole tells an absent file apart from an unreadable one, which throws
 * ConfigReadError, and decodeConfigText chooses between UTF-8 and Windows-1252. The name builders
 * combine first lines or INI values with the path mapping of kolvar::paths, and credentials are
 * read from kolvar::settings on every call.
 */
#include "database_config.h"

#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include "fb/cp1252.h"
#include "inifile.h"
#include "paths.h"
#include "settings.h"

namespace kolvar::data {

ConfigReadError::ConfigReadError(const QString& file, const QString& reason)
    : std::runtime_error(QStringLiteral("Erro de E/S ao ler o arquivo de configuração \"%1\": %2")
                             .arg(file, reason)
                             .toStdString())
{
}

namespace {

// Files written on the agency's Windows machines are Windows-1252; files
// written here are UTF-8. Valid UTF-8 is taken as such, anything else as 1252.
QString decodeConfigText(const QByteArray& bytes)
{
    // The text is decoded statelessly and hasError is checked afterwards, so one invalid sequence
    // anywhere sends the whole text to Windows-1252; a lone 0xE9 byte therefore becomes "é", not a
    // replacement character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fb::cp1252::decode(bytes);
}

QByteArray readWhole(const QString& path, bool* exists)
{
    const QFileInfo info(path);
    *exists = info.exists();
    // A missing file returns empty without error; only an existing path that is a folder, or that
    // fails to open or read, throws.
    if (!*exists)
        return {};
    if (info.isDir())
        throw ConfigReadError(path, QStringLiteral("é uma pasta"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ConfigReadError(path, f.errorString());
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ConfigReadError(path, f.errorString());
    return bytes;
}

bool isDrivePath(const QString& s)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return drive.match(s).hasMatch();
}

}  // namespace

QString readFirstLine(const QString& path, bool* exists)
{
    const QByteArray bytes = readWhole(path, exists);
    // The raw bytes are scanned for the first "\n" or "\r" before decoding, so a file with no
    // break gives all of its text, and an empty file gives an empty line while exists stays true.
    int end = 0;
    while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
        ++end;
    return decodeConfigText(bytes.left(end));
}

QString withSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + (folder.startsWith(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\'));
}

QString registryDatabaseName()
{
    bool haveFolder = false;
    QString folder = readFirstLine(paths::configFile(QString::fromLatin1(kLocalDbFile)), &haveFolder);
    if (!haveFolder)
        folder = paths::windowsFolder(QString::fromLatin1(kDefaultRegistryFolder));
    folder = withSeparator(folder);

    bool haveHost = false;
    const QString host = readFirstLine(paths::configFile(QString::fromLatin1(kIpFile)), &haveHost);
    const QString file = QString::fromLatin1(kRegistryFileName);
    if (haveHost)
        return host + QLatin1Char(':') + folder + file;
    if (isDrivePath(folder))
        return paths::windowsFolder(folder) + QLatin1Char('/') + file;
    return folder + file;
}

QString financeDatabaseName()
{
    QString name = QString::fromLatin1(kDefaultFinanceName);
    bool exists = false;
    const QByteArray ini = readWhole(paths::programFolder() + QLatin1Char('/') + QString::fromLatin1(kParamsIni), &exists);
    if (exists) {
        // Backslashes are plain characters here (Windows paths), which
        // QSettings would take as escapes.
        if (const auto value = ArquivoIni::deTexto(decodeConfigText(ini)).valor(QStringLiteral("QUORVO"), QStringLiteral("PATH")))
            name = *value;
    }
    // A host-prefixed value such as SERVIDOR:D:\X.FDB fails the drive test, which needs one
    // letter, ":" and a slash at the start, so it is returned unchanged.
    if (isDrivePath(name))
        return paths::windowsFile(name);
    return name;
}

namespace {
QStringList credentials(const QString& password)
{
    return {QStringLiteral("user_name=") + settings::value(QString::fromLatin1(settings::kDbUser), QStringLiteral("SYSDBA")),
            QStringLiteral("password=") + password};
}
}  // namespace

QStringList registryParams(bool withCharacterSet)
{
    // No fallback is given here, so the password is empty when settings has none; the character
    // set goes after the credentials.
    QStringList params = credentials(settings::value(QString::fromLatin1(settings::kDbPassword)));
    if (withCharacterSet)
        params << QStringLiteral("lc_ctype=WIN1252");
    return params;
}

QStringList financeParams()
{
    // The registry password is read first so it can serve as the fallback: an unset finance
    // password means both databases use the same one.
    const QString registry = settings::value(QString::fromLatin1(settings::kDbPassword));
    return credentials(settings::value(QString::fromLatin1(settings::kFinanceDbPassword), registry));
}

}  // namespace kolvar::data
