/*
 * Saves a process ficha inside the finance transaction in a fixed order: confirm the ficha loaded
 * this process and lock its row, refuse if others changed it, then write the complement, the
 * observation, the budget rows, the agents' accounts, the budget postings, the new payments and
 * the access log. All of it runs under one savepoint that is rolled back on any exception, after
 * which the exception goes on to the caller. CdsCaixa and CdsEstorno carry the movements
 * gravarOrcamento plans to lancarOrcamento, so they are emptied at the start of each save. The
 * commit follows through TransacoesFicha; v.lido takes what was saved when the commit stored it,
 * and payment codes set during this save go back to "0" when nothing was stored.
 */
#include "fichagravacao.h"

#include <QDateTime>

#include "dataset/memtable.h"
#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "fb/savepoint.h"
#include "fb/transaction.h"
#include "formato.h"
#include "lancamentos.h"
#include "transacoesficha.h"
#include "message_service.h"
#include "untconexao.h"
#include "untdados.h"
#include "untfinancelink.h"
#include "untfuncoes.h"

namespace kolvar::gravacao {

namespace {

// A date column from a masked field's text: no date for an empty field; a
// partly typed one throws the conversion error.
Value dataDoTexto(const QString& texto)
{
    const std::optional<QDate> d = formato::lerData(texto);
    return d ? Value(*d) : Value();
}

void cancelarEdicao(DataSet* ds) noexcept
{
    // Called while unwinding, so it must not throw; a null dataset is skipped.
    if (ds && ds->isEditing())
        ds->cancel();
}

}  // namespace

// CONTA holds up to 18 characters; a null amount column means that side has no value, which
// movimentos reads back as an empty optional. FichaGravacao owns the table and deletes it in its
// destructor.
static MemTable* novaTabelaMovimento(const char* nome)
{
    auto* t = new MemTable;
    t->setObjectName(QString::fromLatin1(nome));
    t->addField(QStringLiteral("CONTA"), FieldType::String, 18);
    t->addField(QStringLiteral("VALOR_LOJA"), FieldType::Currency);
    t->addField(QStringLiteral("VALOR_CLIENTE"), FieldType::Currency);
    t->open();
    return t;
}

// The message names every difference, joined with ", ".
ConflitoDeEdicao::ConflitoDeEdicao(const QStringList& diferencas)
    : std::runtime_error(QStringLiteral("Outro usuário alterou este processo depois que esta ficha o abriu (%1).\r"
                                        "Nada foi gravado: feche a ficha e abra o processo novamente.")
                             .arg(diferencas.join(QStringLiteral(", ")))
                             .toStdString())
    , m_diferencas(diferencas)
{
}

SemAgenteNoOrcamento::SemAgenteNoOrcamento(bool cliente)
    : std::runtime_error(cliente ? "O processo não tem proprietário: o valor do cliente no orçamento não pode ser "
                                   "lançado. Nada foi gravado."
                                 : "O processo não tem loja: o valor da loja no orçamento não pode ser lançado. "
                                   "Nada foi gravado.")
{
}

FichaGravacao::FichaGravacao()
    : CdsCaixa(novaTabelaMovimento("CdsCaixa"))
    , CdsEstorno(novaTabelaMovimento("CdsEstorno"))
{
}

FichaGravacao::~FichaGravacao()
{
    delete CdsCaixa;
    delete CdsEstorno;
}

// An inactive dataset gives an empty list; otherwise one item per row, read by row index rather
// than by moving through the rows.
std::vector<ItemTela> ItensOrcamento(DataSet& cds)
{
    std::vector<ItemTela> itens;
    if (!cds.active())
        return itens;
    const int codigo = cds.fieldIndex(QStringLiteral("CODIGO"));
    const int loja = cds.fieldIndex(QStringLiteral("VALOR_LOJA"));
    const int cliente = cds.fieldIndex(QStringLiteral("VALOR_CLIENTE"));
    for (int row = 0; row < cds.recordCount(); ++row)
        itens.push_back({cds.valueAt(row, codigo).toInt(), cds.valueAt(row, loja).toCurrency(),
                         cds.valueAt(row, cliente).toCurrency()});
    return itens;
}

ResultadoGravacao FichaGravacao::Gravar(FichaValores& v, const std::function<void()>& entrarEmBrowse)
{
    // No process key: nothing is written, the screen goes back to browsing, the data module's
    // pending changes are undone, and the caller gets SemProcesso.
    if (v.ProcessoData.isEmpty() || v.ProcessoNro == 0) {
        if (entrarEmBrowse)
            entrarEmBrowse();
        DtmDados->Desfazer();
        mostrarErro(QStringLiteral("Ocorreu um erro ao gravar processo. Operação cancelada!"));
        return ResultadoGravacao::SemProcesso;
    }

    QList<int> pagamentosGravados;
    ProcessoLido gravado;
    {
        // Everything from here to release() is undone as one unit by rollback().
        std::unique_ptr<fb::Savepoints> marca = TransacoesFicha::Marcar();
        try {
            travarEConferir(v);
            gravarComplemento(v);
            gravarObservacao(v);
            // Cleared because a previous save on this object may have left rows that
            // lancarOrcamento would post again.
            CdsCaixa->emptyDataSet();
            CdsEstorno->emptyDataSet();
            gravarOrcamento(v);
            criarContas(v);
            lancarOrcamento(v);
            gravarPagamentos(v, pagamentosGravados);
            // An edit appends its change log, an inclusion appends the "INCLUIU O PROCESSO" line;
            // any other state writes no log.
            if (v.estado == EstadoEdicao::Alteracao)
                GravarLogs(v);
            else if (v.estado == EstadoEdicao::Inclusao)
                gravarInclusao(v);
            // What the commit will make durable: this save's rows over what
            // is committed (nobody else saves this process meanwhile).
            gravado = LerProcesso(*DtmFinanceLink->ConexaoKolvar, *DtmFinanceLink->TransacaoKolvar, v.ProcessoData,
                                  v.ProcessoNro);
            // Keeps this save's writes in the finance transaction; nothing is durable until
            // comitar commits.
            marca->release();
        } catch (...) {
            // Every dataset this save may have left in edit or insert state is cancelled before
            // the savepoint is rolled back.
            for (DataSet* ds : std::initializer_list<DataSet*>{
                     DtmFinanceLink->QComplemento, DtmFinanceLink->QOrcamento, DtmFinanceLink->QPlanoContas,
                     DtmFinanceLink->QLancamento, DtmFinanceLink->QLancamentoItens, DtmFinanceLink->QPagamento,
                     DtmDados->QAcesso})
                cancelarEdicao(ds);
            marca->rollback();
            // Payments stored by this attempt count as unsaved again, so the next save writes them
            // anew.
            for (int i : pagamentosGravados)
                (*v.PgtoCodigos)[i] = QStringLiteral("0");
            throw;
        }
    }

    if (entrarEmBrowse)
        entrarEmBrowse();
    // Reached only when every step succeeded.
    return comitar(v, pagamentosGravados, gravado);
}

void FichaGravacao::travarEConferir(const FichaValores& v)
{
    // The comparison below needs the snapshot of this very process; any other key stops the save
    // before anything is locked or written.
    if (!v.lido || !v.lido->lido || v.lido->ProcessoData != v.ProcessoData || v.lido->ProcessoNro != v.ProcessoNro)
        throw std::runtime_error("Esta ficha não carregou o processo que ia gravar. Nada foi gravado.");

    // The process row is taken for the rest of the save (it is written in
    // step 2 anyway): a second save of the same process, on any workstation,
    // waits for no one and is told at once (nowait), and nobody changes what
    // is compared below before this save commits.
    fb::Statement trava(DtmFinanceLink->ConexaoKolvar, DtmFinanceLink->TransacaoKolvar);
    // Firebird locks the rows as they are fetched, so the loop reads them all; with the finance
    // transaction holding the lock, a second save of the same process fails at once instead of
    // waiting.
    trava.sql() << QStringLiteral("SELECT LRPROCESSO_NRO FROM LCRENAVAM")
                << QStringLiteral("WHERE LRPROCESSO_DATA = :PDATA AND LRPROCESSO_NRO = :PNRO WITH LOCK");
    trava.setParam(QStringLiteral("PDATA"), v.ProcessoData);
    trava.setParam(QStringLiteral("PNRO"), v.ProcessoNro);
    trava.open();
    while (trava.fetch()) {
    }
    trava.close();

    // What others committed, apart from what this ficha has pending.
    fb::Transaction leitura(DtmFinanceLink->ConexaoKolvar,
                            {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                             QStringLiteral("nowait")});
    leitura.start();
    const ProcessoLido agora = LerProcesso(*DtmFinanceLink->ConexaoKolvar, leitura, v.ProcessoData, v.ProcessoNro);
    leitura.commit();
    // Any difference between the snapshot taken at load and the current state refuses the save
    // before step 2 writes anything.
    const QStringList diferencas = Diferencas(*v.lido, agora);
    if (!diferencas.isEmpty())
        throw ConflitoDeEdicao(diferencas);
}

void FichaGravacao::gravarComplemento(const FichaValores& v)
{
    // One complement row per process: appended with its key when missing, edited otherwise.
    Query* q = DtmFinanceLink->QComplemento;
    q->close();
    q->setParam(QStringLiteral("LCOPROCESSO_DATA"), v.ProcessoData);
    q->setParam(QStringLiteral("LCOPROCESSO_NRO"), v.ProcessoNro);
    q->open();
    if (q->isEmpty()) {
        q->append();
        q->fieldByName(QStringLiteral("LCOPROCESSO_DATA")).setValue(v.ProcessoData);
        q->fieldByName(QStringLiteral("LCOPROCESSO_NRO")).setValue(v.ProcessoNro);
    } else {
        q->edit();
    }
    auto campo = [q](const char* nome) { return q->fieldByName(QString::fromLatin1(nome)); };
    // An empty field stores null; a partly typed date throws here and rolls the whole save back.
    campo("LCODATA_DUT").setValue(dataDoTexto(v.campos.dtpDut));
    campo("LCODATA_VISTORIA").setValue(dataDoTexto(v.campos.dtpVistoria));
    campo("LCODATA_INMETRO").setValue(dataDoTexto(v.campos.dtpInMetro));
    campo("LCOVALOR").setAsCurrency(RetornarMoeda(v.campos.edtValor));
    campo("LCODATA").setValue(dataDoTexto(v.campos.edtdata));
    campo("LCODATA_AGENDA1").setValue(dataDoTexto(v.campos.EdtAgenda1));
    campo("LCODATA_AGENDA2").setValue(dataDoTexto(v.campos.EdtAgenda2));
    campo("LCODATA_AGENDA3").setValue(dataDoTexto(v.campos.EdtAgenda3));
    campo("LCODATA_AGENDA4").setValue(dataDoTexto(v.campos.EdtAgenda4));
    campo("LCOCREDITO_CLIENTE").setAsCurrency(v.creditoCliente);
    campo("LCOCREDITO_LOJA").setAsCurrency(v.creditoLoja);
    campo("LCODEBITO_CLIENTE").setAsCurrency(v.debitoCliente);
    campo("LCODEBITO_LOJA").setAsCurrency(v.debitoLoja);
    campo("LCODATA_COMISSAO_LOJA").setValue(dataDoTexto(v.BtnDtComisLoja));
    q->post();
    q->close();
}

void FichaGravacao::gravarObservacao(const FichaValores& v)
{
    // QConexao is shared, so its SQL is replaced each time; the UPDATE runs only when the SELECT
    // found the process row.
    Query* q = DtmFinanceLink->QConexao;
    q->close();
    q->sql().clear();
    q->sql() << QStringLiteral("SELECT * FROM LCRENAVAM WHERE LRPROCESSO_DATA=:PDATA")
             << QStringLiteral("AND LRPROCESSO_NRO=:PNRO");
    q->setParam(QStringLiteral("PDATA"), v.ProcessoData);
    q->setParam(QStringLiteral("PNRO"), v.ProcessoNro);
    q->open();
    if (!q->isEmpty()) {
        q->close();
        q->sql().clear();
        q->sql() << QStringLiteral("UPDATE LCRENAVAM SET LROBSERVACAO=:LROBSERVACAO ")
                 << QStringLiteral("WHERE LRPROCESSO_DATA=:PDATA AND LRPROCESSO_NRO=")
                 << QStringLiteral(":PNRO");
        q->setParam(QStringLiteral("LROBSERVACAO"), v.edtObservacao);
        q->setParam(QStringLiteral("PDATA"), v.ProcessoData);
        q->setParam(QStringLiteral("PNRO"), v.ProcessoNro);
        q->execSql();
    }
    q->close();
}

// A side without an amount is left null in its column.
static void adicionarMovimentos(MemTable* tabela, const std::vector<Movimento>& movimentos)
{
    for (const Movimento& m : movimentos) {
        tabela->append();
        tabela->fieldByName(QStringLiteral("CONTA")).setValue(m.conta);
        if (m.loja)
            tabela->fieldByName(QStringLiteral("VALOR_LOJA")).setAsCurrency(*m.loja);
        if (m.cliente)
            tabela->fieldByName(QStringLiteral("VALOR_CLIENTE")).setAsCurrency(*m.cliente);
        tabela->post();
    }
}

void FichaGravacao::gravarOrcamento(const FichaValores& v)
{
    Query* q = DtmFinanceLink->QOrcamento;
    q->close();
    q->setParam(QStringLiteral("LORPROCESSO_DATA"), v.ProcessoData);
    q->setParam(QStringLiteral("LORPROCESSO_NRO"), v.ProcessoNro);
    q->open();

    // What is stored now; PlanejarOrcamento weighs it against the screen's items and returns the
    // rows to delete, the rows to write, and the movements to reverse and to post.
    std::vector<ItemGravado> gravados;
    for (q->first(); !q->eof(); q->next())
        gravados.push_back({q->fieldByName(QStringLiteral("LORCODIGO")).asInteger(),
                            q->fieldByName(QStringLiteral("LORORCAMENTO")).asInteger(),
                            q->fieldByName(QStringLiteral("LORVALOR_LOJA")).asCurrency(),
                            q->fieldByName(QStringLiteral("LORVALOR_CLIENTE")).asCurrency()});
    const PlanoOrcamento plano = PlanejarOrcamento(gravados, v.orcamento);

    // Deletions come first; a code that cannot be located throws DataSetError, which rolls
    // everything back.
    for (int lorCodigo : plano.removidos) {
        if (!q->locate(QStringLiteral("LORCODIGO"), lorCodigo))
            throw DataSetError(QStringLiteral("LCRENAVAM_ORCAMENTO %1 not found").arg(lorCodigo));
        q->deleteRecord();
    }
    for (const PlanoOrcamento::Gravacao& g : plano.gravacoes) {
        // A new row gets the process key and its budget item; an existing one is located by
        // LORCODIGO and edited. Both receive the two amounts.
        if (g.nova()) {
            q->append();
            q->fieldByName(QStringLiteral("LORPROCESSO_DATA")).setValue(v.ProcessoData);
            q->fieldByName(QStringLiteral("LORPROCESSO_NRO")).setValue(v.ProcessoNro);
            q->fieldByName(QStringLiteral("LORORCAMENTO")).setValue(g.orcamento);
        } else {
            if (!q->locate(QStringLiteral("LORCODIGO"), g.lorCodigo))
                throw DataSetError(QStringLiteral("LCRENAVAM_ORCAMENTO %1 not found").arg(g.lorCodigo));
            q->edit();
        }
        q->fieldByName(QStringLiteral("LORVALOR_LOJA")).setAsCurrency(g.loja);
        q->fieldByName(QStringLiteral("LORVALOR_CLIENTE")).setAsCurrency(g.cliente);
        q->post();
    }
    q->close();

    // Consumed by lancarOrcamento, which runs after the agents' accounts are made.
    adicionarMovimentos(CdsEstorno, plano.estorno);
    adicionarMovimentos(CdsCaixa, plano.caixa);
}

void FichaGravacao::criarContas(const FichaValores& v)
{
    lancamentos::PlanoDeContas contas;
    // A zero code means no such agent, and no account is made for it.
    if (v.CodProprietario != 0)
        contas.garantirAgente(lancamentos::Agente::Cliente, v.CodProprietario, v.NomeProprietario);
    if (v.CodLoja != 0)
        contas.garantirAgente(lancamentos::Agente::Loja, v.CodLoja, v.NomeLoja);
}

namespace {

std::vector<Movimento> movimentos(MemTable* t)
{
    std::vector<Movimento> lista;
    const int conta = t->fieldIndex(QStringLiteral("CONTA"));
    const int loja = t->fieldIndex(QStringLiteral("VALOR_LOJA"));
    const int cliente = t->fieldIndex(QStringLiteral("VALOR_CLIENTE"));
    for (int row = 0; row < t->recordCount(); ++row) {
        Movimento m{t->valueAt(row, conta).toString(), std::nullopt, std::nullopt};
        if (!t->valueAt(row, loja).isNull())
            m.loja = t->valueAt(row, loja).toCurrency();
        if (!t->valueAt(row, cliente).isNull())
            m.cliente = t->valueAt(row, cliente).toCurrency();
        lista.push_back(m);
    }
    return lista;
}

}  // namespace

void FichaGravacao::lancarOrcamento(const FichaValores& v)
{
    using lancamentos::Lado;
    using lancamentos::Lancamento;
    using lancamentos::Modo;
    // No movements, no postings.
    if (CdsCaixa->isEmpty() && CdsEstorno->isEmpty())
        return;
    const Currency zero;
    // SemAgente becomes SemAgenteNoOrcamento naming the side; it is reached only when that side's
    // total is above zero, so a missing agent stops only a save with an amount for it.
    const auto contaAgente = [&v](bool cliente) {
        try {
            return cliente ? lancamentos::ContaAgente(lancamentos::Agente::Cliente, v.CodProprietario)
                           : lancamentos::ContaAgente(lancamentos::Agente::Loja, v.CodLoja);
        } catch (const lancamentos::SemAgente&) {
            throw SemAgenteNoOrcamento(cliente);
        }
    };
    lancamentos::Cabecalho cabecalho;
    // One header serves both postings; the history and the provisioned flag are set for each.
    cabecalho.data = QDateTime::currentDateTime();
    cabecalho.autorizado = true;

    // Charge posting: the client and the shop are debited their totals, and each account is
    // credited its movement's total.
    if (!CdsCaixa->isEmpty()) {
        const std::vector<Movimento> caixa = movimentos(CdsCaixa);
        cabecalho.historico = HistoricoOrcamento(v.LblProcesso, v.LblFicha, v.Placa);
        cabecalho.provisionada = true;
        Lancamento l = Lancamento::criar(cabecalho);
        if (TotalCliente(caixa) > zero)
            l.acrescentar(contaAgente(true), Lado::Debito, TotalCliente(caixa));
        if (TotalLoja(caixa) > zero)
            l.acrescentar(contaAgente(false), Lado::Debito, TotalLoja(caixa));
        for (const Movimento& m : caixa)
            l.lancar(m.conta, Lado::Credito, m.total(), Modo::Somar);
        l.fechar();
    }
    // Reversal posting, mirror of the charge: each account is debited, and the agents are
    // credited; it is not provisioned.
    if (!CdsEstorno->isEmpty()) {
        const std::vector<Movimento> estorno = movimentos(CdsEstorno);
        cabecalho.historico = HistoricoCancelamento(v.LblProcesso, v.LblFicha, v.Placa);
        cabecalho.provisionada = false;
        Lancamento l = Lancamento::criar(cabecalho);
        for (const Movimento& m : estorno)
            l.lancar(m.conta, Lado::Debito, m.total(), Modo::Somar);
        if (TotalCliente(estorno) > zero)
            l.acrescentar(contaAgente(true), Lado::Credito, TotalCliente(estorno));
        if (TotalLoja(estorno) > zero)
            l.acrescentar(contaAgente(false), Lado::Credito, TotalLoja(estorno));
        l.fechar();
    }
}

void FichaGravacao::gravarPagamentos(FichaValores& v, QList<int>& gravados)
{
    Query* q = DtmFinanceLink->QPagamento;
    q->close();
    // Opened with a null code, only to append new payments.
    q->setParam(QStringLiteral("LPGCODIGO"), Value());
    q->open();
    for (int i = 0; i < int(v.pagamentos.size()); ++i) {
        // Only lines whose code is "0" are still unsaved; with no code list, or a list shorter
        // than the lines, a line is skipped.
        if (!v.PgtoCodigos || i >= v.PgtoCodigos->size() || v.PgtoCodigos->at(i) != QLatin1String("0"))
            continue;
        const LinhaPagamento& p = v.pagamentos[size_t(i)];
        bool numero = false;
        // The financial posting must be an integer: "12" is taken, while a missing entry reads ""
        // and throws, rolling the save back.
        const int lancamento = v.PgtoLancamentos.value(i).toInt(&numero);
        if (!numero)
            throw ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido.").arg(v.PgtoLancamentos.value(i)));
        q->append();
        q->fieldByName(QStringLiteral("LPGPROCESSO_DATA")).setValue(v.ProcessoData);
        q->fieldByName(QStringLiteral("LPGPROCESSO_NRO")).setValue(v.ProcessoNro);
        q->fieldByName(QStringLiteral("LPGHISTORICO")).setValue(p.historico);
        q->fieldByName(QStringLiteral("LPGVALOR")).setAsCurrency(ValorPagamento(p.valor));
        q->fieldByName(QStringLiteral("LPGUSUARIO")).setValue(p.usuario);
        q->fieldByName(QStringLiteral("LPGCADASTRO")).setAsDateTime(QDateTime::currentDateTime());
        q->fieldByName(QStringLiteral("LPGTIPO")).setValue(TipoPagamento(p.agente));
        q->fieldByName(QStringLiteral("LPGFINANCEIRO")).setValue(lancamento);
        q->post();
        (*v.PgtoCodigos)[i] = QString::number(q->fieldByName(QStringLiteral("LPGCODIGO")).asInteger());
        gravados << i;
    }
    q->close();
}

QStringList FichaGravacao::GravarLogs(const FichaValores& v)
{
    // The lines come from the loaded values against the current fields; they are kept in the
    // member and returned.
    LinhasLog = gravacao::LinhasLog(v.carregado, v.campos);
    const QStringList linhas = LinhasLog;
    Query* q = DtmDados->QAcesso;
    // Each line reopens the log for the process and appends its text to the row the query opens
    // on; a process with no log row drops the line.
    for (const QString& linha : linhas) {
        q->close();
        q->setParam(QStringLiteral("LAPROCESSO_DATA"), v.ProcessoData);
        q->setParam(QStringLiteral("LAPROCESSO_NRO"), v.ProcessoNro);
        q->open();
        if (!q->isEmpty()) {
            q->edit();
            Field historico = q->fieldByName(QStringLiteral("LAHISTORICO"));
            historico.setValue(historico.asString() + TextoLinhaLog(linha));
            q->post();
        }
        q->close();
    }
    return linhas;
}

void FichaGravacao::gravarInclusao(const FichaValores& v)
{
    Query* q = DtmDados->QAcesso;
    if (!q->active()) {
        // Opened with the key the lookup gave it; a screen that never looked
        // a process up has none yet, and then the ficha's own key is the one.
        if (q->param(QStringLiteral("LAPROCESSO_DATA")).isNull()) {
            q->setParam(QStringLiteral("LAPROCESSO_DATA"), v.ProcessoData);
            q->setParam(QStringLiteral("LAPROCESSO_NRO"), v.ProcessoNro);
        }
        q->open();
    }
    // Adds the inclusion line: the user, the current date and time, and " INCLUIU O PROCESSO".
    q->append();
    q->fieldByName(QStringLiteral("LAPROCESSO_DATA")).setValue(v.ProcessoData);
    q->fieldByName(QStringLiteral("LAPROCESSO_NRO")).setValue(v.ProcessoNro);
    q->fieldByName(QStringLiteral("LAHISTORICO"))
        .setValue(v.Usuario + QLatin1Char(' ') + formato::dataHora(QDateTime::currentDateTime()) +
                  QStringLiteral(" INCLUIU O PROCESSO"));
    q->post();
}

ResultadoGravacao FichaGravacao::comitar(FichaValores& v, const QList<int>& pagamentosGravados,
                                         const ProcessoLido& gravado)
{
    const TransacoesFicha::Resultado r = TransacoesFicha::Comitar();
    const QString erro = QStringLiteral("Erro ao gravar Processo:\r") + r.erro;
    switch (r.desfecho) {
    case fb::CommitOutcome::Committed:
        *v.lido = gravado;
        return ResultadoGravacao::Gravado;
    case fb::CommitOutcome::Incomplete:
        *v.lido = gravado;
        mostrarErro(erro + QStringLiteral("\rA gravação será concluída quando o processo for aberto novamente."));
        return ResultadoGravacao::Incompleto;
    case fb::CommitOutcome::RolledBack:
        break;
    }
    // Nothing of the save is stored: its payment rows are due again.
    for (int i : pagamentosGravados)
        (*v.PgtoCodigos)[i] = QStringLiteral("0");
    mostrarErro(erro + QStringLiteral("\rNada foi gravado, e o que foi lançado nesta ficha desde a última gravação "
                                     "foi desfeito."));
    return ResultadoGravacao::NaoComitado;
}

}  // namespace kolvar::gravacao
