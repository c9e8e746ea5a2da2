/*
 * Carries out the undoing of one payment row on the finance data module's two transactions.
 * Executar checks the screen's copy of the row, asks the clerk only when the posting is to be
 * reversed, and takes a savepoint in both transactions. It then locks and rechecks the posting and
 * the stored row, credits the complement, and either reverses or removes. A refusal or a throw
 * before the release leaves the savepoint to take every write back.
 */
#include "estorno.h"

#include <stdexcept>

#include "dataset/query.h"
#include "fb/savepoint.h"
#include "fb/statement.h"
#include "lancamentos.h"
#include "linhapagamento.h"
#include "modulofinanceiro.h"
#include "untfinancelink.h"

namespace kolvar::pagamentos {

namespace {

using Desfecho = ResultadoEstorno::Desfecho;

// A refusal keeps the row's index so the screen can tell which entry the message is about.
ResultadoEstorno recusa(int indice, const QString& mensagem)
{
    ResultadoEstorno r;
    r.desfecho = Desfecho::Recusado;
    r.indice = indice;
    r.mensagem = mensagem;
    return r;
}

// Runs one statement of the act (a write, or a read whose rows are not needed).
void executar(fb::Connection* c, fb::Transaction* t, std::initializer_list<QString> linhas,
              std::initializer_list<std::pair<QString, fb::Value>> params)
{
    // Each call builds, binds and runs its own statement and closes it on leaving, so no statement
    // stays open between steps of the act.
    fb::Statement st(c, t);
    for (const QString& l : linhas)
        st.sql() << l;
    for (const auto& p : params)
        st.setParam(p.first, p.second);
    st.execute();
}

}  // namespace

// Every statement of the act runs on this module's connections and transactions.
Estorno::Estorno(TDtmFinanceLink* m) : m_modulo(&ModuloFinanceiro(m)) {}

ResultadoEstorno Estorno::Executar(const ValoresFicha& f, const PerguntasEstorno& perguntas, const QDateTime& agora)
{
    ResultadoEstorno r;
    const int i = f.selecionado;
    // An index outside the rows returns Nenhum with indice -1: nothing was checked and nothing is
    // written.
    if (i < 0 || i >= int(f.pagamentos.size()))
        return r;
    r.indice = i;
    const Pagamento& entrada = f.pagamentos[size_t(i)];
    // Only the exact text "S" allows undoing; any other value is refused before the database is
    // touched.
    if (entrada.estornavel != QLatin1String("S"))
        return recusa(i, kNaoEstornavel);
    if (SaldoImpedeEstorno(f.pagamentos, i))
        return recusa(i, kAvisoSaldoNegativo);

    const ModoEstorno modo = ModoDe(entrada);
    // A callback left unset counts as a no, so a caller that supplies no questions gets Cancelado
    // rather than an unasked reversal.
    if (modo == ModoEstorno::Estornar) {
        if (!perguntas.autorizar || !perguntas.autorizar()
            || !perguntas.confirmar || !perguntas.confirmar(TextoConfirmacao(entrada))) {
            r.desfecho = Desfecho::Cancelado;
            return r;
        }
    }

    bool ok = false;
    // A posting code that is not a number leaves estado at its defaults (existe false), and the
    // act is refused as kLancamentoSumiu without a query.
    const int lancamento = entrada.lancamento.toInt(&ok);
    // Taken before the first locking read; every return below that does not reach release leaves
    // these savepoints to roll back.
    fb::Savepoints marca({m_modulo->Transacao, m_modulo->TransacaoKolvar});

    // What others committed since the ficha was opened, and their pending work
    // (a lock conflict is thrown): checked on the rows the act changes.
    const EstadoLancamento estado = ok ? travarLancamento(lancamento) : EstadoLancamento{};
    if (!estado.existe)
        return recusa(i, kLancamentoSumiu);
    if (estado.estornado)
        return recusa(i, kEstornoJaFeito);
    // Reversal expects an authorised posting and removal an unauthorised one; a mismatch means the
    // authorization changed after the screen read the row.
    if (estado.autorizado != (modo == ModoEstorno::Estornar))
        return recusa(i, kAutorizacaoMudou);
    // Only a stored entry has an LCRENAVAM_PAGAMENTO row to lock. LPGESTORNO null or 0 reads as
    // not reversed; any other value, such as 57, names an earlier reversal.
    if (entrada.gravado()) {
        fb::Statement st(m_modulo->ConexaoKolvar, m_modulo->TransacaoKolvar);
        st.sql() << QStringLiteral("SELECT LPGESTORNO FROM LCRENAVAM_PAGAMENTO WHERE LPGCODIGO = :LPGCODIGO WITH LOCK");
        st.setParam(QStringLiteral("LPGCODIGO"), entrada.codigo.toInt());
        st.open();
        const bool existe = st.fetch();
        const bool estornado = existe && !st.value(0).isNull() && st.value(0).toInt() != 0;
        st.close();
        if (!existe)
            return recusa(i, kPagamentoSumiu);
        if (estornado)
            return recusa(i, kEstornoJaFeito);
    }

    // The complement is credited first, whichever mode follows. A LancamentoRecusado becomes a
    // refusal with its message; any other exception propagates.
    try {
        creditarComplemento(f, entrada, lancamento);
        if (modo == ModoEstorno::Estornar) {
            int codigoNovo = 0;
            r.lancamento = estornar(f, entrada, lancamento, agora, codigoNovo);
            // A return of 0 is a posting without lines. The writes already made, MarcarEstornado
            // and the complement included, are undone with the savepoint.
            if (r.lancamento == 0)
                return recusa(i, kLancamentoSemItens);
            r.linha = LinhaDoEstorno(entrada, agora.date(), f.Usuario, codigoNovo, r.lancamento);
            r.desfecho = Desfecho::Estornado;
        } else {
            remover(entrada, lancamento);
            r.desfecho = Desfecho::Removido;
        }
    } catch (const lancamentos::LancamentoRecusado& e) {
        return recusa(i, e.mensagem());
    }
    // Reached only when every write succeeded; nothing is committed here.
    marca.release();
    return r;
}

// Locks the posting of unit 0 in the finance transaction. Authorised only when FLCAUTORIZADO trims
// to "S"; reversed when FLCESTORNO holds any non-blank text. No row leaves existe false.
Estorno::EstadoLancamento Estorno::travarLancamento(int codigo)
{
    fb::Statement st(m_modulo->Conexao, m_modulo->Transacao);
    st.sql() << QStringLiteral("SELECT FLCAUTORIZADO, FLCESTORNO FROM FIN_LANCAMENTO")
             << QStringLiteral("WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = 0 WITH LOCK");
    st.setParam(QStringLiteral("FLCCODIGO"), codigo);
    st.open();
    EstadoLancamento e;
    if (st.fetch()) {
        e.existe = true;
        e.autorizado = st.value(0).toString().trimmed() == QLatin1String("S");
        e.estornado = !st.value(1).isNull() && !st.value(1).toString().trimmed().isEmpty();
    }
    st.close();
    return e;
}

// Marks the entry's posting reversed, mirrors it, sets its cheques to status 7, stores the
// reversal's payment row and links the entry to it. Returns the mirror posting's code, or 0 when
// there was nothing to mirror; codigoNovo receives the new row's LPGCODIGO.
int Estorno::estornar(const ValoresFicha& f, const Pagamento& entrada, int lancamento, const QDateTime& agora,
                      int& codigoNovo)
{
    // The mirror runs the other way: an entry "E" gives a posting of type "S", any other entry
    // gives "E".
    const bool entrou = entrada.es == QLatin1String("E");
    const QString historico = QStringLiteral("ESTORNO: ") + entrada.historico;

    lancamentos::MarcarEstornado(lancamento, m_modulo);
    lancamentos::Cabecalho c;
    c.data = agora;
    c.historico = historico;
    c.tipo = entrou ? QStringLiteral("S") : QStringLiteral("E");
    c.recurso = QStringLiteral("ESTORNO");
    c.autorizado = true;
    c.estornado = true;
    // A posting without lines has nothing to mirror: no reversal row may be
    // left without a posting, so the act is refused (the caller rolls back).
    const int espelho = lancamentos::Espelhar(lancamento, c, m_modulo);
    if (espelho == 0)
        return 0;

    executar(m_modulo->Conexao, m_modulo->Transacao,
             {QStringLiteral("UPDATE FIN_CHEQUE SET FCHSTATUS = 7 WHERE EXISTS (SELECT 1 FROM FIN_LANC_CHEQUE LC"),
              QStringLiteral("  WHERE LC.FCHCODIGO = FIN_CHEQUE.FCHCODIGO AND LC.FCHUNIDADE = FIN_CHEQUE.FCHUNIDADE"),
              QStringLiteral("  AND LC.FLCCODIGO = :FLCCODIGO AND LC.FLCUNIDADE = 0)")},
             {{QStringLiteral("FLCCODIGO"), lancamento}});

    const Currency v = entrada.valor.abs();
    NovaLinhaPagamento linha;
    linha.processoData = f.ProcessoData;
    linha.processoNro = f.ProcessoNro;
    linha.historico = historico;
    // The amount's sign follows the entry's direction, not its stored sign. For example, an entry
    // "E" of 150,00 or -150,00 gives -150,00, and an entry "S" gives +150,00.
    linha.valor = entrou ? -v : v;
    linha.usuario = f.Usuario;
    // The row keeps only the day of `agora`, at midnight, while the mirror posting keeps the full
    // time.
    linha.cadastro = QDateTime(agora.date(), QTime(0, 0));
    linha.tipo = entrada.agente;
    linha.financeiro = espelho;
    codigoNovo = GravarLinhaPagamento(linha, m_modulo);
    // One way only: the entry names its reversal.
    if (entrada.gravado())
        executar(m_modulo->ConexaoKolvar, m_modulo->TransacaoKolvar,
                 {QStringLiteral("UPDATE LCRENAVAM_PAGAMENTO SET LPGESTORNO = :LPGESTORNO WHERE LPGCODIGO = :LPGCODIGO")},
                 {{QStringLiteral("LPGESTORNO"), codigoNovo}, {QStringLiteral("LPGCODIGO"), entrada.codigo.toInt()}});
    return espelho;
}

// Removes the posting and everything that names it, in this order: cheque links, cheques, cards,
// deposits and financings, then the posting, then the stored payment row.
void Estorno::remover(const Pagamento& entrada, int lancamento)
{
    fb::Connection* c = m_modulo->Conexao;
    fb::Transaction* t = m_modulo->Transacao;
    const std::pair<QString, fb::Value> codigo{QStringLiteral("FLCCODIGO"), lancamento};

    // Cheques: the link rows first, then every cheque no other posting names.
    std::vector<std::pair<int, int>> cheques;
    {
        fb::Statement st(c, t);
        st.sql() << QStringLiteral("SELECT FCHCODIGO, FCHUNIDADE FROM FIN_LANC_CHEQUE")
                 << QStringLiteral("WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = 0");
        st.setParam(codigo.first, codigo.second);
        st.open();
        while (st.fetch())
            cheques.emplace_back(st.value(0).toInt(), st.value(1).toInt());
        st.close();
    }
    if (!cheques.empty()) {
        executar(c, t, {QStringLiteral("DELETE FROM FIN_LANC_CHEQUE WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = 0")},
                 {codigo});
        // A cheque still linked to another posting fails NOT EXISTS and stays.
        for (const auto& [cheque, unidade] : cheques)
            executar(c, t,
                     {QStringLiteral("DELETE FROM FIN_CHEQUE WHERE FCHCODIGO = :FCHCODIGO AND FCHUNIDADE = :FCHUNIDADE"),
                      QStringLiteral("AND NOT EXISTS (SELECT 1 FROM FIN_LANC_CHEQUE LC WHERE LC.FCHCODIGO = :FCHCODIGO"),
                      QStringLiteral("  AND LC.FCHUNIDADE = :FCHUNIDADE)")},
                     {{QStringLiteral("FCHCODIGO"), cheque}, {QStringLiteral("FCHUNIDADE"), unidade}});
    }
    // Cards, deposits and financings of this posting (unit 0: a posting of
    // another unit with the same code is someone else's).
    for (const char* tabela : {"FIN_CARTAO", "FIN_DEPOSITO_BANCO", "FIN_FINANCIAMENTO"})
        executar(c, t,
                 {QStringLiteral("DELETE FROM %1 WHERE FLCCODIGO = :FLCCODIGO AND FLCUNIDADE = 0")
                      .arg(QLatin1String(tabela))},
                 {codigo});
    // The posting, its lines with it: none may stay without its header.
    lancamentos::Apagar(lancamento, m_modulo);
    // The payment row, when the entry was stored; a row added on screen and
    // not saved yet has none.
    if (entrada.gravado())
        executar(m_modulo->ConexaoKolvar, m_modulo->TransacaoKolvar,
                 {QStringLiteral("DELETE FROM LCRENAVAM_PAGAMENTO WHERE LPGCODIGO = :LPGCODIGO")},
                 {{QStringLiteral("LPGCODIGO"), entrada.codigo.toInt()}});
}

// Sums this posting's credit lines of unit 0 on the side's credit account. SUM over no lines gives
// null, read as not credited, and then the complement is left untouched.
void Estorno::creditarComplemento(const ValoresFicha& f, const Pagamento& entrada, int lancamento)
{
    // Only a posting that credited the side's credit account changes the
    // credit the complement holds; it then keeps what the totals show.
    fb::Statement st(m_modulo->Conexao, m_modulo->Transacao);
    st.sql() << QStringLiteral("SELECT SUM(FLIVALOR) FROM FIN_LANCAMENTO_ITENS WHERE")
             << QStringLiteral("FLCCODIGO=:FLCCODIGO AND FLCUNIDADE=:FLCUNIDADE AND")
             << QStringLiteral("FLITIPO_LANC=:FLITIPO_LANC AND FPCCODIGO=:FPCCODIGO");
    st.setParam(QStringLiteral("FLCCODIGO"), lancamento);
    st.setParam(QStringLiteral("FLCUNIDADE"), 0);
    st.setParam(QStringLiteral("FLITIPO_LANC"), QStringLiteral("C"));
    st.setParam(QStringLiteral("FPCCODIGO"), QStringLiteral("2.01.23"));
    st.open();
    st.fetch();
    const bool creditou = !st.value(0).isNull() && st.value(0).toCurrency() > Currency();
    st.close();
    if (!creditou)
        return;

    // The complement query is reopened for this ficha's process. When no complement row exists,
    // nothing is written.
    Query& q = *m_modulo->QComplemento;
    q.close();
    q.setParam(QStringLiteral("LCOPROCESSO_DATA"), f.ProcessoData);
    q.setParam(QStringLiteral("LCOPROCESSO_NRO"), f.ProcessoNro);
    q.open();
    if (!q.isEmpty()) {
        q.edit();
        // The entry's side is chosen by doCliente. The column receives the credit the totals show
        // once this entry is gone, not the old credit minus the posting's amount.
        q.fieldByName(entrada.doCliente() ? QStringLiteral("LCOCREDITO_CLIENTE") : QStringLiteral("LCOCREDITO_LOJA"))
            .setAsCurrency(CreditoDoLadoSemAEntrada(f.totais, entrada));
        q.post();
    }
    q.close();
}

}  // namespace kolvar::pagamentos
