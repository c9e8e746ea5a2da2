// The heavy ficha of the demo databases as the money benchmarks start from it.
#pragma once

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTemporaryDir>

#include "bench/common/bancos_demo.h"
#include "untficha.h"

namespace kolvar::bench {

// A money benchmark's start: the iterations asked for on the command line (21
// unless told, at least 3), the throwaway root, the application, and the demo
// databases with the heavy process and the data modules on them.
struct Inicio {
    Inicio(int& argc, char** argv)
        : iteracoes(argc > 1 ? std::max(3, std::atoi(argv[1])) : 21),
          app((usarRaizTemporaria(root), argc), argv),
          bancos(criarDemoComModulos(true)),
          data(bancos.demo.heavy.data),
          nro(bancos.demo.heavy.nro)
    {
    }
    const int iteracoes;
    QTemporaryDir root;
    QApplication app;
    const BancosDemo bancos;
    const QString data;  // the heavy process
    const int nro;
};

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
