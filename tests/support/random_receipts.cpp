/*
 * Seeds the accounts and the bank that the payment dialog posts to, and drives that dialog at
 * random. RandomChooser draws from a shared mt19937 and splits the amount due over six slots:
 * cash, cheque, debit card, credit card, bank deposit and financing. queue() then answers the next
 * TFrmFormaPgto by filling each non-zero slot through the finance-link editors and saving.
 * fichaMoneyText reads the Ficha's money labels and payment rows as strings.
 */
#include "random_receipts.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTreeWidget>

#include "cheques.h"
#include "descricao.h"
#include "movimentos.h"
#include "scenario.h"
#include "scripted_windows.h"
#include "side_connection.h"
#include "untficha.h"
#include "untfinancelink.h"
#include "untformapgto.h"

namespace kolvar::test {

using namespace kolvar::formaspgto;

void seedPaymentMethodAccounts(Scenario& scenario, SideConnection& finance)
{
    for (const char* c : {"1.01.01", "8.01.01", "2.01.23", "5.04.06", "5.04.07", "5.04.11", "1.01.02.001",
                          "1.01.02.002", "1.01.06.001", "1.01.08.001", "1.01.08.002", "1.01.09.001"})
        scenario.account(QString::fromLatin1(c), QStringLiteral("CONTA %1").arg(QLatin1String(c)));
    // Bank 341 is the one definirBanco gives every random cheque.
    finance.exec(QStringLiteral("INSERT INTO FIN_BANCO (FBCCODIGO, FBCOD_FEBRABAN, FBCNOME) VALUES (341, '341', 'ITAU')"));
}

RandomChooser::RandomChooser(std::mt19937& generator, ScriptedWindows& windows)
    : m_gerador(generator), m_janelas(windows)
{
}

Currency RandomChooser::amount(int64_t maxCents)
{
    // Uniform from one cent to maxCents inclusive, so maxCents must be at least 1.
    return Currency::fromCents(std::uniform_int_distribution<int64_t>(1, maxCents)(m_gerador));
}

bool RandomChooser::chance(int pct)
{
    // True on draws 1 to pct out of 1 to 100; chance(60) holds 60 times in 100.
    return std::uniform_int_distribution<int>(1, 100)(m_gerador) <= pct;
}

std::vector<Currency> RandomChooser::split(Currency valor)
{
    // One to three draws go into the six slots and may hit the same slot; the last draw takes what
    // is left. For 100.00 with two draws: 30.00 into slot 4, then the remaining 70.00 into slot 1.
    std::vector<Currency> partes(6);
    Currency resto = valor;
    const int usados = 1 + int(m_gerador() % 3);
    // Stops once nothing is left, so no slot receives a negative part.
    for (int k = 0; k < usados && resto > Currency(); ++k) {
        const int m = int(m_gerador() % 6);
        const Currency parte = k == usados - 1 ? resto
                                               : Currency::fromCents(std::uniform_int_distribution<int64_t>(
                                                     0, resto.toScaled(-2))(m_gerador));
        partes[size_t(m)] += parte;
        resto -= parte;
    }
    if (resto > Currency())
        partes[0] += resto;
    return partes;
}

void RandomChooser::queue(bool cancel)
{
    // The answer runs when the dialog comes up. With cancel it presses Cancel and returns without
    // setting any amount.
    m_janelas.answer<TFrmFormaPgto>([this, cancel](TFrmFormaPgto& f) {
        if (cancel) {
            f.BtnCancelarClick();
            return f.result();
        }
        const std::vector<Currency> partes = split(f.ValorAReceber());
        // m_metodos counts, per slot, how many receipts used that method.
        for (int m = 0; m < 6; ++m)
            m_metodos[m] += partes[size_t(m)] > Currency() ? 1 : 0;
        f.SetValorDinheiro(partes[0]);
        if (partes[1] > Currency()) {
            Cheques cheques(*DtmFinanceLink);
            cheques.carregar(f.CodLcto(), f.CodUnid());
            Currency resto = partes[1];
            // Cheques are added until the part is covered: half the time one cheque takes the
            // rest, otherwise a random amount no larger than it.
            while (resto > Currency()) {
                const Currency v = chance(50) ? resto : std::min(resto, amount(resto.toScaled(-2)));
                cheques.adicionar();
                cheques.definirBanco(341);
                ValoresCheque c;
                c.valor = v;
                cheques.gravar(c);
                resto -= v;
            }
            cheques.confirmarAbertura();
            // The dialog gets the total reported by the cheque editor after confirming.
            f.SetValorCheque(cheques.total());
        }
        // Each row links a slot to its movement kind, to two accounts picked at random per
        // movement, and to whether an interest value is drawn.
        const struct {
            int parte;
            const DescricaoMovimento& d;
            const char* contas[2];
            bool juros;
        } familia[] = {{2, cartaoDebito(), {"1.01.09.001", "1.01.09.001"}, true},
                       {3, cartaoCredito(), {"1.01.08.001", "1.01.08.002"}, true},
                       {4, depositoBanco(), {"1.01.02.001", "1.01.02.002"}, false},
                       {5, financiamento(), {"1.01.06.001", "1.01.06.001"}, true}};
        for (const auto& m : familia) {
            if (!(partes[size_t(m.parte)] > Currency()))
                continue;
            Movimentos mov(*DtmFinanceLink, m.d);
            mov.carregar(f.CodLcto(), f.CodUnid(), QStringLiteral("E"));
            Currency resto = partes[size_t(m.parte)];
            while (resto > Currency()) {
                const Currency v = chance(60) ? resto : std::min(resto, amount(resto.toScaled(-2)));
                mov.adicionar();
                ValoresMovimento valores{v, std::nullopt};
                // Half of such movements get comJuros 0.01 to 30.00 above the value (amount(3000)
                // is in cents); m_comJuros counts them.
                if (m.juros) {
                    const bool juros = chance(50);
                    valores.comJuros = juros ? v + amount(3000) : v;
                    m_comJuros += juros ? 1 : 0;
                }
                mov.gravar(QString::fromLatin1(m.contas[m_gerador() % 2]), valores);
                resto -= v;
            }
            mov.confirmarAbertura();
            // The form is set from the editor's net total rather than from the drawn part.
            const Currency total = mov.totais().liquido;
            switch (m.parte) {
            case 2: f.SetValorCtDebito(total); break;
            case 3: f.SetValorCtCredito(total); break;
            case 4: f.SetValorDoc(total); break;
            default: f.SetValorFinanciamento(total); break;
            }
        }
        f.BtnSalvarClick();
        // An answer that was not cancelled must end accepted; the result is returned from the
        // answer.
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
        return f.result();
    });
}

QStringList fichaMoneyText(TFrmFicha& f)
{
    QStringList r;
    // Five columns (Orc, Rec, ARec, Deb, Cred) for each of store, client and total, fifteen labels
    // in all.
    for (QLabel* l : {f.LblLojaOrc, f.LblLojaRec, f.LblLojaARec, f.LblLojaDeb, f.LblLojaCred, f.LblClienteOrc,
                      f.LblClienteRec, f.LblClienteARec, f.LblClienteDeb, f.LblClienteCred, f.LblTotalOrc,
                      f.LblTotalRec, f.LblTotalARec, f.LblTotalDeb, f.LblTotalCred})
        r << l->text();
    for (int i = 0; i < f.LtvPgto->topLevelItemCount(); ++i) {
        QStringList colunas;
        // Columns 1 to 6 of each payment row, joined by '|'; column 0 is left out.
        for (int c = 1; c < 7; ++c)
            colunas << f.LtvPgto->topLevelItem(i)->text(c);
        r << colunas.join(QLatin1Char('|'));
    }
    return r;
}

}  // namespace kolvar::test
