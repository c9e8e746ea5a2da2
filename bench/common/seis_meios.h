// A receipt's chooser answered with all six methods, their rows written through
// the method dialogs' own services: 20,00 in cash, a cheque of 20,00, a debit
// and a credit card of 20,00 (21,00 with interest), a deposit of 20,00 and a
// financing of 20,00 (22,00 with interest).
#pragma once

#include "cheques.h"
#include "descricao.h"
#include "movimentos.h"
#include "untfinancelink.h"
#include "untformapgto.h"

namespace kolvar::bench {

inline int responderSeisMeios(TFrmFormaPgto& f)
{
    using namespace kolvar::formaspgto;
    const auto reais = [](int64_t r) { return Currency::fromReais(r); };
    f.SetValorDinheiro(reais(20));
    Cheques cheques(*DtmFinanceLink);
    cheques.carregar(f.CodLcto(), f.CodUnid());
    cheques.adicionar();
    cheques.definirBanco(341);
    ValoresCheque c;
    c.valor = reais(20);
    cheques.gravar(c);
    cheques.confirmarAbertura();
    f.SetValorCheque(cheques.total());
    const struct {
        const DescricaoMovimento& d;
        const char* conta;
        int64_t comJuros;
    } familia[] = {{cartaoDebito(), "1.01.09.001", 21},
                   {cartaoCredito(), "1.01.08.001", 21},
                   {depositoBanco(), "1.01.02.001", 0},
                   {financiamento(), "1.01.06.001", 22}};
    Currency totais[4];
    for (int i = 0; i < 4; ++i) {
        Movimentos m(*DtmFinanceLink, familia[i].d);
        m.carregar(f.CodLcto(), f.CodUnid(), QStringLiteral("E"));
        m.adicionar();
        ValoresMovimento v{reais(20), std::nullopt};
        if (familia[i].comJuros)
            v.comJuros = reais(familia[i].comJuros);
        m.gravar(QString::fromLatin1(familia[i].conta), v);
        m.confirmarAbertura();
        totais[i] = m.totais().liquido;
    }
    f.SetValorCtDebito(totais[0]);
    f.SetValorCtCredito(totais[1]);
    f.SetValorDoc(totais[2]);
    f.SetValorFinanciamento(totais[3]);
    f.BtnSalvarClick();
    return f.result();
}

}  // namespace kolvar::bench
