/*
 * Drives the Ficha screen through long random runs of money acts and checks that screen and
 * databases agree throughout. SoakFigures counts each outcome and converts to and from a line of
 * name=value pairs, so the figures of separate clients can be added. A run picks a process per
 * session: the session opens the Ficha, compares its totals with ones computed from the stored
 * rows, does one to eight random acts, then saves, forces a refused commit or closes without
 * saving, and checks the databases afterwards. In a concurrent run, Turn holds a file lock around
 * saves and checks, and refusals caused by the other client are counted, not failed.
 */
#include "soak.h"

#include <algorithm>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "books_check.h"
#include "dataset/dataset_model.h"
#include "dataset/query.h"
#include "failing_commit.h"
#include "formato.h"
#include "listapagamentos.h"
#include "livros.h"
#include "random_receipts.h"
#include "scripted_messages.h"
#include "scripted_windows.h"
#include "side_connection.h"
#include "untficha.h"
#include "untfinancelink.h"
#include "untfuncoes.h"
#include "untsaida.h"
#include "untsenha.h"

namespace kolvar::test {

namespace {

// The six names, indexed 0 to 5 like methods[] and the chooser's method counts.
const char* const kNomesMetodos[6] = {"dinheiro", "cheque", "cartao_debito", "cartao_credito", "deposito",
                                      "financiamento"};

QString chaveSql(const char* prefixo)
{
    // chaveSql("LPG") gives "LPGPROCESSO_DATA=:D AND LPGPROCESSO_NRO=:N"; callers pass {data, nro}
    // for :D and :N.
    return QStringLiteral("%1PROCESSO_DATA=:D AND %1PROCESSO_NRO=:N").arg(QLatin1String(prefixo));
}

Currency ouZero(const fb::Value& v)
{
    // A SUM over no matching rows is null, and counts as zero here.
    return v.isNull() ? Currency() : v.toCurrency();
}

// Columns are joined by '|', rows by ';', and null is written "-", so two states compare as one
// string.
QString texto(const Rows& rows)
{
    QStringList linhas;
    for (const Row& r : rows) {
        QStringList c;
        for (const fb::Value& v : r)
            c << (v.isNull() ? QStringLiteral("-") : v.toString());
        linhas << c.join(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char(';'));
}

// The totals as shown, then the rows sorted, one per line.
QString emOrdem(QStringList tela)
{
    // The first 15 entries are the totals (three lines of five) and keep their order; only the
    // rows after them are sorted. The min covers a list shorter than 15.
    std::sort(tela.begin() + std::min<qsizetype>(15, tela.size()), tela.end());
    return tela.join(QLatin1Char('\n'));
}

}  // namespace

// ---------------------------------------------------------------- figures

int SoakFigures::moneyActs() const
{
    // Every act outcome, refusals included, is counted; sessions, saves and checks are not acts.
    return receipts + receiptsAbandoned + receiptsRefused + actsRefusedByLock + budgetChanges + changesOut + advances +
           outRefused + outCancelled + reversals + reversalsDeclined + reversalsRefused + removals;
}

namespace {
// The figures by name, for text() and the line a client prints.
std::vector<std::pair<const char*, int*>> campos(SoakFigures& s)
{
    // The order here fixes the order of line() and text() and the pairing in operator+=, where
    // both lists come from this function, so index i is the same field on each side.
    std::vector<std::pair<const char*, int*>> r = {
        {"sessoes", &s.sessions},
        {"recebimentos", &s.receipts},
        {"recebimentos_abandonados", &s.receiptsAbandoned},
        {"recebimentos_recusados", &s.receiptsRefused},
        {"mudancas_orcamento", &s.budgetChanges},
        {"trocos", &s.changesOut},
        {"adiantamentos", &s.advances},
        {"repasses_recusados", &s.outRefused},
        {"repasses_cancelados", &s.outCancelled},
        {"estornos", &s.reversals},
        {"estornos_nao_confirmados", &s.reversalsDeclined},
        {"estornos_recusados", &s.reversalsRefused},
        {"remocoes", &s.removals},
        {"autorizados_a_mao", &s.authorisedByHand},
        {"gravacoes", &s.saves},
        {"commits_recusados", &s.failedCommits},
        {"fechamentos_sem_gravar", &s.closesWithoutSaving},
        {"atos_recusados_por_trava", &s.actsRefusedByLock},
        {"gravacoes_outro_usuario", &s.savesConflict},
        {"gravacoes_travadas", &s.savesLocked},
        {"conferencias_livros", &s.booksChecks},
        {"conferencias_totais", &s.reopenChecks},
        {"com_juros", &s.withInterest},
    };
    // The method counts come last, under the six method names.
    for (int m = 0; m < 6; ++m)
        r.emplace_back(kNomesMetodos[m], &s.methods[m]);
    return r;
}
}  // namespace

QString SoakFigures::line() const
{
    QStringList partes;
    // const_cast only so campos can be shared; this loop reads through the pointers.
    for (const auto& [nome, v] : campos(const_cast<SoakFigures&>(*this)))
        partes << QStringLiteral("%1=%2").arg(QLatin1String(nome)).arg(*v);
    return partes.join(QLatin1Char(' '));
}

QString SoakFigures::text() const
{
    QString t = QStringLiteral("atos de dinheiro: %1\n").arg(moneyActs());
    for (const auto& [nome, v] : campos(const_cast<SoakFigures&>(*this)))
        t += QStringLiteral("  %1: %2\n").arg(QLatin1String(nome)).arg(*v);
    return t;
}

SoakFigures SoakFigures::fromLine(const QString& line)
{
    std::map<QString, int> valores;
    // Tokens without '=' or starting with it are skipped; a value that is not a number becomes 0.
    for (const QString& parte : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int i = parte.indexOf(QLatin1Char('='));
        if (i > 0)
            valores[parte.left(i)] = parte.mid(i + 1).toInt();
    }
    SoakFigures s;
    // Names missing from the line read as 0, since map::operator[] inserts a zero; unknown names
    // are ignored. E.g. "recebimentos=3 foo" gives receipts 3 and every other field 0.
    for (const auto& [nome, v] : campos(s))
        *v = valores[QString::fromLatin1(nome)];
    return s;
}

SoakFigures& SoakFigures::operator+=(const SoakFigures& o)
{
    const auto meus = campos(*this);
    const auto outros = campos(const_cast<SoakFigures&>(o));
    for (size_t i = 0; i < meus.size(); ++i)
        *meus[i].second += *outros[i].second;
    return *this;
}

// ---------------------------------------------------------------- processes

std::vector<Process> soakProcesses(int count)
{
    std::vector<Process> r;
    for (int i = 1; i <= count; ++i) {
        Process p;
        p.nro = i;
        p.ficha = 1000 + i;
        p.service = 0;
        // E.g. i=15: 15%17 is not 0, so the owner is 10+0=10; 15%7 is not 0 and 15%3 is 0, so the
        // shop is 6; 15%5 is 0, so it also gets the chassis. i=17 has no owner, i=7 no shop.
        p.owner = i % 17 == 0 ? 0 : 10 + i % 3;
        p.shop = i % 7 == 0 ? 0 : (i % 3 == 0 ? 6 : 5);
        if (i % 5 == 0)
            p.chassis = QStringLiteral("9BWZZZ377VT000000");  // no plate: the owner's CPF/CNPJ names it
        r.push_back(p);
    }
    return r;
}

std::vector<Process> seedSoakProcesses(Scenario& scenario, SideConnection& registry, int count, unsigned seed)
{
    std::mt19937 g(seed ^ 0x5eedu);
    scenario.owner(11, QStringLiteral("MARIA SOUZA"), QStringLiteral("11144477735"));
    scenario.owner(12, QStringLiteral("TRANSPORTES ACME LTDA"), QStringLiteral("11222333000181"));
    scenario.shop(6, QStringLiteral("GARAGEM OESTE"));
    const std::vector<Process> r = soakProcesses(count);
    for (const Process& p : r) {
        scenario.process(p);
        // Zero to three budget items per process; item numbers cycle through 1 to 6 starting from
        // nro+k.
        const int itens = int(g() % 4);
        for (int k = 0; k < itens; ++k) {
            const int item = 1 + (p.nro + k) % 6;
            // A side without a shop or owner gets zero on that side; e.g. draws 2 and 17 give
            // 2*5000+17 = 10017 cents for the shop.
            const Currency loja =
                p.shop ? Currency::fromCents(int64_t(g() % 3) * 5000 + int64_t(g() % 100)) : Currency();
            const Currency cliente =
                p.owner ? Currency::fromCents(int64_t(g() % 4) * 7500 + int64_t(g() % 100)) : Currency();
            scenario.budgetRow(p, item, loja, cliente);
            // A charge is made only when the item's total is above zero.
            if (loja + cliente > Currency())
                scenario.budgetCharge(p, item, loja, cliente);
        }
        // Every sixth process starts without a complement row, so the save has to create it;
        // gravar expects exactly one afterwards.
        if (p.nro % 6 != 0)
            registry.exec(QStringLiteral("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO) "
                                         "VALUES (:D, :N)"),
                          {p.data, p.nro});
    }
    return r;
}

pagamentos::Totais expectedTotals(SideConnection& reg, const Process& p)
{
    pagamentos::ValoresTotais v;
    const std::vector<fb::Value> chave{p.data, p.nro};
    // An aggregate without GROUP BY always returns one row, even when no row matches, so at(0)
    // holds.
    const Row orc = reg.rows(QStringLiteral("SELECT SUM(LORVALOR_LOJA), SUM(LORVALOR_CLIENTE) "
                                            "FROM LCRENAVAM_ORCAMENTO WHERE ") + chaveSql("LOR"),
                             chave)
                        .at(0);
    v.orcamentoLoja = ouZero(orc[0]);
    v.orcamentoCliente = ouZero(orc[1]);
    for (const Row& r : reg.rows(QStringLiteral("SELECT LPGTIPO, SUM(LPGVALOR) FROM LCRENAVAM_PAGAMENTO WHERE ") +
                                     chaveSql("LPG") + QStringLiteral(" GROUP BY LPGTIPO"),
                                 chave)) {
        // LPGTIPO "C" counts as received from the client; every other type counts as received from
        // the shop.
        if (r[0].toString() == QLatin1String("C"))
            v.recebidoCliente += ouZero(r[1]);
        else
            v.recebidoLoja += ouZero(r[1]);
    }
    // Nothing else: credit and debit are what the budget and the rows leave
    // over (money given back beyond what a side paid nets into its debit).
    // The soak's processes start with no stored credit or debit, and only
    // the Ficha writes them afterwards.
    return pagamentos::CalcularTotais(v);
}

// ---------------------------------------------------------------- the run

// While it lives, this client has the turn: the other client neither saves
// nor reads the books. Nothing when the run is alone.
class Soak::Turn {
public:
    // flock with LOCK_EX blocks until the other client releases the file; a descriptor below zero
    // means no locking at all.
    explicit Turn(Soak& s) : m_fd(s.m_lockFd)
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~Turn()
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_UN);
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    int m_fd;
};

// The generator is seeded from the settings, so a run repeats from the same seed.
Soak::Soak(SoakSettings settings) : m_s(std::move(settings)), m_gerador(m_s.seed)
{
    m_reg = std::make_unique<SideConnection>(m_s.registry, m_s.params);
    m_fin = std::make_unique<SideConnection>(m_s.finance, m_s.params);
    m_msgs = std::make_unique<ScriptedMessages>();
    m_janelas = std::make_unique<ScriptedWindows>();
    m_escolha = std::make_unique<RandomChooser>(m_gerador, *m_janelas);
    // The lock file is opened only for a concurrent run that names one.
    if (m_s.concurrent && !m_s.lockFile.isEmpty())
        m_lockFd = ::open(m_s.lockFile.toLocal8Bit().constData(), O_RDWR | O_CREAT, 0600);
}

Soak::~Soak()
{
    // The Ficha goes first, and the chooser, which holds a reference to the window script, goes
    // before that script.
    m_ficha.reset();
    m_escolha.reset();
    m_janelas.reset();
    m_msgs.reset();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

std::string Soak::onde() const
{
    // Where a failure happened: seed, tag, session and act count, enough to run it again.
    return QStringLiteral("KOLVAR_SEED=%1 (%2), session %3, money act %4")
        .arg(m_s.seed)
        .arg(m_s.tag)
        .arg(m_figures.sessions)
        .arg(m_atos)
        .toStdString();
}

Currency Soak::quantia(int64_t maxCents)
{
    // Between 1 and maxCents inclusive; e.g. 15000 gives at most 150.00. maxCents must be at least
    // 1.
    return Currency::fromCents(std::uniform_int_distribution<int64_t>(1, maxCents)(m_gerador));
}

bool Soak::chance(int pct)
{
    // E.g. pct 30 is true for 30 of the 100 equally likely draws.
    return std::uniform_int_distribution<int>(1, 100)(m_gerador) <= pct;
}

void Soak::run()
{
    QElapsedTimer relogio;
    relogio.start();
    // Progress is printed every 2000 acts.
    int proximoAviso = 2000;
    while (m_atos < m_s.acts) {
        if (m_atos >= proximoAviso) {
            // A long run says how far it got.
            std::printf("  %s: %d acts, %d saves, %.0f s\n", m_s.tag.toUtf8().constData(), m_atos,
                        m_figures.saves, double(relogio.elapsed()) / 1000.0);
            std::fflush(stdout);
            proximoAviso += 2000;
        }
        const Process& p = m_s.processes[m_gerador() % m_s.processes.size()];
        // The run stops at the first session that returns false or after any test failure.
        if (!sessao(p) || ::testing::Test::HasFailure())
            break;
    }
    m_ficha.reset();
    // The method counts and the interest count are read from the chooser, which made those
    // choices.
    for (int m = 0; m < 6; ++m)
        m_figures.methods[m] = m_escolha->methodCount()[m];
    m_figures.withInterest = m_escolha->withInterest();
}

TFrmFicha* Soak::abrir(const Process& p)
{
    m_ficha = std::make_unique<TFrmFicha>();
    m_ficha->SetProcessoData(p.data);
    m_ficha->SetProcessoNro(p.nro);
    m_ficha->SetCodUsuario(1);
    m_ficha->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_ficha.get())) << onde();
    // The Ficha may open in browse mode; Alterar puts it in editing, where the acts are allowed.
    if (m_ficha->CadState() == csBrowse)
        m_ficha->BtnAlterar->click();
    return m_ficha.get();
}

void Soak::fechar()
{
    if (!m_ficha)
        return;
    m_ficha->close();
    EXPECT_FALSE(m_ficha->isVisible()) << onde();
    m_ficha.reset();
}

bool Soak::semMensagens(const char* ato)
{
    if (m_msgs->shown().empty())
        return true;
    ADD_FAILURE() << onde() << ", " << ato << ": unexpected message: " << m_msgs->lastText().toStdString();
    return false;
}

// A snapshot of the process's rows and of the whole finance database; it is only compared when the
// run is alone, since otherwise the other client writes too.
QString Soak::estadoDoProcesso(const Process& p)
{
    const std::vector<fb::Value> chave{p.data, p.nro};
    QStringList partes;
    partes << texto(m_reg->rows(QStringLiteral("SELECT LPGCODIGO, LPGTIPO, LPGVALOR, LPGESTORNO, LPGFINANCEIRO, "
                                               "LPGHISTORICO FROM LCRENAVAM_PAGAMENTO WHERE ") +
                                    chaveSql("LPG") + QStringLiteral(" ORDER BY LPGCODIGO"),
                                chave))
           << texto(m_reg->rows(QStringLiteral("SELECT LORORCAMENTO, LORVALOR_LOJA, LORVALOR_CLIENTE FROM "
                                               "LCRENAVAM_ORCAMENTO WHERE ") +
                                    chaveSql("LOR") + QStringLiteral(" ORDER BY LORCODIGO"),
                                chave))
           << texto(m_reg->rows(QStringLiteral("SELECT LCOCREDITO_LOJA, LCOCREDITO_CLIENTE, LCODEBITO_LOJA, "
                                               "LCODEBITO_CLIENTE FROM LCRENAVAM_COMPLEMENTO WHERE ") +
                                    chaveSql("LCO"),
                                chave))
           << texto(m_reg->rows(QStringLiteral("SELECT LAHISTORICO FROM LCRENAVAM_ACESSO WHERE ") + chaveSql("LA"),
                                chave));
    // The finance database as a whole: a session of this process is the only
    // writer while the run is alone.
    for (const char* sql :
         {"SELECT COUNT(*), SUM(FLCCODIGO), COUNT(FLCESTORNO), SUM(CASE WHEN FLCAUTORIZADO='S' THEN 1 ELSE 0 END) "
          "FROM FIN_LANCAMENTO",
          "SELECT COUNT(*), SUM(FLIVALOR) FROM FIN_LANCAMENTO_ITENS", "SELECT COUNT(*), SUM(FCHSTATUS) FROM FIN_CHEQUE",
          "SELECT COUNT(*) FROM FIN_LANC_CHEQUE", "SELECT COUNT(*) FROM FIN_CARTAO",
          "SELECT COUNT(*) FROM FIN_DEPOSITO_BANCO", "SELECT COUNT(*) FROM FIN_FINANCIAMENTO",
          "SELECT COUNT(*) FROM FIN_PLANOCONTAS"})
        partes << texto(m_fin->rows(QString::fromLatin1(sql)));
    return partes.join(QLatin1Char('\n'));
}

bool Soak::conferirTela(const Process& p, const char* quando)
{
    ++m_figures.reopenChecks;
    const pagamentos::Totais t = expectedTotals(*m_reg, p);
    QStringList esperado;
    // Fifteen strings: shop, client and total, each as budget, received, to receive, debit and
    // credit, compared with the first 15 money texts of the screen.
    for (const pagamentos::LinhaTotais* l : {&t.loja, &t.cliente, &t.total})
        for (Currency c : {l->orcamento, l->recebido, l->aReceber, l->debito, l->credito})
            esperado << formato::valor(c);
    const QStringList tela = fichaMoneyText(*m_ficha).mid(0, 15);
    const int linhas =
        m_reg->scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO WHERE ") + chaveSql("LPG"), {p.data, p.nro})
            .toInt();
    // The list must also hold as many rows as are stored, before the postings are compared.
    if (tela == esperado && m_ficha->LtvPgto->topLevelItemCount() == linhas)
        return conferirLancamentos(p, quando);
    ADD_FAILURE() << onde() << ", process " << p.data.toStdString() << "." << p.nro << " " << quando
                  << ": the Ficha shows\n  " << tela.join(QLatin1Char(' ')).toStdString() << " with "
                  << m_ficha->LtvPgto->topLevelItemCount() << " rows\nwhat the databases give is\n  "
                  << esperado.join(QLatin1Char(' ')).toStdString() << " with " << linhas << " rows";
    return false;
}

bool Soak::conferirLancamentos(const Process& p, const char* quando)
{
    // Each payment row is the money its posting moved on the agent's account
    // and the credit held ("2.01.23"): credited for money in, debited for
    // money out. Card and financing interest and the means of payment are not
    // the process's money.
    std::map<int, Currency> valores;
    QStringList codigos;
    for (const Row& r : m_reg->rows(QStringLiteral("SELECT LPGFINANCEIRO, LPGVALOR FROM LCRENAVAM_PAGAMENTO WHERE ") +
                                        chaveSql("LPG") + QStringLiteral(" AND LPGFINANCEIRO IS NOT NULL"),
                                    {p.data, p.nro})) {
        // Several rows may point to one posting; their values are added per posting.
        valores[r[0].toInt()] += r[1].toCurrency();
        codigos << QString::number(r[0].toInt());
    }
    // No row is linked to the finance database: nothing to compare.
    if (codigos.isEmpty())
        return true;
    std::map<int, Currency> dosLancamentos;
    // For each posting, the query sums its lines on accounts 1.01.10.*, 1.01.11.* or 2.01.23, on
    // the credit side for type "E" and on the debit side otherwise; type "S" is negated, so money
    // out matches a negative row value.
    for (const Row& r : m_fin->rows(
             QStringLiteral("SELECT L.FLCCODIGO, L.FLCTIPO_LANCAMENTO, SUM(CASE WHEN (I.FPCCODIGO STARTING WITH "
                            "'1.01.10.' OR I.FPCCODIGO STARTING WITH '1.01.11.' OR I.FPCCODIGO = '2.01.23') AND "
                            "I.FLITIPO_LANC = (CASE WHEN L.FLCTIPO_LANCAMENTO = 'E' THEN 'C' ELSE 'D' END) "
                            "THEN I.FLIVALOR ELSE 0 END) FROM FIN_LANCAMENTO L JOIN FIN_LANCAMENTO_ITENS I ON "
                            "I.FLCCODIGO = L.FLCCODIGO AND I.FLCUNIDADE = L.FLCUNIDADE WHERE L.FLCUNIDADE = 0 AND "
                            "L.FLCCODIGO IN (%1) GROUP BY 1, 2")
                 .arg(codigos.join(QLatin1Char(','))))) {
        const Currency v = ouZero(r[2]);
        dosLancamentos[r[0].toInt()] = r[1].toString() == QLatin1String("S") ? -v : v;
    }
    for (const auto& [codigo, valor] : valores) {
        const auto l = dosLancamentos.find(codigo);
        // The first posting that is missing or whose sum differs fails the check.
        if (l != dosLancamentos.end() && l->second == valor)
            continue;
        ADD_FAILURE() << onde() << ", process " << p.data.toStdString() << "." << p.nro << " " << quando
                      << ": payment rows of posting " << codigo << " say " << formato::valor(valor).toStdString()
                      << ", the posting "
                      << (l == dosLancamentos.end() ? std::string("has no such line")
                                                    : formato::valor(l->second).toStdString());
        return false;
    }
    return true;
}

bool Soak::conferirLivros()
{
    ++m_figures.booksChecks;
    // The books check opens both databases through their own paths and params.
    const livros::Relatorio r = livros::ConferirLivros(m_s.registry, m_s.params, m_s.finance, m_s.params);
    if (r.violacoes() == 0)
        return true;
    ADD_FAILURE() << onde() << ": the books check found " << r.violacoes() << " violation(s)\n"
                  << r.texto().toStdString();
    return false;
}

void Soak::autorizarAMao(const Process& p)
{
    // As the finance product does: an entry received or paid out becomes
    // authorised, so that "Estorno" (not only "Remover") applies to it.
    const Rows candidatos = m_reg->rows(QStringLiteral("SELECT LPGFINANCEIRO FROM LCRENAVAM_PAGAMENTO WHERE ") +
                                            chaveSql("LPG") + QStringLiteral(" AND LPGFINANCEIRO IS NOT NULL"),
                                        {p.data, p.nro});
    if (candidatos.empty())
        return;
    // One posting drawn at random; the WHERE leaves out postings already reversed or already
    // authorised.
    const int codigo = candidatos[m_gerador() % candidatos.size()][0].toInt();
    try {
        m_figures.authorisedByHand += int(m_fin->exec(
            QStringLiteral("UPDATE FIN_LANCAMENTO SET FLCAUTORIZADO='S' WHERE FLCCODIGO=:C AND FLCUNIDADE=0 "
                           "AND FLCESTORNO IS NULL AND (FLCAUTORIZADO IS NULL OR FLCAUTORIZADO<>'S')"),
            {codigo}));
    } catch (const std::exception&) {
        // The other client holds the posting (a reversal under way): not this time.
        EXPECT_TRUE(m_s.concurrent) << onde();
    }
}

bool Soak::sessao(const Process& p)
{
    ++m_figures.sessions;
    // Some entries get authorised in the finance product between sessions.
    for (int k = 0; k < 2; ++k)
        if (chance(30))
            autorizarAMao(p);
    // Stays empty in a concurrent run, where it is never compared.
    QString antes;
    {
        // The turn covers the snapshot, the opening and the first check, and is released at the
        // end of this block, also on an early return.
        Turn vez(*this);
        if (!m_s.concurrent)
            antes = estadoDoProcesso(p);
        abrir(p);
        if (!conferirTela(p, "when opened"))
            return false;
    }
    m_removidasNaSessao.clear();
    // One to eight acts, never beyond the run's total.
    const int nesta = 1 + int(m_gerador() % 8);
    for (int k = 0; k < nesta && m_atos < m_s.acts; ++k) {
        ++m_atos;
        // 0–61 receipt (62%), 62–73 budget change (12%), 74–86 money out (13%), 87–99 reversal or
        // removal (13%).
        const int d = int(m_gerador() % 100);
        bool ok = true;
        if (d < 62)
            ok = receber(p);
        else if (d < 74)
            ok = mudarOrcamento(p);
        else if (d < 87)
            ok = saida(p);
        else
            ok = estornar(p);
        if (!ok || ::testing::Test::HasFailure())
            return false;
    }
    // 0–61 saves; 62–71 forces a refused commit when enabled; every other draw closes without
    // saving, so 38% of them when refused commits are off.
    const int fim = int(m_gerador() % 100);
    if (fim < 62)
        return gravar(p);
    if (fim < 72 && m_s.failCommits)
        return falharCommit(p, antes);
    return fecharSemGravar(p, antes);
}

bool Soak::receber(const Process& p)
{
    TFrmFicha* f = m_ficha.get();
    // Side 0 is checked against the owner and side 1 against the shop.
    const int agente = chance(60) ? 0 : 1;
    const bool semAgente = agente == 0 ? p.owner == 0 : p.shop == 0;
    // Around the budget: small amounts, amounts that reach it, amounts beyond it.
    const Currency valor = quantia(chance(20) ? 60000 : 15000);
    const bool cancelar = chance(5);
    // The chooser is told whether to cancel only for a side that has an agent; for the other, the
    // receipt is refused before any choice.
    if (!semAgente)
        m_escolha->queue(cancelar);
    f->CmbAgente->setCurrentIndex(agente);
    // The history names the client and the act, so rows of two clients differ.
    f->edtHistoricoPgto->setText(QStringLiteral("%1 RECEBIMENTO %2").arg(m_s.tag).arg(m_atos));
    f->edtValorPgto->setText(formato::valor(valor));
    const int linhasAntes = f->LtvPgto->topLevelItemCount();
    f->btnAdicionar->click();
    EXPECT_EQ(f->CodLcto(), 0) << onde();
    if (semAgente) {
        // Refused with its message: no account for a side without owner or shop.
        EXPECT_EQ(m_msgs->shown().size(), 1u) << onde();
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes) << onde();
        m_msgs->clear();
        ++m_figures.receiptsRefused;
        return !::testing::Test::HasFailure();
    }
    if (!m_msgs->shown().empty() && m_s.concurrent) {
        // A row the other client holds: refused, nothing on the screen.
        EXPECT_EQ(m_msgs->shown().back().kind, MessageKind::Error) << onde() << m_msgs->lastText().toStdString();
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes) << onde();
        anotarRecusa();
        m_msgs->clear();
        // An answer prepared for a window that never opened is dropped.
        m_janelas->dropUnused();
        ++m_figures.actsRefusedByLock;
        return !::testing::Test::HasFailure();
    }
    if (!semMensagens("receipt"))
        return false;
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes + (cancelar ? 0 : 1)) << onde();
    // A cancelled choice adds no row and counts as abandoned.
    ++(cancelar ? m_figures.receiptsAbandoned : m_figures.receipts);
    return !::testing::Test::HasFailure();
}

bool Soak::mudarOrcamento(const Process& p)
{
    TFrmFicha* f = m_ficha.get();
    const int linhas = f->DsOrcamento->rowCount();
    std::vector<int> colunas;
    if (p.shop != 0)
        colunas.push_back(1);
    if (p.owner != 0)
        colunas.push_back(2);
    // With no budget rows or no side that has an agent, a receipt takes the act's place and is
    // counted as one.
    if (linhas == 0 || colunas.empty())
        return receber(p);
    // Column 1 is the shop's value and column 2 the client's, offered only for sides that exist.
    const int linha = int(m_gerador() % unsigned(linhas));
    const int coluna = colunas[m_gerador() % colunas.size()];
    const bool aceito = f->DsOrcamento->setData(f->DsOrcamento->index(linha, coluna), formato::valor(quantia(50000)));
    EXPECT_TRUE(aceito) << onde() << ", budget row " << linha << " column " << coluna;
    if (!semMensagens("budget change"))
        return false;
    ++m_figures.budgetChanges;
    return aceito;
}

bool Soak::saida(const Process& p)
{
    TFrmFicha* f = m_ficha.get();
    const bool cancelar = chance(5);
    const int lado = chance(60) ? 0 : 1;
    const bool semAgente = lado == 0 ? p.owner == 0 : p.shop == 0;
    bool troco = chance(60);
    bool confirmado = false;
    Currency total;
    // Runs when BtnSaida opens the dialog; it sets confirmado, troco and total through the
    // captures.
    m_janelas->answer<TFrmSaida>([&](TFrmSaida& d) {
        if (cancelar) {
            d.BtnCancelarClick();
            return d.result();
        }
        (troco ? d.RbtTroco : d.RbtAdiantamento)->click();
        d.CmbRepasse->setCurrentIndex(lado);
        // Change is handed back out of the credit shown; with none, an advance.
        const Currency credito = RetornarMoeda(d.LblTotalCredito->text());
        // Change needs a credit above zero; without one the act becomes an advance.
        if (troco && !(credito > Currency())) {
            troco = false;
            d.RbtAdiantamento->click();
        }
        // Change is, 40% of the time, the whole credit, otherwise 0.01 up to it; an advance is
        // drawn up to 400.00 or 80.00.
        total = troco ? (chance(40) ? credito : quantia(credito.toScaled(-2))) : quantia(chance(20) ? 40000 : 8000);
        const int forma = int(m_gerador() % 3);  // cash, own cheque, both
        // All cash, none, or a random part; the rest goes to EdtBanco, so the two always add up to
        // total.
        const Currency dinheiro = forma == 0   ? total
                                  : forma == 1 ? Currency()
                                               : Currency::fromCents(std::uniform_int_distribution<int64_t>(
                                                     0, total.toScaled(-2))(m_gerador));
        for (auto [edit, valor] : {std::pair{d.EdtDinheiro, dinheiro}, std::pair{d.EdtBanco, total - dinheiro}}) {
            edit->setText(formato::valor(valor));
            // Each field's exit handler runs as when the operator leaves the field.
            d.EdtDinheiroExit(edit);
        }
        d.BtnOkClick();
        EXPECT_EQ(d.result(), int(QDialog::Accepted)) << onde() << ": " << m_msgs->lastText().toStdString();
        confirmado = d.result() == QDialog::Accepted;
        return d.result();
    });
    const int linhasAntes = f->LtvPgto->topLevelItemCount();
    f->BtnSaida->click();
    // Drops the answer if the dialog never opened.
    m_janelas->dropUnused();
    if (confirmado && !troco && semAgente) {
        // An advance is booked on the side's account: refused without one.
        EXPECT_EQ(m_msgs->shown().size(), 1u) << onde();
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes) << onde();
        m_msgs->clear();
        ++m_figures.outRefused;
        return !::testing::Test::HasFailure();
    }
    if (!m_msgs->shown().empty() && m_s.concurrent) {
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes) << onde();
        anotarRecusa();
        m_msgs->clear();
        ++m_figures.actsRefusedByLock;
        return !::testing::Test::HasFailure();
    }
    if (!semMensagens("money out"))
        return false;
    EXPECT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes + (confirmado ? 1 : 0)) << onde();
    if (confirmado)
        ++(troco ? m_figures.changesOut : m_figures.advances);
    else
        ++m_figures.outCancelled;
    return !::testing::Test::HasFailure();
}

bool Soak::estornar(const Process& p)
{
    TFrmFicha* f = m_ficha.get();
    const std::vector<pagamentos::Pagamento>& linhas = f->Pagamentos().linhas();
    std::vector<int> candidatas;
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].estornavel == QLatin1String("S"))
            candidatas.push_back(int(i));
    if (candidatas.empty())
        return receber(p);
    const int i = candidatas[m_gerador() % candidatas.size()];
    // Copied, since the screen's list changes after the click.
    const pagamentos::Pagamento entrada = linhas[size_t(i)];
    // An authorised entry is reversed ("Estorno"); any other is removed ("Remover").
    const bool estorno = entrada.autorizado == QLatin1String("S");
    // Money received is not reversed while the other rows, both sides
    // together, add up to less than nothing.
    Currency outras;
    // The other rows are netted by absolute value, added for "E" and subtracted otherwise; e.g.
    // other rows E 100 and S 150 give -50, so reversing an "E" row is refused.
    for (size_t k = 0; k < linhas.size(); ++k) {
        if (int(k) == i)
            continue;
        const Currency v = linhas[k].valor < Currency() ? -linhas[k].valor : linhas[k].valor;
        outras += linhas[k].es == QLatin1String("E") ? v : -v;
    }
    const bool barrado = entrada.es == QLatin1String("E") && outras < Currency();
    bool confirmar = true;
    // The password is asked only for a reversal that this screen has not already released.
    const bool pedeSenha = !barrado && estorno && !f->EstornoLiberado();
    if (!barrado && estorno) {
        if (pedeSenha)
            m_janelas->answer<TFrmSenha>([](TFrmSenha& s) {
                // The scripted password window grants access without any typing.
                s.SetAcessar(true);
                return int(QDialog::Accepted);
            });
        confirmar = chance(92);
        // The confirmation question is answered yes 92% of the time.
        m_msgs->answerQuestion(confirmar);
    }
    f->LtvPgto->clearSelection();
    // Selects only row i; the list is taken to follow the order of Pagamentos().
    f->LtvPgto->setCurrentItem(f->LtvPgto->topLevelItem(i));
    f->LtvPgto->topLevelItem(i)->setSelected(true);
    EXPECT_TRUE(f->btnEstorno->isVisible()) << onde();
    EXPECT_EQ(f->btnEstorno->text(), estorno ? QStringLiteral("Estorno") : QStringLiteral("Remover")) << onde();
    const int linhasAntes = f->LtvPgto->topLevelItemCount();
    f->btnEstorno->click();
    if (pedeSenha) {
        // The password screen says the function is open, once per screen.
        const bool liberado = !m_msgs->shown().empty() &&
                              m_msgs->shown().front().kind == MessageKind::Information &&
                              m_msgs->shown().front().text == QStringLiteral("A função ESTORNO está liberada!");
        EXPECT_TRUE(liberado) << onde() << ": " << m_msgs->lastText().toStdString();
        // Cleared only when the release message is the only one, so any other message still
        // reaches the checks below.
        if (liberado && m_msgs->shown().size() == 1)
            m_msgs->clear();
    }
    if (barrado) {
        EXPECT_EQ(m_msgs->shown().size(), 1u) << onde();
        EXPECT_EQ(m_msgs->lastText(),
                  QStringLiteral("Você não pode estornar este lançamento.\nEstorne antes o valor de saída."))
            << onde();
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes) << onde();
        m_msgs->clear();
        ++m_figures.reversalsRefused;
        return !::testing::Test::HasFailure();
    }
    if (!m_msgs->shown().empty() && m_s.concurrent) {
        // The other client changed or holds the entry: refused, the screen as it was.
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes) << onde();
        anotarRecusa();
        m_msgs->clear();
        // Scripted answers that were never asked for are dropped.
        m_msgs->dropUnusedAnswers();
        m_janelas->dropUnused();
        ++m_figures.actsRefusedByLock;
        return !::testing::Test::HasFailure();
    }
    if (!semMensagens(estorno ? "reversal" : "removal"))
        return false;
    if (!estorno) {
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes - 1) << onde();
        // A removed row that was already stored is remembered; it joins m_removidas only if this
        // session saves.
        if (entrada.gravado())
            m_removidasNaSessao.insert(entrada.codigo.toInt());
        ++m_figures.removals;
    } else if (confirmar) {
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes + 1) << onde();
        // The reversed entry can no longer be reversed, and its reversal adds a row.
        EXPECT_EQ(f->Pagamentos().linhas()[size_t(i)].estornavel, QStringLiteral("N")) << onde();
        ++m_figures.reversals;
    } else {
        EXPECT_EQ(f->LtvPgto->topLevelItemCount(), linhasAntes) << onde();
        ++m_figures.reversalsDeclined;
    }
    return !::testing::Test::HasFailure();
}

bool Soak::gravar(const Process& p)
{
    // Held through the save, the books check and the reopening, and released on return.
    Turn vez(*this);
    m_ficha->BtnGravar->click();
    if (!m_msgs->shown().empty() && m_s.concurrent) {
        // Another clerk changed the process, or holds one of its rows: this
        // clerk is told and closes without saving.
        EXPECT_EQ(m_msgs->shown().back().kind, MessageKind::Error) << onde();
        contarRecusa();
        if (m_ficha->AlteracoesPendentes())
            m_msgs->answerYesNoCancel(Resposta::Nao);
        fechar();
        return !::testing::Test::HasFailure();
    }
    if (!semMensagens("save"))
        return false;
    ++m_figures.saves;
    const QStringList mostrado = fichaMoneyText(*m_ficha);
    // Each saved row's value is recorded under its code.
    for (size_t i = 0; i < m_ficha->Pagamentos().linhas().size(); ++i)
        m_gravadas[m_ficha->PgtoCodigos[int(i)].toInt()] = m_ficha->Pagamentos().linhas()[i].valor;
    for (int c : m_removidasNaSessao)
        m_removidas.insert(c);
    fechar();
    if (!conferirLivros())
        return false;
    // What the save stored as credit and debit is what the rows give.
    const pagamentos::Totais t = expectedTotals(*m_reg, p);
    const Rows comp = m_reg->rows(QStringLiteral("SELECT LCOCREDITO_LOJA, LCOCREDITO_CLIENTE, LCODEBITO_LOJA, "
                                                 "LCODEBITO_CLIENTE FROM LCRENAVAM_COMPLEMENTO WHERE ") +
                                      chaveSql("LCO"),
                                  {p.data, p.nro});
    EXPECT_EQ(comp.size(), 1u) << onde() << ": the save leaves a complement row";
    if (comp.size() == 1) {
        const QStringList guardado{formato::valor(ouZero(comp[0][0])), formato::valor(ouZero(comp[0][1])),
                                   formato::valor(ouZero(comp[0][2])), formato::valor(ouZero(comp[0][3]))};
        const QStringList dasLinhas{formato::valor(t.loja.credito), formato::valor(t.cliente.credito),
                                    formato::valor(t.loja.debito), formato::valor(t.cliente.debito)};
        EXPECT_EQ(guardado, dasLinhas) << onde() << ": credit (shop, client) and debit (shop, client) stored";
    }
    // Reopened from the databases, to compare with what was shown before closing.
    abrir(p);
    const bool ok = conferirTela(p, "reopened after the save");
    // The same totals and the same rows; the order may differ, since money
    // out and reversals are stored at once and receipts only by the save,
    // and a reload lists the rows as they were stored.
    EXPECT_EQ(emOrdem(fichaMoneyText(*m_ficha)).toStdString(), emOrdem(mostrado).toStdString())
        << onde() << ": reopened after the save";
    fechar();
    return ok && !::testing::Test::HasFailure();
}

void Soak::anotarRecusa()
{
    // Up to eight distinct examples, each the first 200 characters of the message.
    if (m_exemplosRecusa.size() < 8 && !m_exemplosRecusa.contains(m_msgs->lastText().left(200)))
        m_exemplosRecusa << m_msgs->lastText().left(200);
}

void Soak::contarRecusa()
{
    // A refusal whose text starts with "Outro usuário alterou" counts as a conflict; any other as
    // a lock.
    const bool outroUsuario = m_msgs->lastText().startsWith(QStringLiteral("Outro usuário alterou"));
    ++(outroUsuario ? m_figures.savesConflict : m_figures.savesLocked);
    anotarRecusa();
    m_msgs->clear();
}

bool Soak::falharCommit(const Process& p, const QString& antes)
{
    // Runs kFailNextCommit on the finance link's own query; the save that follows must then report
    // exactly one message starting "Erro ao gravar Processo:\r".
    Query* k = DtmFinanceLink->QConexao;
    k->close();
    k->sql().clear();
    k->sql() << kFailNextCommit;
    k->execSql();
    // Taken after arming the failure, just before the save.
    Turn vez(*this);
    m_ficha->BtnGravar->click();
    if (m_msgs->shown().size() != 1u ||
        !m_msgs->lastText().startsWith(QStringLiteral("Erro ao gravar Processo:\r"))) {
        if (m_s.concurrent && !m_msgs->shown().empty()) {
            // Stopped before the commit by the other client: closed unsaved.
            contarRecusa();
            if (m_ficha->AlteracoesPendentes())
                m_msgs->answerYesNoCancel(Resposta::Nao);
            fechar();
            return !::testing::Test::HasFailure();
        }
        ADD_FAILURE() << onde() << ": a refused commit shows "
                      << m_msgs->shown().size() << " message(s), the last: " << m_msgs->lastText().toStdString();
        return false;
    }
    m_msgs->clear();
    ++m_figures.failedCommits;
    // The screen shows again what the databases hold.
    if (!conferirTela(p, "after the refused commit"))
        return false;
    fechar();
    if (!m_s.concurrent) {
        const QString depois = estadoDoProcesso(p);
        // After the refused commit, nothing of the session's acts may remain: the state must equal
        // the snapshot taken before opening.
        EXPECT_EQ(depois, antes) << onde() << ": a refused commit left something behind";
        if (!conferirLivros())
            return false;
    }
    return !::testing::Test::HasFailure();
}

bool Soak::fecharSemGravar(const Process& p, const QString& antes)
{
    ++m_figures.closesWithoutSaving;
    // Answers "No" when the Ficha asks about unsaved changes.
    if (m_ficha->AlteracoesPendentes())
        m_msgs->answerYesNoCancel(Resposta::Nao);
    fechar();
    if (!semMensagens("close without saving"))
        return false;
    // Only when alone, since the other client's writes change the snapshot.
    if (!m_s.concurrent)
        EXPECT_EQ(estadoDoProcesso(p), antes) << onde() << ": closing without saving left something behind";
    return !::testing::Test::HasFailure();
}

}  // namespace kolvar::test
