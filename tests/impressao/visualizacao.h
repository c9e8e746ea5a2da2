#pragma once
// Answers the next print preview as a clerk uses it: the preview draws the
// document `repaints` times (zooming and page setup draw it again), then,
// when imprimir is true, the clerk prints from it and the document is drawn
// once more, on the printer. The preview is not shown.
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include "scripted_windows.h"

namespace kolvar::test {

inline void responderVisualizacao(ScriptedWindows& janelas, int repaints, bool imprimir)
{
    janelas.answer<QPrintPreviewDialog>([repaints, imprimir](QPrintPreviewDialog& previa) {
        auto* pagina = previa.findChild<QPrintPreviewWidget*>();
        for (int i = 0; i < repaints && pagina; ++i)
            pagina->updatePreview();
        if (!imprimir || !pagina)
            return int(QDialog::Rejected);
        pagina->print();
        return int(QDialog::Accepted);
    });
}

}  // namespace kolvar::test
