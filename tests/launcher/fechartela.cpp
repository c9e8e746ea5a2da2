// A test hook that closes the real screen the way a clerk does, without any
// hook inside the product: the launcher tests start the real program with this
// library in LD_PRELOAD. When the application object exists it watches for the
// modal screen; once the screen is up it records what it sees to the file named
// by KOLVAR_TEST_TELA_FILE and presses the screen's button named by
// KOLVAR_TEST_TELA_BOTAO ("BtnFechar" when unset), or closes the window when
// there is no such button.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

void Registrar(const QString& line)
{
    QFile f(qEnvironmentVariable("KOLVAR_TEST_TELA_FILE"));
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((line + QLatin1Char('\n')).toUtf8());
}

void Observar()
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        QWidget* tela = QApplication::activeModalWidget();
        if (!tela || !tela->isVisible())
            return;
        timer->stop();
        Registrar(QStringLiteral("tela %1").arg(QString::fromLatin1(tela->metaObject()->className())));
        // Labels with a name: what the screen loaded.
        for (const QLabel* label : tela->findChildren<QLabel*>())
            if (!label->objectName().isEmpty())
                Registrar(QStringLiteral("%1=%2").arg(label->objectName(), label->text()));
        const QString nome = qEnvironmentVariableIsSet("KOLVAR_TEST_TELA_BOTAO")
                                 ? qEnvironmentVariable("KOLVAR_TEST_TELA_BOTAO")
                                 : QStringLiteral("BtnFechar");
        if (auto* botao = tela->findChild<QAbstractButton*>(nome)) {
            Registrar(QStringLiteral("clicado %1").arg(nome));
            botao->click();
        } else {
            Registrar(QStringLiteral("fechada"));
            tela->close();
        }
    });
    timer->start();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Observar)
