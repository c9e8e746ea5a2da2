// Disparador de Módulos: opens one screen of one screen module.
//   kolvar MODULO CLASSE [-processo=AAAAMMDD.NNN] [-usuario=N] [-grupo=N] [PROCESSO]
#include "executarmodulo.h"
#include "message_service.h"
#include "traducao.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Without TZ the C library re-reads the zone file for every local time it
    // converts; a ficha converts hundreds of timestamps when it opens.
    setenv("TZ", ":/etc/localtime", 0);
    QApplication app(argc, argv);
    // The toolkit's own texts in Portuguese, whatever the machine's locale.
    kolvar::carregarTraducoes();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    try {
        if (arguments.size() == 2) {
            ExecutarModulo(arguments.at(0), arguments.at(1), QString(), 0, 0);
        } else if (arguments.size() > 2) {
            const LauncherArgs args = LerArgumentos(arguments);
            ExecutarModulo(args.modulo, args.classe, args.processo, args.usuario, args.grupo);
        }
    } catch (const LauncherError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        kolvar::mostrarErro(e.message());
        return 1;
    }
    QApplication::setApplicationDisplayName(QStringLiteral("Módulo Kolvar"));
    // No main window was ever designated: the message loop would return at once.
    QCoreApplication::processEvents();
    return 0;
}
