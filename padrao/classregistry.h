#pragma once
// The process-wide class registry: screen modules register their classes by
// name when they are loaded and unregister them when they are unloaded; the
// launcher looks a class up by name and creates it with an owner.
//
// Which module a class comes from: every registration records the shared
// object that holds the class's factory function (dladdr), so the launcher
// can unregister exactly the classes of the module it loaded. Likewise an
// object's class is "defined in" the shared object that holds its vtable.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include "padrao_export.h"

namespace kolvar {

// Creates an instance and hands it to owner (see adopt()).
using ClassFactory = QObject* (*)(QObject* owner);

class PADRAO_EXPORT ClassRegistry {
public:
    static ClassRegistry& instance();

    void registerClass(const QString& name, ClassFactory factory);
    void unregisterClass(const QString& name);
    bool contains(const QString& name) const { return m_classes.contains(name); }
    ClassFactory find(const QString& name) const { return m_classes.value(name).factory; }
    QObject* create(const QString& name, QObject* owner) const;
    // Names registered by the shared object at modulePath (a canonical path).
    QStringList classesFrom(const QString& modulePath) const;

private:
    struct Entry {
        ClassFactory factory = nullptr;
        QString module;
    };
    QHash<QString, Entry> m_classes;
};

// The canonical path of the shared object (or program) that holds address.
PADRAO_EXPORT QString moduleOfAddress(const void* address);
// The canonical path of the shared object that defines obj's class.
PADRAO_EXPORT QString moduleOfObject(const QObject* obj);

// Components owned by the application object. A top-level window cannot be a
// child of QApplication, so the application keeps this list instead: objects
// leave it when they are destroyed.
class PADRAO_EXPORT ApplicationOwner {
public:
    static ApplicationOwner& instance();
    void adopt(QObject* obj);
    // Oldest first.
    QList<QObject*> objects() const;

private:
    QList<QObject*> m_objects;
};

// Gives obj to owner: the application object (qApp) puts it in the
// ApplicationOwner list, a widget makes it a child (windows stay windows),
// any other object becomes its Qt parent; nullptr leaves it unowned.
PADRAO_EXPORT void adopt(QObject* owner, QObject* obj);

template <class T>
QObject* createOwned(QObject* owner)
{
    T* obj = new T();
    adopt(owner, obj);
    return obj;
}

// Registers T under its own name while the library that uses it is loaded:
//   KOLVAR_REGISTER_CLASS(TFrmFicha)
template <class T>
struct ClassRegistration {
    explicit ClassRegistration(const char* name) : m_name(QString::fromLatin1(name))
    {
        ClassRegistry::instance().registerClass(m_name, &createOwned<T>);
    }
    ~ClassRegistration() { ClassRegistry::instance().unregisterClass(m_name); }
    QString m_name;
};

}  // namespace kolvar

#define KOLVAR_REGISTER_CLASS(T) \
    static ::kolvar::ClassRegistration<T> kolvarRegistration_##T(#T)
