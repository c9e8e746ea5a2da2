// "Estorno" / "Remover": the selected payment row reversed (its posting is
// authorised) or removed. The service (pagamentos/estorno.h) does the
// database work; the screen asks for the authorization and the confirmation,
// and changes its rows and totals only once the databases took the act, so a
// refusal or an error leaves the screen as it was.
#include "settings.h"
#include "estorno.h"
#include "listapagamentos.h"
#include "message_service.h"
#include "modal_windows.h"
#include "untficha.h"
#include "untsenha.h"

#include <QPushButton>

using namespace kolvar;

void TFrmFicha::BtnEstornoClick()
{
    pagamentos::PerguntasEstorno perguntas;
    perguntas.autorizar = [this] {
        if (!m_estornoLiberado) {
            TFrmSenha janela;
            janela.SetModo(msFixo);
            janela.SetSenha(settings::value(QLatin1String(senha::kAutorizacaoEstorno)));
            janela.SetMensagem(pagamentos::kMensagemLiberado);
            exibirModal(janela);
            m_estornoLiberado = janela.acessar();
        }
        return m_estornoLiberado;
    };
    perguntas.confirmar = [](const QString& texto) { return perguntar(texto); };

    pagamentos::Estorno estorno;
    const pagamentos::ResultadoEstorno r = estorno.Executar(ValoresDaFicha(), perguntas);

    using Desfecho = pagamentos::ResultadoEstorno::Desfecho;
    switch (r.desfecho) {
    case Desfecho::Nenhum:
    case Desfecho::Cancelado:
        return;
    case Desfecho::Recusado:
        avisar(r.mensagem);
        return;
    case Desfecho::Estornado: {
        ficha::ListaPagamentos::Alteracao alteracao(Pagamentos());
        Pagamentos().marcarEstornado(r.indice);
        Pagamentos().adicionar(r.linha);
        alteracao.confirmar();
        break;
    }
    case Desfecho::Removido: {
        ficha::ListaPagamentos::Alteracao alteracao(Pagamentos());
        Pagamentos().remover(r.indice);
        alteracao.confirmar();
        break;
    }
    }
    RecalcularTotais();
    btnEstorno->hide();
}
