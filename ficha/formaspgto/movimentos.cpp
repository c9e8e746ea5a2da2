/*
 * Reads and writes one posting's card, deposit or financing rows through the data module dataset
 * that the description points to; the description also gives the statement, the field names and
 * the optional columns. carregar must come first: it records the posting, unit and type, opens the
 * rows and then starts a savepoint. Whatever adicionar, gravar and excluir write after that can be
 * kept with confirmarAbertura or taken back with desfazerAbertura.
 */
#include "movimentos.h"

#include "dataset/query.h"
#include "fb/savepoint.h"
#include "untfinancelink.h"

namespace kolvar::formaspgto {

namespace {
const QString kConta = QStringLiteral("FPCCODIGO");
}

Movimentos::Movimentos(TDtmFinanceLink& dtm, const DescricaoMovimento& descricao) : m_dtm(dtm), m_d(descricao) {}

Movimentos::~Movimentos()
{
    // An opening still pending when the object goes takes its writes back; errors are swallowed
    // because a destructor must not throw.
    if (!m_abertura)
        return;
    try {
        desfazerAbertura();
    } catch (...) {
    }
}

Query& Movimentos::dados() const
{
    // m_d.dataset is a pointer to a member of the data module, so each description picks its own
    // dataset out of the shared module.
    return *(m_dtm.*(m_d.dataset));
}

std::vector<Conta> Movimentos::lerContas()
{
    // Uses the module's separate query, so the open rows of dados() stay where they are.
    Query& q = *m_dtm.QConsulta;
    q.close();
    q.sql().clear();
    q.sql() << QStringLiteral("SELECT * FROM FIN_PLANOCONTAS WHERE FPCCODIGO LIKE :CONTA")
            << QStringLiteral("ORDER BY FPCCODIGO");
    q.setParam(QStringLiteral("CONTA"), m_d.prefixoContas);
    q.open();
    std::vector<Conta> contas;
    for (q.first(); !q.eof(); q.next())
        contas.push_back({q.fieldByName(kConta).asString(), q.fieldByName(QStringLiteral("FPCDESCRICAO")).asString()});
    q.close();
    return contas;
}

void Movimentos::abrir()
{
    Query& q = dados();
    q.close();
    // The same text again keeps its prepared statement and bound names (both
    // cards share one dataset and one text); every name it has is bound below.
    if (q.sql().lines() != m_d.sql)
        q.sql().setLines(m_d.sql);
    q.setParam(QStringLiteral("LANC"), m_codLcto);
    if (!m_d.classe.isEmpty())
        q.setParam(QStringLiteral("CLASS"), m_d.classe);
    q.open();
    q.first();
}

void Movimentos::carregar(int codLcto, int codUnid, const QString& tipo)
{
    // A pending opening is kept, not undone, before the next posting is loaded.
    if (m_abertura)
        confirmarAbertura();
    m_codLcto = codLcto;
    m_codUnid = codUnid;
    m_tipo = tipo;
    abrir();
    // The savepoint is taken after the rows are open, so undoing it returns to the rows as they
    // were loaded.
    m_abertura = std::make_unique<fb::Savepoint>(*m_dtm.Transacao);
}

Totais Movimentos::totais() const
{
    const Query& q = dados();
    Totais t;
    // A closed dataset gives zero totals; an empty one gives zero too, through value_or.
    if (!q.active())
        return t;
    t.liquido = q.aggregateSum(m_d.campoValor).value_or(Currency());
    if (!m_d.campoComJuros.isEmpty())
        t.comJuros = q.aggregateSum(m_d.campoComJuros).value_or(Currency());
    return t;
}

void Movimentos::adicionar()
{
    Query& q = dados();
    q.append();
    q.fieldByName(m_d.campoTipo).setAsString(m_tipo);
    if (!m_d.campoClassificacao.isEmpty())
        q.fieldByName(m_d.campoClassificacao).setAsString(m_d.classe);
    q.fieldByName(QStringLiteral("FLCCODIGO")).setAsInteger(m_codLcto);
    // Members whose data module leaves the unit unset start it at 0 here.
    q.fieldByName(QStringLiteral("FLCUNIDADE")).setAsInteger(m_d.gravaUnidade ? m_codUnid : 0);
    if (!m_d.contaProvisoria.isEmpty())
        q.fieldByName(kConta).setAsString(m_d.contaProvisoria);
}

bool Movimentos::alterar()
{
    Query& q = dados();
    if (!q.active() || q.isEmpty())
        return false;
    q.edit();
    return true;
}

void Movimentos::definirConta(const QString& conta)
{
    dados().fieldByName(kConta).setAsString(conta);
}

QString Movimentos::contaAtual() const
{
    return dados().fieldByName(kConta).asString();
}

void Movimentos::gravar(const QString& conta, const ValoresMovimento& v)
{
    Query& q = dados();
    q.fieldByName(kConta).setAsString(conta);
    q.fieldByName(m_d.campoValor).setAsCurrency(v.valor);
    // The amount with interest is written only when the member has the column and the reader gave
    // a value.
    if (!m_d.campoComJuros.isEmpty() && v.comJuros)
        q.fieldByName(m_d.campoComJuros).setAsCurrency(*v.comJuros);
    q.post();
}

void Movimentos::cancelarEntrada()
{
    if (dados().isEditing())
        dados().cancel();
}

bool Movimentos::excluir()
{
    Query& q = dados();
    if (!q.active() || q.isEmpty())
        return false;
    q.deleteRecord();
    return true;
}

void Movimentos::confirmarAbertura()
{
    if (!m_abertura)
        return;
    // The savepoint is moved out first, so m_abertura is already empty even if release throws and
    // nothing retries it.
    auto abertura = std::move(m_abertura);
    abertura->release();
}

void Movimentos::desfazerAbertura()
{
    // A row still in insert or edit mode is cancelled before the rollback, and the rows are
    // reopened afterwards so the dataset shows what the rollback left.
    cancelarEntrada();
    if (!m_abertura)
        return;
    auto abertura = std::move(m_abertura);
    abertura->rollback();
    abrir();
}

}  // namespace kolvar::formaspgto
