/*
 * Keeps the cheques of one posting in the finance data module's QCheque and writes them inside its
 * finance transaction, using two kinds of savepoint. carregar must come first: it sets the posting
 * and unit that abrir, adicionar and the link statements read, and it takes m_abertura, the
 * savepoint for the whole opening. gravar and excluir each take their own short savepoint, so one
 * failed cheque is rolled back alone while the opening stays open. When a failure has already
 * pushed the dataset out of its entry, the code reopens the query and puts back what was typed.
 */
#include "cheques.h"

#include <QDateTime>

#include "dataset/query.h"
#include "fb/savepoint.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "untfinancelink.h"

namespace kolvar::formaspgto {

namespace {

// An empty text is written as a null Value, so an unfilled field stores NULL rather than an empty
// string.
Value textoOuNulo(const QString& t)
{
    return t.isEmpty() ? Value() : Value(t);
}

// A present date is written as a date-time at midnight; an absent one as a null Value.
Value dataOuNula(const std::optional<QDate>& d)
{
    return d ? Value(QDateTime(*d, QTime(0, 0))) : Value();
}

// The values of the current row, calculated fields left out.
std::vector<std::pair<int, Value>> valoresDaLinha(DataSet& ds)
{
    const std::vector<FieldDef>& defs = ds.fieldDefs();
    std::vector<std::pair<int, Value>> v;
    v.reserve(defs.size());
    // Each value keeps its field index, and gravar puts it back by that index after reopening the
    // query. Calculated fields are left out, so only stored values are put back.
    for (int i = 0; i < int(defs.size()); ++i) {
        if (!defs[size_t(i)].calculated)
            v.emplace_back(i, ds.field(i).value());
    }
    return v;
}

// Links a new cheque to its posting in one statement, a link already there
// kept as it is. Kept prepared by the finance transaction: every cheque runs it.
constexpr const char* kLigacao =
    "UPDATE OR INSERT INTO FIN_LANC_CHEQUE (FLCCODIGO, FCHCODIGO, FLCUNIDADE, FCHUNIDADE)\n"
    "VALUES (:FLCCODIGO, :FCHCODIGO, :FLCUNIDADE, 0)\n"
    "MATCHING (FLCCODIGO, FCHCODIGO, FLCUNIDADE, FCHUNIDADE)";

}  // namespace

Cheques::Cheques(TDtmFinanceLink& dtm) : m_dtm(dtm) {}

Cheques::~Cheques()
{
    // An opening still pending when the object goes is taken back. Any error is swallowed, because
    // a destructor must not throw.
    if (!m_abertura)
        return;
    try {
        desfazerAbertura();
    } catch (...) {
    }
}

Query& Cheques::dados() const
{
    return *m_dtm.QCheque;
}

Query& Cheques::link() const
{
    return *m_dtm.QLancamento_Cheque;
}

void Cheques::abrir()
{
    Query& q = dados();
    // Closing before the parameters are set makes the next open run with the current posting and
    // unit.
    q.close();
    q.setParam(QStringLiteral("FLCCODIGO"), m_codLcto);
    q.setParam(QStringLiteral("FLCUNIDADE"), m_codUnid);
    q.open();
    q.first();
}

void Cheques::carregar(int codLcto, int codUnid)
{
    // An earlier opening still pending is kept before the next one begins, so at most one opening
    // savepoint exists at a time.
    if (m_abertura)
        confirmarAbertura();
    m_codLcto = codLcto;
    m_codUnid = codUnid;
    abrir();
    // The savepoint is taken after the load, so desfazerAbertura rolls back to the state just
    // loaded.
    m_abertura = std::make_unique<fb::Savepoint>(*m_dtm.Transacao);
}

Currency Cheques::total() const
{
    // An inactive query, or a sum with no value (for example, no rows), gives a zero Currency.
    return dados().active() ? dados().aggregateSum(QStringLiteral("FCHVALOR")).value_or(Currency()) : Currency();
}

ListaBancos Cheques::lerBancos()
{
    // This reuses the shared free query: its SQL is replaced and it is closed at the end.
    Query& q = *m_dtm.QConsulta;
    q.close();
    q.sql().clear();
    q.sql() << QStringLiteral("SELECT * FROM FIN_BANCO ORDER BY FBCNOME");
    q.open();
    ListaBancos bancos;
    // The three lists grow together, so index i in each one describes the same bank.
    for (q.first(); !q.eof(); q.next()) {
        bancos.codigos << q.fieldByName(QStringLiteral("FBCCODIGO")).asString();
        bancos.febraban << q.fieldByName(QStringLiteral("FBCOD_FEBRABAN")).asString();
        bancos.nomes << q.fieldByName(QStringLiteral("FBCNOME")).asString();
    }
    q.close();
    return bancos;
}

void Cheques::adicionar()
{
    Query& q = dados();
    q.append();
    q.fieldByName(QStringLiteral("FCHUNIDADE")).setAsInteger(m_codUnid);
    q.fieldByName(QStringLiteral("FCHTIPO")).setAsString(QStringLiteral("E"));
}

bool Cheques::alterar()
{
    Query& q = dados();
    // With no current row there is nothing to edit and the dataset is left alone.
    if (q.isEmpty())
        return false;
    q.edit();
    return true;
}

void Cheques::definirBanco(int codigo)
{
    dados().fieldByName(QStringLiteral("FCHBANCO")).setAsInteger(codigo);
}

void Cheques::localizarLink(int fchCodigo)
{
    Query& l = link();
    l.close();
    l.setParam(QStringLiteral("FLCCODIGO"), m_codLcto);
    l.setParam(QStringLiteral("FLCUNIDADE"), m_codUnid);
    l.setParam(QStringLiteral("FCHCODIGO"), fchCodigo);
    // FCHUNIDADE is always 0, matching what kLigacao writes.
    l.setParam(QStringLiteral("FCHUNIDADE"), 0);
    l.open();
}

void Cheques::gravar(const ValoresCheque& v)
{
    Query& q = dados();
    // The state is read before post, because post leaves insert mode.
    const bool novo = q.state() == DataSet::State::Insert;
    q.fieldByName(QStringLiteral("FCHAGENCIA")).setValue(textoOuNulo(v.agencia));
    q.fieldByName(QStringLiteral("FCHCONTACORR")).setValue(textoOuNulo(v.conta));
    q.fieldByName(QStringLiteral("FCHDATA_CONTA")).setValue(dataOuNula(v.dataConta));
    q.fieldByName(QStringLiteral("FCHCHEQUE_NRO")).setValue(v.numero ? Value(*v.numero) : Value());
    q.fieldByName(QStringLiteral("FCHEMITENTE_CPFCNPJ")).setValue(textoOuNulo(v.cpfCnpj));
    q.fieldByName(QStringLiteral("FCHEMITENTE_NOME")).setValue(textoOuNulo(v.nome));
    q.fieldByName(QStringLiteral("FCHDATA")).setValue(dataOuNula(v.data));
    q.fieldByName(QStringLiteral("FCHDATA_BOM")).setValue(dataOuNula(v.dataBom));
    q.fieldByName(QStringLiteral("FCHVALOR")).setAsCurrency(v.valor);

    // The typed values and the key are copied before post, because a rollback after a successful
    // post leaves the dataset without them.
    const auto digitado = valoresDaLinha(q);
    const int codigo = q.fieldByName(QStringLiteral("FCHCODIGO")).asInteger();
    fb::Savepoint ponto(*m_dtm.Transacao);
    try {
        q.post();
        // Only a new cheque gets a link; an edited cheque keeps the link it already has.
        if (novo) {
            fb::Statement& st = m_dtm.Transacao->statement(kLigacao);
            // The parameters are positional, in the order of kLigacao's VALUES: 0 is FLCCODIGO, 1
            // is FCHCODIGO, 2 is FLCUNIDADE.
            st.setParam(0, m_codLcto);
            st.setParam(1, codigo);
            st.setParam(2, m_codUnid);
            st.execute();
        }
        ponto.release();
    } catch (...) {
        link().close();
        ponto.rollback();
        // If post itself threw, the dataset is still editing and keeps its values. If post
        // succeeded and the link failed, the rollback removed the row and the entry has to be
        // rebuilt.
        if (!q.isEditing()) {
            // The cheque itself went through and was taken back: the entry
            // starts again from what was typed.
            try {
                abrir();
                if (novo) {
                    // A new cheque is appended again. An existing one is found by its key and put
                    // back in edit mode, and then every stored value is replayed.
                    q.append();
                } else {
                    q.locate(QStringLiteral("FCHCODIGO"), codigo);
                    q.edit();
                }
                for (const auto& [i, valor] : digitado)
                    q.field(i).setValue(valor);
            } catch (...) {
            }
        }
        throw;
    }
}

void Cheques::cancelarEntrada()
{
    if (dados().isEditing())
        dados().cancel();
}

bool Cheques::excluir()
{
    Query& q = dados();
    if (!q.active() || q.isEmpty())
        return false;
    const int codigo = q.fieldByName(QStringLiteral("FCHCODIGO")).asInteger();
    fb::Savepoint ponto(*m_dtm.Transacao);
    try {
        // The link goes before the cheque. With the shared savepoint, a failure at either step
        // undoes both.
        localizarLink(codigo);
        if (!link().isEmpty())
            link().deleteRecord();
        link().close();
        q.deleteRecord();
        ponto.release();
    } catch (...) {
        link().close();
        ponto.rollback();
        try {
            // After the rollback the code tries to make the deleted cheque current again; if the
            // dataset no longer holds it, the query is reopened and the row searched for once
            // more.
            if (!q.locate(QStringLiteral("FCHCODIGO"), codigo)) {
                abrir();
                q.locate(QStringLiteral("FCHCODIGO"), codigo);
            }
        } catch (...) {
        }
        throw;
    }
    return true;
}

void Cheques::confirmarAbertura()
{
    if (!m_abertura)
        return;
    // The pointer is moved out first, so m_abertura is already empty even if release throws.
    auto abertura = std::move(m_abertura);
    abertura->release();
}

void Cheques::desfazerAbertura()
{
    // The pending entry is cancelled before the rollback, and the reopen then shows the rows as
    // they stand after it.
    cancelarEntrada();
    if (!m_abertura)
        return;
    auto abertura = std::move(m_abertura);
    abertura->rollback();
    abrir();
}

}  // namespace kolvar::formaspgto
