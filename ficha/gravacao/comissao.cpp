/*
 * Gets the shop's commission date behind an authorization code and turns the input box's answer
 * into the caption of the date button, "Data inválida!" and the no-date caption standing in for
 * any answer that is not a date. Also builds the payment history text for the agent chosen in the
 * combo.
 */
#include "comissao.h"

#include <memory>

#include "formato.h"
#include "message_service.h"
#include "modal_windows.h"
#include "settings.h"
#include "untsenha.h"

namespace kolvar::gravacao {

namespace {
// The input box's own default: one place more in the year than the caption.
const char* const kPadraoEntrada = "__/__/_____";
}  // namespace

std::optional<QString> ComissaoLoja(QWidget* parent)
{
    bool acesso = false;
    {
        // Kept in its own block so the code dialog is destroyed before the date box opens.
        auto senha = std::make_unique<TFrmSenha>(parent);
        senha->SetModo(msFixo);
        senha->SetSenha(settings::value(QLatin1String(senha::kAutorizacaoComissao)));
        exibirModal(*senha);
        acesso = senha->acessar();
    }
    // A refused code asks for no date and leaves the caption as it is.
    if (!acesso)
        return std::nullopt;
    const std::optional<QString> resposta = messages().input(
        QStringLiteral("Data Comissão da Loja"),
        QStringLiteral("Informe a data de Comissão da Loja:\r(Formato: dd/mm/aaaa)"),
        QString::fromLatin1(kPadraoEntrada));
    return LegendaComissao(resposta);
}

QString LegendaComissao(const std::optional<QString>& resposta)
{
    // A cancelled box answers with its default text, which is no date.
    const QString texto = resposta.value_or(QString::fromLatin1(kPadraoEntrada));
    std::optional<QDate> data;
    try {
        // A text that is not a date either yields no value or throws ErroConversao; both end in
        // the error message and the no-date caption.
        data = formato::lerData(texto);
    } catch (const ErroConversao&) {
        data.reset();
    }
    if (data)
        return formato::data(*data);
    mostrarErro(QStringLiteral("Data inválida!"));
    return QString::fromLatin1(kSemDataComissao);
}

std::optional<QString> HistoricoAgente(int indiceAgente, const QString& placa, const QString& nomeLoja)
{
    // Any other index, such as -1 for no selection, yields nothing, and the caller keeps the
    // history it had.
    if (indiceAgente == 0)
        return placa;
    if (indiceAgente == 1)
        return placa + QStringLiteral("   ") + nomeLoja;
    return std::nullopt;
}

}  // namespace kolvar::gravacao
