// "Adicionar": one payment received on the Ficha. The receipt's service
// (pagamentos/recebimento.h) does the database work; the screen opens the
// chooser for it and applies what came back: the new row with its five
// entries, the interest tables, the totals, the next history.
#include "comissao.h"
#include "dataset/memtable.h"
#include "listapagamentos.h"
#include "message_service.h"
#include "modal_windows.h"
#include "recebimento.h"
#include "untficha.h"
#include "untformapgto.h"

#include <QComboBox>
#include <QLineEdit>

using namespace kolvar;

namespace {

// CdsCartao / CdsFinanciamento hold the interest of the last receipt, per account.
void preencherJuros(MemTable& tabela, const std::vector<pagamentos::JurosConta>& juros)
{
    if (!tabela.active())
        tabela.open();
    tabela.emptyDataSet();
    for (const pagamentos::JurosConta& j : juros) {
        tabela.append();
        tabela.fieldByName(QStringLiteral("CONTA")).setValue(j.conta);
        tabela.fieldByName(QStringLiteral("VALOR")).setAsCurrency(j.valor);
        tabela.post();
    }
}

// The next history is most often the one the edit already shows, untouched
// since it was set: setting it again would change nothing the clerk can see
// or undo (same text, cursor at the end, nothing selected, no undo steps),
// only lay the text out again.
void mostrarHistorico(QLineEdit* edit, const QString& historico)
{
    if (edit->text() == historico && !edit->isModified() && !edit->isUndoAvailable() && !edit->isRedoAvailable()
        && !edit->hasSelectedText() && edit->cursorPosition() == historico.size())
        return;
    edit->setText(historico);
}

}  // namespace

TFrmFormaPgto& TFrmFicha::FormaPgto()
{
    if (!m_formaPgto)
        m_formaPgto = new TFrmFormaPgto(this);
    return *m_formaPgto;
}

void TFrmFicha::BtnAdicionarClick()
{
    // CodLcto names the posting only while its chooser is open: every receipt,
    // however it ends, leaves it 0, so the next one starts a posting of its own.
    struct ZerarCodLcto {
        TFrmFicha& ficha;
        ~ZerarCodLcto() { ficha.SetCodLcto(0); }
    } zerar{*this};

    pagamentos::Recebimento recebimento;
    const pagamentos::ResultadoRecebimento r =
        recebimento.Receber(ValoresDaFicha(), [this](Currency valor, int codLcto, int codUnid) {
            SetCodLcto(codLcto);
            SetCodUnid(codUnid);
            TFrmFormaPgto& escolha = FormaPgto();
            escolha.Reiniciar();
            struct Encerrar {
                TFrmFormaPgto& escolha;
                ~Encerrar() { escolha.Encerrar(); }
            } encerrar{escolha};
            escolha.SetValorAReceber(valor);
            escolha.SetCodLcto(codLcto);
            escolha.SetCodUnid(codUnid);
            exibirModal(escolha);
            return pagamentos::FormasRecebidas{escolha.ValorDinheiro(), escolha.ValorCheque(),
                                               escolha.ValorCtDebito(), escolha.ValorCtCredito(),
                                               escolha.ValorDoc(),      escolha.ValorFinanciamento()};
        });

    using Desfecho = pagamentos::ResultadoRecebimento::Desfecho;
    switch (r.desfecho) {
    case Desfecho::Recusado:
        avisar(r.recusa->mensagem);
        if (QWidget* campo = findChild<QWidget*>(r.recusa->campo))
            campo->setFocus();
        return;
    case Desfecho::Abandonado:
        return;
    case Desfecho::NaoConfere:
        avisar(pagamentos::kFormasNaoConferem);
        return;
    case Desfecho::Lancado:
        break;
    }

    Pagamentos().adicionar(r.linha);
    preencherJuros(*CdsCartao, r.plano.jurosCartao);
    preencherJuros(*CdsFinanciamento, r.plano.jurosFinanciamento);
    RecalcularTotais();
    if (const std::optional<QString> historico =
            gravacao::HistoricoAgente(CmbAgente->currentIndex(), Placa(), NomeLoja()))
        mostrarHistorico(edtHistoricoPgto, *historico);
    edtValorPgto->setText(QStringLiteral("0,00"));
    edtHistoricoPgto->setFocus();
}
