// The soak on the embedded engine: every money act of the Ficha at random
// over many processes, checked after every save (see soak.h).
//
// Seeded: KOLVAR_SEED replays a run (the seed is printed at the start and on
// failure). KOLVAR_SOAK_ATOS and KOLVAR_SOAK_PROCESSOS set its size: 1 000
// acts over 40 processes in the suite (30 to 60 s, as loaded), 12 000 over
// 240 in the long form (CTest label "longo": ctest -C Longo -L longo).
#include <cstdio>

#include <QElapsedTimer>

#include "books_check.h"
#include "database_test.h"
#include "failing_commit.h"
#include "livros.h"
#include "random_receipts.h"
#include "soak.h"

namespace kolvar::test {
namespace {

int variavel(const char* nome, int padrao)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(nome, &ok);
    return ok ? v : padrao;
}

unsigned semente()
{
    return unsigned(variavel("KOLVAR_SEED", 20261217));
}

class SoakTest : public DatabaseTest {
protected:
    void seed() override
    {
        m_scenario->basicCatalogs();
        seedPaymentMethodAccounts(*m_scenario, *m_fin);
        m_processos = seedSoakProcesses(*m_scenario, *m_reg, variavel("KOLVAR_SOAK_PROCESSOS", 40), semente());
        installFailingCommitTrigger(m_registry, m_db->params());
    }

    std::vector<Process> m_processos;
};

TEST_F(SoakTest, TodosOsAtosDeDinheiroComOsLivrosEmOrdem)
{
    SoakSettings s;
    s.seed = semente();
    s.acts = variavel("KOLVAR_SOAK_ATOS", 1000);
    s.processes = m_processos;
    s.registry = m_registry;
    s.finance = m_finance;
    s.params = m_db->params();
    std::printf("soak: KOLVAR_SEED=%u, %d acts over %zu processes\n", s.seed, s.acts, s.processes.size());
    std::fflush(stdout);
    SCOPED_TRACE(testing::Message() << "KOLVAR_SEED=" << s.seed);

    QElapsedTimer relogio;
    relogio.start();
    Soak soak(s);
    soak.run();
    const qint64 ms = relogio.elapsed();
    const SoakFigures& f = soak.figures();

    const livros::Relatorio r = livros::ConferirLivros(m_registry, s.params, m_finance, s.params);
    EXPECT_EQ(r.violacoes(), 0) << r.texto().toStdString();
    std::printf("%s", f.text().toUtf8().constData());
    std::printf("lancamentos: %d, linhas: %d, pagamentos: %d; violacoes: %d, avisos: %d; %.1f s; KOLVAR_SEED=%u\n",
                m_fin->scalar(QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO")).toInt(),
                m_fin->scalar(QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS")).toInt(),
                m_reg->scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO")).toInt(), r.violacoes(),
                r.avisos(), double(ms) / 1000.0, s.seed);
    if (HasFailure())
        return;
    EXPECT_GE(f.moneyActs(), s.acts);
    // Every way a session ends happened.
    EXPECT_GT(f.saves, 0);
    EXPECT_GT(f.failedCommits, 0);
    EXPECT_GT(f.closesWithoutSaving, 0);
}

}  // namespace
}  // namespace kolvar::test
