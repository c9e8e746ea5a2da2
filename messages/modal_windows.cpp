/*
 * Routes each modal show through an installed ModalWindows first. When non-interactive it rejects
 * without showing; otherwise it runs the window's own exec().
 */
#include "modal_windows.h"

#include "message_service.h"

#include <QDialog>
#include <cstdio>

namespace kolvar {

ModalWindows::~ModalWindows() = default;

namespace {
// Not owned; null means no seam is installed.
ModalWindows* g_windows = nullptr;
}  // namespace

QString tipoDaJanela(const QDialog& window)
{
    return QString::fromLatin1(window.metaObject()->className());
}

int exibirModal(QDialog& window)
{
    if (g_windows)
        return g_windows->exibir(window);
    if (naoInterativo()) {
        std::fprintf(stderr, "Janela: %s -> fechada\n", tipoDaJanela(window).toLocal8Bit().constData());
        return QDialog::Rejected;
    }
    return window.exec();
}

void setModalWindows(ModalWindows* windows)
{
    g_windows = windows;
}

}  // namespace kolvar
