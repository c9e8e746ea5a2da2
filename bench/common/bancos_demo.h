// The starting point shared by the screen benchmarks: a throwaway root folder
// standing for C:\ZELQUA, the demo database pair filled in it, and the five
// data modules created on it, as the launcher would before a screen opens.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include "paths.h"
#include "schema/demo.h"
#include "untcadastros.h"
#include "untconexao.h"
#include "untconsultas.h"
#include "untdados.h"
#include "untfinancelink.h"

namespace kolvar::bench {

// Before the application object exists: the screens draw offscreen unless told
// otherwise, and every mapped path lands in the temporary root.
inline void usarRaizTemporaria(const QTemporaryDir& root)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KOLVAR_ROOT", QFile::encodeName(root.path()));
    qputenv("KOLVAR_PROGRAM_DIR", QFile::encodeName(root.path()));
}

struct BancosDemo {
    QString registry;  // the agency's registry database file
    QString finance;   // the finance product's database file
    kolvar::schema::DemoSummary demo;
};

// Fills the demo databases (30 processes; with the heavy process of 500 payment
// rows when asked) and creates the data modules on them.
inline BancosDemo criarDemoComModulos(bool heavyProcess)
{
    const QString registry =
        kolvar::paths::windowsFolder(QStringLiteral("C:\\ZELQUA\\KOLVAR")) + QStringLiteral("/DB_KOLVAR.GDB");
    const QString finance = kolvar::paths::windowsFile(QStringLiteral("C:\\ZELQUA\\Quorvo\\DB_QUORVO.FDB"));
    QDir().mkpath(QFileInfo(registry).path());
    QDir().mkpath(QFileInfo(finance).path());
    const QStringList params = {QStringLiteral("user_name=SYSDBA")};
    kolvar::schema::DemoOptions options;
    options.processes = 30;
    options.heavyProcess = heavyProcess;
    BancosDemo bancos{registry, finance, kolvar::schema::createDemo(registry, finance, options, params, params)};

    criarDtmConexao();
    criarDtmConsultas();
    criarDtmDados();
    criarDtmCadastros();
    criarDtmFinanceLink();
    return bancos;
}

// The data modules freed in the reverse order of their creation.
inline void liberarModulos()
{
    liberarDtmFinanceLink();
    liberarDtmCadastros();
    liberarDtmDados();
    liberarDtmConsultas();
    liberarDtmConexao();
}

}  // namespace kolvar::bench
