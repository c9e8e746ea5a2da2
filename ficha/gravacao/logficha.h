#pragma once
// The change log of an edited ficha: one line per date or value of the
// complement that the clerk changed, appended to the process's access history.
#include <QDate>
#include <QString>
#include <QStringList>

#include "currency.h"

namespace kolvar::gravacao {

// The complement as the lookup loaded it (a null date: no date).
struct ComplementoCarregado {
    QDate LDataDUT, LDataVistoria, LDataInmetro, LData;
    QDate LDataAgenda1, LDataAgenda2, LDataAgenda3, LDataAgenda4;
    Currency LValor;
};

// The complement's fields as typed: masked date texts ("  /  /    " when
// empty) and the value's text.
struct CamposComplemento {
    QString dtpDut = QStringLiteral("  /  /    ");
    QString dtpVistoria = QStringLiteral("  /  /    ");
    QString dtpInMetro = QStringLiteral("  /  /    ");
    QString edtValor = QStringLiteral("0,00");
    QString edtdata = QStringLiteral("  /  /    ");
    QString EdtAgenda1 = QStringLiteral("  /  /    ");
    QString EdtAgenda2 = QStringLiteral("  /  /    ");
    QString EdtAgenda3 = QStringLiteral("  /  /    ");
    QString EdtAgenda4 = QStringLiteral("  /  /    ");
};

// The lines for the nine compared fields, in order, for each field whose old
// text differs from the new one (character for character):
//   label + old text + " => " + new text
// An old date shows "dd/MM/yyyy" or "  /  /    "; the old value "###,##0.00";
// the value's new text is trimmed.
QStringList LinhasLog(const ComplementoCarregado& antes, const CamposComplemento& agora);

// What one line adds to LAHISTORICO: a carriage return alone, "   ~ ", the line.
QString TextoLinhaLog(const QString& linha);

}  // namespace kolvar::gravacao
