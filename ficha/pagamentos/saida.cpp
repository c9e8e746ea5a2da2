/*
 * Does the database side of money out: reading each posting's net "2.01.23" sum, and booking one
 * payment out. Creditos passes the rows' distinct posting codes to lerCreditos, which runs one
 * fixed statement per batch of 128 codes. Pagar checks the request, then works under savepoints on
 * both transactions: it ensures the agents' accounts, writes the "S" posting from PlanejarSaida
 * and stores the payment row. On a throw it closes the writer's datasets and lets the savepoints
 * undo the writes.
 */
#include "saida.h"

#include <stdexcept>

#include "dataset/query.h"
#include "fb/savepoint.h"
#include "fb/statement.h"
#include "formato.h"
#include "lancamentos.h"
#include "linhapagamento.h"
#include "modulofinanceiro.h"
#include "untfinancelink.h"

namespace kolvar::pagamentos {

namespace {

using lancamentos::Agente;
using lancamentos::Lado;

// Postings per statement: the statement keeps one text (so it is prepared
// once per connection), the unused places repeat the last code.
constexpr int kPorConsulta = 128;

// The parameters' names ("L0".."L127") and the statement's text, built once:
// a ficha of 500 rows binds 512 names per read.
const std::vector<QString>& nomesParametros()
{
    static const std::vector<QString> nomes = [] {
        std::vector<QString> n;
        for (int i = 0; i < kPorConsulta; ++i)
            n.push_back(QStringLiteral("L%1").arg(i));
        return n;
    }();
    return nomes;
}

const QString& textoCreditos()
{
    static const QString texto = [] {
        QString lista;
        for (const QString& nome : nomesParametros())
            lista += (lista.isEmpty() ? QStringLiteral(":") : QStringLiteral(", :")) + nome;
        return QStringLiteral("SELECT FLCCODIGO,\n"
                              "  SUM(CASE FLITIPO_LANC WHEN 'C' THEN FLIVALOR WHEN 'D' THEN -FLIVALOR ELSE 0 END)\n"
                              "FROM FIN_LANCAMENTO_ITENS\n"
                              "WHERE FPCCODIGO = '2.01.23' AND FLCUNIDADE = 0 AND FLCCODIGO IN (%1)\n"
                              "GROUP BY FLCCODIGO")
            .arg(lista);
    }();
    return texto;
}

// A dataset an act left in the middle of an edit goes back to browsing, closed.
void largar(Query* q) noexcept
{
    try {
        // The edit is cancelled before the close. Errors are swallowed because this runs inside
        // Pagar's catch and is noexcept.
        if (q->isEditing())
            q->cancel();
        q->close();
    } catch (...) {
    }
}

}  // namespace

Saida::Saida(TDtmFinanceLink* m) : m_modulo(&ModuloFinanceiro(m)) {}

CreditosSaida Saida::Creditos(const std::vector<Pagamento>& linhas)
{
    return CreditosDasLinhas(linhas, lerCreditos(LancamentosDasLinhas(linhas)));
}

CreditoPorLancamento Saida::lerCreditos(const std::vector<int>& lancamentos)
{
    CreditoPorLancamento creditos;
    if (lancamentos.empty())
        return creditos;
    const std::vector<QString>& nomes = nomesParametros();
    fb::Statement st(m_modulo->Conexao, m_modulo->Transacao);
    st.sql() << textoCreditos();
    for (size_t inicio = 0; inicio < lancamentos.size(); inicio += kPorConsulta) {
        for (int i = 0; i < kPorConsulta; ++i)
            st.setParam(nomes[size_t(i)], lancamentos[std::min(inicio + size_t(i), lancamentos.size() - 1)]);
        st.open();
        while (st.fetch()) {
            const fb::Value credito = st.value(1);
            // A NULL sum leaves its posting out of the map, just as a posting with no "2.01.23"
            // lines is left out.
            if (!credito.isNull())
                creditos[st.value(0).toInt()] = credito.toCurrency();
        }
        st.close();
    }
    return creditos;
}

ResultadoSaida Saida::Pagar(const ValoresFicha& f, const PedidoSaida& pedido, const QDateTime& agora)
{
    using Desfecho = ResultadoSaida::Desfecho;
    ResultadoSaida r;
    if (pedido.saida.isEmpty())
        return r;
    if (const std::optional<QString> recusa = ConferirSaida(pedido, f.CodProprietario, f.CodLoja)) {
        r.desfecho = Desfecho::Recusado;
        r.recusa = *recusa;
        return r;
    }
    // This runs after the refusals, so an invalid request is refused even when there is nothing to
    // pay. A zero total gives Nada.
    if (pedido.total() <= Currency())
        return r;

    const bool cliente = pedido.doCliente();
    const QString historico = HistoricoSaida(pedido.troco(), f.LblProcesso, f.LblFicha, f.Placa);
    const QString recurso = RecursoSaida(pedido.dinheiro, pedido.cheque);

    // From here every write of this payment out is taken back together
    // unless all of it is written.
    fb::Savepoints marca({m_modulo->Transacao, m_modulo->TransacaoKolvar});
    try {
        lancamentos::PlanoDeContas contas(*m_modulo->QPlanoContas);
        // Each side's account is ensured whenever its code exists, whether or not that side is the
        // one paid.
        if (f.CodProprietario != 0)
            contas.garantirAgente(Agente::Cliente, f.CodProprietario, f.NomeProprietario);
        if (f.CodLoja != 0)
            contas.garantirAgente(Agente::Loja, f.CodLoja, f.NomeLoja);
        // Change debits "2.01.23" in PlanejarSaida, so the empty agent account is never used.
        const QString contaAgente =
            pedido.troco() ? QString()
                           : lancamentos::ContaAgente(cliente ? Agente::Cliente : Agente::Loja,
                                                      cliente ? f.CodProprietario : f.CodLoja);

        lancamentos::Cabecalho cabecalho;
        // The posting is dated at midnight of the day, while the row's cadastro keeps the full
        // time.
        cabecalho.data = QDateTime(agora.date(), QTime(0, 0));
        cabecalho.historico = historico;
        cabecalho.tipo = QStringLiteral("S");
        cabecalho.recurso = recurso;
        lancamentos::Lancamento lancamento = lancamentos::Lancamento::criar(cabecalho, m_modulo);
        for (const LinhaPlano& l : PlanejarSaida(pedido, contaAgente))
            lancamento.acrescentar(l.conta, l.lado == QLatin1String("D") ? Lado::Debito : Lado::Credito, l.valor);
        lancamento.fechar();
        r.codLcto = lancamento.codigo();

        NovaLinhaPagamento linha;
        linha.processoData = f.ProcessoData;
        linha.processoNro = f.ProcessoNro;
        linha.historico = historico;
        // Money out is a negative row: 70,00 paid is stored as -70,00.
        linha.valor = -pedido.total();
        linha.usuario = f.Usuario;
        linha.cadastro = agora;
        linha.tipo = pedido.destino;
        linha.financeiro = r.codLcto;
        const int codigo = GravarLinhaPagamento(linha, m_modulo);
        // The release comes only once the posting and its row are both written, so a throw before
        // this point takes both back.
        marca.release();

        Pagamento& p = r.linha;
        p.data = formato::data(agora.date());
        p.es = QStringLiteral("S");
        p.agente = cliente ? QStringLiteral("CLIENTE") : QStringLiteral("LOJA");
        p.historico = historico;
        p.usuario = f.Usuario;
        p.recurso = recurso;
        p.valor = -pedido.total();
        p.codigo = QString::number(codigo);
        p.lancamento = QString::number(r.codLcto);
    } catch (...) {
        // Each of the posting writer's datasets may be left mid-edit. Each is cancelled and closed
        // before the exception goes on.
        for (Query* q : {m_modulo->QPlanoContas, m_modulo->QLancamento, m_modulo->QLancamentoItens})
            largar(q);
        throw;  // the savepoints take the writes back
    }
    r.desfecho = Desfecho::Lancado;
    return r;
}

}  // namespace kolvar::pagamentos
