/*
 * Builds the change-log lines of an edited ficha by comparing each complement value as loaded,
 * formatted the way the screen shows it, with the text typed now, and turns each line into the
 * text appended to the access history.
 */
#include "logficha.h"

#include <optional>

#include "formato.h"

namespace kolvar::gravacao {

static QString textoData(const QDate& d)
{
    // A null date goes to dataEdicao as no date, so an empty field that was never typed into
    // compares equal to the untouched mask text.
    return formato::dataEdicao(d.isValid() ? std::optional<QDate>(d) : std::nullopt);
}

QStringList LinhasLog(const ComplementoCarregado& antes, const CamposComplemento& agora)
{
    const struct {
        const char* rotulo;
        QString velho;
        QString novo;
    } campos[] = {
        {"Data DUT: ", textoData(antes.LDataDUT), agora.dtpDut},
        {"Data Vistoria: ", textoData(antes.LDataVistoria), agora.dtpVistoria},
        {"Laudo INMETRO: ", textoData(antes.LDataInmetro), agora.dtpInMetro},
        {"Valor: ", formato::valor(antes.LValor), agora.edtValor.trimmed()},
        {"Data Agenda (1): ", textoData(antes.LData), agora.edtdata},
        {"Data Agenda (1): ", textoData(antes.LDataAgenda1), agora.EdtAgenda1},
        {"Data Agenda (2): ", textoData(antes.LDataAgenda2), agora.EdtAgenda2},
        {"Data Agenda (3): ", textoData(antes.LDataAgenda3), agora.EdtAgenda3},
        {"Data Agenda (4): ", textoData(antes.LDataAgenda4), agora.EdtAgenda4},
    };
    QStringList linhas;
    for (const auto& c : campos)
        if (c.velho != c.novo)
            linhas << QString::fromUtf8(c.rotulo) + c.velho + QStringLiteral(" => ") + c.novo;
    return linhas;
}

QString TextoLinhaLog(const QString& linha)
{
    return QStringLiteral("\r   ~ ") + linha;
}

}  // namespace kolvar::gravacao
