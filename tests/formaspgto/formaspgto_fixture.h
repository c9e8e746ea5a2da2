#pragma once
// The payment dialogs' databases: the banks and the accounts they list, and a
// posting header written as the receipt writes it, for the dialogs to hang
// their rows on.
#include "database_test.h"

namespace kolvar::test {

class FormasPgtoTest : public DatabaseTest {
protected:
    void seed() override;

    // A FIN_LANCAMENTO header (kind "E") written through QLancamento, pending
    // in the finance transaction; returns its FLCCODIGO.
    int novoLancamento();
    // Commits the finance data module's pair (as "Gravar" does) and reads the
    // finance database back on the side connection.
    Rows gravadas(const QString& sql);
    int contar(const QString& sql);

    // Banks (code, clearing code, name), listed by name:
    //   341 "341" ITAU, 1 "001" BANCO DO BRASIL, 104 "104" CAIXA ECONOMICA FEDERAL, 33 "033" SANTANDER
    static constexpr int kItau = 341;
    static constexpr int kBrasil = 1;
};

}  // namespace kolvar::test
