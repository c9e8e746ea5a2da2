#pragma once
// The Ficha on real databases: the test library's fixture with the basic
// catalogs written before the data modules attach, scripted messages, and the
// screen opened as the launcher opens it.
#include <memory>
#include <ostream>
#include <vector>

#include <QPushButton>
#include <QTest>

#include "books_check.h"
#include "database_test.h"
#include "fb/statement.h"
#include "formato.h"
#include "scripted_messages.h"
#include "scripted_windows.h"
#include "untficha.h"
#include "untfinancelink.h"

namespace kolvar::test {

class FichaTest : public DatabaseTest {
protected:
    void seed() override { m_scenario->basicCatalogs(); }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_msgs = std::make_unique<ScriptedMessages>();
    }
    void TearDown() override
    {
        m_ficha.reset();
        DatabaseTest::TearDown();
        m_msgs.reset();
    }

    // Creates the screen with the launcher's context and shows it.
    TFrmFicha* abrir(const QString& data, int nro, int usuario = 1)
    {
        m_ficha = std::make_unique<TFrmFicha>();
        m_ficha->SetProcessoData(data);
        m_ficha->SetProcessoNro(nro);
        m_ficha->SetCodUsuario(usuario);
        m_ficha->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_ficha.get()));
        return m_ficha.get();
    }
    TFrmFicha* abrir(const Process& p) { return abrir(p.data, p.nro); }

    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<TFrmFicha> m_ficha;
};

// One line of a posting as the finance database holds it.
struct Linha {
    QString conta;
    QString lado;
    Currency valor;
    bool operator==(const Linha& o) const { return conta == o.conta && lado == o.lado && valor == o.valor; }
    friend std::ostream& operator<<(std::ostream& os, const Linha& l)
    {
        return os << l.conta.toStdString() << ' ' << l.lado.toStdString() << ' '
                  << formato::valor(l.valor).toStdString();
    }
};

// Money on the Ficha: the dialogs answered through the modal-window seam, what
// is pending read in the finance data module's own transactions, and every
// test ending with the books check over both databases.
class FichaPagamentosTest : public FichaTest {
protected:
    void SetUp() override
    {
        FichaTest::SetUp();
        m_janelas = std::make_unique<ScriptedWindows>();
    }
    void TearDown() override
    {
        // Closing without saving drops what is pending; what was committed
        // must keep the books in order.
        m_ficha.reset();
        m_janelas.reset();
        freeDataModules();
        if (!HasFatalFailure())
            expectBooksInOrder(*m_db);
        FichaTest::TearDown();
    }

    // The process of the tests: 300,00 budgeted for the client, 100,00 for the shop.
    void processoComOrcamento()
    {
        m_scenario->process(m_p);
        m_scenario->budgetRow(m_p, 2, "100", "300");
        m_scenario->budgetCharge(m_p, 2, "100", "300");
    }

    // The screen opened on the process and put in edit mode.
    TFrmFicha* abrirEmEdicao()
    {
        TFrmFicha* f = abrir(m_p);
        if (f->CadState() == csBrowse)
            f->BtnAlterar->click();
        return f;
    }

    // The lines of a posting, pending ones included (read in the finance
    // data module's transaction), in the order they were written.
    std::vector<Linha> linhas(int codLcto)
    {
        fb::Statement st(DtmFinanceLink->Conexao, DtmFinanceLink->Transacao);
        st.sql() << QStringLiteral("SELECT FPCCODIGO, FLITIPO_LANC, FLIVALOR FROM FIN_LANCAMENTO_ITENS")
                 << QStringLiteral("WHERE FLCCODIGO = :C AND FLCUNIDADE = 0 ORDER BY FLICODIGO");
        st.setParam(QStringLiteral("C"), codLcto);
        st.open();
        std::vector<Linha> r;
        while (st.fetch())
            r.push_back({st.value(0).toString().trimmed(), st.value(1).toString(), st.value(2).toCurrency()});
        return r;
    }
    // A value as the finance data module's own transaction on a side sees it
    // (pending work included).
    fb::Value pendente(bool financeiro, const QString& sql)
    {
        fb::Statement st(financeiro ? DtmFinanceLink->Conexao : DtmFinanceLink->ConexaoKolvar,
                         financeiro ? DtmFinanceLink->Transacao : DtmFinanceLink->TransacaoKolvar);
        st.sql() << sql;
        st.open();
        EXPECT_TRUE(st.fetch()) << sql.toStdString();
        return st.value(0);
    }

    Process m_p;
    std::unique_ptr<ScriptedWindows> m_janelas;
};

}  // namespace kolvar::test
