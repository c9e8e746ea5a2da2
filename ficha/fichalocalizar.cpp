// Looking a process up on the Ficha, its payment list and fees, and the
// totals table "Status da Ficha".
#include "dataset/memtable.h"
#include "consultalivre.h"
#include "dataset/query.h"
#include "dateedit.h"
#include "formato.h"
#include "listapagamentos.h"
#include "totais.h"
#include "untdados.h"
#include "untficha.h"
#include "untfinancelink.h"
#include "untfuncoes.h"
#include "widgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace formato = kolvar::formato;
namespace pagamentos = kolvar::pagamentos;
using kolvar::Query;
using kolvar::ficha::Fechar;
using kolvar::ficha::preparar;
using pagamentos::Pagamento;

namespace {

// Formats an amount with formato::valor. Every amount this file writes to the screen goes through
// here.
QString fmt(Currency v)
{
    return formato::valor(v);
}

}  // namespace

// Clears the payment lists, then looks up process data.nro. If it is found, fills the header and
// complement fields, the budget, the payments and fees, and the totals, and returns true. The
// order matters: debits are read from the complement first, credits are reset next, and
// CarregarPagamentos then adjusts the debits.
bool TFrmFicha::LocalizarProcesso(const QString& data, int nro)
{
    // The payment rows are loaded afresh, all five lists with the list.
    m_pagamentos->limpar();
    // Each dataset is emptied only when it holds rows.
    if (!CdsCartao->isEmpty())
        CdsCartao->emptyDataSet();
    if (!CdsFinanciamento->isEmpty())
        CdsFinanciamento->emptyDataSet();

    Query* processo = DtmDados->QProcesso;
    Fechar fecharProcesso{processo};
    processo->close();
    processo->setParam(QStringLiteral("LRPROCESSO_DATA"), data);
    processo->setParam(QStringLiteral("LRPROCESSO_NRO"), nro);
    processo->open();
    // When no process is found, only the owner code and chassis are reset. LblProcesso and the
    // other fields keep the earlier process's text, and the lists stay empty.
    if (processo->isEmpty()) {
        SetCodProprietario(0);
        SetChassi(QString());
        return false;
    }

    // For example, nro 37 is shown as the data text followed by ".37".
    LblProcesso->setText(data + QLatin1Char('.') + QString::number(nro));

    const auto campo = [processo](const char* nome) { return processo->fieldByName(QString::fromLatin1(nome)); };
    SetCodProprietario(int(campo("LRCODPROPRIETARIO").asLargeInt()));
    SetChassi(campo("LRCHASSI").asString());
    // A null LRLOJA gives shop code 0 and skips the shop query below, so on that path NomeLoja and
    // LblLoja are left as they were.
    const bool temLoja = !campo("LRLOJA").isNull();
    SetCodLoja(temLoja ? campo("LRLOJA").asInteger() : 0);
    SetServico(campo("LRUSOFORMULARIO").asInteger());
    LblFicha->setText(campo("LRFICHA").asString());
    // The observation of the process found (the one shown is the process's
    // own also when the screen goes from one process to another).
    edtObservacao->setText(campo("LROBSERVACAO").asString());

    Query* q = DtmDados->QConsulta;
    Fechar fecharConsulta{q};

    // Owner: name, and the CPF/CNPJ as the process's identification until a
    // plate is found.
    preparar(q, {QStringLiteral("SELECT PRONOME, PROCPF_CNPJ FROM CDPROPRIETARIO WHERE PROCODIGO="),
                 QStringLiteral(":PROCODIGO")});
    q->setParam(QStringLiteral("PROCODIGO"), CodProprietario());
    q->open();
    // If the owner is not found, both the name and the plate become empty strings.
    SetNomeProprietario(q->isEmpty() ? QString() : q->field(0).asString());
    SetPlaca(q->isEmpty() ? QString() : q->field(1).asString());
    q->close();

    preparar(q, {QStringLiteral("SELECT VEIPLACA FROM CDVEICULO WHERE VEICHASSI=:VEICHASSI")});
    q->setParam(QStringLiteral("VEICHASSI"), Chassi());
    q->open();
    // A missing vehicle, or an empty VEIPLACA, leaves the owner's CPF/CNPJ in the plate.
    if (!q->isEmpty() && !q->field(0).asString().isEmpty())
        SetPlaca(q->field(0).asString());
    q->close();

    if (temLoja) {
        preparar(q, {QStringLiteral("SELECT LJNOME FROM CDLOJA"), QStringLiteral("WHERE LJCODIGO=:LJCODIGO")});
        q->setParam(QStringLiteral("LJCODIGO"), CodLoja());
        q->open();
        SetNomeLoja(q->isEmpty() ? QString() : q->field(0).asString());
        // A blank or all-space shop name leaves LblLoja's earlier text in place.
        if (!NomeLoja().trimmed().isEmpty())
            LblLoja->setText(NomeLoja());
        q->close();
    }

    // Complement: dates, value, debits, shop commission date.
    preparar(q, {QStringLiteral("SELECT LCODATA_DUT, LCODATA_VISTORIA, LCODATA_INMETRO,"),
                 QStringLiteral("LCOVALOR, LCODATA, LCODATA_AGENDA1, LCODATA_AGENDA2,  "),
                 QStringLiteral("LCODATA_AGENDA3, LCODATA_AGENDA4, LCOCREDITO_LOJA,    "),
                 QStringLiteral("LCOCREDITO_CLIENTE, LCODEBITO_LOJA, LCODEBITO_CLIENTE,"),
                 QStringLiteral("LCODATA_COMISSAO_LOJA FROM LCRENAVAM_COMPLEMENTO WHERE"),
                 QStringLiteral("LCOPROCESSO_DATA=:LCOPROCESSO_DATA AND LCOPROCESSO_NRO="),
                 QStringLiteral(":LCOPROCESSO_NRO")});
    q->setParam(QStringLiteral("LCOPROCESSO_DATA"), data);
    q->setParam(QStringLiteral("LCOPROCESSO_NRO"), nro);
    q->open();
    if (!q->isEmpty()) {
        // Pairs each date column with its edit and with the member that keeps the date as loaded.
        const struct {
            const char* coluna;
            TDateMaskEdit* campo;
            QDate* carregada;
        } datas[] = {
            {"LCODATA_DUT", dtpDut, &LDataDUT},
            {"LCODATA_VISTORIA", dtpVistoria, &LDataVistoria},
            {"LCODATA_INMETRO", dtpInMetro, &LDataInmetro},
            {"LCODATA", edtdata, &LData},
            {"LCODATA_AGENDA1", EdtAgenda1, &LDataAgenda1},
            {"LCODATA_AGENDA2", EdtAgenda2, &LDataAgenda2},
            {"LCODATA_AGENDA3", EdtAgenda3, &LDataAgenda3},
            {"LCODATA_AGENDA4", EdtAgenda4, &LDataAgenda4},
        };
        for (const auto& d : datas) {
            const kolvar::Field f = q->fieldByName(QString::fromLatin1(d.coluna));
            // A null column leaves both the edit and its loaded copy holding their earlier values.
            if (f.isNull())
                continue;
            d.campo->SetText(formato::data(f.asDate()));
            *d.carregada = f.asDate();
        }
        const kolvar::Field valor = q->fieldByName(QStringLiteral("LCOVALOR"));
        edtValor->setText(fmt(valor.asCurrency()));
        // LValor keeps the amount as a number next to its text in edtValor.
        LValor = valor.asCurrency();
        // The debits as stored; the payment rows below take out what they count themselves.
        m_base.debitoLoja = q->fieldByName(QStringLiteral("LCODEBITO_LOJA")).asCurrency();
        m_base.debitoCliente = q->fieldByName(QStringLiteral("LCODEBITO_CLIENTE")).asCurrency();
        SetVLDebito(m_base.debitoLoja);
        SetVCDebito(m_base.debitoCliente);
        const kolvar::Field comissao = q->fieldByName(QStringLiteral("LCODATA_COMISSAO_LOJA"));
        // A null commission date shows the blank mask "__/__/____".
        BtnDtComisLoja->setText(comissao.isNull() ? QStringLiteral("__/__/____") : formato::data(comissao.asDate()));
    }
    q->close();

    CarregarOrcamento(data, nro, Servico());

    // Credits are what this process's own money and budget leave over:
    // every lookup starts them from zero, so a process opened after another
    // (the search panel) or reloaded by "Cancelar" does not carry the
    // credits of the earlier load.
    m_base.creditoLoja = Currency();
    m_base.creditoCliente = Currency();
    // These are reset before CarregarPagamentos because its MostrarValores call reads them.
    SetVLCredito(Currency());
    SetVCCredito(Currency());
    // Must come after the debit read above. CarregarPagamentos passes m_base.debitoLoja and
    // debitoCliente through DebitoInicial, so without a fresh read it would adjust debits that
    // were already adjusted.
    CarregarPagamentos(data, nro);
    CarregarTaxas(data, nro);

    // The access history stays open for the log viewer when there is one.
    Query* acesso = DtmDados->QAcesso;
    acesso->close();
    acesso->setParam(QStringLiteral("LAPROCESSO_DATA"), data);
    acesso->setParam(QStringLiteral("LAPROCESSO_NRO"), nro);
    acesso->open();
    if (acesso->isEmpty())
        acesso->close();

    // Set only on success, after every field is filled. MarcarSemAlteracoes runs last, once all
    // the loaded values are in place.
    m_processoCarregado = true;
    LerProcessoCarregado();
    MarcarSemAlteracoes();
    return true;
}

// Reads every payment row of the process and joins each one to its financial posting. All rows go
// to m_pagamentos in one call, then the stored debits are adjusted and the totals are shown.
void TFrmFicha::CarregarPagamentos(const QString& data, int nro)
{
    Query* q = DtmDados->QConsulta;
    Fechar fecharConsulta{q};
    preparar(q, {QStringLiteral("SELECT LPGCODIGO, LPGTIPO, LPGHISTORICO, LPGVALOR,"),
                 QStringLiteral("LPGUSUARIO, LPGCADASTRO, LPGESTORNO, LPGFINANCEIRO"),
                 QStringLiteral("FROM LCRENAVAM_PAGAMENTO WHERE LPGPROCESSO_DATA=  "),
                 QStringLiteral(":LPGPROCESSO_DATA AND LPGPROCESSO_NRO=:LPGPROCESSO_NRO")});
    q->setParam(QStringLiteral("LPGPROCESSO_DATA"), data);
    q->setParam(QStringLiteral("LPGPROCESSO_NRO"), nro);
    q->open();

    // Column positions are taken once, before the loop, and each row reads its values by these
    // indexes.
    const int cCodigo = q->fieldIndex(QStringLiteral("LPGCODIGO"));
    const int cTipo = q->fieldIndex(QStringLiteral("LPGTIPO"));
    const int cHistorico = q->fieldIndex(QStringLiteral("LPGHISTORICO"));
    const int cValor = q->fieldIndex(QStringLiteral("LPGVALOR"));
    const int cUsuario = q->fieldIndex(QStringLiteral("LPGUSUARIO"));
    const int cCadastro = q->fieldIndex(QStringLiteral("LPGCADASTRO"));
    const int cEstorno = q->fieldIndex(QStringLiteral("LPGESTORNO"));
    const int cFinanceiro = q->fieldIndex(QStringLiteral("LPGFINANCEIRO"));

    Query* lancamento = DtmFinanceLink->QLancamento;
    Fechar fecharLancamento{lancamento};
    std::vector<int> colunasLancamento;
    QDate ultimoDia;
    QString textoDia;
    std::vector<Pagamento> linhas;
    linhas.reserve(size_t(q->recordCount()));
    for (int row = 0; row < q->recordCount(); ++row) {
        const auto valor = [q, row](int c) { return q->valueAt(row, c); };
        Pagamento p;
        // Rows of one day come together: the date text is made once per day.
        const QDate dia = valor(cCadastro).toDate();
        if (dia != ultimoDia) {
            ultimoDia = dia;
            textoDia = formato::data(dia);
        }
        p.data = textoDia;

        // The posting query is reopened for every row with that row's LPGFINANCEIRO as FLCCODIGO.
        lancamento->close();
        lancamento->setParam(QStringLiteral("FLCCODIGO"), valor(cFinanceiro));
        lancamento->open();
        // The posting's columns by position: looked up once, the same on every open.
        if (colunasLancamento.empty())
            for (const char* nome : {"FLCTIPO_LANCAMENTO", "FLCTIPO_RECURSO", "FLCAUTORIZADO", "FLCESTORNO"})
                colunasLancamento.push_back(lancamento->fieldIndex(QString::fromLatin1(nome)));
        // With no posting row, every field reads as empty text. That gives es and recurso as
        // empty, autorizado as "N" and estornavel as "S".
        const auto doLancamento = [&](int i) {
            return lancamento->isEmpty() ? QString() : lancamento->valueAt(0, colunasLancamento[size_t(i)]).toString();
        };
        p.es = doLancamento(0);
        p.recurso = doLancamento(1);
        // Only an exact "S" counts as authorized. Lowercase "s" or an empty value gives "N".
        p.autorizado = doLancamento(2) == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
        // A posting with any FLCESTORNO text cannot be reversed. Only an empty value allows it.
        p.estornavel = doLancamento(3).isEmpty() ? QStringLiteral("S") : QStringLiteral("N");
        lancamento->close();

        // Only type "C" shows as CLIENTE. Any other type, including an empty one, shows as LOJA.
        p.agente = valor(cTipo).toString() == QLatin1String("C") ? QStringLiteral("CLIENTE") : QStringLiteral("LOJA");
        p.historico = valor(cHistorico).toString();
        p.usuario = valor(cUsuario).toString();
        // Reversals and money paid out are stored negative and lower the sums.
        p.valor = valor(cValor).toCurrency();
        p.codigo = valor(cCodigo).toString();
        p.estorno = QString::number(valor(cEstorno).toInt());
        p.lancamento = valor(cFinanceiro).toString();
        linhas.push_back(std::move(p));
    }
    q->close();
    // All rows are handed over in one call, after the query is closed.
    m_pagamentos->adicionar(std::move(linhas));

    // The stored debit holds the money paid out that these rows count again:
    // it is counted once (DebitoInicial).
    m_base.debitoLoja = pagamentos::DebitoInicial(m_base.debitoLoja, m_pagamentos->recebidoLoja());
    m_base.debitoCliente = pagamentos::DebitoInicial(m_base.debitoCliente, m_pagamentos->recebidoCliente());
    SetVLDebito(m_base.debitoLoja);
    SetVCDebito(m_base.debitoCliente);
    // Received amounts come from m_pagamentos, computed over the rows just added.
    SetVLRecebido(m_pagamentos->recebidoLoja());
    SetVCRecebido(m_pagamentos->recebidoCliente());
    MostrarValores();
}

// Fills rows 1 to 6 of GridSenha's value column with the six fee sums, and LblTotal with their
// total.
void TFrmFicha::CarregarTaxas(const QString& data, int nro)
{
    const QString inicio = QStringLiteral("SELECT SUM(LBVALOR_GUIA) FROM LCRENAVAM_BANCO WHERE");
    const QString chave = QStringLiteral("LBPROCESSO_DATA=:LBPROCESSO_DATA AND LBPROCESSO_NRO=");
    // Each list is one query over LBVALOR_GUIA. Index 0 sums a set of LBSERVICO_DETRAN values, the
    // next four sum single values, and the last sums rows with no value. Index k fills grid row k
    // + 1.
    const QStringList consultas[6] = {
        {inicio + QLatin1Char(' '), chave, QStringLiteral(":LBPROCESSO_NRO AND LBSERVICO_DETRAN IN (1,2,3,4,5, "),
         QStringLiteral("6,7,9,13,20,21,22,23,24)")},
        {inicio, chave, QStringLiteral(":LBPROCESSO_NRO AND LBSERVICO_DETRAN=61")},
        {inicio, chave, QStringLiteral(":LBPROCESSO_NRO AND LBSERVICO_DETRAN=62")},
        {inicio, chave, QStringLiteral(":LBPROCESSO_NRO AND LBSERVICO_DETRAN=11")},
        {inicio, chave, QStringLiteral(":LBPROCESSO_NRO AND LBSERVICO_DETRAN=12")},
        {inicio, chave, QStringLiteral(":LBPROCESSO_NRO AND LBSERVICO_DETRAN IS NULL")},
    };
    Query* q = DtmDados->QConsulta;
    Fechar fecharConsulta{q};
    Currency total;
    for (int linha = 1; linha <= 6; ++linha) {
        preparar(q, consultas[linha - 1]);
        q->setParam(QStringLiteral("LBPROCESSO_DATA"), data);
        q->setParam(QStringLiteral("LBPROCESSO_NRO"), nro);
        q->open();
        // An empty result counts as zero. For example, sums of 10,00 and 5,50 in two rows, with
        // zero in the other four, give a total of 15,50.
        const Currency soma = q->isEmpty() ? Currency() : q->field(0).asCurrency();
        q->close();
        GridSenha->item(linha, 1)->setText(fmt(soma));
        total += soma;
    }
    // textoInteiro draws a long total in a smaller size rather than cutting it off.
    kolvar::tela::textoInteiro(LblTotal, fmt(total));
}

// Computes the fifteen figures from the eight m_ fields with CalcularTotais, redraws only the
// cells whose figure changed, and stores CalcularTotais's values back into six of those fields.
void TFrmFicha::MostrarValores()
{
    const pagamentos::Totais t = pagamentos::CalcularTotais(
        {m_vlOrcamento, m_vcOrcamento, m_vlRecebido, m_vcRecebido, m_vlCredito, m_vcCredito, m_vlDebito, m_vcDebito});
    QLabel* const rotulos[3][5] = {
        {LblLojaOrc, LblLojaRec, LblLojaARec, LblLojaDeb, LblLojaCred},
        {LblClienteOrc, LblClienteRec, LblClienteARec, LblClienteDeb, LblClienteCred},
        {LblTotalOrc, LblTotalRec, LblTotalARec, LblTotalDeb, LblTotalCred},
    };
    const pagamentos::LinhaTotais* const linhas[3] = {&t.loja, &t.cliente, &t.total};
    for (int r = 0; r < 3; ++r) {
        const pagamentos::LinhaTotais& l = *linhas[r];
        const Currency valores[5] = {l.orcamento, l.recebido, l.aReceber, l.debito, l.credito};
        // A label keeps its text, and the size it was drawn at for it, until
        // its figure changes: a money act changes only a few of the fifteen.
        // (Only here are these labels given a text.)
        for (int c = 0; c < 5; ++c) {
            std::optional<Currency>& mostrado = m_totaisMostrados[r][c];
            // An empty optional never equals a value, so on the first call every label is drawn
            // once.
            if (mostrado == valores[c])
                continue;
            const QString texto = fmt(valores[c]);
            // When two different values format to the same text, the redraw is skipped but the new
            // value is still recorded.
            if (rotulos[r][c]->text() != texto)
                kolvar::tela::textoInteiro(rotulos[r][c], texto);
            mostrado = valores[c];
        }
    }
    // The six received, credit and debit fields take CalcularTotais's values, and the two budget
    // fields are left unchanged. The next call starts from these stored values.
    const pagamentos::ValoresTotais& v = t.valores;
    m_vlRecebido = v.recebidoLoja;
    m_vcRecebido = v.recebidoCliente;
    m_vlCredito = v.creditoLoja;
    m_vcCredito = v.creditoCliente;
    m_vlDebito = v.debitoLoja;
    m_vcDebito = v.debitoCliente;
}

// Budget sums come from CdsOrcamento's aggregates while it is active. When it is not active, both
// sums are empty optionals.
pagamentos::ValoresTotais TFrmFicha::TotaisDaFicha() const
{
    const auto soma = [this](const char* campo) {
        return CdsOrcamento->active() ? CdsOrcamento->aggregateSum(QString::fromLatin1(campo))
                                      : std::optional<Currency>();
    };
    return TotaisDaFicha(soma("VALOR_LOJA"), soma("VALOR_CLIENTE"));
}

pagamentos::ValoresTotais TFrmFicha::TotaisDaFicha(std::optional<Currency> orcamentoLoja,
                                                   std::optional<Currency> orcamentoCliente) const
{
    // Empty budget sums count as zero. Receipts come from m_pagamentos, and credits and debits
    // from m_base, not from the m_ fields that MostrarValores writes back.
    return {orcamentoLoja.value_or(Currency()),   orcamentoCliente.value_or(Currency()),
            m_pagamentos->recebidoLoja(),         m_pagamentos->recebidoCliente(),
            m_base.creditoLoja,                   m_base.creditoCliente,
            m_base.debitoLoja,                    m_base.debitoCliente};
}

void TFrmFicha::RecalcularTotais()
{
    // Rebuilds all eight fields from their sources, replacing whatever an earlier MostrarValores
    // wrote back, then redraws the table.
    const pagamentos::ValoresTotais v = TotaisDaFicha();
    m_vlOrcamento = v.orcamentoLoja;
    m_vcOrcamento = v.orcamentoCliente;
    m_vlRecebido = v.recebidoLoja;
    m_vcRecebido = v.recebidoCliente;
    m_vlCredito = v.creditoLoja;
    m_vcCredito = v.creditoCliente;
    m_vlDebito = v.debitoLoja;
    m_vcDebito = v.debitoCliente;
    MostrarValores();
}

// A row inside PgtoAutorizados whose value is "S" gets the first colour. Any other row, an
// out-of-range one included, gets the second.
QColor TFrmFicha::LtvPgtoCustomDrawItem(int row) const
{
    const bool autorizado = row >= 0 && row < PgtoAutorizados.size() && PgtoAutorizados[row] == QLatin1String("S");
    return autorizado ? QColor(0x00, 0xFF, 0x00) : QColor(0xFF, 0x00, 0x00);
}

void TFrmFicha::LtvPgtoSelectItem()
{
    // With nothing selected, the reversal button is hidden.
    const QList<QTreeWidgetItem*> selecionados = LtvPgto->selectedItems();
    if (selecionados.isEmpty()) {
        btnEstorno->hide();
        return;
    }
    // Only the first selected item counts. Its top-level index is used as the index into
    // PgtoEstornaveis and PgtoAutorizados.
    const int row = LtvPgto->indexOfTopLevelItem(selecionados.first());
    const bool estornavel = row >= 0 && row < PgtoEstornaveis.size() && PgtoEstornaveis[row] == QLatin1String("S");
    // The button is shown only while CmbAgente is enabled and the selected row is reversible.
    const bool mostrar = CmbAgente->isEnabled() && estornavel;
    btnEstorno->setVisible(mostrar);
    if (mostrar) {
        const bool autorizado = row < PgtoAutorizados.size() && PgtoAutorizados[row] == QLatin1String("S");
        // An authorized row offers "Estorno", and any other reversible row offers "Remover".
        btnEstorno->setText(autorizado ? QStringLiteral("Estorno") : QStringLiteral("Remover"));
    }
}

void TFrmFicha::LtvPgtoExit()
{
    // Hides the button whatever is selected. The next qualifying selection in LtvPgtoSelectItem
    // shows it again.
    btnEstorno->hide();
}
