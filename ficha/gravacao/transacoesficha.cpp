/*
 * Carries out TransacoesFicha on the shared registry and finance data modules. Marcar takes one
 * savepoint in each of the three open transactions, Comitar hands the three to fb::commitTogether
 * and turns its outcome into a Resultado, and Desfazer asks the finance module, then DtmDados, to
 * undo their work.
 */
#include "transacoesficha.h"

#include "fb/savepoint.h"
#include "fb/transaction.h"
#include "untconexao.h"
#include "untdados.h"
#include "untfinancelink.h"

namespace kolvar::gravacao {

std::unique_ptr<fb::Savepoints> TransacoesFicha::Marcar()
{
    return std::make_unique<fb::Savepoints>(std::initializer_list<fb::Transaction*>{
        DtmConexao->transacao, DtmFinanceLink->Transacao, DtmFinanceLink->TransacaoKolvar});
}

TransacoesFicha::Resultado TransacoesFicha::Comitar()
{
    const fb::CommitResult r = fb::commitTogether({{DtmConexao->transacao, kBancoRegistro},
                                                   {DtmFinanceLink->Transacao, kBancoFinanceiro},
                                                   {DtmFinanceLink->TransacaoKolvar, kBancoRegistro}});
    Resultado resultado;
    resultado.desfecho = r.outcome;
    if (r.error)
        resultado.erro = r.error->message();
    return resultado;
}

void TransacoesFicha::Desfazer()
{
    // Both calls run whatever the first does; only the first exception is kept and rethrown, so a
    // failing finance side still leaves DtmDados undone.
    std::exception_ptr primeiro;
    try {
        DtmFinanceLink->DesfazerFinances();
    } catch (...) {
        primeiro = std::current_exception();
    }
    try {
        DtmDados->Desfazer();
    } catch (...) {
        if (!primeiro)
            primeiro = std::current_exception();
    }
    if (primeiro)
        std::rethrow_exception(primeiro);
}

}  // namespace kolvar::gravacao
