#pragma once
// The demo agency: a realistic, deterministic set of rows for a registry
// database and its finance database, for demonstrations, screen tests and
// benchmarks.
//
//   kolvar::schema::DemoSummary s = kolvar::schema::createDemo(dir + "/DB_KOLVAR.GDB",
//                                                              dir + "/DB_QUORVO.FDB");
//   // s.heavy is the process with 500 payment rows, s.withoutPlate the one
//   // whose vehicle has no plate, ...
//
// What is filled: the company record (with a JPEG logo), municipalities, makes
// and models, colours, fuels, species, categories, types, services, financing
// companies, shops, operators (one manager), the budget-item catalog with
// standard budgets per service; per process an owner (valid CPF, or CNPJ for
// companies), a vehicle, the process row, its complement, a stored budget with
// its charge posting (or none, so the standard budget applies), receipts by
// every payment method, payments out and reversals with their balanced finance
// postings, bank guides of several service codes, fees, values per account,
// pending items, observations and access histories. In the finance database:
// the chart of accounts (cash, cheques, banks, finance companies, card
// administrators and brands, the credit, interest and budget accounts, and the
// per-client and per-shop accounts the postings use) and a bank list.
//
// The same options always give the same rows. Amounts are whole cents; every
// posting's debit lines add up to its credit lines.
#include <QDate>
#include <QString>
#include <QStringList>

#include "kolvar_schema_export.h"

namespace kolvar::fb { class Connection; }

namespace kolvar::schema {

struct DemoOptions {
    // Number of processes (owners and vehicles come one per process).
    int processes = 30;
    // The processes are spread over the days up to this one, at least three a day.
    QDate lastDay = QDate(2026, 12, 16);
    // One process (the first) gets 500 payment rows, 30 budget rows and 20
    // guides, for the benchmark of opening a ficha.
    bool heavyProcess = true;
    // Large fills commit (retaining) after this many processes, so the
    // transaction's undo log stays small; the result is the same.
    int commitEvery = 2000;
};

struct DemoProcess {
    QString data;  // 8-character date text, "20261216"
    int nro = 0;
    bool isValid() const { return nro > 0; }
    QString text() const { return data + QLatin1Char('.') + QString::number(nro); }
};

struct DemoSummary {
    int processes = 0;
    int owners = 0;
    int vehicles = 0;
    int budgetRows = 0;
    int paymentRows = 0;
    int postings = 0;
    int postingLines = 0;
    int guides = 0;
    int accessHistories = 0;
    int accounts = 0;

    // Processes with a particular shape (invalid when there are too few processes).
    DemoProcess heavy;              // 500 payment rows, 30 budget rows, 20 guides
    DemoProcess withoutPlate;       // its vehicle has no plate (a first registration)
    DemoProcess withoutComplement;  // no LCRENAVAM_COMPLEMENTO row
    DemoProcess standardBudget;     // nothing stored: the standard items of its service apply
    DemoProcess withReversal;       // an authorised receipt and its reversal
    DemoProcess withoutShop;        // client only
    // The process the main job opens (the day before the last one, number 1):
    // a budget with amounts on both sides, part of it received, some still to
    // receive, and a credit on the client's side.
    DemoProcess mainJob;
    int standardBudgetService = 0;  // LRUSOFORMULARIO of standardBudget

    // Operators (CDUSUARIO): the manager, and an ordinary operator.
    QString managerName;
    QString managerPassword;
    QString operatorName;
    QString operatorPassword;
};

// Fills an empty registry database and an empty finance database (both
// created from this library's schemas) and commits. Throws fb::Error.
KOLVAR_SCHEMA_EXPORT DemoSummary fillDemo(fb::Connection& registry, fb::Connection& finance,
                                          const DemoOptions& options = {});

// Creates both databases from the schemas and fills them (with synchronous
// writes off while filling); they are left closed, with forced writes on.
KOLVAR_SCHEMA_EXPORT DemoSummary createDemo(const QString& registryName, const QString& financeName,
                                            const DemoOptions& options = {},
                                            const QStringList& registryParams = {},
                                            const QStringList& financeParams = {});

// The company logo stored in CDEMPRESA.EMLOGOMARCA: a JPEG image drawn here.
KOLVAR_SCHEMA_EXPORT QByteArray demoLogoJpeg();

}  // namespace kolvar::schema
