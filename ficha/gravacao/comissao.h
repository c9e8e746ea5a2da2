#pragma once
// The two small handlers that prepare values for the save: the shop
// commission date (behind the commission authorization code) and the default
// payment history of the agent combo.
#include <optional>

#include <QString>

class QWidget;

namespace kolvar::gravacao {

// The caption of BtnDtComisLoja that means "no commission date".
inline constexpr const char* kSemDataComissao = "__/__/____";

// Asks for the commission authorization code (TFrmSenha, msFixo, code from the
// setting kolvar::senha::kAutorizacaoComissao), then for the date in the input
// box "Data Comissão da Loja". Returns the new caption of BtnDtComisLoja:
// the date as "dd/MM/yyyy", or "__/__/____" after "Data inválida!" (a text
// that is not a date, or the box cancelled). Nothing when access was refused.
std::optional<QString> ComissaoLoja(QWidget* parent = nullptr);

// The caption for an answer of the input box (nothing: cancelled). Shows
// "Data inválida!" when the answer is not a day/month/year date.
QString LegendaComissao(const std::optional<QString>& resposta);

// edtHistoricoPgto for the agent chosen in CmbAgente: item 0 ("CLIENTE") the
// plate; item 1 ("LOJA") the plate, three blanks and the shop's name. Nothing
// for no selection.
std::optional<QString> HistoricoAgente(int indiceAgente, const QString& placa, const QString& nomeLoja);

}  // namespace kolvar::gravacao
