#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include <QDateTime>
#include <QTimeZone>

#include "relogio.h"

using kolvar::relogio::DiaLocal;

namespace {

// Sets the process's time zone for one test and puts the old one back.
class ZonaDoTeste {
public:
    explicit ZonaDoTeste(const char* zona) : m_tinha(qEnvironmentVariableIsSet("TZ")), m_antiga(qgetenv("TZ"))
    {
        trocar(zona);
    }
    ~ZonaDoTeste()
    {
        if (m_tinha)
            qputenv("TZ", m_antiga);
        else
            qunsetenv("TZ");
        tzset();
    }
    static void trocar(const char* zona)
    {
        qputenv("TZ", zona);
        tzset();
    }

private:
    bool m_tinha;
    QByteArray m_antiga;
};

qint64 utc(int ano, int mes, int dia, int hora, int minuto)
{
    return QDateTime(QDate(ano, mes, dia), QTime(hora, minuto), QTimeZone::utc()).toMSecsSinceEpoch();
}

std::string iso(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }

// Every instant of the walk, in order, gives the date the zone gives it: the
// remembered day is never taken past its end nor before its beginning.
void percorrer(DiaLocal& dia, qint64 de, qint64 ate, qint64 passo, const char* zona)
{
    for (qint64 t = de; t <= ate; t += passo)
        ASSERT_EQ(iso(dia.em(t)), iso(QDateTime::fromMSecsSinceEpoch(t).date()))
            << zona << " at " << QDateTime::fromMSecsSinceEpoch(t, QTimeZone::utc()).toString(Qt::ISODateWithMs).toStdString();
}

TEST(Relogio, TheDateOfEveryInstantAroundMidnightsAndDaylightSavingDays)
{
    const struct {
        const char* zona;
        qint64 inicio;  // UTC
    } casos[] = {
        {"UTC", utc(2026, 12, 16, 23, 0)},
        {"America/Sao_Paulo", utc(2026, 12, 17, 2, 0)},   // no daylight saving any more: 21:00 to 05:00
        {"America/Sao_Paulo", utc(2018, 11, 4, 0, 0)},    // 00:00 became 01:00: the 4th had 23 hours
        {"America/Sao_Paulo", utc(2019, 2, 16, 0, 0)},    // 00:00 went back to 23:00: the 16th had 25 hours
        {"America/Havana", utc(2026, 3, 8, 0, 0)},        // the 8th begins at 01:00 and has 23 hours
        {"Pacific/Apia", utc(2011, 12, 29, 8, 0)},        // the 30th of December 2011 never happened there
        {"Asia/Kolkata", utc(2026, 12, 17, 17, 0)},       // half-hour offset
    };
    for (const auto& c : casos) {
        ZonaDoTeste zona(c.zona);
        DiaLocal dia;
        // Minute by minute over thirty hours (a whole local day and both its
        // ends), then the milliseconds at each local midnight of the walk,
        // then the same walk backwards.
        const qint64 fim = c.inicio + 30 * 3600 * 1000;
        percorrer(dia, c.inicio, fim, 60 * 1000, c.zona);
        for (qint64 t = c.inicio; t <= fim; t += 60 * 1000) {
            const QDate d = QDateTime::fromMSecsSinceEpoch(t).date();
            const QDateTime meiaNoite = d.startOfDay();
            if (meiaNoite.isValid() && meiaNoite.toMSecsSinceEpoch() > t - 60 * 1000)
                percorrer(dia, meiaNoite.toMSecsSinceEpoch() - 2, meiaNoite.toMSecsSinceEpoch() + 1, 1, c.zona);
        }
        for (qint64 t = fim; t >= c.inicio; t -= 7 * 60 * 1000)
            ASSERT_EQ(iso(dia.em(t)), iso(QDateTime::fromMSecsSinceEpoch(t).date())) << c.zona;
    }
}

TEST(Relogio, AnotherTzIsSeenAtOnce)
{
    ZonaDoTeste zona("UTC");
    DiaLocal dia;
    const qint64 t = utc(2026, 12, 17, 2, 0);
    EXPECT_EQ(dia.em(t), QDate(2026, 12, 17));
    ZonaDoTeste::trocar("America/Sao_Paulo");  // 23:00 on the 16th there
    EXPECT_EQ(dia.em(t + 1000), QDate(2026, 12, 16));
    qunsetenv("TZ");  // the machine's zone, whatever it is
    tzset();
    EXPECT_EQ(dia.em(t + 2000), QDateTime::fromMSecsSinceEpoch(t + 2000).date());
    ZonaDoTeste::trocar("Asia/Tokyo");  // 11:00 on the 17th
    EXPECT_EQ(dia.em(t + 3000), QDate(2026, 12, 17));
}

TEST(Relogio, HojeIsTheDateQtGives)
{
    for (const char* z : {"UTC", "America/Sao_Paulo", "Pacific/Kiritimati"}) {
        ZonaDoTeste zona(z);
        const QDate antes = QDate::currentDate();
        const QDate hoje = kolvar::relogio::hoje();
        const QDate depois = QDate::currentDate();
        EXPECT_TRUE(hoje == antes || hoje == depois) << z;
        // Asked again at once, from the remembered day.
        EXPECT_EQ(kolvar::relogio::hoje(), hoje) << z;
    }
}

}  // namespace
