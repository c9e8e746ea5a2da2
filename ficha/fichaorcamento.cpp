// The process budget on the Ficha: the in-memory table CdsOrcamento, its load
// from the registry, its events and the buttons that add and remove items.
#include "dataset/dataset_model.h"
#include "dataset/memtable.h"
#include "dataset/query.h"
#include "formato.h"
#include "fronteira.h"
#include "message_service.h"
#include "modal_windows.h"
#include "untdados.h"
#include "untficha.h"
#include "untorcamento.h"
#include "widgets.h"

#include <QLabel>
#include <QTableView>
#include <QTimer>

#include <memory>

namespace formato = kolvar::formato;
using kolvar::DataSet;
using kolvar::Query;

namespace {

const QString kCodigo = QStringLiteral("CODIGO");
const QString kServico = QStringLiteral("SERVICO");
const QString kPlanoContas = QStringLiteral("PLANOCONTAS");
const QString kValorLoja = QStringLiteral("VALOR_LOJA");
const QString kValorCliente = QStringLiteral("VALOR_CLIENTE");

QString fmt(Currency v)
{
    return formato::valor(v);
}

// A row left in edit by an error or an abandoned post goes back to what it was.
struct CancelarEdicao {
    DataSet* ds;
    ~CancelarEdicao()
    {
        if (ds->isEditing())
            ds->cancel();
    }
};

}  // namespace

void TFrmFicha::CarregarOrcamento(const QString& data, int nro, int servico)
{
    // The lookup shows the totals once the budget and the payments are in.
    SemTotais semTotais(m_semTotais);
    m_inclusaoOrcamentoLiberada = true;
    // Rows can only be added while loading, however the load ends.
    struct Travar {
        bool& liberada;
        ~Travar() { liberada = false; }
    } travar{m_inclusaoOrcamentoLiberada};
    CancelarEdicao cancelar{CdsOrcamento};
    // The grid is redrawn once, when the load is over.
    struct Retomar {
        DataSet* ds;
        ~Retomar() { ds->enableControls(); }
    } retomar{CdsOrcamento};
    CdsOrcamento->disableControls();

    Query* q = DtmDados->QConsulta;
    struct Fechar {
        Query* q;
        ~Fechar() { q->close(); }
    } fechar{q};
    q->close();
    q->sql().clear();
    q->sql() << QStringLiteral("SELECT LORCODIGO, LORORCAMENTO, LORVALOR_LOJA,        ")
             << QStringLiteral("LORVALOR_CLIENTE, ORDESCRICAO FROM LCRENAVAM_ORCAMENTO")
             << QStringLiteral("INNER JOIN CDORCAMENTO ON ORCODIGO=LORORCAMENTO WHERE ")
             << QStringLiteral("LORPROCESSO_DATA=:LORPROCESSO_DATA AND                ")
             << QStringLiteral("LORPROCESSO_NRO=:LORPROCESSO_NRO                      ");
    q->setParam(QStringLiteral("LORPROCESSO_DATA"), data);
    q->setParam(QStringLiteral("LORPROCESSO_NRO"), nro);
    q->open();

    Currency somaLoja, somaCliente;
    if (!q->isEmpty()) {
        const int cItem = q->fieldIndex(QStringLiteral("LORORCAMENTO"));
        const int cLoja = q->fieldIndex(QStringLiteral("LORVALOR_LOJA"));
        const int cCliente = q->fieldIndex(QStringLiteral("LORVALOR_CLIENTE"));
        const int cDescricao = q->fieldIndex(QStringLiteral("ORDESCRICAO"));
        for (int row = 0; row < q->recordCount(); ++row) {
            const int item = q->valueAt(row, cItem).toInt();
            if (CdsOrcamento->locate(kCodigo, item)) {
                CdsOrcamento->edit();
            } else {
                CdsOrcamento->append();
                CdsOrcamento->fieldByName(kCodigo).setAsInteger(item);
                CdsOrcamento->fieldByName(kServico).setAsString(q->valueAt(row, cDescricao).toString());
            }
            // Rows kept by a clearing hold zeros, so each stored amount counts
            // once; two stored rows of one item add up in one table row.
            const Currency gravadoLoja = q->valueAt(row, cLoja).toCurrency();
            const Currency gravadoCliente = q->valueAt(row, cCliente).toCurrency();
            kolvar::Field loja = CdsOrcamento->fieldByName(kValorLoja);
            kolvar::Field cliente = CdsOrcamento->fieldByName(kValorCliente);
            loja.setAsCurrency(loja.asCurrency() + gravadoLoja);
            cliente.setAsCurrency(cliente.asCurrency() + gravadoCliente);
            CdsOrcamento->post();
            // The sums take each stored amount once. Adding the row's running
            // value instead would count the first of two stored rows of one
            // item twice.
            somaLoja += gravadoLoja;
            somaCliente += gravadoCliente;
        }
    } else {
        q->close();
        q->sql().clear();
        q->sql() << QStringLiteral("SELECT ORCODIGO, ORDESCRICAO, ORCOD_PLANO_CONTAS FROM")
                 << QStringLiteral("CDORCAMENTO_PADRAO INNER JOIN CDORCAMENTO ON ORCODIGO=")
                 << QStringLiteral("ORPCODIGO WHERE ORPSERVICO=:ORPSERVICO ORDER BY ORPPOSICAO");
        q->setParam(QStringLiteral("ORPSERVICO"), servico);
        q->open();
        const int cCodigo = q->fieldIndex(QStringLiteral("ORCODIGO"));
        const int cDescricao = q->fieldIndex(QStringLiteral("ORDESCRICAO"));
        const int cConta = q->fieldIndex(QStringLiteral("ORCOD_PLANO_CONTAS"));
        for (int row = 0; row < q->recordCount(); ++row) {
            const int item = q->valueAt(row, cCodigo).toInt();
            if (CdsOrcamento->locate(kCodigo, item)) {
                CdsOrcamento->edit();
            } else {
                CdsOrcamento->append();
                CdsOrcamento->fieldByName(kCodigo).setAsInteger(item);
            }
            CdsOrcamento->fieldByName(kServico).setAsString(q->valueAt(row, cDescricao).toString());
            CdsOrcamento->fieldByName(kPlanoContas).setAsString(q->valueAt(row, cConta).toString());
            CdsOrcamento->post();
        }
    }
    q->close();

    m_inclusaoOrcamentoLiberada = false;
    CdsOrcamento->first();
    SetVLOrcamento(somaLoja);
    SetVCOrcamento(somaCliente);
}

void TFrmFicha::CdsOrcamentoAfterInsert(DataSet& ds)
{
    if (m_inclusaoOrcamentoLiberada) {
        ds.fieldByName(kValorLoja).setAsCurrency(Currency());
        ds.fieldByName(kValorCliente).setAsCurrency(Currency());
    } else {
        // Rows come from the load and from the catalog only, never from the grid.
        ds.cancel();
    }
}

void TFrmFicha::CdsOrcamentoBeforePost(DataSet& ds)
{
    kolvar::Field loja = ds.fieldByName(kValorLoja);
    kolvar::Field cliente = ds.fieldByName(kValorCliente);
    if (loja.isNull())
        loja.setAsCurrency(Currency());
    if (cliente.isNull())
        cliente.setAsCurrency(Currency());
    if (m_processoCarregado && loja.asCurrency() > Currency() && m_codLoja == 0) {
        ds.cancel();
        kolvar::avisar(QStringLiteral("Nenhuma loja informada no processo."));
        throw kolvar::Abort();
    }
    // A negative amount would make the budget's charge posting unbalanced:
    // refused where it is typed, not at the save. (Rows being loaded or
    // cleared are not typed; the save still refuses a negative stored one.)
    if (!m_semTotais && (loja.asCurrency().isNegative() || cliente.asCurrency().isNegative())) {
        const int row = ds.recNo();
        const QString campo = loja.asCurrency().isNegative() ? kValorLoja : kValorCliente;
        ds.cancel();
        RecusarValorDaGrade(row, campo);
        throw kolvar::Abort();
    }
}

void TFrmFicha::RecusarValorDaGrade(int row, const QString& campo)
{
    kolvar::mostrarErro(QStringLiteral("Valor inválido"));
    // The cell keeps the focus: once the grid has closed the refused editor
    // (and the focus may have gone where the clerk clicked), the grid takes
    // it back on that cell.
    const int coluna = campo == kValorLoja ? 1 : 2;
    QTimer::singleShot(0, GridOrcamento, [this, row, coluna] {
        if (!GridOrcamento->isVisible() || !GridOrcamento->isEnabled() || row >= DsOrcamento->rowCount())
            return;
        GridOrcamento->setFocus(Qt::OtherFocusReason);
        GridOrcamento->setCurrentIndex(DsOrcamento->index(row, coluna));
    });
}

void TFrmFicha::CdsOrcamentoAfterPost(DataSet&)
{
    // Every total again from the raw amounts: the new budget sums, what the
    // payment rows add up to, the credit and debit the process started from.
    // (Moving the excess into the credit label by label, as the screen once
    // did, left the table contradicting itself after a few edits, and the
    // save stored those labels.)
    if (!m_semTotais)
        RecalcularTotais();
}

void TFrmFicha::GridOrcamentoExit()
{
    if (CdsOrcamento->isEditing()) {
        CancelarEdicao cancelar{CdsOrcamento};
        CdsOrcamento->post();
    }
    SetVLOrcamento(CdsOrcamento->aggregateSum(kValorLoja).value_or(Currency()));
    SetVCOrcamento(CdsOrcamento->aggregateSum(kValorCliente).value_or(Currency()));
}

void TFrmFicha::AtualizarRodapeOrcamento()
{
    if (!CdsOrcamento->active()) {
        LblOrcTotalLoja->clear();
        LblOrcTotalCliente->clear();
        return;
    }
    const auto texto = [](const std::optional<Currency>& soma) { return soma ? fmt(*soma) : QString(); };
    kolvar::tela::textoInteiro(LblOrcTotalLoja, texto(CdsOrcamento->aggregateSum(kValorLoja)));
    kolvar::tela::textoInteiro(LblOrcTotalCliente, texto(CdsOrcamento->aggregateSum(kValorCliente)));
}

void TFrmFicha::BtnOrcamentoClick()
{
    FrmOrcamento = new TFrmOrcamento();
    std::unique_ptr<TFrmOrcamento> catalogo(FrmOrcamento);

    QStringList jaNaFicha;
    CdsOrcamento->disableControls();
    for (int row = 0; row < CdsOrcamento->recordCount(); ++row)
        jaNaFicha << QString::number(CdsOrcamento->valueAt(row, CdsOrcamento->fieldIndex(kCodigo)).toInt());
    CdsOrcamento->enableControls();
    catalogo->SetOrcamentos(jaNaFicha);

    // An error inside the catalog does not stop the item it chose from coming in.
    kolvar::protegido([&] { kolvar::exibirModal(*catalogo); });

    const int codigo = catalogo->codigo();
    const QString descricao = catalogo->descricao();
    if (codigo > 0 && !descricao.trimmed().isEmpty()) {
        bool presente = false;
        for (int row = 0; row < CdsOrcamento->recordCount() && !presente; ++row)
            presente = CdsOrcamento->valueAt(row, CdsOrcamento->fieldIndex(kCodigo)).toInt() == codigo;
        if (!presente) {
            m_inclusaoOrcamentoLiberada = true;
            struct Travar {
                bool& liberada;
                ~Travar() { liberada = false; }
            } travar{m_inclusaoOrcamentoLiberada};
            CancelarEdicao cancelar{CdsOrcamento};
            CdsOrcamento->append();
            CdsOrcamento->fieldByName(kCodigo).setAsInteger(codigo);
            CdsOrcamento->fieldByName(kServico).setAsString(descricao);
            CdsOrcamento->post();
        }
    }
}

void TFrmFicha::BtnRemoverClick()
{
    if (CdsOrcamento->isEmpty())
        return;
    CdsOrcamento->checkBrowseMode();
    const Currency valores = CdsOrcamento->fieldByName(kValorLoja).asCurrency()
                             + CdsOrcamento->fieldByName(kValorCliente).asCurrency();
    if (valores > Currency()
        && !kolvar::perguntar(QStringLiteral("Este serviço possui valores. Deseja removê-lo mesmo assim?")))
        return;
    CdsOrcamento->deleteRecord();
    RecalcularTotais();
}
