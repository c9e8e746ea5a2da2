// Saving the Ficha, closing it with unsaved changes, the two handlers that
// prepare values for the save (the shop commission date and the agent's
// default history), and the panel on which the process's access history is
// read. The writing itself is FichaGravacao's; the screen hands it what it
// shows.
#include "comissao.h"
#include "dataset/dataset_model.h"
#include "dataset/field_binding.h"
#include "dataset/memtable.h"
#include "dataset/query.h"
#include "dateedit.h"
#include "fichagravacao.h"
#include "fichagravavel.h"
#include "fronteira.h"
#include "listapagamentos.h"
#include "message_service.h"
#include "totais.h"
#include "untconexao.h"
#include "untdados.h"
#include "untficha.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace gravacao = kolvar::gravacao;
namespace pagamentos = kolvar::pagamentos;

namespace {
const QString kSemProcesso = QStringLiteral("-----");
}  // namespace

void TFrmFicha::PostarGradeOrcamento()
{
    // A cell still open in the grid (the save started without the grid
    // losing the focus) holds what the clerk typed last.
    QWidget* foco = QApplication::focusWidget();
    if (foco && foco != GridOrcamento && GridOrcamento->isAncestorOf(foco)) {
        bool recusado = false;
        const QMetaObject::Connection recusa =
            connect(DsOrcamento, &kolvar::DataSetModel::editFailed, this, [&recusado] { recusado = true; });
        QMetaObject::invokeMethod(GridOrcamento, "commitData", Q_ARG(QWidget*, foco));
        QMetaObject::invokeMethod(GridOrcamento, "closeEditor", Q_ARG(QWidget*, foco),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        disconnect(recusa);
        // A value the table refused has been shown to the clerk; saving the
        // old one in its place would store something nobody typed.
        if (recusado)
            throw kolvar::Abort();
    }
    CdsOrcamento->checkBrowseMode();
}

gravacao::FichaValores TFrmFicha::ValoresDaTela()
{
    gravacao::FichaValores v;
    v.ProcessoData = ProcessoData;
    v.ProcessoNro = ProcessoNro;
    v.estado = m_cadState == csInsert ? gravacao::EstadoEdicao::Inclusao
               : m_cadState == csEdit ? gravacao::EstadoEdicao::Alteracao
                                      : gravacao::EstadoEdicao::Consulta;

    v.campos.dtpDut = dtpDut->Text();
    v.campos.dtpVistoria = dtpVistoria->Text();
    v.campos.dtpInMetro = dtpInMetro->Text();
    v.campos.edtValor = edtValor->text();
    v.campos.edtdata = edtdata->Text();
    v.campos.EdtAgenda1 = EdtAgenda1->Text();
    v.campos.EdtAgenda2 = EdtAgenda2->Text();
    v.campos.EdtAgenda3 = EdtAgenda3->Text();
    v.campos.EdtAgenda4 = EdtAgenda4->Text();
    // Credit and debit as the totals table works them out from the raw
    // amounts, not read back from its labels: what a reload of the process
    // then shows.
    const pagamentos::Totais totais = pagamentos::CalcularTotais(TotaisDaFicha());
    v.creditoCliente = totais.cliente.credito;
    v.creditoLoja = totais.loja.credito;
    v.debitoCliente = totais.cliente.debito;
    v.debitoLoja = totais.loja.debito;
    v.BtnDtComisLoja = BtnDtComisLoja->text();
    v.edtObservacao = edtObservacao->text();

    v.LblProcesso = LblProcesso->text();
    v.LblFicha = LblFicha->text();
    v.Placa = Placa();
    v.CodProprietario = CodProprietario();
    v.NomeProprietario = NomeProprietario();
    v.CodLoja = CodLoja();
    v.NomeLoja = NomeLoja();
    v.Usuario = Usuario();

    v.orcamento = gravacao::ItensOrcamento(*CdsOrcamento);

    for (const pagamentos::Pagamento& p : m_pagamentos->linhas())
        v.pagamentos.push_back({p.agente, p.historico, p.usuario, p.textoValor()});
    // The save turns the entries of the rows it stores into their codes
    // (BtnGravarClick hands it a copy and marks the rows afterwards).
    v.PgtoCodigos = nullptr;
    v.PgtoLancamentos = PgtoLancamentos;

    v.carregado = {LDataDUT, LDataVistoria, LDataInmetro, LData,
                   LDataAgenda1, LDataAgenda2, LDataAgenda3, LDataAgenda4, LValor};
    v.lido = m_lido.get();
    return v;
}

void TFrmFicha::LerProcessoCarregado()
{
    *m_lido = gravacao::ProcessoLido();
    if (ProcessoData.isEmpty() || ProcessoNro == 0 || ProcessoData.size() > 8)
        return;
    *m_lido = gravacao::LerProcesso(*DtmConexao->conexao, *DtmConexao->transacao, ProcessoData, ProcessoNro);
}

void TFrmFicha::BtnGravarClick()
{
    GravarFicha();
}

bool TFrmFicha::GravarFicha()
{
    // Only a save that got through says so.
    LblStatus->clear();
    PostarGradeOrcamento();
    // A date half typed or impossible stops the save before anything is
    // written, with a message that names its field.
    if (!ProcessoData.isEmpty() && ProcessoNro != 0)
        for (TDateMaskEdit* d : {dtpDut, dtpVistoria, dtpInMetro, edtdata, EdtAgenda1, EdtAgenda2, EdtAgenda3, EdtAgenda4})
            d->data();
    gravacao::FichaValores v = ValoresDaTela();
    if (v.estado == gravacao::EstadoEdicao::Alteracao)
        LinhasLog.clear();
    // The rows the save stores get their codes; a save that stops puts the
    // entries back as they were, so they are taken over either way.
    QStringList codigos = PgtoCodigos;
    v.PgtoCodigos = &codigos;
    gravacao::ResultadoGravacao resultado;
    try {
        resultado = m_gravacao->Gravar(v, [this] { SetCadState(csBrowse); });
    } catch (...) {
        m_pagamentos->marcarGravados(codigos);
        throw;
    }
    m_pagamentos->marcarGravados(codigos);
    if (v.estado == gravacao::EstadoEdicao::Alteracao)
        LinhasLog = m_gravacao->LinhasLog;
    if (resultado == gravacao::ResultadoGravacao::NaoComitado) {
        // The refused commit took back everything pending on the ficha: the
        // screen shows again what the databases hold.
        LimparCampos();
        LocalizarProcesso(ProcessoData, ProcessoNro);
    }
    if (resultado != gravacao::ResultadoGravacao::Gravado)
        return false;
    MarcarSemAlteracoes();
    LblStatus->setText(QStringLiteral("Processo gravado às %1.")
                           .arg(QTime::currentTime().toString(QStringLiteral("HH:mm"))));
    return true;
}

// ---------------------------------------------------------------- unsaved changes

TFrmFicha::Gravavel TFrmFicha::EstadoGravavel() const
{
    Gravavel g;
    for (const TDateMaskEdit* d : {dtpDut, dtpVistoria, dtpInMetro, edtdata, EdtAgenda1, EdtAgenda2, EdtAgenda3, EdtAgenda4})
        g.datas << d->Text();
    g.valor = edtValor->text();
    g.observacao = edtObservacao->text();
    g.comissao = BtnDtComisLoja->text();
    for (const gravacao::ItemTela& i : gravacao::ItensOrcamento(*CdsOrcamento))
        g.orcamento.push_back({i.codigo, i.loja, i.cliente});
    g.pagamentos = m_pagamentos->linhas();
    return g;
}

void TFrmFicha::MarcarSemAlteracoes()
{
    *m_gravado = EstadoGravavel();
}

bool TFrmFicha::AlteracoesPendentes() const
{
    if (m_cadState != csInsert && m_cadState != csEdit)
        return false;
    return EstadoGravavel() != *m_gravado;
}

bool TFrmFicha::ResolverAlteracoesPendentes()
{
    // An amount still open in a budget cell is part of what there is to save
    // (a refused one keeps the screen where it is).
    if (m_cadState == csInsert || m_cadState == csEdit) {
        if (!kolvar::protegido([this] { PostarGradeOrcamento(); }))
            return false;
    }
    if (!AlteracoesPendentes())
        return true;
    switch (kolvar::perguntarSimNaoCancelar(QStringLiteral("Deseja gravar as alterações?"))) {
    case kolvar::Resposta::Sim: {
        // Only a save that was committed lets the screen go; otherwise its
        // error is on the screen and the work is still there.
        bool gravado = false;
        kolvar::protegido([&] { gravado = GravarFicha(); });
        return gravado;
    }
    case kolvar::Resposta::Nao:
        // What the screen did is dropped, on both databases.
        return kolvar::protegido([this] { DesfazerPendentes(); });
    case kolvar::Resposta::Cancelar:
        break;
    }
    return false;
}

void TFrmFicha::GravarLogs()
{
    LinhasLog.clear();
    LinhasLog = m_gravacao->GravarLogs(ValoresDaTela());
}

void TFrmFicha::BtnDtComisLojaClick()
{
    if (const std::optional<QString> legenda = gravacao::ComissaoLoja(this))
        BtnDtComisLoja->setText(*legenda);
}

void TFrmFicha::CmbAgenteChange()
{
    if (const std::optional<QString> historico = gravacao::HistoricoAgente(CmbAgente->currentIndex(), Placa(), NomeLoja()))
        edtHistoricoPgto->setText(*historico);
}

void TFrmFicha::BtnLogsClick()
{
    if (LblProcesso->text() == kSemProcesso) {
        kolvar::avisar(QStringLiteral("Não há processo para ver o Log."));
        return;
    }
    LblTituloLog->setText(QStringLiteral("Log do Processo %s").replace(QLatin1String("%s"), LblProcesso->text()));
    PnLogs->show();
    PnLogs->raise();
    BtnOk->setFocus();
}

void TFrmFicha::BtnOkClick()
{
    PnLogs->hide();
}
