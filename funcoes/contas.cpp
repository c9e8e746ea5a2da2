/*
 * Builds account codes by appending a zero-padded client, shop or budget-item code to a fixed
 * prefix.
 */
#include "contas.h"

#include "formato.h"

QString ContaCliente(int codProprietario)
{
    return QStringLiteral("1.01.10.") + kolvar::formato::zeros(codProprietario, 6);
}

QString ContaLoja(int codLoja)
{
    return QStringLiteral("1.01.11.") + kolvar::formato::zeros(codLoja, 6);
}

QString ContaItem(int codigoOrcamento)
{
    return QStringLiteral("6.01.") + kolvar::formato::zeros(codigoOrcamento, 2);
}
