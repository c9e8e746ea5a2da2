/*
 * Keeps the process-wide map from class name to factory and module path, finds through dladdr
 * which shared object holds an address or an object's vtable, and hands new objects to an owner.
 * create looks the factory up and calls it with the owner; the createOwned factories then call
 * adopt, which picks a widget parent, a plain Qt parent or the ApplicationOwner list.
 */
#include "classregistry.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>
#include <dlfcn.h>

namespace kolvar {

ClassRegistry& ClassRegistry::instance()
{
    // A function-local static is built on first use, so registrations made by static objects of
    // modules loaded in any order find it ready.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const QString& name, ClassFactory factory)
{
    // QHash::insert replaces an earlier entry of the same name, so the last registration wins,
    // with its own module path.
    m_classes.insert(name, Entry{factory, moduleOfAddress(reinterpret_cast<const void*>(factory))});
}

void ClassRegistry::unregisterClass(const QString& name)
{
    m_classes.remove(name);
}

QObject* ClassRegistry::create(const QString& name, QObject* owner) const
{
    const ClassFactory factory = find(name);
    return factory ? factory(owner) : nullptr;
}

QStringList ClassRegistry::classesFrom(const QString& modulePath) const
{
    QStringList names;
    for (auto it = m_classes.cbegin(); it != m_classes.cend(); ++it) {
        if (it->module == modulePath)
            names << it.key();
    }
    return names;
}

QString moduleOfAddress(const void* address)
{
    Dl_info info{};
    // An empty path comes back when the address lies in no loaded object or dladdr gives no file
    // name.
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname)
        return QString();
    const QString file = QFile::decodeName(info.dli_fname);
    const QString canonical = QFileInfo(file).canonicalFilePath();
    // canonicalFilePath is empty when the file cannot be resolved; the raw name is kept then.
    return canonical.isEmpty() ? file : canonical;
}

QString moduleOfObject(const QObject* obj)
{
    // The first word of a polymorphic object points into its class's vtable,
    // which lives in the shared object that defines the class.
    return obj ? moduleOfAddress(*reinterpret_cast<void* const*>(obj)) : QString();
}

ApplicationOwner& ApplicationOwner::instance()
{
    static ApplicationOwner owner;
    return owner;
}

void ApplicationOwner::adopt(QObject* obj)
{
    if (!obj || m_objects.contains(obj))
        return;
    m_objects.append(obj);
    // The entry is removed when the object is destroyed, so objects() lists only live objects.
    QObject::connect(obj, &QObject::destroyed, [this, obj]() { m_objects.removeAll(obj); });
}

QList<QObject*> ApplicationOwner::objects() const
{
    return m_objects;
}

void adopt(QObject* owner, QObject* obj)
{
    if (!owner || !obj)
        return;
    if (owner == QCoreApplication::instance()) {
        ApplicationOwner::instance().adopt(obj);
        return;
    }
    auto* ownerWidget = qobject_cast<QWidget*>(owner);
    auto* widget = qobject_cast<QWidget*>(obj);
    // Passing the current windowFlags keeps a top-level window a window instead of embedding it in
    // the owner.
    if (ownerWidget && widget)
        widget->setParent(ownerWidget, widget->windowFlags());
    else if (!widget)
        obj->setParent(owner);
    else
        ApplicationOwner::instance().adopt(obj);  // a window owned by a non-widget
}

}  // namespace kolvar
