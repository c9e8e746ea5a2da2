#pragma once
// The chart-of-accounts codes the system books on in the finance database.
#include <QString>

#include "contas_export.h"

// "1.01.10." + owner code with at least six digits (123 -> 1.01.10.000123): what the client owes.
CONTAS_EXPORT QString ContaCliente(int codProprietario);
// "1.01.11." + shop code with at least six digits: what the shop owes.
CONTAS_EXPORT QString ContaLoja(int codLoja);
// "6.01." + budget item code with at least two digits (7 -> 6.01.07, 123 -> 6.01.123): its revenue.
CONTAS_EXPORT QString ContaItem(int codigoOrcamento);
