// Check digits of the demo owners' CPF and CNPJ numbers.
#include <gtest/gtest.h>

#include "schema/tax_ids.h"

using namespace kolvar::schema;

TEST(TaxIds, CheckDigitsOfKnownNumbers)
{
    // Numbers published as valid examples (computed by hand: 529.982.247-25, 11.222.333/0001-81).
    EXPECT_EQ(cpfWithCheckDigits(QStringLiteral("529982247")), QStringLiteral("52998224725"));
    EXPECT_EQ(cnpjWithCheckDigits(QStringLiteral("112223330001")), QStringLiteral("11222333000181"));
    // A remainder below 2 gives the digit 0 (first check digit of 123.456.789-09).
    EXPECT_EQ(cpfWithCheckDigits(QStringLiteral("123456789")), QStringLiteral("12345678909"));
}

TEST(TaxIds, Validation)
{
    struct Case {
        const char* digits;
        bool cpf;
        bool valid;
    };
    const Case cases[] = {
        {"52998224725", true, true},      {"52998224726", true, false},   {"11111111111", true, false},
        {"5299822472", true, false},      {"5299822472a", true, false},   {"", true, false},
        {"11222333000181", false, true},  {"11222333000180", false, false}, {"00000000000000", false, false},
        {"1122233300018", false, false},
    };
    for (const Case& c : cases) {
        const QString s = QString::fromLatin1(c.digits);
        EXPECT_EQ(c.cpf ? isValidCpf(s) : isValidCnpj(s), c.valid) << c.digits;
    }
    EXPECT_TRUE(cpfWithCheckDigits(QStringLiteral("12345678")).isEmpty());
    EXPECT_TRUE(cnpjWithCheckDigits(QStringLiteral("1122233300x1")).isEmpty());
}
