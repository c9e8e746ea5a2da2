// "Saída": money paid out of the process, as change or as an advance. The
// money-out service (pagamentos/saida.h) reads the credits the dialog shows
// and books what the dialog returns; the screen adds the new row (stored
// already) with its five entries in one call, only once the whole act is
// written, so an act that fails leaves the list as it was, and then works
// the totals out again from the rows: the negative row is what raises the
// side's debit (or lowers its credit), so the debit is not raised a second
// time here.
#include "listapagamentos.h"
#include "message_service.h"
#include "modal_windows.h"
#include "saida.h"
#include "untficha.h"
#include "untsaida.h"

#include <QComboBox>
#include <QLabel>

using namespace kolvar;

void TFrmFicha::BtnSaidaClick()
{
    pagamentos::Saida saida;
    const pagamentos::CreditosSaida creditos = saida.Creditos(Pagamentos().linhas());

    TFrmSaida dialogo(this);
    dialogo.SetValores(pagamentos::ValoresSaida(creditos));
    // The side that holds a credit comes first.
    if (creditos.cliente > Currency()) {
        dialogo.CmbRepasse->setCurrentIndex(0);
        dialogo.LblTotalCredito->setText(dialogo.Valores().at(0));
    } else if (creditos.loja > Currency()) {
        dialogo.CmbRepasse->setCurrentIndex(1);
        dialogo.LblTotalCredito->setText(dialogo.Valores().at(1));
    }
    exibirModal(dialogo);
    const pagamentos::PedidoSaida pedido{dialogo.Saida(), dialogo.Destino(), dialogo.ValorDinheiro(),
                                         dialogo.ValorDOC()};
    if (pedido.total() <= Currency())
        return;

    const pagamentos::ResultadoSaida r = saida.Pagar(ValoresDaFicha(), pedido);
    using Desfecho = pagamentos::ResultadoSaida::Desfecho;
    switch (r.desfecho) {
    case Desfecho::Nada:
        return;
    case Desfecho::Recusado:
        avisar(r.recusa);
        return;
    case Desfecho::Lancado:
        break;
    }
    Pagamentos().adicionar(r.linha);
    RecalcularTotais();
}
