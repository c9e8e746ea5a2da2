#pragma once
// Undoing a payment row ("Estorno" / "Remover"): the database work, apart
// from the screen. The screen copies what it shows into ValoresFicha (with
// the selected row), hands over how the authorization and the confirmation
// are asked, and applies what comes back to its rows and totals.
//
//   Estorno estorno;
//   const ResultadoEstorno r = estorno.Executar(ValoresDaFicha(), perguntas);
//
// Two ways, by whether the entry's posting is authorised:
//   - reversal: the entry stays and is answered by a mirror posting (every
//     line on the other side), FLCESTORNO "S" on the entry's posting, cheque
//     status 7, a payment row of the reversal stored in LCRENAVAM_PAGAMENTO,
//     and the entry's LPGESTORNO naming that row (the reversal row's own
//     LPGESTORNO stays empty: other programs read the column as "this row was
//     reversed by");
//   - removal: the entry goes with its posting (lines first), its cheques
//     (link rows first), cards, deposits and financings, and its payment row
//     when it was stored.
// Both keep the side's credit held in the complement in step with the totals
// when the posting credited "2.01.23".
//
// One act, all or nothing: a savepoint in both of the finance data module's
// transactions before the first write; a refusal or an error takes every
// write of the act back and nothing is committed here (the ficha's save or
// close decides). The entry's posting (and its stored payment row) are read
// with a lock first: another clerk's pending work on them makes the act fail
// at once (nowait), and what another clerk committed since the ficha was
// opened (the entry reversed, removed or authorised meanwhile) is refused
// with a message, so nothing is reversed twice.
#include <functional>

#include <QDateTime>
#include <QString>

#include "pagamento.h"
#include "regrasestorno.h"
#include "valoresficha.h"

class TDtmFinanceLink;

namespace kolvar::pagamentos {

// How the act asks the clerk (the screen: the password screen and a question).
struct PerguntasEstorno {
    // The reversal authorization; true when granted (the screen remembers it).
    std::function<bool()> autorizar;
    // The confirmation, with TextoConfirmacao's text; true for "Sim".
    std::function<bool(const QString& texto)> confirmar;
};

struct ResultadoEstorno {
    enum class Desfecho {
        Nenhum,      // no row selected, or it cannot be undone: nothing happened
        Recusado,    // refused with `mensagem` (a warning); nothing stays written
        Cancelado,   // authorization or confirmation not given; nothing written
        Estornado,   // reversed: the entry `indice` is marked, `linha` is the new row
        Removido,    // removed: the row `indice` leaves the list
    };
    Desfecho desfecho = Desfecho::Nenhum;
    QString mensagem;
    int indice = -1;
    Pagamento linha;
    int lancamento = 0;  // the mirror posting (Estornado)
};

class Estorno {
public:
    explicit Estorno(TDtmFinanceLink* modulo = nullptr);  // null: DtmFinanceLink

    // The whole act on row f.selecionado of f.pagamentos. `agora` dates the
    // mirror posting (date and time) and the new row (its date). Throws what
    // the databases throw (a lock held by another clerk included) after taking
    // the act's writes back.
    ResultadoEstorno Executar(const ValoresFicha& f, const PerguntasEstorno& perguntas,
                              const QDateTime& agora = QDateTime::currentDateTime());

private:
    struct EstadoLancamento {
        bool existe = false;
        bool autorizado = false;
        bool estornado = false;
    };
    EstadoLancamento travarLancamento(int codigo);
    bool travarPagamentoEstornado(const QString& codigo);
    int estornar(const ValoresFicha& f, const Pagamento& entrada, int lancamento, const QDateTime& agora,
                 int& codigoNovo);
    void remover(const Pagamento& entrada, int lancamento);
    void creditarComplemento(const ValoresFicha& f, const Pagamento& entrada, int lancamento);
    TDtmFinanceLink* m_modulo;
};

}  // namespace kolvar::pagamentos
