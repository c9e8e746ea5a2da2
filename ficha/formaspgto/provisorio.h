#pragma once
// PROVISIONAL: what the screen kit will give (error boundary, modal seam,
// Enter as Tab); removed when it lands.
#include <exception>
#include <functional>

#include <QDialog>

#include "dataset/field.h"
#include "message_service.h"

namespace kolvar::formaspgto {

inline bool protegido(const std::function<void()>& f)
{
    try {
        f();
        return true;
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        mostrarErro(QString::fromUtf8(e.what()));
    }
    return false;
}

inline void executarModal(QDialog& d)
{
    d.exec();
}

}  // namespace kolvar::formaspgto
