// A save is all or nothing, also when its process dies: a real child process
// (gravacao_filho) saves and is killed (SIGKILL) before, between and after
// each step of the commit of the Ficha's three transactions; once the data
// modules are created again (they decide what a dead save left in limbo), both
// databases show the whole save or none of it, and the books are in order.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "fb/atomic_commit.h"
#include "fb/connection.h"
#include "gravacao_test.h"
#include "untfinancelink.h"

using namespace kolvar;
using kolvar::test::GravacaoTest;
using kolvar::test::SideConnection;

namespace {

struct Passo {
    const char* passo;
    bool inteira;  // the save is there once decided
};

// "prepare N": killed before the N-th prepare; "commit N": before the N-th
// commit (the first commit decides); "committed": after the last; "none": not killed.
const Passo kPassos[] = {{"prepare 1", false}, {"prepare 2", false}, {"prepare 3", false}, {"commit 1", false},
                         {"commit 2", true},   {"commit 3", true},   {"committed", true}, {"none", true}};

QProcess::ExitStatus rodarFilho(const QStringList& args, QByteArray* saida)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOLVAR_NONINTERACTIVE"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(test::buildDir() + QStringLiteral("/bin/gravacao_filho"), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    *saida = p.readAllStandardOutput() + p.readAllStandardError();
    return p.exitStatus();
}

class SalvaInteiraOuNada : public GravacaoTest, public ::testing::WithParamInterface<Passo> {};

TEST_P(SalvaInteiraOuNada, MesmoComOProcessoMorto)
{
    const Passo passo = GetParam();
    gravarItem(1001, 5, "0", "30");
    SideConnection(m_registry, test::embeddedParams())
        .exec(QStringLiteral("INSERT INTO LCRENAVAM_ACESSO (LAPROCESSO_DATA, LAPROCESSO_NRO, LAHISTORICO) "
                             "VALUES ('20240315', 7, 'ANA 01/01/2024 10:00 INCLUIU O PROCESSO')"));
    const QString historicoAntes = historicoAcesso();
    // The child opens the files itself (one embedded engine per file): every
    // connection of this process lets go of them meanwhile.
    test::freeDataModules();
    m_scenario.reset();
    m_reg.reset();
    m_fin.reset();
    QByteArray saida;
    const QProcess::ExitStatus status =
        rodarFilho({QString::fromLatin1(passo.passo), QStringLiteral("01/02/2010"), QStringLiteral("DEPOIS"),
                    QStringLiteral("40"), QStringLiteral("receita")},
                   &saida);
    if (QByteArray(passo.passo) == "none") {
        ASSERT_EQ(status, QProcess::NormalExit) << saida.toStdString();
        EXPECT_TRUE(saida.contains("Gravado")) << saida.toStdString();
    } else {
        ASSERT_EQ(status, QProcess::CrashExit) << saida.toStdString();
        ASSERT_TRUE(saida.contains("morto em: " + QByteArray(passo.passo))) << saida.toStdString();
    }
    m_reg = std::make_unique<SideConnection>(m_registry);
    m_fin = std::make_unique<SideConnection>(m_finance);
    m_scenario = std::make_unique<test::Scenario>(*m_reg, *m_fin);

    // Killed between the prepares and the commits, the dead save is in limbo
    // until the next start decides it.
    {
        fb::Connection r(m_registry, test::embeddedParams()), f(m_finance, test::embeddedParams());
        r.connect();
        f.connect();
        const bool emLimbo = !fb::limboTransactions(r).empty() || !fb::limboTransactions(f).empty();
        const QByteArray p(passo.passo);
        EXPECT_EQ(emLimbo, p == "prepare 2" || p == "prepare 3" || p == "commit 1" || p == "commit 2" || p == "commit 3");
    }
    test::createDataModules();
    {
        fb::Connection r(m_registry, test::embeddedParams()), f(m_finance, test::embeddedParams());
        r.connect();
        f.connect();
        EXPECT_TRUE(fb::limboTransactions(r).empty());
        EXPECT_TRUE(fb::limboTransactions(f).empty());
    }

    const auto complemento = linhas(m_registry, "SELECT LCODATA_DUT FROM LCRENAVAM_COMPLEMENTO");
    const QString observacao = linhas(m_registry, "SELECT LROBSERVACAO FROM LCRENAVAM")[0][0].toString();
    const auto orcamento = orcamentoGravado();
    const auto pagamentos = linhas(m_registry, "SELECT LPGFINANCEIRO, LPGVALOR FROM LCRENAVAM_PAGAMENTO");
    const auto lidos = lancamentos();
    const QString historico = historicoAcesso();
    if (passo.inteira) {
        ASSERT_EQ(complemento.size(), 1u);
        EXPECT_EQ(complemento[0][0].toDate(), QDate(2010, 2, 1));
        EXPECT_EQ(observacao, "DEPOIS");
        EXPECT_EQ(orcamento[0][2].toCurrency(), Currency::fromReais(40));
        // The receipt, the charge and the cancellation; the payment row names the receipt.
        ASSERT_EQ(lidos.size(), 3u);
        ASSERT_EQ(pagamentos.size(), 1u);
        EXPECT_EQ(pagamentos[0][0].toInt(), lidos[0].codigo);
        EXPECT_EQ(historico, historicoAntes + QStringLiteral("\r   ~ Data DUT:   /  /     => 01/02/2010"));
    } else {
        EXPECT_TRUE(complemento.empty());
        EXPECT_EQ(observacao, "ANTES");
        EXPECT_EQ(orcamento[0][2].toCurrency(), Currency::fromReais(30));
        EXPECT_TRUE(lidos.empty());
        EXPECT_TRUE(pagamentos.empty());
        EXPECT_EQ(historico, historicoAntes);
    }
    // TearDown runs the books check.
}

INSTANTIATE_TEST_SUITE_P(Passos, SalvaInteiraOuNada, ::testing::ValuesIn(kPassos),
                         [](const ::testing::TestParamInfo<Passo>& info) {
                             return QString::fromLatin1(info.param.passo).replace(' ', '_').toStdString();
                         });

}  // namespace
