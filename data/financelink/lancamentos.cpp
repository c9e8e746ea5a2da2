/*
 * Implements the posting writer over the finance transaction of a TDtmFinanceLink module, chosen
 * by modulo(): the one passed in, otherwise the global one. Every database step goes through a
 * statement kept by the transaction and bound by position, in the order its parameters appear in
 * the texts below. Lancamento inserts a header and its lines, and fechar reads every line back to
 * check sides, amounts, accounts and balance. PlanoDeContas checks and creates accounts. Espelhar,
 * MarcarEstornado and Apagar handle reversal and removal, and nothing here commits.
 */
#include "lancamentos.h"

#include <optional>

#include "contas.h"
#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "formato.h"
#include "module_support.h"
#include "untfinancelink.h"

namespace kolvar::lancamentos {

namespace {

// Column widths. Historico and recurso are cut with left() before binding; the description is
// trimmed first and then cut.
constexpr int kTamanhoHistorico = 60;
constexpr int kTamanhoRecurso = 30;
constexpr int kTamanhoDescricao = 60;

// An explicit module wins. Without one the global is used, and if that is missing too the act is
// refused with rule "modulo" before any statement is prepared.
TDtmFinanceLink& modulo(TDtmFinanceLink* m)
{
    if (m)
        return *m;
    if (!DtmFinanceLink)
        throw LancamentoRecusado(QStringLiteral("modulo"), QStringLiteral("O módulo financeiro não está carregado."));
    return *DtmFinanceLink;
}

// An empty text binds as a null Value rather than '', so an empty recurso or tipo leaves the
// column null.
Value texto(const QString& s)
{
    return s.isEmpty() ? Value() : Value(s);
}

// The writer's statements. Each is kept by the transaction it runs in
// (fb::Transaction::statement), so it is prepared once and bound by the
// place of its names, in the order they first appear.
// A line: header, unit, account and side name it (see the finance schema).
constexpr const char* kLerLinha =
    "SELECT FLIVALOR FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE"
    " AND FPCCODIGO = :FPCCODIGO AND FLITIPO_LANC = :FLITIPO_LANC";
constexpr const char* kIncluirLinha =
    "INSERT INTO FIN_LANCAMENTO_ITENS (FLICODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, FLITIPO_LANC, FLIVALOR)"
    " VALUES (:FLICODIGO, :FLCCODIGO, :FLCUNIDADE, :FPCCODIGO, :FLITIPO_LANC, :FLIVALOR)";
constexpr const char* kValorDaLinha =
    "UPDATE FIN_LANCAMENTO_ITENS SET FLIVALOR = :FLIVALOR WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE"
    " AND FPCCODIGO = :FPCCODIGO AND FLITIPO_LANC = :FLITIPO_LANC";
constexpr const char* kApagarLinha =
    "DELETE FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE"
    " AND FPCCODIGO = :FPCCODIGO AND FLITIPO_LANC = :FLITIPO_LANC";
// FLCUNIDADE and FCFCODIGO are literals in the text, so bound positions 0 to 7 run FLCCODIGO,
// FLCDATA, FLCHISTORICO, then the three flags and two texts in column order.
constexpr const char* kIncluirCabecalho =
    "INSERT INTO FIN_LANCAMENTO (FLCCODIGO, FLCUNIDADE, FLCDATA, FLCHISTORICO, FCFCODIGO, FLCPROVISINADA, FLCESTORNO,"
    " FLCTIPO_RECURSO, FLCTIPO_LANCAMENTO, FLCAUTORIZADO) VALUES (:FLCCODIGO, 0, :FLCDATA, :FLCHISTORICO, 1,"
    " :FLCPROVISINADA, :FLCESTORNO, :FLCTIPO_RECURSO, :FLCTIPO_LANCAMENTO, :FLCAUTORIZADO)";
constexpr const char* kLerRecurso =
    "SELECT FLCTIPO_RECURSO FROM FIN_LANCAMENTO WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE";
constexpr const char* kGravarRecurso =
    "UPDATE FIN_LANCAMENTO SET FLCTIPO_RECURSO = :FLCTIPO_RECURSO WHERE FLCCODIGO = :FLCCODIGO"
    " AND FLCUNIDADE = :FLCUNIDADE";
// Every line of a posting, with whether its account exists.
constexpr const char* kConferir =
    "SELECT I.FPCCODIGO, I.FLITIPO_LANC, I.FLIVALOR,"
    " (SELECT COUNT(*) FROM FIN_PLANOCONTAS P WHERE P.FPCCODIGO = I.FPCCODIGO)"
    " FROM FIN_LANCAMENTO_ITENS I WHERE I.FLCCODIGO = :FLCCODIGO AND I.FLCUNIDADE = :FLCUNIDADE";
// The reversal and the removal.
constexpr const char* kMarcarEstornado =
    "UPDATE FIN_LANCAMENTO SET FLCESTORNO = 'S' WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = 0";
// Sorted by side and then item: "C" sorts before "D", so the original's credit lines are read, and
// mirrored, first.
constexpr const char* kLinhasEmOrdem =
    "SELECT FPCCODIGO, FLITIPO_LANC, FLIVALOR FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO = :FLCCODIGO"
    " AND FLCUNIDADE = :FLCUNIDADE ORDER BY FLITIPO_LANC, FLICODIGO";
// Lines first: never a line left without its header, whatever the database does on its own.
constexpr const char* kApagarLinhas =
    "DELETE FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE";
constexpr const char* kApagarCabecalho =
    "DELETE FROM FIN_LANCAMENTO WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE";
constexpr const char* kContaExiste = "SELECT 1 FROM FIN_PLANOCONTAS WHERE FPCCODIGO = :FPCCODIGO";
constexpr const char* kIncluirConta =
    "INSERT INTO FIN_PLANOCONTAS (FPCCODIGO, FPCDESCRICAO, FPCSALDO, FPCALTERACAO)"
    " VALUES (:FPCCODIGO, :FPCDESCRICAO, :FPCSALDO, NULL)";
constexpr const char* kRenomearConta =
    "UPDATE FIN_PLANOCONTAS SET FPCDESCRICAO = :FPCDESCRICAO, FPCSALDO = :FPCSALDO WHERE FPCCODIGO = :FPCCODIGO";

// Zero passes; only a strictly negative amount is refused, and the account is named both in the
// message and in conta().
void recusarNegativo(const QString& conta, Currency valor)
{
    if (valor.isNegative())
        throw LancamentoRecusado(QStringLiteral("valor"),
                                 QStringLiteral("Valor negativo no lançamento (conta %1).").arg(conta), conta);
}

// The header's resource text; none when the header is not there.
std::optional<QString> lerRecurso(fb::Transaction& t, int codigo, int unidade)
{
    // An absent header gives nullopt, while a fetched row always yields a string. This lets
    // callers tell "no header" apart from "no resource".
    fb::Statement& st = t.statement(kLerRecurso);
    st.setParam(0, codigo);
    st.setParam(1, unidade);
    st.open();
    std::optional<QString> r;
    if (st.fetch())
        r = st.value(0).toString();
    // Closed before returning, so the kept statement can be opened again by the next call.
    st.close();
    return r;
}

}  // namespace

QString TextoLado(Lado lado)
{
    // Anything other than Debito maps to "C".
    return lado == Lado::Debito ? QStringLiteral("D") : QStringLiteral("C");
}

Lado Oposto(Lado lado)
{
    return lado == Lado::Debito ? Lado::Credito : Lado::Debito;
}

SemAgente::SemAgente(Agente agente)
    : std::runtime_error(agente == Agente::Cliente ? "Processo sem proprietário: a conta do cliente não existe."
                                                   : "Processo sem loja: a conta da loja não existe.")
    , m_agente(agente)
{
}

LancamentoRecusado::LancamentoRecusado(const QString& regra, const QString& mensagem, const QString& conta)
    : std::runtime_error(mensagem.toStdString()), m_regra(regra), m_conta(conta)
{
}

QString ContaAgente(Agente agente, int codigo)
{
    // Code 0 is refused before any account text is built, so no line can name the zero agent
    // account.
    if (codigo == 0)
        throw SemAgente(agente);
    return agente == Agente::Cliente ? ContaCliente(codigo) : ContaLoja(codigo);
}

// ---------------------------------------------------------------- accounts

PlanoDeContas::PlanoDeContas() : PlanoDeContas(*modulo(nullptr).QPlanoContas) {}

// Keeps the dataset's transaction pointer, which may be null. transacao() reports that only when a
// statement is about to run.
PlanoDeContas::PlanoDeContas(Query& qPlanoContas) : m_transacao(qPlanoContas.transaction()) {}

PlanoDeContas::PlanoDeContas(fb::Transaction& transacao) : m_transacao(&transacao) {}

fb::Transaction& PlanoDeContas::transacao() const
{
    if (!m_transacao)
        throw fb::Error(QStringLiteral("Comando sem transação"));
    return *m_transacao;
}

bool PlanoDeContas::existe(const QString& conta)
{
    fb::Statement& st = transacao().statement(kContaExiste);
    st.setParam(0, conta);
    st.open();
    // The account exists exactly when a row is fetched.
    const bool achou = st.fetch();
    st.close();
    return achou;
}

void PlanoDeContas::incluir(const QString& conta, const QString& descricao)
{
    fb::Statement& st = transacao().statement(kIncluirConta);
    st.setParam(0, conta);
    // Trimmed before cutting. A 70-character description with two leading spaces loses the spaces
    // first, then keeps its first 60 characters.
    st.setParam(1, descricao.trimmed().left(kTamanhoDescricao));
    st.setParam(2, Currency());
    st.execute();
}

void PlanoDeContas::garantir(const QString& conta, const QString& descricao)
{
    if (!existe(conta))
        incluir(conta, descricao);
}

void PlanoDeContas::gravar(const QString& conta, const QString& descricao)
{
    if (!existe(conta)) {
        incluir(conta, descricao);
        return;
    }
    // Positions follow the statement text: description, balance, then the code in the WHERE.
    fb::Statement& st = transacao().statement(kRenomearConta);
    st.setParam(0, descricao.trimmed().left(kTamanhoDescricao));
    st.setParam(1, Currency());
    st.setParam(2, conta);
    st.execute();
    // Zero rows means the account vanished between the existence check and the update; this is
    // reported like a dataset's stale-record error.
    if (st.rowsAffected() == 0)
        throw DataSetError(QStringLiteral("QPlanoContas: Registro não encontrado ou alterado por outro usuário."));
}

QString PlanoDeContas::garantirAgente(Agente agente, int codigo, const QString& nome)
{
    const QString conta = ContaAgente(agente, codigo);
    garantir(conta, nome);
    return conta;
}

ContasProprias::ContasProprias(TDtmFinanceLink* m)
{
    TDtmFinanceLink& dtm = modulo(m);
    // A separate transaction on the module's connection, started at once. The plan binds to it, so
    // its statements are kept there and not in the module's transaction.
    m_transacao = std::make_unique<fb::Transaction>(dtm.Conexao, fb::systemTransactionParams());
    m_transacao->start();
    m_plano = std::make_unique<PlanoDeContas>(*m_transacao);
}

ContasProprias::~ContasProprias()
{
    // The plan is released before the transaction is abandoned, so nothing still refers to the
    // transaction when abandon() ends it without a commit.
    m_plano.reset();
    m_transacao->abandon();
}

// ---------------------------------------------------------------- postings

Lancamento::Lancamento(TDtmFinanceLink* m, int codigo, int unidade) : m_modulo(m), m_codigo(codigo), m_unidade(unidade)
{
}

Lancamento Lancamento::criar(const Cabecalho& c, TDtmFinanceLink* m)
{
    TDtmFinanceLink& dtm = modulo(m);
    // The code comes from the generator, so there is nothing to look up
    // before or read back after.
    const int codigo = int(dtm.Conexao->generatorValue(QStringLiteral("GEN_FIN_LANCAMENTO"), 1, dtm.Transacao));
    // Flags bind as "S" when set and as null otherwise, never as another letter.
    const auto marca = [](bool sim) { return sim ? Value(QStringLiteral("S")) : Value(); };
    fb::Statement& st = dtm.Transacao->statement(kIncluirCabecalho);
    st.setParam(0, codigo);
    st.setParam(1, c.data);
    // Unlike recurso and tipo, historico is not passed through texto(), so an empty one binds as
    // an empty string rather than null.
    st.setParam(2, c.historico.left(kTamanhoHistorico));
    st.setParam(3, marca(c.provisionada));
    st.setParam(4, marca(c.estornado));
    st.setParam(5, texto(c.recurso.left(kTamanhoRecurso)));
    st.setParam(6, texto(c.tipo));
    st.setParam(7, marca(c.autorizado));
    st.execute();
    // A created posting always has unit 0, and its line counter starts at 0.
    return Lancamento(&dtm, codigo, 0);
}

Lancamento Lancamento::abrir(int codigo, int unidade, TDtmFinanceLink* m)
{
    return Lancamento(&modulo(m), codigo, unidade);
}

void Lancamento::novaLinha(const QString& conta, const QString& lado, Currency valor)
{
    fb::Statement& st = m_modulo->Transacao->statement(kIncluirLinha);
    // FLICODIGO is the counter plus one. The counter advances only after execute succeeds, so a
    // failed insert uses no number. A Lancamento from abrir also starts at 1.
    st.setParam(0, m_contador + 1);
    st.setParam(1, m_codigo);
    st.setParam(2, m_unidade);
    st.setParam(3, conta);
    st.setParam(4, lado);
    st.setParam(5, valor);
    st.execute();
    ++m_contador;
}

void Lancamento::lancar(const QString& conta, Lado lado, Currency valor, Modo modo)
{
    // A negative amount is refused first, whatever the mode.
    recusarNegativo(conta, valor);
    // Adding zero cannot change anything, so it returns without a lookup. Setting zero still looks
    // up, so that a line found can be deleted.
    if (valor.isZero() && modo == Modo::Somar)
        return;
    const QString textoLado = TextoLado(lado);
    fb::Transaction& t = *m_modulo->Transacao;
    fb::Statement& ler = t.statement(kLerLinha);
    ler.setParam(0, m_codigo);
    ler.setParam(1, m_unidade);
    ler.setParam(2, conta);
    ler.setParam(3, textoLado);
    ler.open();
    const bool achou = ler.fetch();
    const Currency atual = achou ? ler.value(0).toCurrency() : Currency();
    ler.close();
    // For a missing line a nonzero amount is inserted as given in either mode, since a missing
    // line counts as 0. A zero amount writes nothing.
    if (!achou) {
        if (!valor.isZero())
            novaLinha(conta, textoLado, valor);
        return;
    }
    // The line found: set to 0 it goes (a line carrying no money is not
    // kept), otherwise it takes its new amount.
    fb::Statement& st = t.statement(valor.isZero() ? kApagarLinha : kValorDaLinha);
    // Positions shift because the delete has no FLIVALOR. For example, Somar 30 on a line holding
    // 70 binds 100 at position 0 and then code, unit, account and side at 1 to 4. A set to 0 binds
    // the code at position 0.
    int at = 0;
    if (!valor.isZero())
        st.setParam(at++, modo == Modo::Somar ? atual + valor : valor);
    st.setParam(at++, m_codigo);
    st.setParam(at++, m_unidade);
    st.setParam(at++, conta);
    st.setParam(at, textoLado);
    st.execute();
    // The line was read a moment ago; zero rows means it changed or vanished before the write.
    if (st.rowsAffected() == 0)
        throw DataSetError(QStringLiteral("QLancamentoItens: Registro não encontrado ou alterado por outro usuário."));
}

void Lancamento::acrescentar(const QString& conta, Lado lado, Currency valor)
{
    // Same refusal and zero rule as lancar, but with no lookup: a second call for the same account
    // and side adds a second line.
    recusarNegativo(conta, valor);
    if (valor.isZero())
        return;
    novaLinha(conta, TextoLado(lado), valor);
}

void Lancamento::acrescentarRecurso(const QString& tag)
{
    // Only the resource column is read and written: the rest of the header
    // is left as it stands.
    const std::optional<QString> atual = lerRecurso(*m_modulo->Transacao, m_codigo, m_unidade);
    // No header: nothing is written and no error is raised.
    if (!atual)
        return;
    fb::Statement& st = m_modulo->Transacao->statement(kGravarRecurso);
    // For example, stored "DIN" plus the tag " C.DEB" becomes "DIN C.DEB", and an empty header
    // plus " DIN" becomes "DIN". An all-blank result binds as null.
    st.setParam(0, texto((*atual + tag).trimmed().left(kTamanhoRecurso)));
    st.setParam(1, m_codigo);
    st.setParam(2, m_unidade);
    st.execute();
}

QString Lancamento::recurso()
{
    // A missing header reads as an empty string.
    return lerRecurso(*m_modulo->Transacao, m_codigo, m_unidade).value_or(QString());
}

void Lancamento::fechar()
{
    // Reads through the module's transaction, so lines written by this act but not yet committed
    // are counted.
    fb::Statement& st = m_modulo->Transacao->statement(kConferir);
    st.setParam(0, m_codigo);
    st.setParam(1, m_unidade);
    st.open();
    Currency debitos, creditos;
    int linhas = 0;
    // Only the first fault is kept.
    std::optional<LancamentoRecusado> erro;
    while (st.fetch()) {
        ++linhas;
        const QString conta = st.value(0).toString();
        const QString lado = st.value(1).toString();
        const Currency valor = st.value(2).toCurrency();
        // Rows after a fault are still fetched so that linhas counts them all, but they are not
        // summed or checked.
        if (erro)
            continue;
        if (lado == QLatin1String("D"))
            debitos += valor;
        else if (lado == QLatin1String("C"))
            creditos += valor;
        else
            erro = LancamentoRecusado(QStringLiteral("lado"),
                                      QStringLiteral("Linha do lançamento %1 sem lado D ou C (conta %2).")
                                          .arg(m_codigo)
                                          .arg(conta),
                                      conta);
        // A null amount is caught from the raw column, alongside any value not above zero.
        if (!erro && (st.value(2).isNull() || !(valor > Currency())))
            erro = LancamentoRecusado(QStringLiteral("valor"),
                                      QStringLiteral("Linha do lançamento %1 sem valor positivo (conta %2).")
                                          .arg(m_codigo)
                                          .arg(conta),
                                      conta);
        // The subquery counted zero matching rows, so the account is missing from FIN_PLANOCONTAS.
        if (!erro && st.value(3).toInt64() == 0)
            erro = LancamentoRecusado(QStringLiteral("conta-inexistente"),
                                      QStringLiteral("A conta %1 não existe no plano de contas do financeiro.").arg(conta),
                                      conta);
    }
    // Closed before any throw, so the kept statement is free for its next use.
    st.close();
    if (erro)
        throw *erro;
    // Checks run in this order: a faulty line, then an empty posting, then an imbalance. For
    // example, D 100 against C 60 and C 40 passes, while D 100 against C 90 throws "desbalanceado"
    // with both totals formatted.
    if (linhas == 0)
        throw LancamentoRecusado(QStringLiteral("sem-linhas"),
                                 QStringLiteral("O lançamento %1 ficaria sem linhas.").arg(m_codigo));
    if (debitos != creditos)
        throw LancamentoRecusado(QStringLiteral("desbalanceado"),
                                 QStringLiteral("O lançamento %1 não fecha: débitos %2, créditos %3.")
                                     .arg(m_codigo)
                                     .arg(formato::valor(debitos))
                                     .arg(formato::valor(creditos)));
}

// ---------------------------------------------------------------- reversal and removal

void MarcarEstornado(int codigo, TDtmFinanceLink* m)
{
    TDtmFinanceLink& dtm = modulo(m);
    // The unit is fixed to 0 in the text, and rows affected are not checked, so a missing posting
    // is simply left alone.
    fb::Statement& st = dtm.Transacao->statement(kMarcarEstornado);
    st.setParam(0, codigo);
    st.execute();
}

int Espelhar(int original, const Cabecalho& cabecalho, TDtmFinanceLink* m)
{
    TDtmFinanceLink& dtm = modulo(m);
    struct Linha {
        QString conta;
        QString lado;
        Currency valor;
    };
    std::vector<Linha> linhas;
    {
        fb::Statement& st = dtm.Transacao->statement(kLinhasEmOrdem);
        st.setParam(0, original);
        st.setParam(1, 0);
        st.open();
        while (st.fetch())
            linhas.push_back({st.value(0).toString(), st.value(1).toString().trimmed(),
                              st.value(2).isNull() ? Currency() : st.value(2).toCurrency()});
        st.close();
    }
    // Returns before criar, so neither a header nor a line is written.
    if (linhas.empty())
        return 0;
    Lancamento espelho = Lancamento::criar(cabecalho, &dtm);
    for (const Linha& l : linhas)
        espelho.acrescentar(l.conta, l.lado == QLatin1String("C") ? Lado::Debito : Lado::Credito, l.valor);
    // If every original amount was zero or null, no line was added and this throws "sem-linhas"
    // after the header was already inserted.
    espelho.fechar();
    return espelho.codigo();
}

void Apagar(int codigo, TDtmFinanceLink* m)
{
    TDtmFinanceLink& dtm = modulo(m);
    // Both statements bind code and unit 0 in the module's transaction, lines first and then the
    // header.
    for (const char* texto : {kApagarLinhas, kApagarCabecalho}) {
        fb::Statement& st = dtm.Transacao->statement(texto);
        st.setParam(0, codigo);
        st.setParam(1, 0);
        st.execute();
    }
}

}  // namespace kolvar::lancamentos
