#pragma once
// The save's tests on real databases: a process (owner 123, shop 45) on the
// test's databases, the data modules on them, and what the Ficha would hand to
// the save. Every scenario ends with the books check over both databases.
#include <algorithm>

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "database_test.h"
#include "dataset/memtable.h"
#include "dataset/query.h"
#include "failing_commit.h"
#include "fb/atomic_commit.h"
#include "fb/connection.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "ficha_20240315.h"
#include "fichagravacao.h"
#include "formato.h"
#include "lancamentos.h"
#include "books_check.h"
#include "processolido.h"
#include "scripted_messages.h"
#include "untconexao.h"
#include "untdados.h"
#include "untfinancelink.h"

namespace kolvar::test {

// One posting as committed: header and lines in line-number order.
struct LancamentoLido {
    int codigo = 0;
    QString historico;
    QString provisionada;  // "" when null
    QString autorizado;
    struct Item {
        int numero;
        QString conta;
        QString tipo;
        Currency valor;
    };
    std::vector<Item> itens;
    Currency debitos() const;
    Currency creditos() const;
};

inline Currency LancamentoLido::debitos() const
{
    Currency total;
    for (const Item& i : itens)
        if (i.tipo == QLatin1String("D"))
            total += i.valor;
    return total;
}

inline Currency LancamentoLido::creditos() const
{
    Currency total;
    for (const Item& i : itens)
        if (i.tipo == QLatin1String("C"))
            total += i.valor;
    return total;
}

// A process (owner 123, shop 45) on the test's databases, the data modules
// on them, and what the Ficha would hand to the save.
class GravacaoTest : public test::DatabaseTest {
protected:
    static constexpr const char* kData = "20240315";
    static constexpr int kNro = 7;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_scenario->process(processo());
        // The chart of accounts the catalog and the finance product keep: cash
        // and the item accounts of the budget items the tests use.
        for (const char* conta : {"1.01.01", "6.01.05", "6.01.06", "6.01.07", "6.01.08", "6.01.09", "6.01.123"})
            m_scenario->account(QString::fromLatin1(conta), QStringLiteral("CONTA %1").arg(QLatin1String(conta)));
        m_mensagens = std::make_unique<test::ScriptedMessages>();
        m_gravacao = std::make_unique<gravacao::FichaGravacao>();
        m_browse = [this] { ++m_entradasEmBrowse; };
    }

    void TearDown() override
    {
        m_gravacao.reset();
        m_mensagens.reset();
        // Whatever the scenario, what it left committed keeps the books in order.
        freeDataModules();
        if (!HasFatalFailure())
            conferirLivros();
        DatabaseTest::TearDown();
    }

    void conferirLivros()
    {
        expectBooksInOrder(*m_db);
    }

    static test::Process processo()
    {
        test::Process p;
        p.data = QString::fromLatin1(kData);
        p.nro = kNro;
        p.ficha = 345;
        p.owner = 123;
        p.shop = 45;
        p.service = 0;
        p.chassis.clear();
        p.observation = QStringLiteral("ANTES");
        return p;
    }

    // What the screen shows for the process.
    gravacao::FichaValores valores()
    {
        gravacao::FichaValores v = fichaDoProcesso();
        v.edtObservacao = QStringLiteral("DEPOIS");
        v.PgtoCodigos = &m_pgtoCodigos;
        // What the screen loaded, read now.
        m_lido = gravacao::LerProcesso(*DtmConexao->conexao, *DtmConexao->transacao, v.ProcessoData, v.ProcessoNro);
        v.lido = &m_lido;
        return v;
    }

    // A stored budget row and the charge posting the save that stored it
    // booked, committed (the posting is left out of lancamentos()).
    void gravarItem(int lorCodigo, int item, const char* loja, const char* cliente)
    {
        m_scenario->budgetRow(processo(), item, loja, cliente, lorCodigo);
        if (!(test::Money(loja).value() + test::Money(cliente).value()).isZero())
            m_semeados.push_back(
                m_scenario->budgetCharge(processo(), item, loja, cliente, QStringLiteral("ABC1234")));
    }

    // A receipt taken on screen before the save: its posting (cash 40,00 from
    // the client) waits in the finance transaction, as the payment dialogs
    // leave it. Returns its code.
    int receitaPendente()
    {
        using namespace lancamentos;
        PlanoDeContas().garantirAgente(Agente::Cliente, 123, QStringLiteral("JOSÉ DA SILVA"));
        Cabecalho c;
        c.data = QDateTime(QDate::currentDate(), QTime(0, 0));
        c.historico = QStringLiteral("ABC1234");
        c.tipo = QStringLiteral("E");
        Lancamento l = Lancamento::criar(c);
        l.lancar(QStringLiteral("1.01.01"), Lado::Debito, Currency::fromReais(40), Modo::Definir);
        l.acrescentarRecurso(QStringLiteral(" DIN"));
        l.lancar(ContaAgente(Agente::Cliente, 123), Lado::Credito, Currency::fromReais(40), Modo::Definir);
        l.fechar();
        return l.codigo();
    }

    // The close of the screen: every pending write rolled back on both databases.
    void fecharTela()
    {
        if (DtmFinanceLink->Transacao->active())
            DtmFinanceLink->DesfazerFinances();
        if (DtmDados->EmTransacao())
            DtmDados->Desfazer();
    }

    // The committed rows of a query on one of the two databases.
    test::Rows linhas(const QString& banco, const QString& sql)
    {
        return (banco == m_registry ? m_reg : m_fin)->rows(sql);
    }

    std::vector<LancamentoLido> lancamentos()
    {
        std::vector<LancamentoLido> lidos;
        for (const auto& c : m_fin->rows(QStringLiteral("SELECT FLCCODIGO, FLCHISTORICO, FLCPROVISINADA, "
                                                         "FLCAUTORIZADO, FLCUNIDADE, FCFCODIGO FROM FIN_LANCAMENTO "
                                                         "ORDER BY FLCCODIGO"))) {
            if (std::find(m_semeados.begin(), m_semeados.end(), c[0].toInt()) != m_semeados.end())
                continue;
            LancamentoLido l;
            l.codigo = c[0].toInt();
            l.historico = c[1].toString();
            l.provisionada = c[2].toString();
            l.autorizado = c[3].toString();
            EXPECT_EQ(c[4].toInt(), 0);
            EXPECT_EQ(c[5].toInt(), 1);
            for (const auto& i : m_fin->rows(QStringLiteral("SELECT FLICODIGO, FPCCODIGO, FLITIPO_LANC, FLIVALOR, "
                                                             "FLCUNIDADE FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=:C "
                                                             "ORDER BY FLICODIGO"),
                                             {l.codigo})) {
                l.itens.push_back({i[0].toInt(), i[1].toString(), i[2].toString(), i[3].toCurrency()});
                EXPECT_EQ(i[4].toInt(), 0);
            }
            lidos.push_back(l);
        }
        return lidos;
    }

    // LORORCAMENTO, LORVALOR_LOJA, LORVALOR_CLIENTE of the process, by item.
    test::Rows orcamentoGravado()
    {
        return m_reg->rows(QStringLiteral("SELECT LORORCAMENTO, LORVALOR_LOJA, LORVALOR_CLIENTE FROM "
                                          "LCRENAVAM_ORCAMENTO WHERE LORPROCESSO_DATA=:D AND LORPROCESSO_NRO=:N "
                                          "ORDER BY LORORCAMENTO"),
                           {kData, kNro});
    }

    QString historicoAcesso()
    {
        const auto r = m_reg->rows(QStringLiteral("SELECT LAHISTORICO FROM LCRENAVAM_ACESSO WHERE "
                                                  "LAPROCESSO_DATA=:D AND LAPROCESSO_NRO=:N"),
                                   {kData, kNro});
        return r.empty() ? QString() : r.front().front().toString();
    }

    gravacao::ProcessoLido m_lido;
    std::vector<int> m_semeados;  // postings gravarItem wrote
    std::unique_ptr<test::ScriptedMessages> m_mensagens;
    std::unique_ptr<gravacao::FichaGravacao> m_gravacao;
    QStringList m_pgtoCodigos;
    int m_entradasEmBrowse = 0;
    std::function<void()> m_browse;
};

inline Currency reais(int64_t r) { return Currency::fromReais(r); }

using Item = LancamentoLido::Item;

inline void esperarItens(const LancamentoLido& l, const std::vector<Item>& esperados)
{
    SCOPED_TRACE(l.historico.toStdString());
    ASSERT_EQ(l.itens.size(), esperados.size());
    for (size_t i = 0; i < esperados.size(); ++i) {
        EXPECT_EQ(l.itens[i].numero, esperados[i].numero) << i;
        EXPECT_EQ(l.itens[i].conta, esperados[i].conta) << i;
        EXPECT_EQ(l.itens[i].tipo, esperados[i].tipo) << i;
        EXPECT_EQ(l.itens[i].valor, esperados[i].valor) << i;
    }
    EXPECT_EQ(l.debitos(), l.creditos());
}

inline std::vector<fb::Value> linhaOrcamento(int item, Currency loja, Currency cliente)
{
    return {fb::Value(int64_t(item)), fb::Value(loja), fb::Value(cliente)};
}

}  // namespace kolvar::test
