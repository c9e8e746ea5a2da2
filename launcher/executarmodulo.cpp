/*
 * Loads a screen module, runs one of its registered screens modally and unloads it again.
 * LerArgumentos turns the options into LauncherArgs. ExecutarModulo opens the library, notes its
 * canonical path, creates the class under the application, hands it process, user and group, runs
 * it and deletes it. That path ties cleanup to the module: application-owned objects and registry
 * classes recorded for it are freed before dlclose. A failure raised inside is held until then and
 * rethrown.
 */
#include "executarmodulo.h"

#include "classregistry.h"
#include "untpadrao.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <link.h>
#include <memory>

namespace {

int ConverterInteiro(const QString& text, const QString& option)
{
    bool ok = false;
    // Spaces around the number are ignored: " 12 " gives 12, while "1a" throws.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw LauncherError(QStringLiteral("O valor \"%1\" de %2 não é um número inteiro válido.")
                                .arg(text, option));
    return value;
}

void* CarregarModulo(const QString& modulo, QString* erro)
{
    const QByteArray name = QFile::encodeName(modulo);
    // RTLD_NOW resolves every symbol now, so a module with a missing symbol fails to load instead
    // of failing mid-screen.
    void* handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *erro = QString::fromLocal8Bit(dlerror());
        // A bare module name ("Ficha") names the library libFicha.so.
        if (!modulo.contains(QLatin1Char('/')) && !modulo.endsWith(QLatin1String(".so"))) {
            // erro keeps the first attempt's message even when this retry fails too.
            const QByteArray lib = "lib" + name + ".so";
            handle = dlopen(lib.constData(), RTLD_NOW | RTLD_LOCAL);
        }
    }
    return handle;
}

QString CaminhoDoModulo(void* handle)
{
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return QString();
    const QString file = QFile::decodeName(map->l_name);
    // canonicalFilePath resolves symlinks and is empty when the file cannot be found; the path
    // returned here is what cleanup compares against.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    return canonical.isEmpty() ? file : canonical;
}

bool Tracing()
{
    return qEnvironmentVariableIntValue("KOLVAR_LAUNCHER_TRACE") == 1;
}

long long RelogioNs(clockid_t relogio)
{
    timespec ts{};
    clock_gettime(relogio, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

LauncherArgs LerArgumentos(const QStringList& arguments)
{
    LauncherArgs args;
    args.modulo = arguments.value(0);
    args.classe = arguments.value(1);
    // Options match by prefix; any other argument replaces processo, so the last plain one wins.
    for (int i = 2; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // At most 12 characters are kept, the length of AAAAMMDD.NNN; the user and group values
        // below are cut to six before conversion.
        if (arg.startsWith(QLatin1String("-processo=")))
            args.processo = arg.mid(10, 12);
        else if (arg.startsWith(QLatin1String("-usuario=")))
            args.usuario = ConverterInteiro(arg.mid(9, 6), QStringLiteral("-usuario="));
        else if (arg.startsWith(QLatin1String("-grupo=")))
            args.grupo = ConverterInteiro(arg.mid(7, 6), QStringLiteral("-grupo="));
        else
            args.processo = arg;
    }
    return args;
}

void ExecutarModulo(const QString& modulo, const QString& classe, const QString& processo,
                    int usuario, int grupo)
{
    QString erro;
    void* handle = CarregarModulo(modulo, &erro);
    if (!handle)
        throw LauncherError(QStringLiteral("Não foi possível carregar o módulo \"%1\": %2").arg(modulo, erro));
    const QString caminho = CaminhoDoModulo(handle);

    // Holds a failure from inside the screen so the module is unloaded before it propagates.
    std::unique_ptr<LauncherError> falha;
    kolvar::ClassRegistry& registry = kolvar::ClassRegistry::instance();
    if (registry.contains(classe)) {
        // The QPointer becomes null if the object is destroyed during exec, making the later
        // delete a no-op.
        QPointer<QObject> criado = registry.create(classe, QCoreApplication::instance());
        auto* tela = qobject_cast<TFrmPadrao*>(criado.data());
        try {
            if (!tela) {
                throw LauncherError(QStringLiteral("A classe \"%1\" não é uma tela do sistema.").arg(classe));
            }
            if (!processo.trimmed().isEmpty()) {
                tela->SetProcessoData(processo.left(8));
                bool ok = false;
                // The part after the dot: for AAAAMMDD.007 this gives "007", which converts to 7.
                const QString numero = processo.mid(9, 3).trimmed();
                const int nro = numero.toInt(&ok);
                if (!ok)
                    throw LauncherError(QStringLiteral("\"%1\" não é um número de processo válido.").arg(numero));
                tela->SetProcessoNro(nro);
            }
            if (usuario > 0)
                tela->SetCodUsuario(usuario);
            if (grupo > 0)
                tela->SetCodGrupo(grupo);
            if (Tracing()) {
                // Once the screen is up (its show handler ran): the monotonic
                // clock, for a benchmark that measures from the process start,
                // and the processor time the process has used so far.
                QTimer::singleShot(0, [] {
                    std::fprintf(stderr, "kolvar-trace: tela mostrada %lld cpu %lld\n",
                                 RelogioNs(CLOCK_MONOTONIC), RelogioNs(CLOCK_PROCESS_CPUTIME_ID));
                });
            }
            tela->exec();
        } catch (const LauncherError& e) {
            falha = std::make_unique<LauncherError>(e);
        }
        delete criado.data();
        if (falha && !tela) {
            // Not a screen: nothing of it was shown; release the module as usual.
        } else if (falha) {
            // The screen was freed without being shown; the module stays as it is.
            throw *falha;
        }
    }

    // Whatever the module's classes left owned by the application, newest first.
    const QList<QObject*> owned = kolvar::ApplicationOwner::instance().objects();
    for (int i = owned.size() - 1; i >= 0; --i) {
        QObject* obj = owned.at(i);
        // Only objects recorded for this module's path are deleted; those of other libraries stay.
        if (kolvar::moduleOfObject(obj) == caminho)
            delete obj;
    }
    // Done before dlclose, while the code the classes came from is still mapped.
    for (const QString& name : registry.classesFrom(caminho))
        registry.unregisterClass(name);
    dlclose(handle);
    if (Tracing()) {
        // RTLD_NOLOAD returns a handle only if the library is still resident; that extra reference
        // is closed at once.
        void* still = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_NOLOAD);
        std::fprintf(stderr, "kolvar-trace: modulo %s\n", still ? "ainda carregado" : "descarregado");
        if (still)
            dlclose(still);
    }
    if (falha)
        throw *falha;
}
