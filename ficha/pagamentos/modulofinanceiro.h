#pragma once
// The finance data module a money act works on: the one it is given (tests
// hand their own), otherwise the loaded DtmFinanceLink.
#include <stdexcept>

#include "untfinancelink.h"

namespace kolvar::pagamentos {

inline TDtmFinanceLink& ModuloFinanceiro(TDtmFinanceLink* m)
{
    if (m)
        return *m;
    if (!DtmFinanceLink)
        throw std::runtime_error("O módulo financeiro não está carregado.");
    return *DtmFinanceLink;
}

}  // namespace kolvar::pagamentos
