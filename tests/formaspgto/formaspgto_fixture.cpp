/*
 * Seeds the finance database with four banks and ten chart accounts for the payment dialogs to
 * list, and opens a fresh posting header for each test. TearDown checks only the rule about
 * payment rows without a posting, while conferirLivros checks every rule. gravadas commits the
 * finance data module before each read, so rows the dialogs left pending become visible, and
 * contar reads the first cell of such a read.
 */
#include "formaspgto_fixture.h"

#include <QDateTime>

#include "books_check.h"
#include "lancamentos.h"
#include "livros.h"
#include "untfinancelink.h"

namespace kolvar::test {

void FormasPgtoTest::seed()
{
    const struct {
        int codigo;
        const char* febraban;
        const char* nome;
    } bancos[] = {{341, "341", "ITAU"}, {1, "001", "BANCO DO BRASIL"}, {104, "104", "CAIXA ECONOMICA FEDERAL"},
                  {33, "033", "SANTANDER"}};
    for (const auto& b : bancos)
        m_fin->exec(QStringLiteral("INSERT INTO FIN_BANCO (FBCCODIGO, FBCOD_FEBRABAN, FBCNOME) VALUES (:C, :F, :N)"),
                    {b.codigo, QString::fromLatin1(b.febraban), QString::fromLatin1(b.nome)});
    const struct {
        const char* codigo;
        const char* descricao;
    } contas[] = {{"1.01.01", "CAIXA"},                         {"8.01.01", "CHEQUES EM CARTEIRA"},
                  {"1.01.02.001", "BANCO DO BRASIL C/C 12345-6"}, {"1.01.02.002", "ITAÚ C/C 09871-2"},
                  {"1.01.06.001", "BV FINANCEIRA"},               {"1.01.06.002", "BANCO PAN"},
                  {"1.01.08.001", "CIELO - CRÉDITO"},             {"1.01.08.002", "REDE - CRÉDITO"},
                  {"1.01.09.001", "VISA ELECTRON"},               {"1.01.09.002", "MAESTRO"}};
    // fromUtf8 is used here, not fromLatin1, because several descriptions carry accented letters.
    for (const auto& c : contas)
        m_scenario->account(QString::fromLatin1(c.codigo), QString::fromUtf8(c.descricao));
}

int FormasPgtoTest::novoLancamento()
{
    // The header is dated today at midnight, with plate ABC1234 and kind E; only the new header's
    // code is kept.
    return lancamentos::Lancamento::criar(
               {QDateTime(QDate::currentDate(), QTime(0, 0)), QStringLiteral("ABC1234"), QStringLiteral("E")})
        .codigo();
}

void FormasPgtoTest::TearDown()
{
    // The books check runs only when no fatal failure stopped the test.
    if (!HasFatalFailure()) {
        const livros::Relatorio r = livros::ConferirLivros(m_registry, embeddedParams(), m_finance, embeddedParams());
        const livros::Regra* soltos = r.regra(QStringLiteral("meio-sem-lancamento"));
        // A report without this rule fails here instead of passing unchecked.
        ASSERT_NE(soltos, nullptr);
        EXPECT_EQ(soltos->quantidade, 0) << r.texto().toStdString();
    }
    DatabaseTest::TearDown();
}

void FormasPgtoTest::conferirLivros()
{
    expectBooksInOrder(*m_db);
}

Rows FormasPgtoTest::gravadas(const QString& sql)
{
    EXPECT_TRUE(DtmFinanceLink->ComitarFinances());
    return m_fin->rows(sql);
}

int FormasPgtoTest::contar(const QString& sql)
{
    return gravadas(sql).at(0).at(0).toInt();
}

}  // namespace kolvar::test
