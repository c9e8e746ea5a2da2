#include "lancamentos.h"

#include "contas.h"
#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "formato.h"
#include "module_support.h"
#include "tables.h"
#include "untfinancelink.h"
#include "write_statements.h"

namespace kolvar::lancamentos {

namespace {

constexpr int kTamanhoHistorico = 60;
constexpr int kTamanhoRecurso = 30;
constexpr int kTamanhoDescricao = 60;

TDtmFinanceLink& modulo(TDtmFinanceLink* m)
{
    if (m)
        return *m;
    if (!DtmFinanceLink)
        throw LancamentoRecusado(QStringLiteral("modulo"), QStringLiteral("O módulo financeiro não está carregado."));
    return *DtmFinanceLink;
}

Value texto(const QString& s)
{
    return s.isEmpty() ? Value() : Value(s);
}

// QLancamento holding the header of `codigo` (or no row), as the Parts open it.
Query& abrirCabecalho(TDtmFinanceLink& m, const Value& codigo)
{
    Query& q = *m.QLancamento;
    q.close();
    q.setParam(QStringLiteral("FLCCODIGO"), codigo);
    q.open();
    return q;
}

// QLancamentoItens on one line: header, unit, account, side.
Query& abrirLinha(TDtmFinanceLink& m, int codigo, int unidade, const QString& conta, Lado lado)
{
    Query& q = *m.QLancamentoItens;
    q.close();
    q.setParam(QStringLiteral("FLCCODIGO"), codigo);
    q.setParam(QStringLiteral("FLCUNIDADE"), unidade);
    q.setParam(QStringLiteral("FPCCODIGO"), conta);
    q.setParam(QStringLiteral("FLITIPO_LANC"), TextoLado(lado));
    q.open();
    return q;
}

void recusarNegativo(const QString& conta, Currency valor)
{
    if (valor.isNegative())
        throw LancamentoRecusado(QStringLiteral("valor"),
                                 QStringLiteral("Valor negativo no lançamento (conta %1).").arg(conta), conta);
}

// Closes a dataset on every way out.
struct Fechar {
    Query& q;
    ~Fechar()
    {
        if (q.isEditing())
            q.cancel();
        q.close();
    }
};

}  // namespace

QString TextoLado(Lado lado)
{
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
    if (codigo == 0)
        throw SemAgente(agente);
    return agente == Agente::Cliente ? ContaCliente(codigo) : ContaLoja(codigo);
}

// ---------------------------------------------------------------- accounts

PlanoDeContas::PlanoDeContas() : m_q(*modulo(nullptr).QPlanoContas) {}

PlanoDeContas::PlanoDeContas(Query& qPlanoContas) : m_q(qPlanoContas) {}

void PlanoDeContas::abrir(const QString& conta)
{
    m_q.close();
    m_q.sql().clear();
    m_q.sql() << QStringLiteral("SELECT * FROM FIN_PLANOCONTAS WHERE FPCCODIGO=:FPCCODIGO");
    m_q.setParam(QStringLiteral("FPCCODIGO"), conta);
    m_q.open();
}

bool PlanoDeContas::existe(const QString& conta)
{
    Fechar fechar{m_q};
    abrir(conta);
    return !m_q.isEmpty();
}

void PlanoDeContas::garantir(const QString& conta, const QString& descricao)
{
    Fechar fechar{m_q};
    abrir(conta);
    if (!m_q.isEmpty())
        return;
    m_q.append();
    m_q.fieldByName(QStringLiteral("FPCCODIGO")).setValue(conta);
    m_q.fieldByName(QStringLiteral("FPCDESCRICAO")).setValue(descricao.trimmed().left(kTamanhoDescricao));
    m_q.fieldByName(QStringLiteral("FPCSALDO")).setAsCurrency(Currency());
    m_q.post();
}

void PlanoDeContas::gravar(const QString& conta, const QString& descricao)
{
    Fechar fechar{m_q};
    abrir(conta);
    if (m_q.isEmpty()) {
        m_q.append();
        m_q.fieldByName(QStringLiteral("FPCCODIGO")).setValue(conta);
    } else {
        m_q.edit();
    }
    m_q.fieldByName(QStringLiteral("FPCDESCRICAO")).setValue(descricao.trimmed().left(kTamanhoDescricao));
    m_q.fieldByName(QStringLiteral("FPCSALDO")).setAsCurrency(Currency());
    m_q.post();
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
    m_transacao = std::make_unique<fb::Transaction>(dtm.Conexao, fb::systemTransactionParams());
    m_transacao->start();
    m_query = std::make_unique<Query>(dtm.Conexao, m_transacao.get());
    m_query->setObjectName(QStringLiteral("QPlanoContasProprio"));
    data::setWriteStatements(m_query->updateSql(),
                             data::buildWriteStatements(data::writableTable(QStringLiteral("FIN_PLANOCONTAS"))));
    m_plano = std::make_unique<PlanoDeContas>(*m_query);
}

ContasProprias::~ContasProprias()
{
    m_plano.reset();
    m_query.reset();
    m_transacao->abandon();
}

// ---------------------------------------------------------------- postings

Lancamento::Lancamento(TDtmFinanceLink* m, int codigo, int unidade) : m_modulo(m), m_codigo(codigo), m_unidade(unidade)
{
}

Lancamento Lancamento::criar(const Cabecalho& c, TDtmFinanceLink* m)
{
    TDtmFinanceLink& dtm = modulo(m);
    // One statement, prepared once per connection: the code comes from the
    // generator, so there is nothing to look up before or read back after.
    const int codigo = int(dtm.Conexao->generatorValue(QStringLiteral("GEN_FIN_LANCAMENTO"), 1, dtm.Transacao));
    const auto marca = [](bool sim) { return sim ? Value(QStringLiteral("S")) : Value(); };
    fb::Statement st(dtm.Conexao, dtm.Transacao);
    st.sql() << QStringLiteral("INSERT INTO FIN_LANCAMENTO (FLCCODIGO, FLCUNIDADE, FLCDATA, FLCHISTORICO, FCFCODIGO,")
             << QStringLiteral("  FLCPROVISINADA, FLCESTORNO, FLCTIPO_RECURSO, FLCTIPO_LANCAMENTO, FLCAUTORIZADO)")
             << QStringLiteral("VALUES (:FLCCODIGO, 0, :FLCDATA, :FLCHISTORICO, 1, :FLCPROVISINADA, :FLCESTORNO,")
             << QStringLiteral("  :FLCTIPO_RECURSO, :FLCTIPO_LANCAMENTO, :FLCAUTORIZADO)");
    st.setParam(QStringLiteral("FLCCODIGO"), codigo);
    st.setParam(QStringLiteral("FLCDATA"), c.data);
    st.setParam(QStringLiteral("FLCHISTORICO"), c.historico.left(kTamanhoHistorico));
    st.setParam(QStringLiteral("FLCPROVISINADA"), marca(c.provisionada));
    st.setParam(QStringLiteral("FLCESTORNO"), marca(c.estornado));
    st.setParam(QStringLiteral("FLCTIPO_RECURSO"), texto(c.recurso.left(kTamanhoRecurso)));
    st.setParam(QStringLiteral("FLCTIPO_LANCAMENTO"), texto(c.tipo));
    st.setParam(QStringLiteral("FLCAUTORIZADO"), marca(c.autorizado));
    st.execute();
    return Lancamento(&dtm, codigo, 0);
}

Lancamento Lancamento::abrir(int codigo, int unidade, TDtmFinanceLink* m)
{
    return Lancamento(&modulo(m), codigo, unidade);
}

void Lancamento::novaLinha(const QString& conta, Lado lado, Currency valor)
{
    Query& q = *m_modulo->QLancamentoItens;
    q.append();
    q.fieldByName(QStringLiteral("FLICODIGO")).setValue(++m_contador);
    q.fieldByName(QStringLiteral("FLCCODIGO")).setValue(m_codigo);
    q.fieldByName(QStringLiteral("FLCUNIDADE")).setValue(m_unidade);
    q.fieldByName(QStringLiteral("FPCCODIGO")).setValue(conta);
    q.fieldByName(QStringLiteral("FLITIPO_LANC")).setValue(TextoLado(lado));
    q.fieldByName(QStringLiteral("FLIVALOR")).setAsCurrency(valor);
    q.post();
}

void Lancamento::lancar(const QString& conta, Lado lado, Currency valor, Modo modo)
{
    recusarNegativo(conta, valor);
    if (valor.isZero() && modo == Modo::Somar)
        return;
    Query& q = abrirLinha(*m_modulo, m_codigo, m_unidade, conta, lado);
    Fechar fechar{q};
    if (q.isEmpty()) {
        if (!valor.isZero())
            novaLinha(conta, lado, valor);
        return;
    }
    if (valor.isZero()) {
        q.deleteRecord();  // set to 0: a line carrying no money is not kept
        return;
    }
    q.edit();
    Field f = q.fieldByName(QStringLiteral("FLIVALOR"));
    f.setAsCurrency(modo == Modo::Somar ? f.asCurrency() + valor : valor);
    q.post();
}

void Lancamento::acrescentar(const QString& conta, Lado lado, Currency valor)
{
    recusarNegativo(conta, valor);
    if (valor.isZero())
        return;
    // Appended without a lookup: one statement, prepared once per connection.
    fb::Statement st(m_modulo->Conexao, m_modulo->Transacao);
    st.sql() << QStringLiteral("INSERT INTO FIN_LANCAMENTO_ITENS (FLICODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO,")
             << QStringLiteral("  FLITIPO_LANC, FLIVALOR)")
             << QStringLiteral("VALUES (:FLICODIGO, :FLCCODIGO, :FLCUNIDADE, :FPCCODIGO, :FLITIPO_LANC, :FLIVALOR)");
    st.setParam(QStringLiteral("FLICODIGO"), m_contador + 1);
    st.setParam(QStringLiteral("FLCCODIGO"), m_codigo);
    st.setParam(QStringLiteral("FLCUNIDADE"), m_unidade);
    st.setParam(QStringLiteral("FPCCODIGO"), conta);
    st.setParam(QStringLiteral("FLITIPO_LANC"), TextoLado(lado));
    st.setParam(QStringLiteral("FLIVALOR"), valor);
    st.execute();
    ++m_contador;
}

void Lancamento::acrescentarRecurso(const QString& tag)
{
    // Only the resource column is read and written: the rest of the header
    // is left as it stands.
    fb::Statement ler(m_modulo->Conexao, m_modulo->Transacao);
    ler.sql() << QStringLiteral("SELECT FLCTIPO_RECURSO FROM FIN_LANCAMENTO")
              << QStringLiteral("WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE");
    ler.setParam(QStringLiteral("FLCCODIGO"), m_codigo);
    ler.setParam(QStringLiteral("FLCUNIDADE"), m_unidade);
    ler.open();
    if (!ler.fetch())
        return;
    const QString atual = ler.value(0).toString();
    ler.close();
    fb::Statement st(m_modulo->Conexao, m_modulo->Transacao);
    st.sql() << QStringLiteral("UPDATE FIN_LANCAMENTO SET FLCTIPO_RECURSO = :FLCTIPO_RECURSO")
             << QStringLiteral("WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE");
    st.setParam(QStringLiteral("FLCTIPO_RECURSO"), texto((atual + tag).trimmed().left(kTamanhoRecurso)));
    st.setParam(QStringLiteral("FLCCODIGO"), m_codigo);
    st.setParam(QStringLiteral("FLCUNIDADE"), m_unidade);
    st.execute();
}

QString Lancamento::recurso()
{
    fb::Statement st(m_modulo->Conexao, m_modulo->Transacao);
    st.sql() << QStringLiteral("SELECT FLCTIPO_RECURSO FROM FIN_LANCAMENTO")
             << QStringLiteral("WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE");
    st.setParam(QStringLiteral("FLCCODIGO"), m_codigo);
    st.setParam(QStringLiteral("FLCUNIDADE"), m_unidade);
    st.open();
    QString r;
    if (st.fetch())
        r = st.value(0).toString();
    st.close();
    return r;
}

void Lancamento::fechar()
{
    fb::Statement st(m_modulo->Conexao, m_modulo->Transacao);
    st.sql() << QStringLiteral("SELECT I.FPCCODIGO, I.FLITIPO_LANC, I.FLIVALOR,")
             << QStringLiteral("  (SELECT COUNT(*) FROM FIN_PLANOCONTAS P WHERE P.FPCCODIGO = I.FPCCODIGO)")
             << QStringLiteral("FROM FIN_LANCAMENTO_ITENS I")
             << QStringLiteral("WHERE I.FLCCODIGO = :FLCCODIGO AND I.FLCUNIDADE = :FLCUNIDADE");
    st.setParam(QStringLiteral("FLCCODIGO"), m_codigo);
    st.setParam(QStringLiteral("FLCUNIDADE"), m_unidade);
    st.open();
    Currency debitos, creditos;
    int linhas = 0;
    std::optional<LancamentoRecusado> erro;
    while (st.fetch()) {
        ++linhas;
        const QString conta = st.value(0).toString();
        const QString lado = st.value(1).toString();
        const Currency valor = st.value(2).toCurrency();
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
        if (!erro && (st.value(2).isNull() || !(valor > Currency())))
            erro = LancamentoRecusado(QStringLiteral("valor"),
                                      QStringLiteral("Linha do lançamento %1 sem valor positivo (conta %2).")
                                          .arg(m_codigo)
                                          .arg(conta),
                                      conta);
        if (!erro && st.value(3).toInt64() == 0)
            erro = LancamentoRecusado(QStringLiteral("conta-inexistente"),
                                      QStringLiteral("A conta %1 não existe no plano de contas do financeiro.").arg(conta),
                                      conta);
    }
    st.close();
    if (erro)
        throw *erro;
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
    fb::Statement st(dtm.Conexao, dtm.Transacao);
    st.sql() << QStringLiteral("UPDATE FIN_LANCAMENTO SET FLCESTORNO = 'S'")
             << QStringLiteral("WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = 0");
    st.setParam(QStringLiteral("FLCCODIGO"), codigo);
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
        fb::Statement st(dtm.Conexao, dtm.Transacao);
        st.sql() << QStringLiteral("SELECT FPCCODIGO, FLITIPO_LANC, FLIVALOR FROM FIN_LANCAMENTO_ITENS WHERE")
                 << QStringLiteral("FLCCODIGO=:FLCCODIGO AND FLCUNIDADE=:FLCUNIDADE")
                 << QStringLiteral("ORDER BY FLITIPO_LANC, FLICODIGO");
        st.setParam(QStringLiteral("FLCCODIGO"), original);
        st.setParam(QStringLiteral("FLCUNIDADE"), 0);
        st.open();
        while (st.fetch())
            linhas.push_back({st.value(0).toString(), st.value(1).toString().trimmed(),
                              st.value(2).isNull() ? Currency() : st.value(2).toCurrency()});
        st.close();
    }
    if (linhas.empty())
        return 0;
    Lancamento espelho = Lancamento::criar(cabecalho, &dtm);
    for (const Linha& l : linhas)
        espelho.acrescentar(l.conta, l.lado == QLatin1String("C") ? Lado::Debito : Lado::Credito, l.valor);
    espelho.fechar();
    return espelho.codigo();
}

void Apagar(int codigo, TDtmFinanceLink* m)
{
    TDtmFinanceLink& dtm = modulo(m);
    {
        Query& q = *dtm.QConsulta;
        Fechar fechar{q};
        q.close();
        q.sql().clear();
        q.sql() << QStringLiteral("DELETE FROM FIN_LANCAMENTO_ITENS WHERE")
                << QStringLiteral("FLCCODIGO=:FLCCODIGO AND FLCUNIDADE=:FLCUNIDADE");
        q.setParam(QStringLiteral("FLCCODIGO"), codigo);
        q.setParam(QStringLiteral("FLCUNIDADE"), 0);
        q.execSql();
    }
    Query& q = abrirCabecalho(dtm, codigo);
    Fechar fechar{q};
    if (!q.isEmpty())
        q.deleteRecord();
}

}  // namespace kolvar::lancamentos
