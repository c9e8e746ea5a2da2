#include "engine.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <firebird/Interface.h>

#include "error.h"

namespace kolvar::fb::engine {

namespace {

// The folder "firebird" beside the folder of this library (build/lib ->
// build/firebird).
QString systemRoot(QString* error)
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&prepare), &info) || !info.dli_fname) {
        *error = QStringLiteral("Não foi possível localizar a biblioteca de acesso ao Firebird.");
        return QString();
    }
    const QDir libraryFolder = QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir();
    const QString root = QDir::cleanPath(libraryFolder.absoluteFilePath(QStringLiteral("../firebird")));
    if (!QFileInfo::exists(root + QStringLiteral("/firebird.conf")))
        *error = QStringLiteral("A pasta do Firebird do sistema (%1) não existe ou não tem firebird.conf; "
                                "refaça a compilação ou defina FIREBIRD.")
                     .arg(root);
    return root;
}

// /tmp/kolvar-firebird-<uid>, private to this user: made when missing, and
// refused when it is not a folder of this user that only this user can write.
QString privateLockFolder(QString* error)
{
    const uid_t uid = getuid();
    const QByteArray path = "/tmp/kolvar-firebird-" + QByteArray::number(qulonglong(uid));
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("Não foi possível criar a pasta de travas do Firebird %1: %2")
                     .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno)));
        return QFile::decodeName(path);
    }
    struct stat st{};
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid
        || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        *error = QStringLiteral("A pasta de travas do Firebird %1 não é uma pasta particular deste usuário; "
                                "apague-a ou defina FIREBIRD_LOCK.")
                     .arg(QFile::decodeName(path));
    return QFile::decodeName(path);
}

// The client library stays loaded until the process ends, whatever screen
// module brought it in: unloading it (and the engine it loaded) in the middle
// of a run would pull the engine from under its own threads.
void keepClientLoaded()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Firebird::fb_get_master_interface), &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

Folders prepareOnce()
{
    Folders folders;
    if (qEnvironmentVariableIsSet("FIREBIRD")) {
        folders.root = qEnvironmentVariable("FIREBIRD");
    } else {
        folders.root = systemRoot(&folders.error);
        if (folders.error.isEmpty())
            setenv("FIREBIRD", QFile::encodeName(folders.root).constData(), 1);
    }
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK")) {
        folders.lock = qEnvironmentVariable("FIREBIRD_LOCK");
    } else {
        QString lockError;
        folders.lock = privateLockFolder(&lockError);
        if (lockError.isEmpty())
            setenv("FIREBIRD_LOCK", QFile::encodeName(folders.lock).constData(), 1);
        else if (folders.error.isEmpty())
            folders.error = lockError;
    }
    keepClientLoaded();
    return folders;
}

}  // namespace

const Folders& prepare()
{
    static const Folders folders = prepareOnce();
    return folders;
}

void requireUsable()
{
    const Folders& folders = prepare();
    if (!folders.error.isEmpty())
        throw Error(folders.error);
}

}  // namespace kolvar::fb::engine
