// The heavy ficha of the demo databases as the money benchmarks start from it.
#pragma once

#include <QPushButton>
#include <QString>

#include "untficha.h"

namespace kolvar::bench {

// The screen shown on the process with the launcher's context, in edit mode.
inline void abrirEmEdicao(TFrmFicha& f, const QString& data, int nro)
{
    f.SetProcessoData(data);
    f.SetProcessoNro(nro);
    f.SetCodUsuario(1);
    f.show();
    if (f.CadState() == csBrowse)
        f.BtnAlterar->click();
}

}  // namespace kolvar::bench
