#pragma once
// The five data modules of the system, created and freed as the launcher
// does: in the order of their libraries (Conexao, Consultas, Dados, Cadastros,
// FinanceLink) and freed in the opposite order. Each reads the configuration
// as it is at that moment (KOLVAR_ROOT, KOLVAR_PROGRAM_DIR): create them after
// the databases are in place.
namespace kolvar::test {

// Re-creates all five (a module that exists is freed and created again).
void createDataModules();
// Frees all five; freeing them again does nothing.
void freeDataModules();

// Holds the five modules for a scope.
class DataModules {
public:
    DataModules() { createDataModules(); }
    ~DataModules() { freeDataModules(); }
    DataModules(const DataModules&) = delete;
    DataModules& operator=(const DataModules&) = delete;
};

}  // namespace kolvar::test
