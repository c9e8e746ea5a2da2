// Saving the Ficha, the two handlers that prepare values for the save (the
// shop commission date and the agent's default history), and the panel on
// which the process's access history is read. The writing itself is
// FichaGravacao's; the screen hands it what it shows.
#include "comissao.h"
#include "dataset/dataset_model.h"
#include "dataset/field_binding.h"
#include "dataset/memtable.h"
#include "dataset/query.h"
#include "dateedit.h"
#include "fichagravacao.h"
#include "message_service.h"
#include "untconexao.h"
#include "untdados.h"
#include "untficha.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace gravacao = kolvar::gravacao;

namespace {
const QString kSemProcesso = QStringLiteral("-----");

// The columns of LtvPgto that the save reads.
enum ColunaPagamento { cAgente = 2, cHistorico = 3, cUsuario = 4, cValor = 6 };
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
    v.LblClienteCred = LblClienteCred->text();
    v.LblLojaCred = LblLojaCred->text();
    v.LblClienteDeb = LblClienteDeb->text();
    v.LblLojaDeb = LblLojaDeb->text();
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

    for (int row = 0; row < LtvPgto->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = LtvPgto->topLevelItem(row);
        v.pagamentos.push_back({item->text(cAgente), item->text(cHistorico), item->text(cUsuario), item->text(cValor)});
    }
    // The save turns the entries of the rows it stores into their codes.
    v.PgtoCodigos = &PgtoCodigos;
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
    PostarGradeOrcamento();
    // A date half typed or impossible stops the save before anything is
    // written, with a message that names its field.
    if (!ProcessoData.isEmpty() && ProcessoNro != 0)
        for (TDateMaskEdit* d : {dtpDut, dtpVistoria, dtpInMetro, edtdata, EdtAgenda1, EdtAgenda2, EdtAgenda3, EdtAgenda4})
            d->data();
    gravacao::FichaValores v = ValoresDaTela();
    if (v.estado == gravacao::EstadoEdicao::Alteracao)
        LinhasLog.clear();
    const gravacao::ResultadoGravacao resultado = m_gravacao->Gravar(v, [this] { SetCadState(csBrowse); });
    if (v.estado == gravacao::EstadoEdicao::Alteracao)
        LinhasLog = m_gravacao->LinhasLog;
    if (resultado == gravacao::ResultadoGravacao::NaoComitado) {
        // The refused commit took back everything pending on the ficha: the
        // screen shows again what the databases hold.
        LimparCampos();
        LocalizarProcesso(ProcessoData, ProcessoNro);
    }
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
