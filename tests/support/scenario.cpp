/*
 * Writes the starting rows of a test through the demo row writer, on two side connections:
 * catalogs, processes, budgets, payments, fees and guides go to the registry connection, and
 * postings and accounts go to the finance one. Each table's rows are committed in a transaction of
 * their own before the call returns. Posting and row codes left at 0 are drawn from the database
 * generators. Posting methods create any missing account through account(), which skips codes
 * already present, so repeated calls for the same owner or shop never duplicate an account.
 */
#include "scenario.h"

#include <stdexcept>

#include "fb/connection.h"
#include "fb/transaction.h"
#include "schema/demo_writers.h"
#include "side_connection.h"

namespace kolvar::test {

namespace {

using schema::demo::RowWriter;
using V = fb::Value;

// Splits a space-separated column list; SkipEmptyParts keeps a doubled space from producing an
// empty column name.
QStringList columns(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Rows of one table written and committed in a transaction of their own.
void insert(SideConnection& side, const char* table, const char* names, const std::vector<std::vector<V>>& rows)
{
    // Each call commits its own transaction, so rows written by an earlier call stay in place even
    // if a later insert throws.
    fb::Transaction t(&side.connection(), kTpb);
    t.start();
    {
        // The writer lives in the inner block so it is gone before t.commit() runs.
        RowWriter w(side.connection(), t, QString::fromLatin1(table), columns(names));
        for (const auto& r : rows)
            w.insert(r);
    }
    t.commit();
}

// Code 0 means "none" in Process, so it is written as NULL rather than as 0.
V orNull(int code)
{
    return code != 0 ? V(code) : V();
}

// Empty text is likewise written as NULL, as for an empty chassis or observation.
V orNull(const QString& text)
{
    return text.isEmpty() ? V() : V(text);
}

}  // namespace

// Parses text with a point as the decimal separator, e.g. "30.5" or "-50". Text that does not
// parse throws, so a mistyped amount in a test fails instead of becoming some other value.
Money::Money(const char* decimal)
{
    const auto v = Currency::fromDecimalText(QString::fromLatin1(decimal), QLatin1Char('.'));
    if (!v)
        throw std::invalid_argument(std::string("not an amount: ") + decimal);
    m_value = *v;
}

Scenario::Scenario(SideConnection& registry, SideConnection& finance) : m_reg(registry), m_fin(finance) {}

void Scenario::basicCatalogs()
{
    operatorRow(1, QStringLiteral("MARIA DO BALCAO"));
    shop(5, QStringLiteral("AUTO CENTRO LESTE"));
    const char* items[] = {"TRANSFERENCIA", "LICENCIAMENTO", "VISTORIA", "PLACA", "LACRACAO", "DESPACHANTE"};
    // Item i+1 is paired with items[i]: for example, i = 1 gives item 2, LICENCIAMENTO, with
    // account itemAccount(2).
    for (int i = 0; i < 6; ++i) {
        budgetItem(i + 1, QString::fromLatin1(items[i]), schema::demo::itemAccount(i + 1));
        // Each item's revenue account, as the catalog creates it.
        account(schema::demo::itemAccount(i + 1), QString::fromLatin1(items[i]));
    }
    // Service 3's standard budget, positions out of code order.
    standardBudget(4, 3, 2);
    standardBudget(2, 3, 1);
    standardBudget(6, 3, 3);
    standardBudget(1, 4, 1);
    owner(10, QStringLiteral("JOAO DA SILVA"), QStringLiteral("52998224725"));
    vehicle(QStringLiteral("9BWZZZ377VT004251"), QStringLiteral("KLV1A23"));
    // The second vehicle gets a NULL plate.
    vehicle(QStringLiteral("9BWZZZ377VT000000"), V());
}

void Scenario::operatorRow(int code, const QString& name, const fb::Value& password, const fb::Value& manager)
{
    insert(m_reg, "CDUSUARIO", "USCODIGO USNOME USSENHA USGERENTE", {{code, name, password, manager}});
}

void Scenario::shop(int code, const QString& name)
{
    insert(m_reg, "CDLOJA", "LJCODIGO LJNOME", {{code, name}});
}

void Scenario::budgetItem(int code, const QString& description, const fb::Value& account)
{
    insert(m_reg, "CDORCAMENTO", "ORCODIGO ORDESCRICAO ORCOD_PLANO_CONTAS", {{code, description, account}});
}

void Scenario::standardBudget(int item, int service, int position)
{
    insert(m_reg, "CDORCAMENTO_PADRAO", "ORPCODIGO ORPSERVICO ORPPOSICAO", {{item, service, position}});
}

void Scenario::owner(int code, const QString& name, const QString& taxId)
{
    insert(m_reg, "CDPROPRIETARIO", "PROCODIGO PRONOME PROCPF_CNPJ", {{code, name, taxId}});
}

void Scenario::vehicle(const QString& chassis, const fb::Value& plate)
{
    insert(m_reg, "CDVEICULO", "VEICHASSI VEIPLACA", {{chassis, plate}});
}

void Scenario::account(const QString& code, const QString& description, Money balance)
{
    // The existence check makes repeated calls for the same code harmless, which budgetCharge and
    // payment rely on.
    if (!m_fin.scalar(QStringLiteral("SELECT 1 FROM FIN_PLANOCONTAS WHERE FPCCODIGO=:C"), {code}).isNull())
        return;
    insert(m_fin, "FIN_PLANOCONTAS", "FPCCODIGO FPCDESCRICAO FPCSALDO", {{code, description, balance.value()}});
}

void Scenario::process(const Process& p)
{
    insert(m_reg, "LCRENAVAM",
           "LRPROCESSO_DATA LRPROCESSO_NRO LRFICHA LRUSOFORMULARIO LRCHASSI LRCODPROPRIETARIO LRLOJA LROBSERVACAO",
           {{p.data, p.nro, p.ficha, orNull(p.service), orNull(p.chassis), orNull(p.owner), orNull(p.shop),
             orNull(p.observation)}});
}

void Scenario::budgetRow(const Process& p, int item, Money shop, Money client, int code)
{
    // Code 0 takes the next value of GEN_LCRENAVAM_ORCAMENTO.
    if (code == 0)
        code = int(m_reg.connection().generatorValue(QStringLiteral("GEN_LCRENAVAM_ORCAMENTO")));
    insert(m_reg, "LCRENAVAM_ORCAMENTO",
           "LORCODIGO LORPROCESSO_DATA LORPROCESSO_NRO LORORCAMENTO LORVALOR_LOJA LORVALOR_CLIENTE",
           {{code, p.data, p.nro, item, shop.value(), client.value()}});
}

int Scenario::budgetCharge(const Process& p, int item, Money shop, Money client, const QString& plate)
{
    // With Process defaults the history reads "ORÇAMENTO PROC 20261201.1 FC 77 KLV1A23".
    const int posting = int(m_fin.connection().generatorValue(QStringLiteral("GEN_FIN_LANCAMENTO")));
    insert(m_fin, "FIN_LANCAMENTO", "FLCCODIGO FLCUNIDADE FLCDATA FLCHISTORICO FCFCODIGO FLCPROVISINADA FLCAUTORIZADO",
           {{posting, 0, QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
             QStringLiteral("ORÇAMENTO PROC %1.%2 FC %3 %4").arg(p.data).arg(p.nro).arg(p.ficha).arg(plate), 1, "S",
             "S"}});
    std::vector<std::vector<V>> lines;
    const auto line = [&](const QString& account, const char* side, Currency value, const QString& name) {
        if (value.isZero())
            return;
        this->account(account, name);
        lines.push_back({int(lines.size()) + 1, posting, 0, account, side, value});
    };
    line(schema::demo::clientAccount(p.owner), "D", client.value(), QStringLiteral("CLIENTE %1").arg(p.owner));
    line(schema::demo::shopAccount(p.shop), "D", shop.value(), QStringLiteral("LOJA %1").arg(p.shop));
    // The item is credited with client + shop, so the credit equals the sum of the two debits.
    line(schema::demo::itemAccount(item), "C", client.value() + shop.value(), QStringLiteral("ITEM %1").arg(item));
    insert(m_fin, "FIN_LANCAMENTO_ITENS", "FLICODIGO FLCCODIGO FLCUNIDADE FPCCODIGO FLITIPO_LANC FLIVALOR", lines);
    return posting;
}

int Scenario::payment(const Process& p, const Payment& row)
{
    const int code =
        row.code != 0 ? row.code : int(m_reg.connection().generatorValue(QStringLiteral("GEN_LCRENAVAM_PAGAMENTO")));
    int posting = 0;
    if (row.posted) {
        // An explicit posting code is kept; 0 draws one from GEN_FIN_LANCAMENTO.
        posting = row.posting != 0 ? row.posting
                                   : int(m_fin.connection().generatorValue(QStringLiteral("GEN_FIN_LANCAMENTO")));
        const bool shopSide = row.side == QLatin1String("L");
        const QString cash = QStringLiteral("1.01.01");
        const QString agent = shopSide ? schema::demo::shopAccount(p.shop) : schema::demo::clientAccount(p.owner);
        account(cash, QStringLiteral("CAIXA"));
        account(agent, shopSide ? QStringLiteral("LOJA %1").arg(p.shop) : QStringLiteral("CLIENTE %1").arg(p.owner));
        // Any kind other than "S" counts as money in. The amount is the absolute value, since
        // LPGVALOR is negative for money out: value -50, kind "S", side "C" debits the client's
        // account 50 and credits cash 50.
        const bool in = row.kind != QLatin1String("S");
        const Currency amount = row.value.value().abs();
        std::vector<std::vector<V>> lines;
        // A zero amount still writes the FIN_LANCAMENTO header, but with no lines.
        if (!amount.isZero()) {
            lines.push_back({1, posting, 0, in ? cash : agent, "D", amount});
            lines.push_back({2, posting, 0, in ? agent : cash, "C", amount});
        }
        insert(m_fin, "FIN_LANCAMENTO",
               "FLCCODIGO FLCUNIDADE FLCDATA FLCHISTORICO FCFCODIGO FLCTIPO_LANCAMENTO FLCAUTORIZADO FLCESTORNO "
               "FLCTIPO_RECURSO",
               {{posting, 0, QDateTime(row.when.date(), QTime(0, 0)), "PGTO", 1, row.kind,
                 row.authorised ? "S" : "N", row.reversed ? V("S") : V(), row.resource}});
        insert(m_fin, "FIN_LANCAMENTO_ITENS", "FLICODIGO FLCCODIGO FLCUNIDADE FPCCODIGO FLITIPO_LANC FLIVALOR", lines);
    }
    // An empty history becomes "PGTO <code>", e.g. "PGTO 12".
    const QString history = row.history.isEmpty() ? QStringLiteral("PGTO %1").arg(code) : row.history;
    insert(m_reg, "LCRENAVAM_PAGAMENTO",
           "LPGCODIGO LPGPROCESSO_DATA LPGPROCESSO_NRO LPGHISTORICO LPGVALOR LPGUSUARIO LPGCADASTRO LPGTIPO "
           "LPGFINANCEIRO",
           {{code, p.data, p.nro, history, row.value.value(), row.operatorName, row.when, row.side,
             posting != 0 ? V(posting) : V()}});
    return code;
}

void Scenario::fee(const Process& p, Money value, int code)
{
    // Without a code this takes MAX+1, and 1 on an empty table.
    if (code == 0)
        code = m_reg.scalar(QStringLiteral("SELECT COALESCE(MAX(LTXCODIGO), 0) + 1 FROM LCRENAVAM_TAXA")).toInt();
    insert(m_reg, "LCRENAVAM_TAXA", "LTXCODIGO LTXPROCESSO_DATA LTXPROCESSO_NRO LTXVALOR",
           {{code, p.data, p.nro, value.value()}});
}

void Scenario::guide(const Process& p, int index, std::optional<int> service, Money value)
{
    // An empty optional writes LBSERVICO_DETRAN as NULL.
    insert(m_reg, "LCRENAVAM_BANCO", "LB_INDICE LBPROCESSO_DATA LBPROCESSO_NRO LBSERVICO_DETRAN LBVALOR_GUIA",
           {{index, p.data, p.nro, service ? V(*service) : V(), value.value()}});
}

}  // namespace kolvar::test
