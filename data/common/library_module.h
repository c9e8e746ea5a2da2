#pragma once
// The lifetime every data module shares: its one global instance is created
// when its library is loaded and freed when the library is unloaded, the
// library being loaded with the screen module that links it and unloaded with
// it. The library owns the module, not the application object: a library is
// unloaded while the application still runs (the launcher frees the screen,
// then unloads the module), and a module freed by the application at exit
// would outlive the libraries it calls into.
//
// Each data library declares one, at namespace scope in its unit:
//
//   TDtmDados* DtmDados = nullptr;
//   namespace { kolvar::data::LibraryModule<TDtmDados, DtmDados> lifetime; }
//   void criarDtmDados() { lifetime.criar(); }
//   void liberarDtmDados() { lifetime.liberar(); }
//
// criar/liberar do the same on demand (tests re-create a module after changing
// the configuration). When a library is never unloaded (a program linked
// against it), the module is freed with the program's static objects at exit:
// its destructor may then use the database layer and Qt's core classes, never
// a widget or the application object.
#include <utility>

namespace kolvar::data {

template <typename Module, Module*& Instance>
class LibraryModule {
public:
    // Called right after a new module became the global instance, and right
    // before the global instance is freed (the shared connection tells the
    // modules bound to it).
    using Hook = void (*)();

    explicit LibraryModule(Hook afterCreate = nullptr, Hook beforeFree = nullptr)
        : m_afterCreate(afterCreate), m_beforeFree(beforeFree)
    {
        criar();
    }
    ~LibraryModule() { liberar(); }
    LibraryModule(const LibraryModule&) = delete;
    LibraryModule& operator=(const LibraryModule&) = delete;

    // Frees the current module, if any, and creates a new one from the
    // configuration as it is now.
    void criar()
    {
        liberar();
        Instance = new Module;
        if (m_afterCreate)
            m_afterCreate();
    }

    // Frees the module; the global instance becomes null.
    void liberar() noexcept
    {
        if (!Instance)
            return;
        if (m_beforeFree)
            m_beforeFree();
        delete std::exchange(Instance, nullptr);
    }

private:
    Hook m_afterCreate;
    Hook m_beforeFree;
};

}  // namespace kolvar::data
