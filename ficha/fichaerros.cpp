/*
 * Runs a handler so that the error types it lets escape end as a message to the clerk rather than
 * leaving the event loop. It also lets a plain function act as one object's event filter.
 */
#include "fichaerros.h"

#include "dataset/field.h"
#include "fb/error.h"
#include "formato.h"
#include "message_service.h"

namespace kolvar::ficha {

bool protegido(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (const Abort&) {
        // Abandoned on purpose by an event handler, which told the clerk why.
    } catch (const fb::Error& e) {
        mostrarErro(e.message());
    } catch (const DataSetError& e) {
        mostrarErro(e.message());
    } catch (const ErroConversao& e) {
        mostrarErro(e.mensagem());
    } catch (const std::exception& e) {
        mostrarErro(QString::fromUtf8(e.what()));
    }
    // Each catch falls through to here, so an Abort counts as a failure just as a shown error
    // does.
    return false;
}

GanchoEventos::GanchoEventos(QObject* alvo, Funcao funcao) : QObject(alvo), m_funcao(std::move(funcao))
{
    // The filter is a child of its target, so it is destroyed together with it.
    alvo->installEventFilter(this);
}

bool GanchoEventos::eventFilter(QObject* watched, QEvent* event)
{
    return m_funcao(watched, event);
}

}  // namespace kolvar::ficha
