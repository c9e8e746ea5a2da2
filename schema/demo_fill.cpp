// The demo agency's processes: owner, vehicle, process, complement, budget,
// money rows with their finance postings, guides and histories, written with
// one prepared statement per table inside one transaction per database.
#include "demo.h"

#include <map>
#include <memory>
#include <set>

#include <QDateTime>

#include "demo_internal.h"
#include "demo_people.h"
#include "fb/error.h"
#include "fb/script.h"
#include "schema.h"

namespace kolvar::schema {

namespace {
using namespace demo;
using V = fb::Value;


// Counts used only for process 0 when heavyProcess is set: its receipts, its budget items (codes 1
// to 30 in order) and its guides. kHeavyGuides must stay at or below 20, because writeGuides
// numbers guides as index * 20 + g + 1 and a larger count would reuse numbers that belong to the
// next process.
constexpr int kHeavyPayments = 500;
constexpr int kHeavyBudgetRows = 30;
constexpr int kHeavyGuides = 20;

// The order of the enumerators matters: callers build a Method by casting k % kMethodCount or
// rng.below(kMethodCount), so each integer from 0 to 6 picks one payment form.
enum class Method { Cash, Cheque, DebitCard, CreditCard, Deposit, Financing, CashAndCheque };
// Must equal the number of Method enumerators. With a larger value the casts would produce values
// that no switch case handles; with a smaller one the last forms would never be drawn.
constexpr int kMethodCount = 7;

// Guides' traffic-department service codes: every row of the Ficha's fee grid,
// a code that counts in no row (8) and guides without a code ("OUTROS").
const int kGuideServices[] = {1, 61, 62, 11, 12, -1, 8, 2, 20, 13};
// The fee in cents for each guide. It is read at the same slot as kGuideServices, so the two
// arrays must keep the same length and order.
const int64_t kGuideCents[] = {25369, 125000, 1621, 9800, 4500, 1200, 3000, 16022, 7500, 11000};

// QString::left returns the whole string when it is shorter than n, so clipping never pads. It
// keeps text within the column widths passed at each call.
QString clip(const QString& s, int n)
{
    return s.left(n);
}

// An empty string becomes a null value, so optional text such as a parent's name or a posting's
// kind is stored as null rather than as empty text.
V textOrNull(const QString& s)
{
    return s.isEmpty() ? V() : V(s);
}

V optionalMoney(const Currency& c)
{
    return V(c);
}

// Takes the percentage on the raw amount, then rounds to cents. For example, 100,00 at 5 gives
// 5,00, the interest on the main job's credit-card receipt.
Currency percentOf(Currency base, int percent)
{
    return Currency::fromRaw(base.raw() * percent / 100).roundedToCents();
}

// One debit ('D') or credit ('C') line of a finance posting, before it is numbered.
struct Line {
    QString account;
    QChar side;
    Currency value;
};

// The lines of one posting, merged by account and side as the screens do.
class Lines {
public:
    // A zero value adds no line, so optional parts such as zero interest or a zero excess leave no
    // empty rows. A second add for the same account and side grows the first line instead of
    // appending.
    void add(const QString& account, QChar side, Currency value)
    {
        if (value.isZero())
            return;
        for (Line& l : m_lines) {
            if (l.account == account && l.side == side) {
                l.value += value;
                return;
            }
        }
        m_lines.push_back({account, side, value});
    }
    const std::vector<Line>& lines() const { return m_lines; }
    // Any side other than 'D' counts as credit. writePosting refuses a posting whose two totals
    // differ.
    bool balanced() const
    {
        Currency d, c;
        for (const Line& l : m_lines)
            (l.side == QLatin1Char('D') ? d : c) += l.value;
        return d == c;
    }

private:
    std::vector<Line> m_lines;
};

// Fields of one FIN_LANCAMENTO row; each flag is written as "S" when true and as null when false.
struct Header {
    QDateTime date;
    QString history;
    QString kind;       // FLCTIPO_LANCAMENTO: "E", "S" or empty
    QString resource;   // FLCTIPO_RECURSO
    // Set only by the budget charge posting in writeBudgetRows.
    bool provisioned = false;
    bool authorised = false;
    bool reversed = false;
};

// The running money of one party (client or shop) within a process. budget is what the party was
// charged. received is the sum of receipts. credit is the part of receipts beyond the budget.
// debit is what was paid back out. writeComplement nets credit against debit.
struct Side {
    Currency budget;
    Currency received;
    Currency credit;
    Currency debit;
};

// Everything about one process that the writers share. It is filled in writeProcess step by step,
// and later writers rely on fields set earlier, for example placa before any posting history and
// chassis before the guides.
struct Process {
    // The zero-based position in the run; almost every value in the process (owner, shop, service,
    // flags) is derived from it.
    int index = 0;
    // The process date as yyyyMMdd. Together with nro it forms the process key used by every
    // registry row.
    QString data;
    int nro = 0;
    int ficha = 0;
    int owner = 0;
    Person person;
    int shop = 0;
    QString shopName;
    QString placa;  // plate, or the owner's CPF/CNPJ when the vehicle has none
    bool hasPlate = true;
    QString chassis;
    int service = 0;
    QDateTime created;
    QString operatorName;
    Side client;
    Side shopSide;
    // For example, data "20240105" with nro 2 gives "20240105.2", the form used in posting
    // histories.
    QString text() const { return data + QLatin1Char('.') + QString::number(nro); }
};

// Writes the whole demo through one registry and one finance transaction. run starts both
// transactions, fills the catalogs, opens the writers, writes each process and commits.
class Filler {
public:
    // The transactions are only constructed here; run starts them before any writer or id block is
    // created.
    Filler(fb::Connection& registry, fb::Connection& finance, const DemoOptions& options)
        : m_reg(registry), m_fin(finance), m_options(options),
          m_regTx(&registry, fb::systemTransactionParams()), m_finTx(&finance, fb::systemTransactionParams())
    {
    }

    DemoSummary run();

private:
    void openWriters();
    void writeProcess(int index, const QDate& date, int nro);
    void writeOwner(Process& p);
    void writeVehicle(Process& p, int index, bool withPlate);
    void writeBudget(Process& p, const std::vector<int>& items, Rng& rng);
    struct BudgetRow {
        int code;
        Currency shop;
        Currency client;
    };
    // The stored rows and the charge posting a save of the ficha books for them.
    void writeBudgetRows(Process& p, const std::vector<BudgetRow>& rows);
    // The process the main job opens: a budget on both sides, part of it
    // received, some still to receive, a credit on the client's side.
    void writeMainJobMoney(Process& p, Rng& rng);
    void writeReceipt(Process& p, bool client, Currency value, Method method, const QDateTime& when,
                      bool authorised, bool reversed, Rng& rng);
    void writePayOut(Process& p, bool client, Currency value, const QDateTime& when);
    void writeGuides(Process& p, int count);
    void writeComplement(Process& p, Rng& rng);
    void writeProcessRow(Process& p, Rng& rng);
    void writeHistories(Process& p, Rng& rng);
    // Writes the header and its lines numbered from 1; draws the code unless given.
    int writePosting(const Header& h, const Lines& lines, int code = 0);
    int writePaymentRow(const Process& p, bool client, const QString& history, Currency value,
                        const QDateTime& when, int posting, const V& reversal, int code = 0);
    void ensureAccount(const QString& code, const QString& name);
    // The finance account a receipt credits: the owner's client account or the shop's account.
    QString agentAccount(const Process& p, bool client) const
    {
        return client ? clientAccount(p.owner) : shopAccount(p.shop);
    }

    fb::Connection& m_reg;
    fb::Connection& m_fin;
    DemoOptions m_options;
    fb::Transaction m_regTx;
    fb::Transaction m_finTx;
    DemoSummary m_summary;

    // Blocks of generator values, one per table. Registry blocks draw from the registry connection
    // and finance blocks from the finance connection. run hands back the values left unused after
    // the final commit.
    std::unique_ptr<IdBlock> m_fichaIds, m_budgetIds, m_paymentIds, m_postingIds, m_chequeIds, m_cardIds,
        m_depositIds, m_financingIds;
    // Guide and fee keys are simple counters local to this run, not generator values.
    int m_nextGuide = 1;
    int m_nextFee = 1;
    // Agent account codes already inserted by this filler, so each one gets a single
    // FIN_PLANOCONTAS row.
    std::set<QString> m_accounts;

    std::unique_ptr<RowWriter> m_process, m_complement, m_budget, m_payment, m_fee, m_guide, m_value, m_pending,
        m_access, m_observation, m_vehicle, m_owner;
    std::unique_ptr<RowWriter> m_header, m_line, m_account, m_cheque, m_chequeLink, m_card, m_deposit, m_financing;
};

// Builds a RowWriter for one table from a space-separated column list; SkipEmptyParts makes
// repeated spaces harmless. Every insert into it must pass its values in the same order and count
// as this list.
std::unique_ptr<RowWriter> writer(fb::Connection& c, fb::Transaction& t, const char* table, const char* columns)
{
    return std::make_unique<RowWriter>(c, t, QString::fromLatin1(table),
                                       QString::fromLatin1(columns).split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

// Creates one writer per table on the transaction of its own database. Registry tables use m_regTx
// and finance tables use m_finTx, so each database's rows commit together.
void Filler::openWriters()
{
    fb::Connection& r = m_reg;
    fb::Transaction& rt = m_regTx;
    m_process = writer(r, rt, "LCRENAVAM",
                       "LRPROCESSO_DATA LRPROCESSO_NRO LRFICHA LRSTATUS LRUSOFORMULARIO LRCHASSI LRCODPROPRIETARIO "
                       "LRFINANCEIRA LRARRENDATARIO LRCONTRATO_NRO LRCONTRATO_DATA LRPLACA_ANTERIOR "
                       "LRPROPRIETARIO_ANT LRDATATRANSFERENCIA LRCONTATO LRLOJA LROBSERVACAO LRANO_IPVA "
                       "LRCODMUNICIPIO_ANT LRDATACADASTRO LRUSUARIO LR_DATA_PRONTO LROBS_CAIXA1 LROBS_CAIXA2 "
                       "LROBS_CAIXA3 LRVENDEDOR LRATIVO LRGRUPO LRVALOR_ORCAMENTO LRDATA_ALTERACAO LR_CNH "
                       "LR_CNH_CATEGORIA LR_CNH_REGISTRO LR_CNH_EMISSAO LR_CNH_RENACH LR_CNH_DT1HABILITACAO");
    m_complement = writer(r, rt, "LCRENAVAM_COMPLEMENTO",
                          "LCOPROCESSO_DATA LCOPROCESSO_NRO LCODATA_DUT LCODATA_VISTORIA LCODATA_INMETRO LCOVALOR "
                          "LCODATA LCODATA_AGENDA1 LCODATA_AGENDA2 LCODATA_AGENDA3 LCODATA_AGENDA4 "
                          "LCOCREDITO_CLIENTE LCOCREDITO_LOJA LCODEBITO_CLIENTE LCODEBITO_LOJA LCODATA_COMISSAO_LOJA");
    m_budget = writer(r, rt, "LCRENAVAM_ORCAMENTO",
                      "LORCODIGO LORPROCESSO_DATA LORPROCESSO_NRO LORORCAMENTO LORVALOR_LOJA LORVALOR_CLIENTE");
    m_payment = writer(r, rt, "LCRENAVAM_PAGAMENTO",
                       "LPGCODIGO LPGPROCESSO_DATA LPGPROCESSO_NRO LPGHISTORICO LPGVALOR LPGUSUARIO LPGCADASTRO "
                       "LPGESTORNO LPGTIPO LPGFINANCEIRO");
    m_fee = writer(r, rt, "LCRENAVAM_TAXA", "LTXCODIGO LTXPROCESSO_DATA LTXPROCESSO_NRO LTXVALOR");
    m_guide = writer(r, rt, "LCRENAVAM_BANCO",
                     "LB_INDICE LBPROCESSO_DATA LBPROCESSO_NRO LBGUIA LBCOD_RECEITA LBVENCIMENTO LBNOME LBCPF "
                     "LBENDERECO LBMUNICIPIO LBCEP LBMARCAMODELO LBPLACA LBCHASSI LBRENAVAM LBEXERCICIO "
                     "LBVALOR_TOTAL LBVALOR_GUIA LBDESCRICAO_GUA LBTIPO_GUIA LBSERVICO_DETRAN LBDATA_GERACAO "
                     "LBDATA_CADASTRO LBSEQUENCIA LBCONFERIDO");
    m_value = writer(r, rt, "LCRENAVAM_VALOR",
                     "LVPROCESSO_DATA LVPROCESSO_NRO LVCOD_PLANO_CONTAS LVVALOR_RECEITA LVVALOR_DESPESA LVDATA "
                     "LVDESCRICAO LVVALOR_RECEBIDO");
    m_pending = writer(r, rt, "LCRENAVAM_PENDENCIA",
                       "LPPROCESSO_DATA LPPROCESSO_NRO LPINDICE LPDESCRICAO LPDATA LPUSUARIO LPRESOLVIDA");
    m_access = writer(r, rt, "LCRENAVAM_ACESSO", "LAPROCESSO_DATA LAPROCESSO_NRO LAHISTORICO");
    m_observation = writer(r, rt, "LCRENAVAM_OBSERVACAO", "LOPROCESSO_DATA LOPROCESSO_NRO LOOBSERVACAO");
    m_vehicle = writer(r, rt, "CDVEICULO",
                       "VEICHASSI VEIPLACA VEICODVEICULO VEICODCOMBUS VEICODCOR VEICODMUNICIPIO VEIANOFAB VEIANOMOD "
                       "VEICODESPECIE VEICODTIPO VEICODCATEGORIA VEICODRESTRICAO VEIRENAVAN VEIDTCADASTRO "
                       "VEIFINALPLACA VEINUMERO_MOTOR VEICAPACIDADE_PASS VEIPOTENCIA");
    m_owner = writer(r, rt, "CDPROPRIETARIO",
                     "PROCODIGO PRONOME PROENDERECO PRONUMERO PROCOMPLEMENTO PROBAIRRO PROCEP PROCODMUNICIPIO "
                     "PROTELEFONE PROTELEFONE_CELULAR PRODATANASCIMENTO PROESTADOCIVIL PRONACIONALIDADE "
                     "CPRONATURALIDADE PROSEXO PRORG PRORGEXP PRORGUF PROCPF_CNPJ PRONOMEPAI PRONOMEMAE PROEMAIL "
                     "PRODTCADASTRO PROCONTATO PROCODTIPOCLIENTE PROMES_ANIVERSARIO PROTIPODOCUMENTO "
                     "PRO_DOADOR_ORGAO");

    fb::Connection& f = m_fin;
    fb::Transaction& ft = m_finTx;
    m_header = writer(f, ft, "FIN_LANCAMENTO",
                      "FLCCODIGO FLCUNIDADE FLCDATA FLCHISTORICO FCFCODIGO FLCPROVISINADA FLCESTORNO FLCTIPO_RECURSO "
                      "FLCTIPO_LANCAMENTO FLCAUTORIZADO");
    m_line = writer(f, ft, "FIN_LANCAMENTO_ITENS", "FLICODIGO FLCCODIGO FLCUNIDADE FPCCODIGO FLITIPO_LANC FLIVALOR");
    m_account = writer(f, ft, "FIN_PLANOCONTAS", "FPCCODIGO FPCDESCRICAO FPCSALDO");
    m_cheque = writer(f, ft, "FIN_CHEQUE",
                      "FCHCODIGO FCHUNIDADE FCHTIPO FCHAGENCIA FCHCONTACORR FCHCHEQUE_NRO FCHDATA FCHDATA_BOM "
                      "FCHDATA_CONTA FCHEMITENTE_CPFCNPJ FCHEMITENTE_NOME FCHVALOR FCHBANCO FCHSTATUS");
    m_chequeLink = writer(f, ft, "FIN_LANC_CHEQUE", "FLCCODIGO FCHCODIGO FLCUNIDADE FCHUNIDADE");
    m_card = writer(f, ft, "FIN_CARTAO",
                    "FCTCODIGO FLCCODIGO FLCUNIDADE FPCCODIGO FCTVALOR FCTTIPO FCTCLASSIFICACAO FCTVALOR_COM_JUROS");
    m_deposit = writer(f, ft, "FIN_DEPOSITO_BANCO", "FDBCODIGO FLCCODIGO FLCUNIDADE FPCCODIGO RDBVALOR FDBTIPO");
    m_financing = writer(f, ft, "FIN_FINANCIAMENTO",
                         "FINCODIGO FLCCODIGO FLCUNIDADE FPCCODIGO FINVALOR FINVALOR_COM_JUROS FINTIPO");

    // Each IdBlock draws keys from the named generator on its own connection; next() is called
    // once per inserted row.
    m_fichaIds = std::make_unique<IdBlock>(m_reg, QStringLiteral("ULTIMA_FICHA"));
    m_budgetIds = std::make_unique<IdBlock>(m_reg, QStringLiteral("GEN_LCRENAVAM_ORCAMENTO"));
    m_paymentIds = std::make_unique<IdBlock>(m_reg, QStringLiteral("GEN_LCRENAVAM_PAGAMENTO"));
    m_postingIds = std::make_unique<IdBlock>(m_fin, QStringLiteral("GEN_FIN_LANCAMENTO"));
    m_chequeIds = std::make_unique<IdBlock>(m_fin, QStringLiteral("GEN_FIN_CHEQUE"));
    m_cardIds = std::make_unique<IdBlock>(m_fin, QStringLiteral("GEN_FIN_CARTAO"));
    m_depositIds = std::make_unique<IdBlock>(m_fin, QStringLiteral("GEN_FIN_DEPOSITO_BANCO"));
    m_financingIds = std::make_unique<IdBlock>(m_fin, QStringLiteral("GEN_FIN_FINANCIAMENTO"));
}

// The order is required: transactions start first, catalogs are filled, and only then are the
// writers and id blocks opened on the started transactions.
DemoSummary Filler::run()
{
    m_regTx.start();
    m_finTx.start();
    fillRegistryCatalogs(m_reg, m_regTx);
    m_summary.accounts = fillFinanceCatalogs(m_fin, m_finTx);
    openWriters();

    // Processes are spread over consecutive days ending at lastDay, at least three per day. For
    // example, n = 1000 gives perDay = max(3, 1364 / 365 = 3) = 3 and days = 334, so process i
    // falls on day i / 3 with number i % 3 + 1. A negative option counts as zero; then days is 0
    // and the loop writes nothing.
    const int n = std::max(0, m_options.processes);
    const int perDay = std::max(3, (n + 364) / 365);
    const int days = (n + perDay - 1) / perDay;
    const QDate first = m_options.lastDay.addDays(-(days - 1));
    for (int i = 0; i < n; ++i) {
        writeProcess(i, first.addDays(i / perDay), i % perDay + 1);
        // With commitEvery set, both transactions are committed but kept open every commitEvery
        // processes, finance first and then registry; zero or a negative value commits only at the
        // end.
        if (m_options.commitEvery > 0 && (i + 1) % m_options.commitEvery == 0) {
            m_finTx.commitRetaining();
            m_regTx.commitRetaining();
        }
    }
    // Unused generator values are handed back only after both commits, so no committed row can
    // hold a value that was handed back.
    m_finTx.commit();
    m_regTx.commit();
    for (auto* ids : {m_fichaIds.get(), m_budgetIds.get(), m_paymentIds.get(), m_postingIds.get(), m_chequeIds.get(),
                      m_cardIds.get(), m_depositIds.get(), m_financingIds.get()})
        ids->giveBackUnused();

    m_summary.processes = m_process->count();
    m_summary.owners = m_owner->count();
    m_summary.vehicles = m_vehicle->count();
    m_summary.budgetRows = m_budget->count();
    m_summary.paymentRows = m_payment->count();
    m_summary.postings = m_header->count();
    m_summary.postingLines = m_line->count();
    m_summary.guides = m_guide->count();
    m_summary.accessHistories = m_access->count();
    // Adds the agent accounts created by ensureAccount to the count returned by
    // fillFinanceCatalogs.
    m_summary.accounts += m_account->count();
    // Reports the first manager and the first non-manager in operators() as the sign-in pairs;
    // later operators of the same kind are ignored.
    for (const Operator& o : operators()) {
        if (o.manager && m_summary.managerName.isEmpty()) {
            m_summary.managerName = QString::fromUtf8(o.name);
            m_summary.managerPassword = QString::fromUtf8(o.password);
        } else if (!o.manager && m_summary.operatorName.isEmpty()) {
            m_summary.operatorName = QString::fromUtf8(o.name);
            m_summary.operatorPassword = QString::fromUtf8(o.password);
        }
    }
    return m_summary;
}

void Filler::writeProcess(int index, const QDate& date, int nro)
{
    // Each process gets its own generator seeded from its index, instead of one generator shared
    // by all processes.
    Rng rng(uint64_t(index) * 2654435761u + 17);
    Process p;
    p.index = index;
    p.data = date.toString(QStringLiteral("yyyyMMdd"));
    p.nro = nro;
    p.ficha = m_fichaIds->next();
    p.owner = index + 1;
    p.person = personFor(index);
    // The hour is 8 plus nro % 10 and the minute is (nro * 7 + index) % 60. For example, index 0
    // with nro 1 is created at 09:07.
    p.created = QDateTime(date, QTime(8 + nro % 10, (nro * 7 + index) % 60));
    const std::vector<Operator>& ops = operators();
    // Operators are assigned in turn by index, wrapping around the list.
    p.operatorName = QString::fromUtf8(ops[size_t(index) % ops.size()].name);

    // Indexes 0 to 5 each have one fixed special case reported in the summary. From index 6 on,
    // the cases repeat by index: every third index is standard, and those with index % 10 of 7 or
    // more have no shop.
    const bool heavy = index == 0 && m_options.heavyProcess;
    const bool withoutPlate = index == 1;
    const bool withoutComplement = index == 2;
    const bool withReversal = index == 4;
    // The main job is the first process of the day before lastDay, and only if its index is above
    // 5. For example, with 6 processes at 3 per day that day starts at index 0, so there is no
    // main job.
    const bool mainJob = index > 5 && date == m_options.lastDay.addDays(-1) && nro == 1;
    const bool standard = !mainJob && (index == 3 || (index > 5 && index % 3 == 0));
    const bool withoutShop = !mainJob && (index == 5 || (index > 5 && index % 10 >= 7));

    // The main job and the heavy process are service 1 and the process without a plate is service
    // 3; the others cycle through 1 to 9, so index 7 gets 8.
    p.service = withoutPlate ? 3 : (heavy || mainJob ? 1 : index % 9 + 1);
    if (!withoutShop) {
        const Shop& s = shops()[size_t(index) % shops().size()];
        p.shop = s.code;
        p.shopName = QString::fromUtf8(s.name);
    }

    // The summary keeps the key of each special process so callers can find it later.
    DemoProcess key{p.data, p.nro};
    if (heavy)
        m_summary.heavy = key;
    if (withoutPlate)
        m_summary.withoutPlate = key;
    if (withoutComplement)
        m_summary.withoutComplement = key;
    if (index == 3) {
        m_summary.standardBudget = key;
        m_summary.standardBudgetService = p.service;
    }
    if (withReversal)
        m_summary.withReversal = key;
    if (index == 5)
        m_summary.withoutShop = key;
    if (mainJob)
        m_summary.mainJob = key;

    writeOwner(p);
    writeVehicle(p, index, !withoutPlate);
    // The plate is decided only after the vehicle row is written, because writeVehicle takes
    // withPlate as a parameter. placa must be set before any budget or receipt, because their
    // posting histories include it.
    p.hasPlate = !withoutPlate;
    p.placa = p.hasPlate ? plateFor(index) : p.person.document;

    // Budget: stored rows with their charge posting, or nothing (the standard list applies).
    if (heavy) {
        std::vector<int> items;
        for (int i = 1; i <= kHeavyBudgetRows; ++i)
            items.push_back(i);
        writeBudget(p, items, rng);
    } else if (mainJob) {
        // Transfer: the shop pays the agency's fee and the sale notice, the
        // client the department's fees, both half of the signatures.
        writeBudgetRows(p, {{1, Currency::fromCents(18000), Currency()},
                            {2, Currency(), Currency::fromCents(25369)},
                            {4, Currency(), Currency::fromCents(9800)},
                            {17, Currency::fromCents(4000), Currency()},
                            {12, Currency::fromCents(950), Currency::fromCents(950)}});
    } else if (!standard) {
        // A non-standard process stores the first items of its service's standard list, cut to at
        // most 2 + rng.below(3) items; a shorter list keeps all its items.
        std::vector<int> items = standardBudget(p.service);
        items.resize(std::min<size_t>(items.size(), size_t(2 + rng.below(3))));
        writeBudget(p, items, rng);
    }

    // Money received and paid out.
    QDateTime when = p.created.addSecs(1800);
    // The budget totals set above decide how much of each receipt counts as excess, so the money
    // is written after the budget.
    if (mainJob) {
        writeMainJobMoney(p, rng);
    } else if (heavy) {
        // Process 0 receives 10,00 to 59,00 per receipt (k % 50 steps of 1,00), one minute apart.
        // Methods are used in turn, every fourth receipt is authorised, and with a shop every
        // third receipt comes from the shop.
        for (int k = 0; k < kHeavyPayments; ++k) {
            const bool client = p.shop == 0 || k % 3 != 2;
            writeReceipt(p, client, Currency::fromCents(1000 + (k % 50) * 100), Method(k % kMethodCount),
                         when.addSecs(60 * k), k % 4 == 0, false, rng);
        }
    } else if (withReversal) {
        // Half of the client's budget is paid in cash and reversed, then half is paid by cheque
        // and kept, so the reversed amount leaves no trace in the side's totals.
        writeReceipt(p, true, percentOf(p.client.budget, 50), Method::Cash, when, true, true, rng);
        writeReceipt(p, true, percentOf(p.client.budget, 50), Method::Cheque, when.addSecs(3600), true, false, rng);
    } else {
        const int receipts = rng.below(4);
        for (int k = 0; k < receipts; ++k) {
            const bool client = p.shop == 0 || !rng.chance(40);
            Side& side = client ? p.client : p.shopSide;
            Currency value;
            // The receipt covers 40 plus rng.below(61) percent of what is still owed. For example,
            // a budget of 200,00 with nothing received, drawn at 50, gives 100,00. A zero result,
            // or a 15% chance, adds 50,00 plus whole tens, which can push the receipt past the
            // budget and create credit.
            if (side.budget > side.received)
                value = percentOf(side.budget - side.received, 40 + rng.below(61));
            if (value.isZero() || rng.chance(15))
                value += Currency::fromCents(5000 + rng.below(20) * 1000);
            writeReceipt(p, client, value, Method(rng.below(kMethodCount)), when.addSecs(3600 * k), rng.chance(40),
                         false, rng);
        }
        // A side left with credit may, by a 50% draw, get part of it paid back, at most 50,00,
        // five hours after the first receipt.
        for (bool client : {true, false}) {
            Side& side = client ? p.client : p.shopSide;
            if (side.credit > Currency() && rng.chance(50))
                writePayOut(p, client, std::min(side.credit, Currency::fromCents(5000)), when.addSecs(3600 * 5));
        }
    }

    writeGuides(p, heavy ? kHeavyGuides : 1 + index % 3);
    // The complement is written after the money, so the credit and debit it nets are final.
    if (!withoutComplement)
        writeComplement(p, rng);
    // The process row stores the sum of both budget totals, so it comes after the budget is
    // written.
    writeProcessRow(p, rng);
    writeHistories(p, rng);
}

void Filler::writeOwner(Process& p)
{
    const Person& who = p.person;
    const int i = p.index;
    const Municipality& m = municipalities()[size_t(i) % municipalities().size()];
    // For example, index 0 gives a birth date of 01/01/1950. The year cycles over 50 values, the
    // month over 12 and the day over 28, so every date exists.
    const QDate birth = QDate(1950 + i % 50, 1 + i % 12, 1 + i % 28);
    // The values follow the CDPROPRIETARIO column list in order. For companies (who.company) the
    // personal fields are null, and the contact is "SR. " followed by the first word of
    // who.father.
    m_owner->insert({
        V(p.owner), V(who.name), V(streetFor(i)), V(QString::number(10 + i % 2900)),
        i % 4 == 1 ? V(QStringLiteral("APTO %1").arg(11 + i % 80)) : V(), V(districtFor(i)),
        V(QStringLiteral("%1").arg(1000000 + (i * 3571) % 8999999, 8, 10, QLatin1Char('0'))), V(m.code),
        V(QStringLiteral("(11)3%1-%2").arg(100 + i % 900).arg(1000 + (i * 37) % 9000)),
        V(QStringLiteral("(11)9%1-%2").arg(8000 + i % 2000).arg(1000 + (i * 53) % 9000)),
        who.company ? V() : V(birth.toString(QStringLiteral("dd/MM/yyyy"))),
        who.company ? V() : V(i % 3 == 0 ? "CASADO" : "SOLTEIRO"), V("BRASILEIRA"), V(m.code),
        who.company ? V() : V(who.female ? "FEMININO" : "MASCULINO"),
        who.company ? V() : V(QStringLiteral("%1").arg(10000000 + (i * 7907) % 89999999)),
        who.company ? V() : V("SSP"), who.company ? V() : V(m.uf), V(who.document), textOrNull(who.father),
        textOrNull(who.mother),
        V(QStringLiteral("cliente%1@exemplo.com.br").arg(p.owner)),
        V(p.created.date().toString(QStringLiteral("dd/MM/yyyy"))),
        who.company ? V(QStringLiteral("SR. ") + who.father.section(QLatin1Char(' '), 0, 0)) : V(),
        V(who.company ? 2 : 1), who.company ? V() : V(birth.month()), V(who.company ? "J" : "F"),
        V(i % 5 == 0 ? "S" : "N"),
    });
}

void Filler::writeVehicle(Process& p, int index, bool withPlate)
{
    const MakeModel& mm = makeModels()[size_t(index) % makeModels().size()];
    // The municipality is taken by index / 2, so two consecutive processes share one.
    const Municipality& m = municipalities()[size_t(index / 2) % municipalities().size()];
    const QString plate = plateFor(index);
    // A vehicle without a plate gets year 2026 and null plate and plate-ending columns; the others
    // get years from 2008 cycling over 18. The model year is one more on odd indexes.
    const int year = withPlate ? 2008 + index % 18 : 2026;
    // Stores the chassis on the process, because the process row and the guides reuse it.
    p.chassis = chassisFor(index, mm.wmi, mm.code);
    const bool motorcycle = mm.type == 4;
    m_vehicle->insert({
        V(p.chassis), withPlate ? V(plate) : V(), V(mm.code), V(mm.type == 14 ? 3 : (index % 5 == 0 ? 1 : 4)),
        V(1 + index % 8), V(m.code), V(QString::number(year)), V(QString::number(year + index % 2)),
        V(mm.species), V(mm.type), V(index % 11 == 6 ? 2 : 1), V(0), V(renavamFor(index)),
        V(p.created.addDays(-1)), withPlate ? V(plate.right(1).toInt()) : V(),
        V(QStringLiteral("%1MTR%2").arg(mm.code).arg(index + 1, 8, 10, QLatin1Char('0'))),
        V(motorcycle ? "2" : "5"), V(motorcycle ? "160CV" : "80CV"),
    });
}

void Filler::writeBudget(Process& p, const std::vector<int>& items, Rng& rng)
{
    std::vector<BudgetRow> rows;
    for (int code : items) {
        const BudgetItem* item = nullptr;
        for (const BudgetItem& b : budgetItems())
            if (b.code == code)
                item = &b;
        // Each item starts at its typical price charged to the client.
        Currency clientValue = Currency::fromCents(item->typicalCents);
        Currency shopValue;
        // With a shop, the agency's fee is often charged to the shop.
        if (p.shop != 0 && (code == 1 || rng.chance(25))) {
            shopValue = clientValue;
            clientValue = rng.chance(50) ? Currency() : percentOf(clientValue, 20);
        }
        rows.push_back({code, shopValue, clientValue});
    }
    writeBudgetRows(p, rows);
}

void Filler::writeBudgetRows(Process& p, const std::vector<BudgetRow>& rows)
{
    Lines lines;
    Currency clientTotal, shopTotal;
    for (const BudgetRow& r : rows) {
        const BudgetItem* item = nullptr;
        for (const BudgetItem& b : budgetItems())
            if (b.code == r.code)
                item = &b;
        // Each row takes a new generator key; its shop and client values are stored apart, and the
        // value row below holds their sum.
        m_budget->insert({V(m_budgetIds->next()), V(p.data), V(p.nro), V(r.code), V(r.shop), V(r.client)});
        clientTotal += r.client;
        shopTotal += r.shop;
        // Item accounts are credited with the full row value; Lines merges rows that share an
        // account.
        lines.add(itemAccount(r.code), QLatin1Char('C'), r.client + r.shop);
        // Revenue is the full row value, expense is 60% of it and the received column starts at
        // zero.
        m_value->insert({V(p.data), V(p.nro), V(itemAccount(r.code)), V(r.client + r.shop),
                         V(percentOf(r.client + r.shop, 60)), V(p.created), V(item->description), V(Currency())});
    }
    // The totals are set on the process even when zero, because writeReceipt compares receipts
    // with them.
    p.client.budget = clientTotal;
    p.shopSide.budget = shopTotal;
    // Rows that are all zero still leave budget rows but no charge posting, since an empty posting
    // would carry nothing.
    if (clientTotal.isZero() && shopTotal.isZero())
        return;

    // The charge posting a save of the ficha books: agents debited, items credited.
    Lines charge;
    // The agent debits total exactly the item credits, because both come from the same row values,
    // so the charge always balances.
    if (clientTotal > Currency()) {
        ensureAccount(clientAccount(p.owner), p.person.name);
        charge.add(clientAccount(p.owner), QLatin1Char('D'), clientTotal);
    }
    if (shopTotal > Currency()) {
        ensureAccount(shopAccount(p.shop), p.shopName);
        charge.add(shopAccount(p.shop), QLatin1Char('D'), shopTotal);
    }
    for (const Line& l : lines.lines())
        charge.add(l.account, l.side, l.value);
    Header h;
    // The charge is dated ten minutes after the process was created.
    h.date = p.created.addSecs(600);
    h.history = QStringLiteral("ORÇAMENTO PROC %1 FC %2 %3").arg(p.text()).arg(p.ficha).arg(p.placa);
    h.provisioned = true;
    h.authorised = true;
    writePosting(h, charge);
}

void Filler::writeMainJobMoney(Process& p, Rng& rng)
{
    // The budget here is 361,19 for the client (253,69 + 98,00 + 9,50) and 229,50 for the shop
    // (180,00 + 40,00 + 9,50).
    const QDateTime when = p.created.addSecs(1800);
    // The client pays 300,00 in cash, then 100,00 by credit card: beyond the
    // budget, so part of the second receipt is the client's credit.
    writeReceipt(p, true, Currency::fromCents(30000), Method::Cash, when, true, false, rng);
    // After 300,00 in cash, this 100,00 brings the client to 400,00, so 38,81 is excess. With 5%
    // on credit the card is debited 105,00 and the client is credited 61,19; interest gets 5,00
    // and the excess account 38,81, which together make 105,00.
    writeReceipt(p, true, Currency::fromCents(10000), Method::CreditCard, when.addSecs(3600), false, false, rng);
    // The shop pays part of its share by cheque; the rest is still to receive.
    writeReceipt(p, false, Currency::fromCents(12000), Method::Cheque, when.addSecs(7200), false, false, rng);
}

// Books one receipt: the method rows, one balanced posting, then the payment row. The side's
// totals grow by the value. A reversed receipt also gets an opposite posting and a negative
// payment row, and the totals are restored.
void Filler::writeReceipt(Process& p, bool client, Currency value, Method method, const QDateTime& when,
                          bool authorised, bool reversed, Rng& rng)
{
    if (client)
        ensureAccount(clientAccount(p.owner), p.person.name);
    else
        ensureAccount(shopAccount(p.shop), p.shopName);
    Side& side = client ? p.client : p.shopSide;
    // When the side had already received more than its budget, the whole value is excess.
    // Otherwise only the part above the budget is excess: received 300,00, budget 361,19 and value
    // 100,00 give 38,81.
    Currency excess;
    if (side.received > side.budget)
        excess = value;
    else if (side.received + value > side.budget)
        excess = side.received + value - side.budget;

    // The posting code is drawn before the method rows because the cheque, card, deposit and
    // financing rows store it.
    const int posting = m_postingIds->next();
    Lines lines;
    QStringList tags;
    // Inserts one cheque linked to this posting and debits the cheque account. Its status column
    // differs for reversed receipts.
    auto cheque = [&](Currency amount) {
        const int code = m_chequeIds->next();
        m_cheque->insert({V(code), V(0), V("E"), V(QStringLiteral("%1").arg(100 + rng.below(8900), 4, 10, QLatin1Char('0'))),
                          V(QStringLiteral("%1-%2").arg(10000 + rng.below(89999)).arg(rng.below(10))),
                          V(100000 + rng.below(899999)), V(when.date()),
                          rng.chance(30) ? V(when.date().addDays(30)) : V(), V(when.date().addYears(-3)),
                          V(p.person.document), V(clip(p.person.name, 40)), V(amount),
                          V(std::vector<int>{1, 33, 104, 237, 341}[size_t(rng.below(5))]), V(reversed ? 7 : 1)});
        m_chequeLink->insert({V(posting), V(code), V(0), V(0)});
        lines.add(QStringLiteral("8.01.01"), QLatin1Char('D'), amount);
    };
    Lines interest;
    switch (method) {
    case Method::Cash:
        lines.add(QStringLiteral("1.01.01"), QLatin1Char('D'), value);
        tags << QStringLiteral("DIN");
        break;
    case Method::Cheque:
        cheque(value);
        tags << QStringLiteral("CHE");
        break;
    case Method::CashAndCheque: {
        // 60% in cash and the rest by cheque; 100,00 splits into 60,00 and 40,00.
        const Currency cash = percentOf(value, 60);
        lines.add(QStringLiteral("1.01.01"), QLatin1Char('D'), cash);
        cheque(value - cash);
        tags << QStringLiteral("DIN") << QStringLiteral("CHE");
        break;
    }
    case Method::DebitCard:
    case Method::CreditCard: {
        const bool credit = method == Method::CreditCard;
        const std::vector<Account>& accounts = credit ? creditCardAccounts() : debitCardAccounts();
        const QString account = QString::fromUtf8(accounts[size_t(rng.below(int(accounts.size())))].code);
        // Credit cards always add 5%. Debit cards add 2% only on a 30% draw; otherwise gross
        // equals value and the zero interest line is dropped by Lines::add.
        const Currency gross = credit || rng.chance(30) ? value + percentOf(value, credit ? 5 : 2) : value;
        m_card->insert({V(m_cardIds->next()), V(posting), V(0), V(account), V(value), V("E"), V(credit ? "C" : "D"),
                        V(gross)});
        lines.add(account, QLatin1Char('D'), gross);
        interest.add(QString::fromLatin1(credit ? "5.04.07" : "5.04.06"), QLatin1Char('C'), gross - value);
        tags << QString::fromLatin1(credit ? "C.CRE" : "C.DEB");
        break;
    }
    case Method::Deposit: {
        const QString account = QString::fromUtf8(bankAccounts()[size_t(rng.below(int(bankAccounts().size())))].code);
        m_deposit->insert({V(m_depositIds->next()), V(posting), V(0), V(account), V(value), V("E")});
        lines.add(account, QLatin1Char('D'), value);
        tags << QStringLiteral("DEPOS");
        break;
    }
    case Method::Financing: {
        const QString account =
            QString::fromUtf8(financeAccounts()[size_t(rng.below(int(financeAccounts().size())))].code);
        // Financing always adds 8%. The account is debited with the gross and the interest account
        // credited with the difference, so the posting still balances.
        const Currency gross = value + percentOf(value, 8);
        m_financing->insert({V(m_financingIds->next()), V(posting), V(0), V(account), V(value), V(gross), V("E")});
        lines.add(account, QLatin1Char('D'), gross);
        interest.add(QStringLiteral("5.04.11"), QLatin1Char('C'), gross - value);
        tags << QStringLiteral("FIN");
        break;
    }
    }
    // The agent is credited only with the part of the value that was still owed; once received has
    // reached the budget, all of the value goes to the excess account below.
    if (side.received < side.budget)
        lines.add(agentAccount(p, client), QLatin1Char('C'), value - excess);
    for (const Line& l : interest.lines())
        lines.add(l.account, l.side, l.value);
    // A zero excess adds no line.
    lines.add(QStringLiteral("2.01.23"), QLatin1Char('C'), excess);

    const QString history = client ? p.placa : p.placa + QStringLiteral("   ") + p.shopName;
    Header h;
    // Receipt postings are dated at midnight of the receipt day; the payment row keeps the exact
    // time.
    h.date = QDateTime(when.date(), QTime(0, 0));
    h.history = clip(history, 60);
    h.kind = QStringLiteral("E");
    h.resource = tags.join(QLatin1Char(' '));
    h.authorised = authorised;
    h.reversed = reversed;
    // The header's code was drawn first so that the method rows could point at it.
    writePosting(h, lines, posting);

    // Totals are updated only after the posting is written, because the excess above was computed
    // from the totals as they stood before.
    side.received += value;
    side.credit += excess;
    if (!reversed) {
        writePaymentRow(p, client, history, value, when, posting, V());
        return;
    }

    // Reversed at once: the reversal posting has every line on the other side.
    const int reversalRow = m_paymentIds->next();
    writePaymentRow(p, client, history, value, when, posting, V(reversalRow));
    std::vector<Line> ordered = lines.lines();
    // The stable sort puts credit lines ('C') before debit lines, keeping their order, so the
    // flipped posting lists its new debits first.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Line& a, const Line& b) { return a.side < b.side; });
    Lines opposite;
    for (const Line& l : ordered)
        opposite.add(l.account, l.side == QLatin1Char('D') ? QLatin1Char('C') : QLatin1Char('D'), l.value);
    const QString reversalHistory = QStringLiteral("ESTORNO: ") + history;
    Header r;
    r.date = when.addSecs(1200);
    r.history = clip(reversalHistory, 60);
    r.kind = QStringLiteral("S");
    r.resource = QStringLiteral("ESTORNO");
    r.authorised = true;
    r.reversed = true;
    // The reversal posting draws its own code, is always authorised and marked reversed, and is
    // dated twenty minutes after the receipt.
    const int reversalPosting = writePosting(r, opposite);
    // The reversal row reuses the reserved key and carries the negated value.
    writePaymentRow(p, client, reversalHistory, -value, r.date, reversalPosting, V(), reversalRow);
    // Undoing the totals leaves the side as if the receipt had never happened, so later receipts
    // see the budget still owed.
    side.received -= value;
    side.credit -= excess;
}

// Pays back credit in cash: the excess account is debited and cash credited with the same value.
// The payment row is negative and the side's debit grows, so writeComplement can net it against
// the credit.
void Filler::writePayOut(Process& p, bool client, Currency value, const QDateTime& when)
{
    Lines lines;
    lines.add(QStringLiteral("2.01.23"), QLatin1Char('D'), value);
    lines.add(QStringLiteral("1.01.01"), QLatin1Char('C'), value);
    Header h;
    h.date = QDateTime(when.date(), QTime(0, 0));
    h.history = clip(QStringLiteral("TROCO PROC %1 FC %2 %3").arg(p.text()).arg(p.ficha).arg(p.placa), 60);
    h.kind = QStringLiteral("S");
    h.resource = QStringLiteral("DIN");
    const int posting = writePosting(h, lines);
    writePaymentRow(p, client, h.history, -value, when, posting, V());
    Side& side = client ? p.client : p.shopSide;
    side.debit += value;
}

// Checks the balance before drawing a code or writing a row, so an unbalanced posting throws
// without leaving a header or drawing a key. Line numbers restart at 1 for each posting.
int Filler::writePosting(const Header& h, const Lines& lines, int code)
{
    if (!lines.balanced())
        throw fb::Error(QStringLiteral("Lançamento de demonstração desbalanceado: %1").arg(h.history));
    if (code == 0)
        code = m_postingIds->next();
    // The unit column is always 0 and FCFCODIGO always 1.
    m_header->insert({V(code), V(0), V(h.date), V(clip(h.history, 60)), V(1), h.provisioned ? V("S") : V(),
                      h.reversed ? V("S") : V(), textOrNull(h.resource), textOrNull(h.kind),
                      h.authorised ? V("S") : V()});
    int n = 0;
    for (const Line& l : lines.lines())
        m_line->insert({V(++n), V(code), V(0), V(l.account), V(QString(l.side)), V(l.value)});
    return code;
}

int Filler::writePaymentRow(const Process& p, bool client, const QString& history, Currency value,
                            const QDateTime& when, int posting, const V& reversal, int code)
{
    if (code == 0)
        code = m_paymentIds->next();
    m_payment->insert({V(code), V(p.data), V(p.nro), V(clip(history, 100)), V(value), V(p.operatorName), V(when),
                       reversal, V(client ? "C" : "L"), V(posting)});
    return code;
}

// Inserts an agent account the first time its code is seen in this run, with a zero balance; later
// calls return without writing. Codes written by fillFinanceCatalogs are not in the set.
void Filler::ensureAccount(const QString& code, const QString& name)
{
    if (!m_accounts.insert(code).second)
        return;
    m_account->insert({V(code), V(clip(name.trimmed(), 60)), V(Currency())});
}

void Filler::writeGuides(Process& p, int count)
{
    const MakeModel& mm = makeModels()[size_t(p.index) % makeModels().size()];
    const Municipality& m = municipalities()[size_t(p.index) % municipalities().size()];
    for (int g = 0; g < count; ++g) {
        // Slots cycle through the ten entries of the two guide arrays, starting at the process
        // index, so consecutive guides and processes get different services and amounts.
        const int slot = (p.index + g) % 10;
        const int service = kGuideServices[slot];
        const Currency value = Currency::fromCents(kGuideCents[slot]);
        const QDate due = p.created.date().addDays(5);
        // The receipt code is the service times ten, padded to four digits (service 61 gives
        // "0610"), or 9999 for a guide without a service. The guide number is index * 20 + g + 1,
        // padded to ten digits. The due date is five days after creation.
        m_guide->insert({
            V(m_nextGuide++), V(p.data), V(p.nro),
            V(QStringLiteral("%1").arg(p.index * 20 + g + 1, 10, 10, QLatin1Char('0'))),
            V(QStringLiteral("%1").arg(service < 0 ? 9999 : service * 10, 4, 10, QLatin1Char('0'))),
            V(due.toString(QStringLiteral("yyyyMMdd"))), V(clip(p.person.name, 45)), V(p.person.document),
            V(clip(streetFor(p.index), 45)), V(clip(QString::fromUtf8(m.name), 25)), V("01310100"),
            V(clip(QString::fromUtf8(mm.name), 38)), p.hasPlate ? V(p.placa) : V(), V(p.chassis), V(renavamFor(p.index)),
            V(QString::number(p.created.date().year())), V(QString::number(value.toScaled(-2) / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))),
            V(value), V(QStringLiteral("GUIA DETRAN SERVIÇO %1").arg(service < 0 ? QStringLiteral("AVULSO") : QString::number(service))),
            V("1"), service < 0 ? V() : V(service), V(p.created), V(p.created), V(g + 1),
            V(g % 2 == 0 ? "S" : "N"),
        });
    }
    // Every fourth process also gets a fee row of 253,69.
    if (p.index % 4 == 0)
        m_fee->insert({V(m_nextFee++), V(p.data), V(p.nro), V(Currency::fromCents(25369))});
}

void Filler::writeComplement(Process& p, Rng& rng)
{
    const QDate d = p.created.date();
    // Each call makes one draw and yields the date or null. Braced initializer lists evaluate left
    // to right, so the draws follow the column order. The shop's commission date draws only when
    // there is a shop.
    auto maybe = [&](int percent, const QDate& date) { return rng.chance(percent) ? V(date) : V(); };
    // What the Ficha stores: credit and debit of each side, netted.
    auto net = [](Side& s, Currency* credit, Currency* debit) {
        *credit = s.credit > s.debit ? s.credit - s.debit : Currency();
        *debit = s.debit > s.credit ? s.debit - s.credit : Currency();
    };
    // Client and shop credit and debit are netted. For example, credit 38,81 with debit 38,81
    // stores zero on both; credit 50,00 with debit 20,00 stores credit 30,00 and debit zero.
    Currency cc, cd, lc, ld;
    net(p.client, &cc, &cd);
    net(p.shopSide, &lc, &ld);
    m_complement->insert({
        V(p.data), V(p.nro), maybe(70, d.addDays(2)), maybe(60, d.addDays(1)), maybe(20, d.addDays(3)),
        V(Currency::fromCents(rng.below(3) == 0 ? 0 : 1500000 + rng.below(6000000))), maybe(50, d.addDays(4)),
        maybe(40, d.addDays(7)), maybe(20, d.addDays(14)), maybe(10, d.addDays(21)), maybe(5, d.addDays(28)),
        optionalMoney(cc), optionalMoney(lc), optionalMoney(cd), optionalMoney(ld),
        p.shop != 0 ? maybe(30, d.addDays(10)) : V(),
    });
}

void Filler::writeProcessRow(Process& p, Rng& rng)
{
    // As with every writer here, the values follow the writer's column list in order: LCRENAVAM
    // has 36 columns and the list below supplies them one for one.
    const int i = p.index;
    // Processes with index % 6 == 2 are financed: financing company, lessee, contract number and
    // contract date are filled, and the lessee is the previous process's owner (none for index 0).
    const bool financed = i % 6 == 2;
    const bool transfer = p.service == 1;
    const bool licence = p.service == 8;
    const int status = i % 20 == 19 ? -1 : i % 19;  // 18 has no text; -1 stands for empty
    // Active is null when index % 13 is 5, else "N" when index % 17 is 7, else "S". The null test
    // comes first, so it wins when both hold.
    V active = V("S");
    if (i % 13 == 5)
        active = V();
    else if (i % 17 == 7)
        active = V("N");
    // The previous owner is taken from a far index range, so it is a different person from the
    // current owners.
    const Person previous = personFor(i + 100000);
    const Municipality& before = municipalities()[size_t(i + 3) % municipalities().size()];
    // The ready date is set only for status 5 or 6, and the licence columns only for service 8.
    // The three rng.chance calls draw in list order.
    m_process->insert({
        V(p.data), V(p.nro), V(p.ficha), status < 0 ? V() : V(status), V(p.service), V(p.chassis), V(p.owner),
        financed ? V(1 + i % int(financingCompanies().size())) : V(),
        financed && i > 0 ? V(personFor(i - 1).document) : V(),
        financed ? V(QStringLiteral("%1").arg(5000000 + i, 10, 10, QLatin1Char('0'))) : V(),
        financed ? V(p.created.addDays(-3)) : V(), transfer && i % 2 == 0 ? V(plateFor(i + 7)) : V(),
        transfer ? V(previous.name) : V(), transfer ? V(p.created.addDays(-2)) : V(),
        V(clip(p.person.name.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" (11)9") +
                   QString::number(8000 + i % 2000), 50)),
        p.shop != 0 ? V(p.shop) : V(),
        i % 3 == 1 ? V(QStringLiteral("ENTREGAR DOCUMENTO NA LOJA")) : V(), V(QString::number(p.created.date().year())),
        i % 4 == 2 ? V() : V(before.code), V(p.created), V(p.operatorName),
        status == 5 || status == 6 ? V(p.created.addDays(6)) : V(),
        rng.chance(30) ? V(QStringLiteral("PAGO EM %1").arg(p.created.date().toString(QStringLiteral("dd/MM/yyyy")))) : V(),
        rng.chance(10) ? V(QStringLiteral("CONFERIR CHEQUE")) : V(), V(),
        V(1 + i % 4), active, V(1 + i % 2), V(p.client.budget + p.shopSide.budget), V(p.created.addSecs(7200)),
        licence ? V(QStringLiteral("%1").arg(10000000000LL + i * 7LL)) : V(), licence ? V("AB") : V(),
        licence ? V(QStringLiteral("%1").arg(20000000000LL + i * 13LL)) : V(),
        licence ? V(p.created.addYears(-5)) : V(),
        licence ? V(QStringLiteral("SP%1").arg(100000000 + i, 9, 10, QLatin1Char('0'))) : V(),
        licence ? V(p.created.addYears(-15)) : V(),
    });
}

// Writes the free-text histories with patterns by index: an access history except when index % 9
// is 8, an observation every fifth process, and pending items when index % 6 is 1.
void Filler::writeHistories(Process& p, Rng& rng)
{
    const int i = p.index;
    if (i % 9 != 8) {
        // The access text is a first line followed by optional change lines, each starting with
        // "\r".
        QString text = p.operatorName + QLatin1Char(' ') +
                       p.created.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(" INCLUIU O PROCESSO");
        if (rng.chance(40)) {
            text += QStringLiteral("\r   ~ Data DUT:   /  /     => ") +
                    p.created.date().addDays(2).toString(QStringLiteral("dd/MM/yyyy"));
        }
        if (rng.chance(20))
            text += QStringLiteral("\r   ~ Valor: 0,00 => 45.000,00");
        m_access->insert({V(p.data), V(p.nro), V(text)});
    }
    if (i % 5 == 0) {
        m_observation->insert({V(p.data), V(p.nro),
                               V(QStringLiteral("CLIENTE PEDIU ENTREGA DO CRV NA LOJA.\r\n"
                                                "LIGAR ANTES DE ENVIAR O MOTOBOY."))});
    }
    if (i % 6 == 1) {
        m_pending->insert({V(p.data), V(p.nro), V(1), V("FALTA CÓPIA DO RG DO VENDEDOR"), V(p.created),
                           V(p.operatorName), V("N")});
        // index % 12 == 1 implies index % 6 == 1, so the second pending item only joins processes
        // that already have the first.
        if (i % 12 == 1)
            m_pending->insert({V(p.data), V(p.nro), V(2), V("COMPROVANTE DE ENDEREÇO VENCIDO"), V(p.created),
                               V(p.operatorName), V("S")});
    }
}

}  // namespace

// Runs a single Filler over two connections that are already connected; the caller commits
// nothing, since run commits both transactions itself.
DemoSummary fillDemo(fb::Connection& registry, fb::Connection& finance, const DemoOptions& options)
{
    Filler filler(registry, finance, options);
    return filler.run();
}

DemoSummary createDemo(const QString& registryName, const QString& financeName, const DemoOptions& options,
                       const QStringList& registryParams, const QStringList& financeParams)
{
    // Filled with synchronous writes off (many times faster), and switched
    // back on whatever happens: the demo databases are real databases.
    createRegistryDatabase(registryName, registryParams, Writes::Async);
    // Both databases are created with asynchronous writes for the fill. Forced writes are turned
    // back on both after success and after a failure.
    createFinanceDatabase(financeName, financeParams, Writes::Async);
    auto forcedWritesBack = [&] {
        fb::setForcedWrites(registryName, registryParams, true);
        fb::setForcedWrites(financeName, financeParams, true);
    };
    DemoSummary summary;
    // The connections live inside the try block, so they are destroyed before forced writes are
    // restored on either path.
    try {
        fb::Connection registry(registryName, registryParams);
        fb::Connection finance(financeName, financeParams);
        registry.connect();
        finance.connect();
        summary = fillDemo(registry, finance, options);
        finance.disconnect();
        registry.disconnect();
    } catch (...) {
        // An error while restoring forced writes is swallowed, so the exception that is rethrown
        // is the one from the fill.
        try {
            forcedWritesBack();
        } catch (...) {
        }
        throw;
    }
    forcedWritesBack();
    return summary;
}

}  // namespace kolvar::schema
