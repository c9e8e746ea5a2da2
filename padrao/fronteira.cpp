/*
 * Turns exceptions into the text and detail of an error box, runs handlers inside that boundary,
 * and hooks event functions onto single controls.
 */
#include "fronteira.h"

#include "dataset/field.h"
#include "fb/error.h"
#include "formato.h"
#include "message_service.h"

#include <QFocusEvent>

namespace kolvar {

MensagemDeErro mensagemDoErro(const std::exception& e, const QString& assunto)
{
    // fb::Error is tested first, so a lock conflict gets the retry text with the engine's message
    // kept as detail; the other known kinds give their own text and no detail.
    if (const auto* fbErro = dynamic_cast<const fb::Error*>(&e)) {
        if (fbErro->isLockConflict())
            return {QStringLiteral("Outro usuário está alterando este mesmo %1 neste momento.\n"
                                   "A operação pode ser tentada novamente.")
                        .arg(assunto),
                    fbErro->message()};
        return {fbErro->message(), QString()};
    }
    if (const auto* dsErro = dynamic_cast<const DataSetError*>(&e))
        return {dsErro->message(), QString()};
    if (const auto* conversao = dynamic_cast<const ErroConversao*>(&e))
        return {conversao->mensagem(), QString()};
    // Any other std::exception shows what(), read as UTF-8.
    return {QString::fromUtf8(e.what()), QString()};
}

void mostrarErroDe(const std::exception& e, const QString& assunto)
{
    if (dynamic_cast<const Abort*>(&e))
        return;
    const MensagemDeErro m = mensagemDoErro(e, assunto);
    mostrarErro(m.texto, m.detalhe);
}

bool protegido(const std::function<void()>& f, const QString& assunto)
{
    try {
        // Only std::exception is caught; anything else thrown goes on to the caller.
        f();
        return true;
    } catch (const std::exception& e) {
        mostrarErroDe(e, assunto);
    }
    return false;
}

bool saidaDoCampo(QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // A focus loss because another window became active or a popup opened does not count as
    // leaving the field.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Making alvo the QObject parent ties the filter's lifetime to its target.
GanchoEventos::GanchoEventos(QObject* alvo, Funcao funcao) : QObject(alvo), m_funcao(std::move(funcao))
{
    alvo->installEventFilter(this);
}

bool GanchoEventos::eventFilter(QObject* watched, QEvent* event)
{
    return m_funcao(watched, event);
}

}  // namespace kolvar
