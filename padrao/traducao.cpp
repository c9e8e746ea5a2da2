/*
 * Makes pt_BR the default locale on every call and installs Qt's qtbase pt_BR translator, owned by
 * the application. The static pointer means later calls return true without loading again. A
 * failed load installs nothing, so a later call tries again.
 */
#include "traducao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kolvar {

bool carregarTraducoes()
{
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBR);
    static QTranslator* traducao = nullptr;
    if (traducao)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(ptBR, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traducao = t;
    return true;
}

}  // namespace kolvar
