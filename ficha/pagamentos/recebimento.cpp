/*
 * Runs a receipt against the finance data module. It checks the request, sets savepoints in both
 * transactions, makes sure the agents' accounts exist and opens a posting header. The caller's
 * chooser and its method dialogs then write their rows, and those rows are read back and checked
 * against the chosen amounts. When they agree, it plans the lines with the pure rules, posts them,
 * adds any surplus to the complement's credit and releases the savepoints; otherwise it rolls them
 * back. The chooser has to come after the header, because it is given the posting's code and unit.
 */
#include "recebimento.h"

#include <QDateTime>

#include "dataset/query.h"
#include "fb/savepoint.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "formato.h"
#include "lancamentos.h"
#include "modulofinanceiro.h"
#include "untfinancelink.h"
#include "untfuncoes.h"

namespace kolvar::pagamentos {

namespace {

using lancamentos::Agente;
using lancamentos::Lado;
using lancamentos::Modo;

// Only kAgenteCliente maps to the client; every other index maps to the shop.
Agente agenteDe(int indice)
{
    return indice == kAgenteCliente ? Agente::Cliente : Agente::Loja;
}

}  // namespace

// ModuloFinanceiro falls back to the loaded DtmFinanceLink and throws when neither exists, so
// m_modulo is never null.
Recebimento::Recebimento(TDtmFinanceLink* m) : m_modulo(&ModuloFinanceiro(m)) {}

ResultadoRecebimento Recebimento::Receber(const ValoresFicha& f, const EscolherFormas& escolher, const QDate& hoje)
{
    using Desfecho = ResultadoRecebimento::Desfecho;
    ResultadoRecebimento r;
    // This is checked before the savepoints are set, so a refusal writes nothing and keeps the
    // default Recusado outcome.
    r.recusa = ConferirPedido({f.historico, f.valor, f.agente, f.CodProprietario, f.CodLoja});
    if (r.recusa)
        return r;

    const Currency valor = RetornarMoeda(f.valor);
    const bool cliente = f.agente == kAgenteCliente;
    // A caller may pass the side's balance already counted; otherwise it is summed over that
    // agent's rows.
    const Currency saldo = f.saldoDoAgente ? *f.saldoDoAgente : SaldoDoLado(f.pagamentos, f.textoAgente);
    const Currency total = TotalDoLado(cliente ? f.totalCliente : f.totalLoja);
    const QString contaAgente = lancamentos::ContaAgente(agenteDe(f.agente), cliente ? f.CodProprietario : f.CodLoja);

    // From here every write of this receipt, the method dialogs' included,
    // is taken back together unless it posts.
    fb::Savepoints marca({m_modulo->Transacao, m_modulo->TransacaoKolvar});

    lancamentos::PlanoDeContas contas(*m_modulo->QPlanoContas);
    // Both agents' accounts are ensured, not only the paying side's; a zero code skips its side.
    if (f.CodProprietario != 0)
        contas.garantirAgente(Agente::Cliente, f.CodProprietario, f.NomeProprietario);
    if (f.CodLoja != 0)
        contas.garantirAgente(Agente::Loja, f.CodLoja, f.NomeLoja);

    lancamentos::Cabecalho cabecalho;
    // The header is dated at midnight of hoje.
    cabecalho.data = fb::Value::localDateTime(hoje, QTime(0, 0));
    cabecalho.historico = f.historico;
    cabecalho.tipo = QStringLiteral("E");
    lancamentos::Lancamento lancamento = lancamentos::Lancamento::criar(cabecalho, m_modulo);

    // The dialogs attach their rows to this posting's code and unit, inside the savepoints.
    const FormasRecebidas formas = escolher(valor, lancamento.codigo(), lancamento.unidade());
    const MovimentosRecebidos movimentos = lerMovimentos(lancamento.codigo(), lancamento.unidade());
    switch (ConferirFormas(valor, formas, movimentos)) {
    case ConferenciaFormas::Abandonado:
        marca.rollback();
        r.desfecho = Desfecho::Abandonado;
        return r;
    case ConferenciaFormas::NaoConfere:
        marca.rollback();
        r.desfecho = Desfecho::NaoConfere;
        return r;
    case ConferenciaFormas::Confere:
        break;
    }

    // Lines are posted in plan order; lado "D" is a debit and any other value is a credit, while
    // somar picks Somar over Definir.
    r.plano = PlanejarRecebimento({saldo, total, valor, formas, movimentos, contaAgente});
    for (const LinhaPlano& l : r.plano.linhas)
        lancamento.lancar(l.conta, l.lado == QLatin1String("D") ? Lado::Debito : Lado::Credito, l.valor,
                          l.somar ? Modo::Somar : Modo::Definir);
    if (!r.plano.tags.isEmpty())
        lancamento.acrescentarRecurso(r.plano.tags);
    // Only a surplus over the side's total reaches the complement, in the same registry
    // transaction as the posting.
    if (r.plano.credito > Currency())
        creditarComplemento(f, r.plano.credito);
    lancamento.fechar();

    // The row keeps codigo "0", autorizado "N" and estornavel "S" from its defaults until the
    // ficha's save stores it.
    Pagamento& p = r.linha;
    p.data = formato::data(hoje);
    p.es = QStringLiteral("E");
    p.agente = f.textoAgente;
    p.historico = f.historico.trimmed();
    p.usuario = f.Usuario;
    p.recurso = lancamento.recurso();
    p.valor = valor;
    p.lancamento = QString::number(lancamento.codigo());
    // Release is the last database step, after fechar, so anything thrown earlier leaves the
    // savepoints unreleased.
    marca.release();

    r.codLcto = lancamento.codigo();
    r.desfecho = Desfecho::Lancado;
    return r;
}

MovimentosRecebidos Recebimento::lerMovimentos(int codLcto, int codUnid)
{
    // The rows the method dialogs wrote for the posting, each kind in the
    // order it was entered. Kept by the finance transaction: prepared once.
    static const char* const kMovimentos =
        "SELECT 1 AS TIPO, CH.FCHCODIGO AS CODIGO, CAST(NULL AS VARCHAR(18)) AS CONTA,\n"
        "  CAST(NULL AS CHAR(1)) AS CLASSE, CH.FCHVALOR AS VALOR, CH.FCHVALOR AS COM_JUROS\n"
        "FROM FIN_LANC_CHEQUE LC JOIN FIN_CHEQUE CH\n"
        "  ON CH.FCHCODIGO = LC.FCHCODIGO AND CH.FCHUNIDADE = LC.FCHUNIDADE\n"
        "WHERE LC.FLCCODIGO = :FLCCODIGO AND LC.FLCUNIDADE = :FLCUNIDADE\n"
        "UNION ALL\n"
        "SELECT 2, FCTCODIGO, FPCCODIGO, FCTCLASSIFICACAO, FCTVALOR, FCTVALOR_COM_JUROS\n"
        "FROM FIN_CARTAO WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE\n"
        "UNION ALL\n"
        "SELECT 3, FDBCODIGO, FPCCODIGO, NULL, RDBVALOR, RDBVALOR\n"
        "FROM FIN_DEPOSITO_BANCO WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE\n"
        "UNION ALL\n"
        "SELECT 4, FINCODIGO, FPCCODIGO, NULL, FINVALOR, FINVALOR_COM_JUROS\n"
        "FROM FIN_FINANCIAMENTO WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = :FLCUNIDADE\n"
        "ORDER BY 1, 2";
    // The statement is looked up by its text on the finance transaction, so later receipts reuse
    // it.
    fb::Statement& st = m_modulo->Transacao->statement(kMovimentos);
    st.setParam(0, codLcto);   // :FLCCODIGO
    st.setParam(1, codUnid);   // :FLCUNIDADE
    st.open();
    MovimentosRecebidos m;
    while (st.fetch()) {
        const QString conta = st.value(2).toString().trimmed();
        // A NULL amount counts as zero instead of failing the conversion.
        const Currency valor = st.value(4).isNull() ? Currency() : st.value(4).toCurrency();
        const Currency comJuros = st.value(5).isNull() ? Currency() : st.value(5).toCurrency();
        // The first column names the source: 1 is a cheque (amount only), 2 a card with account
        // and classification, 3 a deposit, and anything else a financing.
        switch (st.value(0).toInt()) {
        case 1: m.cheques.push_back(valor); break;
        case 2: m.cartoes.push_back({conta, st.value(3).toString().trimmed(), valor, comJuros}); break;
        case 3: m.depositos.push_back({conta, valor}); break;
        default: m.financiamentos.push_back({conta, valor, comJuros}); break;
        }
    }
    st.close();
    return m;
}

void Recebimento::creditarComplemento(const ValoresFicha& f, Currency credito)
{
    // Through the finance data module's registry side, so that the credit is
    // committed or rolled back with the posting. No complement row: only the
    // "2.01.23" line holds the credit.
    // One statement on the one column: the rest of the row stays as another
    // clerk may have left it, and no row means nothing to credit. One text
    // per side's column, kept by the registry transaction (made once).
    const auto texto = [](int agente) {
        return QStringLiteral("UPDATE LCRENAVAM_COMPLEMENTO SET %1 = COALESCE(%1, 0) + :CREDITO\n"
                              "WHERE LCOPROCESSO_DATA = :LCOPROCESSO_DATA AND LCOPROCESSO_NRO = :LCOPROCESSO_NRO")
            .arg(ColunaCredito(agente))
            .toLatin1();
    };
    // Both texts are built once, on the first call.
    static const QByteArray kCliente = texto(kAgenteCliente), kLoja = texto(kAgenteLoja);
    const QByteArray& doLado = f.agente == kAgenteCliente ? kCliente : kLoja;
    fb::Statement& st = m_modulo->TransacaoKolvar->statement(doLado.constData());
    st.setParam(0, credito);          // :CREDITO
    st.setParam(1, f.ProcessoData);   // :LCOPROCESSO_DATA
    st.setParam(2, f.ProcessoNro);    // :LCOPROCESSO_NRO
    st.execute();
}

}  // namespace kolvar::pagamentos
