#pragma once
// Pieces shared by the demo filler's files (not exported).
#include <cstdint>
#include <vector>
#include <QString>
#include <QStringList>

#include "currency.h"
#include "demo_writers.h"
#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "fb/value.h"

namespace kolvar::schema::demo {

// Numbers from a generator, drawn a block at a time (generators ignore
// transactions, so a block is one round trip for many rows).
class IdBlock {
public:
    IdBlock(fb::Connection& connection, QString generator, int blockSize = 1000);
    int next();
    // Sets the generator back to the last number handed out, so the next
    // program to draw from it continues right after the demo rows.
    void giveBackUnused();

private:
    fb::Connection& m_connection;
    QString m_generator;
    int m_blockSize;
    int64_t m_next = 0;
    int64_t m_last = -1;
};

// A small deterministic generator (SplitMix64): same seed, same sequence.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    int below(int n) { return int(next() % uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t m_state;
};

inline fb::Value money(int64_t cents) { return fb::Value(Currency::fromCents(cents)); }

// Catalog rows shared by the catalog filler and the process filler.
struct CatalogItem {
    int code;
    const char* description;
};
struct BudgetItem {
    int code;
    const char* description;
    int64_t typicalCents;  // usual client amount
};
struct Shop {
    int code;
    const char* name;
};
struct Municipality {
    const char* code;
    const char* name;
    const char* uf;
};
struct MakeModel {
    int code;
    const char* name;
    const char* maker;
    const char* wmi;  // first three characters of the chassis number
    int type;         // CDTIPO code
    int species;      // CDESPECIE code
};
struct Account {
    const char* code;
    const char* name;
};

const std::vector<Municipality>& municipalities();
const std::vector<MakeModel>& makeModels();
const std::vector<BudgetItem>& budgetItems();
const std::vector<Shop>& shops();
const std::vector<CatalogItem>& services();
const std::vector<CatalogItem>& financingCompanies();
// The standard budget of a service: item codes in the order of their position.
std::vector<int> standardBudget(int service);

// Accounts of the payment methods, by kind.
const std::vector<Account>& bankAccounts();         // "1.01.02."
const std::vector<Account>& financeAccounts();      // "1.01.06."
const std::vector<Account>& creditCardAccounts();   // "1.01.08."
const std::vector<Account>& debitCardAccounts();    // "1.01.09."

struct Operator {
    int code;
    const char* name;
    const char* password;
    bool manager;
};
const std::vector<Operator>& operators();

// Writes every catalog of the registry database (company, municipalities,
// vehicle attributes, services, financing companies, shops, operators,
// budget items and standard budgets).
void fillRegistryCatalogs(fb::Connection& connection, fb::Transaction& transaction);
// Writes the fixed chart of accounts and the bank list; returns the number of accounts.
int fillFinanceCatalogs(fb::Connection& connection, fb::Transaction& transaction);

}  // namespace kolvar::schema::demo
