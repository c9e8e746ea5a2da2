#pragma once
// The soak: a seeded random run of every money act on the real Ficha, over
// real databases, checked after every save.
//
//   SoakSettings s;                        // seed, acts, processes, databases
//   Soak soak(s);
//   soak.run();                            // gtest failures name the seed and the act
//   soak.figures().text();
//
// One session opens the Ficha of a random process (as the launcher does),
// makes one to eight money acts on it (receipts in random method mixes,
// budget changes, money out, reversals and removals) and ends it one of three
// ways: "Gravar", "Gravar" with the commit refused on purpose (the failing-
// commit trigger), or closing without saving. Every time a Ficha is opened
// its totals must be what the committed payment rows, budget rows and
// complement give through the totals function, worked out apart from the
// screen. After a save the books check must find no violation, the stored
// credit and debit must be those totals, and the Ficha reopened must show
// what it showed before the save. After a refused commit or a close without
// saving the databases must hold exactly what they held before the session.
//
// With another client on the same processes (`concurrent`), a save, the
// books check after it and the opening of a Ficha take turns with the other
// client through a lock file, so that what is read is never half of the
// other's commit; the acts themselves run side by side, so row locks and the
// save's check of another clerk's changes really meet. An act or a save the
// databases refuse must show its message and leave nothing behind; the
// client records which payment rows it made durable (or removed), so that
// the run can prove at its end that nothing was lost or doubled.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include <QString>
#include <QStringList>

#include "currency.h"
#include "scenario.h"
#include "totais.h"

class TFrmFicha;

namespace kolvar::test {

class ScriptedMessages;
class ScriptedWindows;
class SideConnection;
class RandomChooser;

// The processes of a soak, 20261201.1 to .count: owners 10, 11, 12 and
// none, shops 5, 6 and none, vehicles with and without plate.
std::vector<Process> soakProcesses(int count);
// Writes them on the side connections with budgets of zero to three items
// (each posted as the save posts it) and, for most, a complement row. Needs
// basicCatalogs() and the payment-method accounts.
std::vector<Process> seedSoakProcesses(Scenario& scenario, SideConnection& registry, int count, unsigned seed);

struct SoakSettings {
    unsigned seed = 1;
    int acts = 1000;  // money acts to make (the last session may end a few later)
    std::vector<Process> processes;
    // The databases, for the side connections and the books check.
    QString registry, finance;
    QStringList params;
    // The failing-commit trigger is installed on the registry: some saves
    // have their commit refused on purpose.
    bool failCommits = true;
    // Another client works on the same processes at the same time.
    bool concurrent = false;
    QString lockFile;  // concurrent: where the two take turns
    QString tag = QStringLiteral("S");  // start of the histories this client types
};

struct SoakFigures {
    int sessions = 0;
    int receipts = 0;           // posted
    int receiptsAbandoned = 0;  // chooser cancelled
    int receiptsRefused = 0;    // a side without owner or shop: refused with its message
    int budgetChanges = 0;
    int changesOut = 0;  // "Troco"
    int advances = 0;    // "Adiantamento"
    int outCancelled = 0;  // the money-out dialog cancelled
    int outRefused = 0;  // an advance to a side without owner or shop: refused with its message
    int reversals = 0;
    int reversalsDeclined = 0;  // "Confirma estorno?" answered No
    int reversalsRefused = 0;   // money received while the other rows add up below 0: refused
    int removals = 0;
    int authorisedByHand = 0;  // postings the finance product authorised
    int saves = 0;             // committed
    int failedCommits = 0;     // refused on purpose
    int closesWithoutSaving = 0;
    int actsRefusedByLock = 0;   // concurrent: an act met the other client's lock
    int savesConflict = 0;  // concurrent: "another clerk changed it" stopped the save
    int savesLocked = 0;    // concurrent: a row the other client held stopped the save
    int booksChecks = 0;
    int reopenChecks = 0;  // Fichas whose totals were compared with the databases
    int methods[6] = {};   // receipts using cash, cheque, debit card, credit card, deposit, financing
    int withInterest = 0;  // card and financing rows charged with interest

    int moneyActs() const;
    QString text() const;
    // One line "key=value ..." and back, for a client in a process of its own.
    QString line() const;
    static SoakFigures fromLine(const QString& line);
    SoakFigures& operator+=(const SoakFigures& o);
};

// What the committed databases say a process's totals table shows: the
// budget rows' sums and the signed sums of the payment rows of each side,
// through the totals function (credit and debit start from nothing: the
// soak's processes have none stored by anyone but the Ficha).
pagamentos::Totais expectedTotals(SideConnection& registry, const Process& p);

class Soak {
public:
    explicit Soak(SoakSettings settings);
    ~Soak();
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    // Runs until the acts are made or a check fails (a gtest failure that
    // names the seed, the session and the act).
    void run();
    const SoakFigures& figures() const { return m_figures; }

    // Concurrent runs: the payment rows (LPGCODIGO) this client made durable,
    // with their amounts, and the ones it removed durably.
    const std::map<int, Currency>& committedRows() const { return m_gravadas; }
    const std::set<int>& removedRows() const { return m_removidas; }
    // The first messages of saves another client stopped, for the report.
    const QStringList& refusalExamples() const { return m_exemplosRecusa; }

private:
    class Turn;

    TFrmFicha* abrir(const Process& p);
    void fechar();
    bool sessao(const Process& p);
    bool receber(const Process& p);
    bool mudarOrcamento(const Process& p);
    bool saida(const Process& p);
    bool estornar(const Process& p);
    bool gravar(const Process& p);
    bool falharCommit(const Process& p, const QString& antes);
    bool fecharSemGravar(const Process& p, const QString& antes);
    void autorizarAMao(const Process& p);
    void contarRecusa();
    void anotarRecusa();

    bool conferirTela(const Process& p, const char* quando);
    bool conferirLancamentos(const Process& p, const char* quando);
    bool conferirLivros();
    QString estadoDoProcesso(const Process& p);
    bool semMensagens(const char* ato);
    Currency quantia(int64_t maxCents);
    bool chance(int pct);
    std::string onde() const;

    SoakSettings m_s;
    std::mt19937 m_gerador;
    std::unique_ptr<SideConnection> m_reg;
    std::unique_ptr<SideConnection> m_fin;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<ScriptedWindows> m_janelas;
    std::unique_ptr<RandomChooser> m_escolha;
    std::unique_ptr<TFrmFicha> m_ficha;
    SoakFigures m_figures;
    int m_atos = 0;
    int m_lockFd = -1;
    std::map<int, Currency> m_gravadas;
    std::set<int> m_removidas;
    std::set<int> m_removidasNaSessao;
    QStringList m_exemplosRecusa;
};

}  // namespace kolvar::test
