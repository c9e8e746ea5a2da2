/*
 * Derives demo owners and vehicles from a running index: names and tax documents for people or
 * companies, plates, chassis and RENAVAM numbers, streets and districts. Each value is pure
 * modular arithmetic over fixed word lists, so one index always yields the same row.
 */
#include "demo_people.h"

#include "tax_ids.h"

namespace kolvar::schema::demo {

namespace {

const char* const kMaleNames[] = {"JOSÉ", "JOÃO", "ANTÔNIO", "FRANCISCO", "CARLOS", "PAULO", "LUCAS",
                                  "LUIZ", "MARCOS", "GABRIEL", "RAFAEL", "SÉRGIO", "ANDRÉ", "FÁBIO"};
const char* const kFemaleNames[] = {"MARIA", "ANA", "FERNANDA", "PATRÍCIA", "ALINE", "SANDRA", "JULIANA",
                                    "MÁRCIA", "CAMILA", "LETÍCIA", "BEATRIZ", "CONCEIÇÃO", "VÂNIA"};
const char* const kSurnames[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES",
                                 "PEREIRA", "LIMA", "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO",
                                 "ARAÚJO", "MELO", "BARBOSA", "ROCHA", "DIAS", "NASCIMENTO", "GONÇALVES",
                                 "FALCÃO", "BRANDÃO", "MAGALHÃES"};
const char* const kCompanyForms[] = {"TRANSPORTES %1 LTDA", "COMERCIAL %1 EIRELI", "%1 LOCADORA DE VEÍCULOS LTDA",
                                     "DISTRIBUIDORA %1 S.A.", "%1 & FILHOS LTDA"};
const char* const kStreets[] = {"RUA DAS FLORES", "AV. PAULISTA", "RUA AUGUSTA", "RUA DA CONSOLAÇÃO",
                                "AV. IPIRANGA", "RUA VERGUEIRO", "AV. JOÃO DIAS", "RUA SÃO BENTO",
                                "RUA XV DE NOVEMBRO", "AV. BRASIL", "RUA DOM PEDRO II", "AV. ÁGUA FRIA"};
const char* const kDistricts[] = {"CENTRO", "BELA VISTA", "MOOCA", "SANTANA", "PINHEIROS", "TATUAPÉ",
                                  "VILA MARIANA", "IPIRANGA", "JARDIM PAULISTA", "BRÁS", "LAPA"};

// Wraps the index modulo the list length, so any index picks an entry.
template <size_t N>
QString pick(const char* const (&list)[N], int index)
{
    return QString::fromUtf8(list[size_t(index) % N]);
}

QString digits(long long value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

bool oneDigit(const QString& s)
{
    for (QChar c : s)
        if (c != s.front())
            return false;
    return true;
}

// Writes n in base 26, most significant letter first: letters(28, 3) takes 2 for 'C', then 1 for
// 'B', then 0 for 'A', giving "ABC"; higher digits are dropped, so n wraps at 26^count.
QString letters(int n, int count)
{
    QString s(count, QLatin1Char('A'));
    for (int i = count - 1; i >= 0; --i) {
        s[i] = QChar(QLatin1Char('A').unicode() + n % 26);
        n /= 26;
    }
    return s;
}

}  // namespace

Person personFor(int index)
{
    Person p;
    // Indexes 3, 10, 17, ... become companies; the others alternate male (even) and female (odd).
    p.company = index % 7 == 3;
    const QString surname1 = pick(kSurnames, index * 7 + 3);
    const QString surname2 = pick(kSurnames, index / 3 + 11);
    if (p.company) {
        p.name = QString::fromUtf8(kCompanyForms[size_t(index) % 5]).arg(surname1);
        const long long root = (10000000LL + index * 7877LL) % 100000000LL;
        p.document = cnpjWithCheckDigits(digits(root, 8) + QStringLiteral("0001"));
    } else {
        p.female = index % 2 == 1;
        const QString first = p.female ? pick(kFemaleNames, index / 2) : pick(kMaleNames, index / 2);
        p.name = first + QLatin1Char(' ') + surname1 + QLatin1Char(' ') + surname2;
        long long base = (123456789LL + index * 104729LL) % 1000000000LL;
        QString nine = digits(base, 9);
        // A base made of one repeated digit moves to the next number, as such CPFs are commonly
        // rejected.
        if (oneDigit(nine))
            nine = digits((base + 1) % 1000000000LL, 9);
        p.document = cpfWithCheckDigits(nine);
        p.father = pick(kMaleNames, index + 5) + QLatin1Char(' ') + surname2;
        p.mother = pick(kFemaleNames, index + 3) + QLatin1Char(' ') + surname1;
    }
    return p;
}

QString plateFor(int index)
{
    // Every fourth vehicle takes the older four-digit form, whose fifth character is a digit where
    // the current form has a letter, so the two forms never produce the same plate.
    if (index % 4 == 0) {
        const int n = index / 4;
        return letters((n / 10000 + 3917) % 17576, 3) + digits(n % 10000, 4);
    }
    // Renumbers the other vehicles without gaps (indexes 1, 2, 3, 5 give n = 0, 1, 2, 3), then
    // splits n into two trailing digits, a letter, a digit and the prefix; index 5 ends in "0A03".
    int n = index - index / 4 - 1;  // 0, 1, 2, ... over the vehicles of the current pattern
    const int lastTwo = n % 100;
    n /= 100;
    const int letter = n % 26;
    n /= 26;
    const int digit = n % 10;
    n /= 10;
    return letters((n + 4521) % 17576, 3) + QString::number(digit) + letters(letter, 1) + digits(lastTwo, 2);
}

QString chassisFor(int index, const char* wmi, int modelCode)
{
    // A three-character wmi makes 3+3+2+1+1+7 = 17 characters; the serial index+1 grows past seven
    // digits only beyond 9999999.
    static const char kYear[] = "ABCDEFGHJKLMNPRSTVWXY123456789";
    return QString::fromLatin1(wmi) + digits(modelCode % 1000, 3) + QStringLiteral("AB")
           + QLatin1Char(kYear[index % 30]) + QLatin1Char('T') + digits(index + 1, 7);
}

QString renavamFor(int index)
{
    return digits((100000000LL + index * 7919LL) % 1000000000LL, 9);
}

QString streetFor(int index)
{
    return pick(kStreets, index);
}

QString districtFor(int index)
{
    return pick(kDistricts, index * 5 + 1);
}

}  // namespace kolvar::schema::demo
