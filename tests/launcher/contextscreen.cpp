// A screen module for the launcher's tests. Its screen writes the context it
// was given to the file named by KOLVAR_TEST_CONTEXT_FILE and closes itself;
// it also leaves a dialog owned by the application behind, which the
// launcher must free, and records when the module is unloaded.
#include "classregistry.h"
#include "untpadrao.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>

namespace {
void Registrar(const QString& line)
{
    QFile f(qEnvironmentVariable("KOLVAR_TEST_CONTEXT_FILE"));
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((line + QLatin1Char('\n')).toUtf8());
}
}  // namespace

class TDlgDeixado : public QDialog {
public:
    ~TDlgDeixado() override { Registrar(QStringLiteral("deixado liberado")); }
};

class TFrmContexto : public TFrmPadrao {
public:
    TFrmContexto() { Registrar(QStringLiteral("criado")); }
    ~TFrmContexto() override { Registrar(QStringLiteral("tela liberada")); }

protected:
    void showEvent(QShowEvent* event) override
    {
        TFrmPadrao::showEvent(event);
        Registrar(QStringLiteral("ProcessoData=[%1] ProcessoNro=%2 CodUsuario=%3 CodGrupo=%4")
                      .arg(ProcessoData).arg(ProcessoNro).arg(CodUsuario).arg(CodGrupo));
        Registrar(QStringLiteral("titulo=[%1]").arg(QCoreApplication::applicationName()));
        kolvar::adopt(QCoreApplication::instance(), new TDlgDeixado);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
};

// A registered class that is not a screen.
class TNaoTela : public QObject {
public:
    ~TNaoTela() override { Registrar(QStringLiteral("nao-tela liberada")); }
};

KOLVAR_REGISTER_CLASS(TFrmContexto);
KOLVAR_REGISTER_CLASS(TNaoTela);

namespace {
struct MarcaDescarga {
    ~MarcaDescarga() { Registrar(QStringLiteral("modulo descarregado")); }
} g_marca;
}  // namespace
