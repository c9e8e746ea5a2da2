#pragma once
// A pair of real databases with the data modules on them, the banks and the
// accounts the payment dialogs list, and a posting header written as the
// receipt writes it, for the dialogs to hang their rows on.
#include <vector>

#include "db_fixture.h"
#include "fb/value.h"

namespace kolvar::test {

// Committed rows of a database, read on a connection of its own.
std::vector<std::vector<fb::Value>> linhas(const QString& banco, const QString& sql);

class FormasPgtoTest : public DataModulesTest {
protected:
    void SetUp() override;

    // A FIN_LANCAMENTO header (kind "E") written through QLancamento, pending
    // in the finance transaction; returns its FLCCODIGO.
    int novoLancamento();
    // Commits the finance data module's pair (as "Gravar" does) and reads the
    // finance database back on a connection of its own.
    std::vector<std::vector<fb::Value>> gravadas(const QString& sql);
    int contar(const QString& sql);

    // Banks (code, clearing code, name), listed by name:
    //   341 "341" ITAU, 1 "001" BANCO DO BRASIL, 104 "104" CAIXA ECONOMICA FEDERAL, 33 "033" SANTANDER
    static constexpr int kItau = 341;
    static constexpr int kBrasil = 1;
};

}  // namespace kolvar::test
