#include "formaspgto_fixture.h"

#include <QDateTime>

#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "untfinancelink.h"

namespace kolvar::test {

std::vector<std::vector<fb::Value>> linhas(const QString& banco, const QString& sql)
{
    fb::Connection c(banco, embeddedParams());
    c.connect();
    fb::Transaction t(&c, {"read_committed", "rec_version", "nowait"});
    t.start();
    std::vector<std::vector<fb::Value>> resultado;
    {
        fb::Statement st(&c, &t);
        st.sql().setText(sql);
        st.open();
        while (st.fetch())
            resultado.push_back(st.row());
    }
    t.commit();
    return resultado;
}

void FormasPgtoTest::SetUp()
{
    DataModulesTest::SetUp();
    SideConnection fin(m_finance, embeddedParams());
    for (const char* banco : {"(341, '341', 'ITAU')", "(1, '001', 'BANCO DO BRASIL')",
                              "(104, '104', 'CAIXA ECONOMICA FEDERAL')", "(33, '033', 'SANTANDER')"})
        fin.exec(QStringLiteral("INSERT INTO FIN_BANCO (FBCCODIGO, FBCOD_FEBRABAN, FBCNOME) VALUES ") +
                 QLatin1String(banco));
    for (const char* conta :
         {"('1.01.02.001', 'BANCO DO BRASIL C/C 12345-6')", "('1.01.02.002', 'ITAÚ C/C 09871-2')",
          "('1.01.06.001', 'BV FINANCEIRA')", "('1.01.06.002', 'BANCO PAN')",
          "('1.01.08.001', 'CIELO - CRÉDITO')", "('1.01.08.002', 'REDE - CRÉDITO')",
          "('1.01.09.001', 'VISA ELECTRON')", "('1.01.09.002', 'MAESTRO')", "('1.01.10.000010', 'JOAO')"})
        fin.exec(QStringLiteral("INSERT INTO FIN_PLANOCONTAS (FPCCODIGO, FPCDESCRICAO, FPCSALDO) VALUES ") +
                 QString::fromUtf8(conta).chopped(1) + QStringLiteral(", 0)"));
}

int FormasPgtoTest::novoLancamento()
{
    Query& q = *DtmFinanceLink->QLancamento;
    q.close();
    q.setParam(QStringLiteral("FLCCODIGO"), 0);
    q.open();
    q.append();
    q.fieldByName(QStringLiteral("FLCUNIDADE")).setAsInteger(0);
    q.fieldByName(QStringLiteral("FLCDATA")).setAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    q.fieldByName(QStringLiteral("FCFCODIGO")).setAsInteger(1);
    q.fieldByName(QStringLiteral("FLCHISTORICO")).setAsString(QStringLiteral("ABC1234"));
    q.fieldByName(QStringLiteral("FLCTIPO_LANCAMENTO")).setAsString(QStringLiteral("E"));
    q.post();
    const int codigo = q.fieldByName(QStringLiteral("FLCCODIGO")).asInteger();
    q.close();
    return codigo;
}

std::vector<std::vector<fb::Value>> FormasPgtoTest::gravadas(const QString& sql)
{
    EXPECT_TRUE(DtmFinanceLink->ComitarFinances());
    return linhas(m_finance, sql);
}

int FormasPgtoTest::contar(const QString& sql)
{
    return gravadas(sql).at(0).at(0).toInt();
}

}  // namespace kolvar::test
