#include "fichagravacao.h"

#include <QDateTime>

#include "dataset/memtable.h"
#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "formato.h"
#include "message_service.h"
#include "untconexao.h"
#include "untdados.h"
#include "untfinancelink.h"
#include "untfuncoes.h"

namespace kolvar::gravacao {

namespace {

const char* const kSavepoint = "GRAVAR_FICHA";

// A date column from a masked field's text: no date for an empty field; a
// partly typed one throws the conversion error.
Value dataDoTexto(const QString& texto)
{
    const std::optional<QDate> d = formato::lerData(texto);
    return d ? Value(*d) : Value();
}

void cancelarEdicao(DataSet* ds) noexcept
{
    if (ds && ds->isEditing())
        ds->cancel();
}

}  // namespace

// The three open transactions (shared registry, finance, the finance module's
// registry side) each get a savepoint when a save starts, so a save that
// stops halfway takes back exactly its own writes and nothing the money
// operations of the screen left pending before it.
class FichaGravacao::Savepoints {
public:
    void marcar()
    {
        m_transacoes.clear();
        const std::pair<fb::Connection*, fb::Transaction*> todas[] = {
            {DtmConexao->conexao, DtmConexao->transacao},
            {DtmFinanceLink->Conexao, DtmFinanceLink->Transacao},
            {DtmFinanceLink->ConexaoKolvar, DtmFinanceLink->TransacaoKolvar},
        };
        try {
            for (const auto& [c, t] : todas) {
                executar(c, t, QStringLiteral("SAVEPOINT ") + QLatin1String(kSavepoint));
                m_transacoes.push_back({c, t});
            }
        } catch (...) {
            desfazer();
            throw;
        }
    }

    // Takes back everything written since marcar(); never throws.
    void desfazer() noexcept
    {
        for (const auto& [c, t] : m_transacoes) {
            try {
                executar(c, t, QStringLiteral("ROLLBACK TO SAVEPOINT ") + QLatin1String(kSavepoint));
                executar(c, t, QStringLiteral("RELEASE SAVEPOINT ") + QLatin1String(kSavepoint) +
                                   QStringLiteral(" ONLY"));
            } catch (...) {
                // The connection is gone: its pending work is gone with it.
            }
        }
        m_transacoes.clear();
    }

    void liberar()
    {
        for (const auto& [c, t] : m_transacoes)
            executar(c, t, QStringLiteral("RELEASE SAVEPOINT ") + QLatin1String(kSavepoint) +
                               QStringLiteral(" ONLY"));
        m_transacoes.clear();
    }

private:
    static void executar(fb::Connection* c, fb::Transaction* t, const QString& sql)
    {
        fb::Statement st(c, t);
        st.sql() << sql;
        st.execute();
    }

    std::vector<std::pair<fb::Connection*, fb::Transaction*>> m_transacoes;
};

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

FichaGravacao::FichaGravacao()
    : CdsCaixa(novaTabelaMovimento("CdsCaixa"))
    , CdsEstorno(novaTabelaMovimento("CdsEstorno"))
    , m_savepoints(std::make_unique<Savepoints>())
{
}

FichaGravacao::~FichaGravacao()
{
    delete CdsCaixa;
    delete CdsEstorno;
}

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
    if (v.ProcessoData.isEmpty() || v.ProcessoNro == 0) {
        if (entrarEmBrowse)
            entrarEmBrowse();
        DtmDados->Desfazer();
        mostrarErro(QStringLiteral("Ocorreu um erro ao gravar processo. Operação cancelada!"));
        return ResultadoGravacao::SemProcesso;
    }

    QList<int> pagamentosGravados;
    m_lancamentos.clear();
    m_savepoints->marcar();
    try {
        gravarComplemento(v);
        gravarObservacao(v);
        CdsCaixa->emptyDataSet();
        CdsEstorno->emptyDataSet();
        gravarOrcamento(v);
        criarContas(v);
        lancarOrcamento(v);
        gravarPagamentos(v, pagamentosGravados);
        if (v.estado == EstadoEdicao::Alteracao)
            GravarLogs(v);
        else if (v.estado == EstadoEdicao::Inclusao)
            gravarInclusao(v);
        m_savepoints->liberar();
    } catch (...) {
        for (DataSet* ds : std::initializer_list<DataSet*>{
                 DtmFinanceLink->QComplemento, DtmFinanceLink->QOrcamento, DtmFinanceLink->QPlanoContas,
                 DtmFinanceLink->QLancamento, DtmFinanceLink->QLancamentoItens, DtmFinanceLink->QPagamento,
                 DtmDados->QAcesso})
            cancelarEdicao(ds);
        m_savepoints->desfazer();
        for (int i : pagamentosGravados)
            (*v.PgtoCodigos)[i] = QStringLiteral("0");
        throw;
    }

    if (entrarEmBrowse)
        entrarEmBrowse();
    return comitar(v, pagamentosGravados) ? ResultadoGravacao::Gravado : ResultadoGravacao::NaoComitado;
}

void FichaGravacao::gravarComplemento(const FichaValores& v)
{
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
    campo("LCODATA_DUT").setValue(dataDoTexto(v.campos.dtpDut));
    campo("LCODATA_VISTORIA").setValue(dataDoTexto(v.campos.dtpVistoria));
    campo("LCODATA_INMETRO").setValue(dataDoTexto(v.campos.dtpInMetro));
    campo("LCOVALOR").setAsCurrency(RetornarMoeda(v.campos.edtValor));
    campo("LCODATA").setValue(dataDoTexto(v.campos.edtdata));
    campo("LCODATA_AGENDA1").setValue(dataDoTexto(v.campos.EdtAgenda1));
    campo("LCODATA_AGENDA2").setValue(dataDoTexto(v.campos.EdtAgenda2));
    campo("LCODATA_AGENDA3").setValue(dataDoTexto(v.campos.EdtAgenda3));
    campo("LCODATA_AGENDA4").setValue(dataDoTexto(v.campos.EdtAgenda4));
    campo("LCOCREDITO_CLIENTE").setAsCurrency(RetornarMoeda(v.LblClienteCred));
    campo("LCOCREDITO_LOJA").setAsCurrency(RetornarMoeda(v.LblLojaCred));
    campo("LCODEBITO_CLIENTE").setAsCurrency(RetornarMoeda(v.LblClienteDeb));
    campo("LCODEBITO_LOJA").setAsCurrency(RetornarMoeda(v.LblLojaDeb));
    campo("LCODATA_COMISSAO_LOJA").setValue(dataDoTexto(v.BtnDtComisLoja));
    q->post();
    q->close();
}

void FichaGravacao::gravarObservacao(const FichaValores& v)
{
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

    std::vector<ItemGravado> gravados;
    for (q->first(); !q->eof(); q->next())
        gravados.push_back({q->fieldByName(QStringLiteral("LORCODIGO")).asInteger(),
                            q->fieldByName(QStringLiteral("LORORCAMENTO")).asInteger(),
                            q->fieldByName(QStringLiteral("LORVALOR_LOJA")).asCurrency(),
                            q->fieldByName(QStringLiteral("LORVALOR_CLIENTE")).asCurrency()});
    const PlanoOrcamento plano = PlanejarOrcamento(gravados, v.orcamento);
    const bool comLancado = m_lancado && m_lancado->data == v.ProcessoData && m_lancado->nro == v.ProcessoNro;
    const std::vector<ItemGravado>& base = comLancado ? m_lancado->itens : gravados;
    const PlanoOrcamento lancar = comLancado ? PlanejarOrcamento(base, v.orcamento) : plano;
    m_lancadoDepois = AplicarPlano(base, lancar);

    for (int lorCodigo : plano.removidos) {
        if (!q->locate(QStringLiteral("LORCODIGO"), lorCodigo))
            throw DataSetError(QStringLiteral("LCRENAVAM_ORCAMENTO %1 not found").arg(lorCodigo));
        q->deleteRecord();
    }
    for (const PlanoOrcamento::Gravacao& g : plano.gravacoes) {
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

    adicionarMovimentos(CdsEstorno, lancar.estorno);
    adicionarMovimentos(CdsCaixa, lancar.caixa);
}

static void criarConta(const QString& conta, const QString& descricao)
{
    Query* q = DtmFinanceLink->QPlanoContas;
    q->close();
    q->sql().clear();
    q->sql() << QStringLiteral("SELECT * FROM FIN_PLANOCONTAS WHERE FPCCODIGO=:FPCCODIGO");
    q->setParam(QStringLiteral("FPCCODIGO"), conta);
    q->open();
    if (q->isEmpty()) {
        q->append();
        q->fieldByName(QStringLiteral("FPCCODIGO")).setValue(conta);
        q->fieldByName(QStringLiteral("FPCDESCRICAO")).setValue(descricao.trimmed());
        q->fieldByName(QStringLiteral("FPCSALDO")).setAsCurrency(Currency());
        q->post();
    }
    q->close();
}

void FichaGravacao::criarContas(const FichaValores& v)
{
    if (v.CodProprietario != 0)
        criarConta(ContaCliente(v.CodProprietario), v.NomeProprietario);
    if (v.CodLoja != 0)
        criarConta(ContaLoja(v.CodLoja), v.NomeLoja);
}

namespace {

// The lines of one posting, numbered 1, 2, 3... in the order they are created.
class ItensLancamento {
public:
    explicit ItensLancamento(int flcCodigo) : m_flcCodigo(flcCodigo) {}

    // A new line.
    void novo(const QString& conta, const char* tipo, Currency valor)
    {
        Query* q = abrir(conta, tipo);
        criar(q, conta, tipo);
        q->fieldByName(QStringLiteral("FLIVALOR")).setAsCurrency(valor);
        q->post();
        q->close();
    }

    // The line of this posting with this account and side gets the amount
    // added; it is created with 0 first when there is none.
    void somar(const QString& conta, const char* tipo, Currency valor)
    {
        Query* q = abrir(conta, tipo);
        if (q->isEmpty()) {
            criar(q, conta, tipo);
            q->fieldByName(QStringLiteral("FLIVALOR")).setAsCurrency(Currency());
        } else {
            q->edit();
        }
        Field f = q->fieldByName(QStringLiteral("FLIVALOR"));
        f.setAsCurrency(f.asCurrency() + valor);
        q->post();
        q->close();
    }

private:
    Query* abrir(const QString& conta, const char* tipo)
    {
        Query* q = DtmFinanceLink->QLancamentoItens;
        q->close();
        q->setParam(QStringLiteral("FLCCODIGO"), m_flcCodigo);
        q->setParam(QStringLiteral("FLCUNIDADE"), 0);
        q->setParam(QStringLiteral("FPCCODIGO"), conta);
        q->setParam(QStringLiteral("FLITIPO_LANC"), QString::fromLatin1(tipo));
        q->open();
        return q;
    }

    void criar(Query* q, const QString& conta, const char* tipo)
    {
        q->append();
        q->fieldByName(QStringLiteral("FLICODIGO")).setValue(m_proximo++);
        q->fieldByName(QStringLiteral("FLCCODIGO")).setValue(m_flcCodigo);
        q->fieldByName(QStringLiteral("FLCUNIDADE")).setValue(0);
        q->fieldByName(QStringLiteral("FPCCODIGO")).setValue(conta);
        q->fieldByName(QStringLiteral("FLITIPO_LANC")).setValue(QString::fromLatin1(tipo));
    }

    int m_flcCodigo;
    int m_proximo = 1;
};

int novoLancamento(Query* q, const QString& historico, bool provisionada)
{
    q->append();
    q->fieldByName(QStringLiteral("FLCUNIDADE")).setValue(0);
    q->fieldByName(QStringLiteral("FLCDATA")).setAsDateTime(QDateTime::currentDateTime());
    q->fieldByName(QStringLiteral("FLCHISTORICO")).setValue(historico);
    q->fieldByName(QStringLiteral("FCFCODIGO")).setValue(1);
    if (provisionada)
        q->fieldByName(QStringLiteral("FLCPROVISINADA")).setValue(QStringLiteral("S"));
    q->fieldByName(QStringLiteral("FLCAUTORIZADO")).setValue(QStringLiteral("S"));
    q->post();
    return q->fieldByName(QStringLiteral("FLCCODIGO")).asInteger();
}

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
    if (CdsCaixa->isEmpty() && CdsEstorno->isEmpty())
        return;
    const Currency zero;
    const QString contaCliente = ContaCliente(v.CodProprietario);
    const QString contaLoja = ContaLoja(v.CodLoja);
    Query* q = DtmFinanceLink->QLancamento;
    q->close();
    q->setParam(QStringLiteral("FLCCODIGO"), Value());
    q->open();

    if (!CdsCaixa->isEmpty()) {
        const std::vector<Movimento> caixa = movimentos(CdsCaixa);
        m_lancamentos << novoLancamento(q, HistoricoOrcamento(v.LblProcesso, v.LblFicha, v.Placa), true);
        ItensLancamento itens(m_lancamentos.last());
        if (TotalCliente(caixa) > zero)
            itens.novo(contaCliente, "D", TotalCliente(caixa));
        if (TotalLoja(caixa) > zero)
            itens.novo(contaLoja, "D", TotalLoja(caixa));
        for (const Movimento& m : caixa)
            itens.somar(m.conta, "C", m.total());
    }
    if (!CdsEstorno->isEmpty()) {
        const std::vector<Movimento> estorno = movimentos(CdsEstorno);
        m_lancamentos << novoLancamento(q, HistoricoCancelamento(v.LblProcesso, v.LblFicha, v.Placa), false);
        ItensLancamento itens(m_lancamentos.last());
        for (const Movimento& m : estorno)
            itens.somar(m.conta, "D", m.total());
        if (TotalCliente(estorno) > zero)
            itens.novo(contaCliente, "C", TotalCliente(estorno));
        if (TotalLoja(estorno) > zero)
            itens.novo(contaLoja, "C", TotalLoja(estorno));
    }
    q->close();
}

void FichaGravacao::gravarPagamentos(FichaValores& v, QList<int>& gravados)
{
    Query* q = DtmFinanceLink->QPagamento;
    q->close();
    q->setParam(QStringLiteral("LPGCODIGO"), Value());
    q->open();
    for (int i = 0; i < int(v.pagamentos.size()); ++i) {
        if (!v.PgtoCodigos || i >= v.PgtoCodigos->size() || v.PgtoCodigos->at(i) != QLatin1String("0"))
            continue;
        const LinhaPagamento& p = v.pagamentos[size_t(i)];
        bool numero = false;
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
    LinhasLog = gravacao::LinhasLog(v.carregado, v.campos);
    const QStringList linhas = LinhasLog;
    Query* q = DtmDados->QAcesso;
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
    q->append();
    q->fieldByName(QStringLiteral("LAPROCESSO_DATA")).setValue(v.ProcessoData);
    q->fieldByName(QStringLiteral("LAPROCESSO_NRO")).setValue(v.ProcessoNro);
    q->fieldByName(QStringLiteral("LAHISTORICO"))
        .setValue(v.Usuario + QLatin1Char(' ') + formato::dataHora(QDateTime::currentDateTime()) +
                  QStringLiteral(" INCLUIU O PROCESSO"));
    q->post();
}

bool FichaGravacao::comitar(FichaValores& v, const QList<int>& pagamentosGravados)
{
    bool registro = true;
    bool financeiro = true;
    try {
        registro = DtmDados->Comitar();
        financeiro = DtmFinanceLink->ComitarFinances();
    } catch (const std::exception& e) {
        try {
            DtmDados->Desfazer();
        } catch (...) {
        }
        mostrarErro(QStringLiteral("Erro ao gravar Processo:\r") + QString::fromUtf8(e.what()));
        return false;
    }
    bool financeiroConfirmado = financeiro;
    if (financeiro) {
        m_lancado.reset();
    } else {
        // The module's registry side was rolled back: the payment rows this
        // save stored are gone, so the next save must store them again.
        for (int i : pagamentosGravados)
            (*v.PgtoCodigos)[i] = QStringLiteral("0");
        // When the finance side got through, its postings stand while the
        // stored budget is the old one.
        financeiroConfirmado = !m_lancamentos.isEmpty() && lancamentoConfirmado(m_lancamentos.first());
        if (financeiroConfirmado)
            m_lancado = OrcamentoLancado{v.ProcessoData, v.ProcessoNro, m_lancadoDepois};
    }
    if (registro && financeiro)
        return true;
    QStringList faltou;
    if (!registro)
        faltou << QStringLiteral("O histórico de acesso do processo não foi gravado.");
    if (!financeiro)
        faltou << (financeiroConfirmado ? QStringLiteral("Os lançamentos do orçamento foram gravados no financeiro, mas o "
                                              "complemento, o orçamento e os pagamentos do processo não foram. "
                                              "Grave o processo novamente.")
                             : QStringLiteral("O complemento, o orçamento e os pagamentos do processo não foram "
                                              "gravados."));
    mostrarErro(QStringLiteral("Erro ao gravar Processo:\r") + faltou.join(QLatin1Char('\r')));
    return false;
}

bool FichaGravacao::lancamentoConfirmado(int flcCodigo) const
{
    // After the rollback the finance transaction holds nothing of its own, so
    // what it reads is what was committed.
    try {
        fb::Statement st(DtmFinanceLink->Conexao, DtmFinanceLink->Transacao);
        st.sql() << QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO WHERE FLCCODIGO=:FLCCODIGO AND FLCUNIDADE=0");
        st.setParam(QStringLiteral("FLCCODIGO"), flcCodigo);
        st.open();
        const bool existe = st.fetch() && st.value(0).toInt() > 0;
        st.close();
        return existe;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace kolvar::gravacao
