#pragma once
// Scenario builders: the rows a test starts from, written as the agency's
// other programs would have left them (committed, on the side connections),
// with the demo agency's row writer.
//
//   Scenario s(reg, fin);                 // DatabaseTest has one: m_scenario
//   s.basicCatalogs();                    // operator 1, shop 5, items 1-6, owner 10 with a vehicle
//   Process p;                            // 20261201.1, owner 10, shop 5, service 3
//   s.process(p);
//   s.budgetRow(p, 2, "0", "100");       // LICENCIAMENTO: 100,00 for the client
//   s.payment(p, {1, "C", "60"});         // the client paid 60,00 in cash, posted
//   s.fee(p, "253.69");
//
// Amounts are Money: decimal text with a point ("30.5", "-50") or a Currency.
#include <optional>

#include <QDateTime>
#include <QString>

#include "currency.h"
#include "fb/value.h"

namespace kolvar::test {

class SideConnection;

class Money {
public:
    Money() = default;
    Money(Currency value) : m_value(value) {}
    Money(const char* decimal);
    Currency value() const { return m_value; }

private:
    Currency m_value;
};

// An LCRENAVAM row. The defaults name the rows of basicCatalogs().
struct Process {
    QString data = QStringLiteral("20261201");             // LRPROCESSO_DATA
    int nro = 1;                                           // LRPROCESSO_NRO
    int owner = 10;                                        // LRCODPROPRIETARIO; 0: none
    QString chassis = QStringLiteral("9BWZZZ377VT004251");  // LRCHASSI; empty: none
    int shop = 5;                                          // LRLOJA; 0: none
    int service = 3;                                       // LRUSOFORMULARIO; 0: none
    int ficha = 77;                                        // LRFICHA
    QString observation = QStringLiteral("CLIENTE VOLTA SEXTA");  // LROBSERVACAO
};

// An LCRENAVAM_PAGAMENTO row and, when posted, its FIN_LANCAMENTO with two
// balanced lines: money in (kind "E") debits cash 1.01.01 and credits the
// agent's account (the owner's 1.01.10.…, or the shop's 1.01.11.… for side
// "L"); money out (kind "S") the other way round. Missing accounts are created.
struct Payment {
    int code = 0;                             // LPGCODIGO; 0: drawn from GEN_LCRENAVAM_PAGAMENTO
    QString side = QStringLiteral("C");       // LPGTIPO: "C" client, "L" shop
    Money value;                              // LPGVALOR (negative for money out)
    int posting = 0;                          // FLCCODIGO; 0: drawn from GEN_FIN_LANCAMENTO
    QString kind = QStringLiteral("E");       // FLCTIPO_LANCAMENTO
    bool authorised = true;                   // FLCAUTORIZADO "S" / "N"
    bool reversed = false;                    // FLCESTORNO "S" / null
    QString resource = QStringLiteral("DINHEIRO");  // FLCTIPO_RECURSO
    QString history;                          // LPGHISTORICO; empty: "PGTO <code>"
    QString operatorName = QStringLiteral("MARIA DO BALCAO");   // LPGUSUARIO
    QDateTime when = QDateTime(QDate(2026, 12, 1), QTime(10, 30));  // LPGCADASTRO; the posting's day
    bool posted = true;                       // false: no posting, LPGFINANCEIRO null
};

class Scenario {
public:
    Scenario(SideConnection& registry, SideConnection& finance);

    // Operator 1 "MARIA DO BALCAO"; shop 5 "AUTO CENTRO LESTE"; budget items
    // 1-6 (TRANSFERENCIA, LICENCIAMENTO, VISTORIA, PLACA, LACRACAO,
    // DESPACHANTE) with accounts 6.01.01-6.01.06 (in the catalog and in the
    // finance database's chart of accounts); the standard budget of
    // service 3 (items 2, 4, 6 in that order) and of service 4 (item 1); owner
    // 10 "JOAO DA SILVA" (CPF 52998224725); vehicles 9BWZZZ377VT004251 (plate
    // KLV1A23) and 9BWZZZ377VT000000 (no plate).
    void basicCatalogs();

    void operatorRow(int code, const QString& name, const fb::Value& password = {}, const fb::Value& manager = {});
    void shop(int code, const QString& name);
    void budgetItem(int code, const QString& description, const fb::Value& account);
    void standardBudget(int item, int service, int position);
    void owner(int code, const QString& name, const QString& taxId);
    void vehicle(const QString& chassis, const fb::Value& plate);
    // A FIN_PLANOCONTAS row, unless the code exists.
    void account(const QString& code, const QString& description, Money balance = {});

    void process(const Process& p);
    // An LCRENAVAM_ORCAMENTO row; code 0 draws one from GEN_LCRENAVAM_ORCAMENTO.
    void budgetRow(const Process& p, int item, Money shop, Money client, int code = 0);
    // The charge posting a save of the Ficha books for a stored budget row
    // ("ORÇAMENTO PROC data.nro FC ficha plate"; the client's and the shop's
    // accounts debited, the item's account credited; missing accounts are
    // created). Together with budgetRow, what the books check expects of a
    // budget saved by the system. Returns its FLCCODIGO.
    int budgetCharge(const Process& p, int item, Money shop, Money client,
                     const QString& plate = QStringLiteral("KLV1A23"));
    // Returns the row's LPGCODIGO.
    int payment(const Process& p, const Payment& row);
    // An LCRENAVAM_TAXA row; code 0 takes the next free one.
    void fee(const Process& p, Money value, int code = 0);
    // An LCRENAVAM_BANCO row (a bank guide) of a traffic-department service code.
    void guide(const Process& p, int index, std::optional<int> service, Money value);

private:
    SideConnection& m_reg;
    SideConnection& m_fin;
};

}  // namespace kolvar::test
