#pragma once
// The payment dialogs' databases: the banks and the accounts they list, and a
// posting header written as the receipt writes it, for the dialogs to hang
// their rows on.
#include "database_test.h"

namespace kolvar::test {

class FormasPgtoTest : public DatabaseTest {
protected:
    void seed() override;
    // Ends every test with the books check over what it committed: no cheque,
    // card, deposit or financing row without its posting (nor a cheque
    // without its link). The dialogs alone leave a posting without its lines
    // and its registry payment (the receipt writes those), so the other rules
    // are asked only where a test writes them (conferirLivros).
    void TearDown() override;

    // A receipt's FIN_LANCAMENTO header (kind "E") through the posting writer,
    // pending in the finance transaction; returns its FLCCODIGO.
    int novoLancamento();
    // The books check over both databases as committed: no violation at all.
    void conferirLivros();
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
