#pragma once
// The receipt as printed: one, two or three copies of the same slip (two on
// the first page, one above the other; the third at the top of a second
// page). Recibo holds what the slip prints, read once before the job; the
// drawing depends on nothing else.
#include <QString>

#include "receiptslip_export.h"
#include "trabalho.h"

class QPainter;

namespace kolvar::recibo {

struct Recibo {
    int vias = 1;           // 1 to 3
    // The agency (first company row).
    QString fantasia;       // EMFANTASIA
    QString endereco;       // address, town and telephone line
    // The receipt.
    QString valor;          // the amount received, "###,###,##0.00"
    QString cliente;        // the payer
    QString extenso;        // the amount in words
    QString placa;          // of the process looked up
    QString modelo;
    QString chassi;
    QString vendedor;
    QString observacao;     // whole; printed on up to four lines of 64
    QString cheque;
    QString valorCheque;    // "###,###,##0.00"
    QString emissao;        // "Emitido por ... em dd/MM/yyyy HH:mm"
};

// The agency's address line: street, number, district, town/state, telephone.
RECEIPTSLIP_EXPORT QString linhaEndereco(const QString& endereco, const QString& numero, const QString& bairro,
                                         const QString& municipio, const QString& uf, const QString& telefone);

RECEIPTSLIP_EXPORT void desenharRecibo(QPainter& canvas, const Recibo& recibo, const impressao::NovaPagina& novaPagina);

}  // namespace kolvar::recibo
