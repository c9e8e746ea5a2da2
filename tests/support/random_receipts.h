#pragma once
// Receipts taken at random on the real Ficha, shared by the randomized
// receipt test and the soak.
//
//   seedPaymentMethodAccounts(*m_scenario, *m_fin);   // in seed(): the method accounts and a bank
//   RandomChooser escolha(gerador, janelas);
//   escolha.queue();                                  // the next receipt's chooser: a random mix
//   ficha->btnAdicionar->click();
//
// The chooser is answered as the method dialogs would fill it: their rows
// written through the same services (cheques, cards, deposits, financings,
// with interest or not), then "Salvar"; or "Cancelar".
#include <random>

#include <QString>
#include <QStringList>

#include "currency.h"

class TFrmFicha;

namespace kolvar::test {

class Scenario;
class ScriptedWindows;
class SideConnection;

// The accounts the six methods post to (cash, cheques, credit held, card and
// financing interest, bank, card and financing accounts) and bank 341.
void seedPaymentMethodAccounts(Scenario& scenario, SideConnection& finance);

class RandomChooser {
public:
    RandomChooser(std::mt19937& generator, ScriptedWindows& windows);

    // Queues the answer to the next payment chooser: `cancel` presses
    // "Cancelar"; otherwise the amount asked for is split at random into one
    // to three methods and saved. The method amounts always add up to it.
    void queue(bool cancel);

    // Splits `amount` into the six methods (cash, cheque, debit card, credit
    // card, deposit, financing) at random; some parts may be 0.
    std::vector<Currency> split(Currency amount);

    // How many receipts used each method so far (index as in split()).
    const int* methodCount() const { return m_metodos; }
    // Card and financing rows charged with interest so far.
    int withInterest() const { return m_comJuros; }

private:
    Currency amount(int64_t maxCents);
    bool chance(int pct);

    std::mt19937& m_gerador;
    ScriptedWindows& m_janelas;
    int m_metodos[6] = {};
    int m_comJuros = 0;
};

// What the Ficha shows of its money: the fifteen labels of "Status da Ficha"
// and the columns "E/S" to "Valor" of every payment row, in order.
QStringList fichaMoneyText(TFrmFicha& ficha);

}  // namespace kolvar::test
