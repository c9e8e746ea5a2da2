// "Estorno" / "Remover" on the Ficha: payment rows reversed or removed on real
// databases, the password screen and the question answered through the
// seams. What is pending is read in the finance data module's own
// transactions; what a save commits through side connections; every test
// ends with the books check.
#include "ficha_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "books_check.h"
#include "estorno.h"
#include "fb/statement.h"
#include "listapagamentos.h"
#include "recebimento.h"
#include "regrasestorno.h"
#include "scripted_windows.h"
#include "settings.h"
#include "side_connection.h"
#include "untfinancelink.h"
#include "untsenha.h"

namespace kolvar::test {
namespace {

// Drives the Ficha's payment-list button through whole acts on seeded databases, one fixture per
// payment layout. EstornoTest seeds a process with a budget and a complement holding client credit
// 7 and shop credit 9, then lets each subclass add its rows in semear(). Each test queues the
// password answer and the question answer before clicar(), because the click is what raises those
// dialogs. Foto snapshots row counts, reversal marks, screen rows and totals, so a refused act can
// be shown to have changed nothing. Direct reads through m_fin and m_reg see only committed data.
const QString kCodigo = QStringLiteral("TST4321");
// The client's ledger account, written into the hand-built posting lines and expected back,
// flipped, in the mirrored posting.
const QString kCliente = QStringLiteral("1.01.10.000010");
const QString kLoja = QStringLiteral("1.01.11.000005");

// Fixture shared by every group below: it seeds the accounts and complement, sets the
// authorisation code and provides the row, dialog and snapshot helpers.
class EstornoTest : public FichaPagamentosTest {
protected:
    void seed() override
    {
        // The order matters: base data first, then the accounts the postings refer to, then the
        // process, then its complement. Subclass rows come last, so they land on a process that
        // already exists.
        FichaPagamentosTest::seed();
        // Cash, the cheque-side account, the credit account and the method accounts used by the
        // six-method receipt must exist before any posting line or method row names them.
        for (const char* c : {"1.01.01", "8.01.01", "2.01.23", "1.01.02.001", "1.01.06.001", "1.01.08.001",
                              "1.01.09.001"})
            m_scenario->account(QString::fromLatin1(c), QStringLiteral("CONTA %1").arg(QString::fromLatin1(c)));
        processoComOrcamento();
        // Client credit 7 and shop credit 9 are the values later tests expect untouched when a
        // reversal only concerns the other side.
        m_reg->exec(QStringLiteral("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO, "
                                   "LCOCREDITO_CLIENTE, LCOCREDITO_LOJA) VALUES (:D, :N, 7, 9)"),
                    {m_p.data, m_p.nro});
        semear();
    }
    // The payment rows of each test.
    virtual void semear() {}

    void SetUp() override
    {
        // The password screen checks against this code. The variable has to be set and the
        // settings reloaded before the base SetUp opens anything; otherwise the old value would
        // stay cached.
        qputenv("KOLVAR_AUTORIZACAO_ESTORNO", kCodigo.toUtf8());
        settings::reload();
        FichaPagamentosTest::SetUp();
    }
    void TearDown() override
    {
        // Unset only after the base teardown, and reload again, so the next test does not inherit
        // the code.
        FichaPagamentosTest::TearDown();
        qunsetenv("KOLVAR_AUTORIZACAO_ESTORNO");
        settings::reload();
    }

    // A payment row with its posting (2 lines: cash and the side's account).
    int pagamento(const char* lado, int64_t reais, bool autorizado, const char* tipo = "E")
    {
        Payment p;
        p.side = QString::fromLatin1(lado);
        p.kind = QString::fromLatin1(tipo);
        // Money out is stored negative. For example, pagamento("C", 150, true, "S") stores -150,
        // and its mirror later shows as an "E" row of 150,00.
        p.value = Currency::fromReais(QLatin1String(tipo) == QLatin1String("S") ? -reais : reais);
        p.authorised = autorizado;
        // Histories are numbered in seeding order, so the second row of a fixture is "PGTO 2". The
        // reversal question and history texts expect that name.
        p.history = QStringLiteral("PGTO %1").arg(++m_historicos);
        return m_scenario->payment(m_p, p);
    }
    int lancamentoDe(int pagamento)
    {
        // The link from payment row to finance posting, read on the registry side connection. It
        // sees the committed value only.
        return m_reg->scalar(QStringLiteral("SELECT LPGFINANCEIRO FROM LCRENAVAM_PAGAMENTO WHERE LPGCODIGO = :C"),
                             {pagamento})
            .toInt();
    }

    // Every test starts with the Ficha in edit mode, because the button acts only there.
    TFrmFicha* abrirFicha() { return abrirEmEdicao(); }

    // The password screen, answered as a clerk who knows the code (or closes it).
    void senha(bool certa = true)
    {
        // The answer is queued before the click. The Ficha opens the screen synchronously and gets
        // back whatever result() holds when the lambda returns.
        m_janelas->answer<TFrmSenha>([certa](TFrmSenha& s) {
            s.EdtImagem->setText(s.desafio());
            s.EdtSenha->setText(certa ? kCodigo : QStringLiteral("ERR0000"));
            s.BtnAcessar->click();
            // With a wrong code the screen stays open or refuses access. Closing it is how the
            // clerk gives up, so the Ficha receives a refused result instead of hanging.
            if (s.isVisible() || !s.acessar())
                s.BtnFecharClick();
            return s.result();
        });
    }
    // Selects row i and presses the button under the list.
    void clicar(int i, const char* legenda)
    {
        TFrmFicha* f = m_ficha.get();
        // Cleared first so that only row i is selected when the button reads the selection.
        f->LtvPgto->clearSelection();
        f->LtvPgto->setCurrentItem(f->LtvPgto->topLevelItem(i));
        f->LtvPgto->topLevelItem(i)->setSelected(true);
        // The caption tells the two acts apart: authorised stored rows show "Estorno" and
        // unauthorised or unsaved rows show "Remover". Checking it pins down which act the click
        // will run.
        ASSERT_TRUE(f->btnEstorno->isVisible());
        ASSERT_EQ(f->btnEstorno->text(), QString::fromLatin1(legenda));
        f->btnEstorno->click();
    }

    // One value read in the data module's transactions (pending work included).
    fb::Value financeiro(const QString& sql, std::initializer_list<std::pair<QString, fb::Value>> p = {})
    {
        // Reads through the data module's own connection and transaction. Inserts and deletes the
        // screen has made but not yet committed are visible here, unlike through m_fin.
        return ler(DtmFinanceLink->Conexao, DtmFinanceLink->Transacao, sql, p);
    }
    fb::Value cadastro(const QString& sql, std::initializer_list<std::pair<QString, fb::Value>> p = {})
    {
        // The registry-side counterpart of financeiro(). It also sees pending work.
        return ler(DtmFinanceLink->ConexaoKolvar, DtmFinanceLink->TransacaoKolvar, sql, p);
    }
    // Returns the first column of the first row, or an empty fb::Value when the query yields no
    // rows. The statement is closed before returning.
    static fb::Value ler(fb::Connection* c, fb::Transaction* t, const QString& sql,
                         std::initializer_list<std::pair<QString, fb::Value>> params)
    {
        fb::Statement st(c, t);
        st.sql() << sql;
        for (const auto& [nome, valor] : params)
            st.setParam(nome, valor);
        st.open();
        fb::Value v = st.fetch() ? st.value(0) : fb::Value();
        st.close();
        return v;
    }
    int contar(const char* tabela, bool noFinanceiro)
    {
        // The table name is placed into the text with arg() because an identifier cannot be bound
        // as a parameter.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela));
        return (noFinanceiro ? financeiro(sql) : cadastro(sql)).toInt();
    }
    // Everything the databases and the screen hold that an act could change.
    struct Foto {
        // Seven finance table counts, then registry payment rows, reversed postings, and registry
        // rows pointing at a reversal, in that order.
        std::vector<int> contagens;
        std::vector<pagamentos::Pagamento> linhas;
        QStringList totais;
        bool operator==(const Foto& o) const
        {
            return contagens == o.contagens && linhas == o.linhas && totais == o.totais;
        }
    };
    // Counts are read inside the module transactions, so a refused act that wrote anything
    // pending, even without committing, would still show up as a difference.
    Foto foto()
    {
        Foto f;
        for (const char* t : {"FIN_LANCAMENTO", "FIN_LANCAMENTO_ITENS", "FIN_CHEQUE", "FIN_LANC_CHEQUE", "FIN_CARTAO",
                              "FIN_DEPOSITO_BANCO", "FIN_FINANCIAMENTO"})
            f.contagens.push_back(contar(t, true));
        f.contagens.push_back(contar("LCRENAVAM_PAGAMENTO", false));
        // Marking a posting as reversed changes no row count, so the marks are counted separately.
        f.contagens.push_back(financeiro(QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO WHERE FLCESTORNO = 'S'")).toInt());
        f.contagens.push_back(cadastro(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO WHERE LPGESTORNO IS NOT NULL")).toInt());
        f.linhas = m_ficha->Pagamentos().linhas();
        for (QLabel* l : {m_ficha->LblClienteRec, m_ficha->LblClienteCred, m_ficha->LblLojaRec, m_ficha->LblLojaCred})
            f.totais << l->text();
        return f;
    }
    int senhasAbertas() const
    {
        // Counts every password screen opened during the test, read from the window log. It shows
        // that a release obtained once is not asked for again.
        return int(std::count(m_janelas->opened().begin(), m_janelas->opened().end(), QStringLiteral("TFrmSenha")));
    }

    // Feeds the PGTO n histories and is shared across all rows of one test.
    int m_historicos = 0;
};

// ---------------------------------------------------------------- reversal

class EstornoDeRecebimento : public EstornoTest {
protected:
    void semear() override
    {
        // Authorised receipt of 270 with the posting the scenario writes for it.
        m_a = pagamento("C", 270, true);
        // 50,00 received beyond the budget by 20,00: cash 30, a cheque of 20,
        // the client's account 30 and the credit account 20.
        m_b = pagamento("C", 50, true);
        // The scenario's lines are replaced by four hand-built ones: debits 30 + 20 = 50 and
        // credits 30 + 20 = 50, so the posting balances.
        const int l = lancamentoDe(m_b);
        m_fin->exec(QStringLiteral("DELETE FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO = :L"), {l});
        m_fin->exec(QStringLiteral("INSERT INTO FIN_LANCAMENTO_ITENS VALUES (1, :L, 0, '1.01.01', 'D', 30)"), {l});
        m_fin->exec(QStringLiteral("INSERT INTO FIN_LANCAMENTO_ITENS VALUES (2, :L, 0, '8.01.01', 'D', 20)"), {l});
        m_fin->exec(QStringLiteral("INSERT INTO FIN_LANCAMENTO_ITENS VALUES (3, :L, 0, :A, 'C', 30)"), {l, kCliente});
        m_fin->exec(QStringLiteral("INSERT INTO FIN_LANCAMENTO_ITENS VALUES (4, :L, 0, '2.01.23', 'C', 20)"), {l});
        // Cheque 501 at status 1, tied to m_b's posting. After the reversal is saved it must stand
        // at status 7.
        m_fin->exec(QStringLiteral("INSERT INTO FIN_CHEQUE (FCHCODIGO, FCHUNIDADE, FCHTIPO, FCHVALOR, FCHSTATUS) "
                                   "VALUES (501, 0, 'E', 20, 1)"));
        m_fin->exec(QStringLiteral("INSERT INTO FIN_LANC_CHEQUE VALUES (:L, 501, 0, 0)"), {l});
        // The complement's client credit is set to 20, matching the 20 credited to 2.01.23.
        m_reg->exec(QStringLiteral("UPDATE LCRENAVAM_COMPLEMENTO SET LCOCREDITO_CLIENTE = 20"));
    }
    int m_a = 0, m_b = 0;
};

TEST_F(EstornoDeRecebimento, MirrorsTheEntryMarksItAndKeepsTheTotalsAndTheCreditInStep)
{
    TFrmFicha* f = abrirFicha();
    EXPECT_EQ(f->LblClienteRec->text(), QStringLiteral("300,00"));
    EXPECT_EQ(f->LblClienteCred->text(), QStringLiteral("20,00"));
    // Row 1 is taken before acting so its date can be built into the expected question text.
    const pagamentos::Pagamento b = f->Pagamentos().linha(1);

    senha();
    m_msgs->answerQuestion(true);
    clicar(1, "Estorno");
    ASSERT_EQ(m_msgs->questions().size(), 1u);
    // The question names the row's date, history and value.
    EXPECT_EQ(m_msgs->questions()[0], QStringLiteral("Deseja estornar o pagamento: \n\nData: ") + b.data
                                          + QStringLiteral("\nHistórico: PGTO 2\nValor: 50,00\n\nConfirma estorno?"));
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("A função ESTORNO está liberada!"));
    EXPECT_TRUE(f->EstornoLiberado());
    EXPECT_FALSE(f->btnEstorno->isVisible());

    // Received 50,00 while the credit was 20,00: credit 0, received down by 30,00.
    EXPECT_EQ(f->LblClienteCred->text(), QStringLiteral("0,00"));
    // Of the 50 reversed, 20 comes off the credit (20 to 0) and the remaining 30 off the received
    // total (300 to 270).
    EXPECT_EQ(f->LblClienteRec->text(), QStringLiteral("270,00"));
    ASSERT_EQ(f->Pagamentos().quantidade(), 3);
    const pagamentos::Pagamento r = f->Pagamentos().linha(2);
    EXPECT_EQ(r.es, QStringLiteral("S"));
    EXPECT_EQ(r.historico, QStringLiteral("ESTORNO: PGTO 2"));
    EXPECT_EQ(r.textoValor(), QStringLiteral("(50,00)"));
    EXPECT_EQ(r.recurso, QStringLiteral("ESTORNO"));
    EXPECT_EQ(r.estorno, QString::number(m_b));
    // Row 0 can still be reversed. Row 1 already has been, and row 2 is the reversal itself, which
    // can never be reversed.
    EXPECT_EQ(f->PgtoEstornaveis, (QStringList{"S", "N", "N"}));
    EXPECT_EQ(f->PgtoAutorizados, (QStringList{"S", "S", "S"}));

    // The complement keeps the credit the totals show, with the posting.
    EXPECT_EQ(cadastro(QStringLiteral("SELECT LCOCREDITO_CLIENTE FROM LCRENAVAM_COMPLEMENTO")).toCurrency(), Currency());
    EXPECT_EQ(cadastro(QStringLiteral("SELECT LCOCREDITO_LOJA FROM LCRENAVAM_COMPLEMENTO")).toCurrency(),
              Currency::fromReais(9));

    // A second reversal on the same screen asks only the question.
    m_msgs->answerQuestion(true);
    // Reversing the 270 row brings received to 0,00. No second password screen opens because the
    // release stays on this screen.
    clicar(0, "Estorno");
    EXPECT_EQ(senhasAbertas(), 1);
    EXPECT_EQ(f->Pagamentos().quantidade(), 4);
    EXPECT_EQ(f->LblClienteRec->text(), QStringLiteral("0,00"));

    f->BtnGravar->click();
    ASSERT_EQ(f->CadState(), csBrowse) << m_msgs->lastText().toStdString();

    // Committed: the mirror of every line, both postings marked, the cheque
    // at status 7, the reversal's row named by the entry (one way only).
    const int lb = lancamentoDe(m_b);
    const int rb = r.lancamento.toInt();
    // Each original line comes back with its side flipped and the same value. The former credits
    // come first as debits, then the former debits as credits.
    EXPECT_EQ(m_fin->rows(QStringLiteral("SELECT FLICODIGO, FPCCODIGO, FLITIPO_LANC, FLIVALOR FROM FIN_LANCAMENTO_ITENS "
                                         "WHERE FLCCODIGO = :L ORDER BY FLICODIGO"),
                          {rb}),
              (Rows{{1, kCliente, "D", Currency::fromReais(30)},
                    {2, "2.01.23", "D", Currency::fromReais(20)},
                    {3, "1.01.01", "C", Currency::fromReais(30)},
                    {4, "8.01.01", "C", Currency::fromReais(20)}}));
    // The new posting is itself marked as a reversal, authorised, of kind S and resource ESTORNO.
    EXPECT_EQ(m_fin->rows(QStringLiteral("SELECT FLCESTORNO, FLCAUTORIZADO, FLCTIPO_LANCAMENTO, FLCTIPO_RECURSO, "
                                         "FLCHISTORICO FROM FIN_LANCAMENTO WHERE FLCCODIGO = :L"),
                          {rb}),
              (Rows{{"S", "S", "S", "ESTORNO", "ESTORNO: PGTO 2"}}));
    EXPECT_EQ(m_fin->scalar(QStringLiteral("SELECT FLCESTORNO FROM FIN_LANCAMENTO WHERE FLCCODIGO = :L"), {lb}).toString(),
              QStringLiteral("S"));
    EXPECT_EQ(m_fin->scalar(QStringLiteral("SELECT FCHSTATUS FROM FIN_CHEQUE WHERE FCHCODIGO = 501")).toInt(), 7);
    const int codigoR = r.codigo.toInt();
    // The reversal row carries -50 and points to rb, but its own LPGESTORNO stays empty. Only the
    // original row points to the reversal.
    EXPECT_EQ(m_reg->rows(QStringLiteral("SELECT LPGVALOR, LPGTIPO, LPGFINANCEIRO, LPGESTORNO, LPGHISTORICO "
                                         "FROM LCRENAVAM_PAGAMENTO WHERE LPGCODIGO = :C"),
                          {codigoR}),
              (Rows{{Currency::fromReais(-50), "C", rb, fb::Value(), "ESTORNO: PGTO 2"}}));
    EXPECT_EQ(m_reg->scalar(QStringLiteral("SELECT LPGESTORNO FROM LCRENAVAM_PAGAMENTO WHERE LPGCODIGO = :C"), {m_b})
                  .toInt(),
              codigoR);

    // Reloaded, the Ficha shows what the rows and postings say.
    const QStringList totais{f->LblClienteRec->text(), f->LblClienteCred->text(), f->LblLojaRec->text()};
    const std::vector<pagamentos::Pagamento> antes = f->Pagamentos().linhas();
    // The screen is destroyed first, so the reopened one is built only from committed rows and
    // postings.
    m_ficha.reset();
    TFrmFicha* g = abrir(m_p);
    EXPECT_EQ((QStringList{g->LblClienteRec->text(), g->LblClienteCred->text(), g->LblLojaRec->text()}), totais);
    ASSERT_EQ(g->Pagamentos().quantidade(), 4);
    // After reloading nothing can be reversed: both originals already have been, and both reversal
    // rows never can be.
    EXPECT_EQ(g->PgtoEstornaveis, (QStringList{"N", "N", "N", "N"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g->Pagamentos().linha(i).textoValor(), antes[size_t(i)].textoValor()) << i;
        EXPECT_EQ(g->Pagamentos().linha(i).es, antes[size_t(i)].es) << i;
    }
}

TEST_F(EstornoDeRecebimento, ClosingThePasswordScreenOrAnsweringNoChangesNothing)
{
    TFrmFicha* f = abrirFicha();
    const Foto antes = foto();
    // A wrong code closes the screen before any question is asked, and the snapshot must match
    // exactly.
    senha(false);
    clicar(1, "Estorno");
    EXPECT_FALSE(f->EstornoLiberado());
    EXPECT_TRUE(m_msgs->questions().empty());
    EXPECT_TRUE(foto() == antes);

    senha();
    // Released but answered no: the release stays, yet nothing is written and no change is left
    // pending.
    m_msgs->answerQuestion(false);
    clicar(1, "Estorno");
    EXPECT_TRUE(f->EstornoLiberado());
    EXPECT_TRUE(foto() == antes);
    EXPECT_FALSE(f->AlteracoesPendentes());
}

// What another clerk or the finance product committed after the ficha was
// opened is checked again: nothing is reversed twice or taken back unasked.
TEST_F(EstornoDeRecebimento, WhatOthersCommittedMeanwhileIsRefusedWithoutChangingAnything)
{
    // antes commits a change through a side connection after the Ficha is open, and depois undoes
    // it so the next case starts from the seeded state.
    struct Caso {
        const char* nome;
        std::function<void()> antes;
        std::function<void()> depois;
        QString mensagem;
    };
    const int lb = lancamentoDe(m_b);
    const int la = lancamentoDe(m_a);
    const Caso casos[] = {
        {"estornado-por-outro",
         [this, lb] {
             // Another clerk has already reversed m_b's posting.
             m_fin->exec(QStringLiteral("UPDATE FIN_LANCAMENTO SET FLCESTORNO = 'S' WHERE FLCCODIGO = :L"), {lb});
         },
         [this, lb] {
             m_fin->exec(QStringLiteral("UPDATE FIN_LANCAMENTO SET FLCESTORNO = NULL WHERE FLCCODIGO = :L"), {lb});
         },
         pagamentos::kEstornoJaFeito},
        // A posting without lines has nothing to mirror: no reversal row may
        // stay without a posting.
        {"sem-itens",
         [this, la] {
             m_fin->exec(QStringLiteral("DELETE FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO = :L"), {la});
         },
         [this, la] {
             // The two balanced lines of 270 restored, so the next case finds m_a's posting whole.
             m_fin->exec(QStringLiteral("INSERT INTO FIN_LANCAMENTO_ITENS VALUES (1, :L, 0, '1.01.01', 'D', 270)"), {la});
             m_fin->exec(QStringLiteral("INSERT INTO FIN_LANCAMENTO_ITENS VALUES (2, :L, 0, :A, 'C', 270)"),
                           {la, kCliente});
         },
         pagamentos::kLancamentoSemItens},
        {"autorizacao-retirada",
         [this, la] {
             // Authorisation withdrawn in the finance data after the list was loaded.
             m_fin->exec(QStringLiteral("UPDATE FIN_LANCAMENTO SET FLCAUTORIZADO = 'N' WHERE FLCCODIGO = :L"), {la});
         },
         [this, la] {
             m_fin->exec(QStringLiteral("UPDATE FIN_LANCAMENTO SET FLCAUTORIZADO = 'S' WHERE FLCCODIGO = :L"), {la});
         },
         pagamentos::kAutorizacaoMudou},
    };
    // Opened before any case runs, so every change below happens after the screen read its data.
    TFrmFicha* f = abrirFicha();
    // One release serves all cases. The refusals must come from the re-check, not from the
    // password screen.
    senha();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.antes();
        // The snapshot is taken after antes, so the outside change is part of the baseline and
        // only the act itself is compared.
        const Foto antes = foto();
        m_msgs->answerQuestion(true);
        // The first case concerns m_b on row 1; the other two concern m_a on row 0.
        clicar(QLatin1String(c.nome) == QLatin1String("estornado-por-outro") ? 1 : 0, "Estorno");
        EXPECT_EQ(m_msgs->lastText(), c.mensagem);
        EXPECT_TRUE(foto() == antes);
        c.depois();
    }
    EXPECT_FALSE(f->AlteracoesPendentes());
}

// ---------------------------------------------------------------- balance check

class EstornoComSaida : public EstornoTest {
protected:
    void semear() override
    {
        // An unauthorised receipt of 100 and an authorised payment out of 150, stored as -150.
        pagamento("C", 100, false);
        m_saida = pagamento("C", 150, true, "S");
    }
    int m_saida = 0;
};

TEST_F(EstornoComSaida, MoneyReceivedWaitsForTheMoneyOutWhichHasNoSuchCheck)
{
    TFrmFicha* f = abrirFicha();
    const Foto antes = foto();
    // While the money out still stands, removing the receipt is refused with a message and nothing
    // changes.
    clicar(0, "Remover");
    EXPECT_EQ(m_msgs->lastText(), QStringLiteral("Você não pode estornar este lançamento.\nEstorne antes o valor de saída."));
    EXPECT_TRUE(foto() == antes);

    senha();
    m_msgs->answerQuestion(true);
    // Reversing the payment out mirrors -150 into an "E" row of 150,00, and it needs no such
    // check.
    clicar(1, "Estorno");
    ASSERT_EQ(f->Pagamentos().quantidade(), 3);
    EXPECT_EQ(f->Pagamentos().linha(2).es, QStringLiteral("E"));
    EXPECT_EQ(f->Pagamentos().linha(2).textoValor(), QStringLiteral("150,00"));
    // No credit line in the posting: the complement is untouched.
    EXPECT_EQ(cadastro(QStringLiteral("SELECT LCOCREDITO_CLIENTE FROM LCRENAVAM_COMPLEMENTO")).toCurrency(),
              Currency::fromReais(7));

    // Now the money received can go.
    clicar(0, "Remover");
    // The receipt is gone; the payment out and its reversal remain.
    EXPECT_EQ(f->Pagamentos().quantidade(), 2);
    f->BtnGravar->click();
    ASSERT_EQ(f->CadState(), csBrowse) << m_msgs->lastText().toStdString();
}

// ---------------------------------------------------------------- removal

class Remocao : public EstornoTest {
protected:
    // A stored, unauthorised shop receipt of 60, so its button reads "Remover".
    void semear() override { m_gravado = pagamento("L", 60, false); }
    int m_gravado = 0;
};

TEST_F(Remocao, AnUnsavedReceiptGoesWithEveryRowOfItsPostingAndAStoredOneWithItsRow)
{
    TFrmFicha* f = abrirFicha();
    // Taken before the new receipt, so removing it must bring everything back to this exact state.
    const Foto inicio = foto();

    // A receipt in six methods, its rows written in the posting's transaction
    // as the method dialogs write them.
    f->CmbAgente->setCurrentIndex(0);
    f->edtHistoricoPgto->setText(QStringLiteral("SEIS FORMAS"));
    f->edtValorPgto->setText(QStringLiteral("60,00"));
    pagamentos::Recebimento recebimento;
    // The callback stands in for the method dialogs. It writes the cheque, cards, deposit and
    // financing rows in the data module's transaction, so they stay pending like the posting they
    // belong to.
    const auto r = recebimento.Receber(f->ValoresDaFicha(), [](Currency, int lcto, int) {
        auto exec = [](const QString& sql, std::initializer_list<std::pair<QString, fb::Value>> p) {
            fb::Statement st(DtmFinanceLink->Conexao, DtmFinanceLink->Transacao);
            st.sql() << sql;
            for (const auto& [n, v] : p)
                st.setParam(n, v);
            st.execute();
        };
        exec(QStringLiteral("INSERT INTO FIN_CHEQUE (FCHCODIGO, FCHUNIDADE, FCHTIPO, FCHVALOR, FCHSTATUS) VALUES (777, 0, 'E', 10, 1)"), {});
        exec(QStringLiteral("INSERT INTO FIN_LANC_CHEQUE VALUES (:L, 777, 0, 0)"), {{"L", lcto}});
        exec(QStringLiteral("INSERT INTO FIN_CARTAO (FCTCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, FCTVALOR, FCTTIPO, "
                            "FCTCLASSIFICACAO, FCTVALOR_COM_JUROS) VALUES (1, :L, 0, '1.01.09.001', 10, 'E', 'D', 10)"),
             {{"L", lcto}});
        exec(QStringLiteral("INSERT INTO FIN_CARTAO (FCTCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, FCTVALOR, FCTTIPO, "
                            "FCTCLASSIFICACAO, FCTVALOR_COM_JUROS) VALUES (2, :L, 0, '1.01.08.001', 10, 'E', 'C', 10)"),
             {{"L", lcto}});
        exec(QStringLiteral("INSERT INTO FIN_DEPOSITO_BANCO (FDBCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, RDBVALOR, "
                            "FDBTIPO) VALUES (1, :L, 0, '1.01.02.001', 10, 'E')"),
             {{"L", lcto}});
        exec(QStringLiteral("INSERT INTO FIN_FINANCIAMENTO (FINCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, FINVALOR, "
                            "FINVALOR_COM_JUROS, FINTIPO) VALUES (1, :L, 0, '1.01.06.001', 10, 10, 'E')"),
             {{"L", lcto}});
        // Six methods of 10,00 each, together the 60,00 typed into the value field.
        return pagamentos::FormasRecebidas{Currency::fromReais(10), Currency::fromReais(10), Currency::fromReais(10),
                                           Currency::fromReais(10), Currency::fromReais(10), Currency::fromReais(10)};
    });
    ASSERT_EQ(r.desfecho, pagamentos::ResultadoRecebimento::Desfecho::Lancado);
    // Added and totalled by hand, the way the screen does after a receipt.
    f->Pagamentos().adicionar(r.linha);
    f->RecalcularTotais();
    // The posting's lines exist only in the pending transaction.
    ASSERT_EQ(financeiro(QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO = :L"),
                         {{"L", r.codLcto}})
                  .toInt(),
              7);

    // An unsaved row is removed with no question and no password.
    clicar(1, "Remover");
    EXPECT_TRUE(m_msgs->questions().empty());
    EXPECT_EQ(senhasAbertas(), 0);
    // Every row of the posting gone, and no registry row touched.
    EXPECT_TRUE(foto() == inicio);

    // A stored row goes with its payment row, and its posting's lines with it.
    const int l = lancamentoDe(m_gravado);
    // The stored row is removed from the list at once. Its registry row and its posting's lines
    // are deleted in the pending transactions.
    clicar(0, "Remover");
    EXPECT_EQ(f->Pagamentos().quantidade(), 0);
    EXPECT_EQ(cadastro(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM_PAGAMENTO")).toInt(), 0);
    EXPECT_EQ(financeiro(QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO = :L"), {{"L", l}})
                  .toInt(),
              0);
    EXPECT_EQ(f->LblLojaRec->text(), QStringLiteral("0,00"));
    f->BtnGravar->click();
    ASSERT_EQ(f->CadState(), csBrowse) << m_msgs->lastText().toStdString();
    // Only after saving does the committed posting disappear for the side connection too.
    EXPECT_EQ(m_fin->scalar(QStringLiteral("SELECT COUNT(*) FROM FIN_LANCAMENTO WHERE FLCCODIGO = :L"), {l}).toInt(), 0);
}

TEST_F(Remocao, ARowWhosePostingWasDeletedOrAuthorisedElsewhereIsLeftAsItIs)
{
    const int l = lancamentoDe(m_gravado);
    TFrmFicha* f = abrirFicha();
    // Authorised elsewhere after the list was read, so the row that showed "Remover" is now
    // refused.
    m_fin->exec(QStringLiteral("UPDATE FIN_LANCAMENTO SET FLCAUTORIZADO = 'S' WHERE FLCCODIGO = :L"), {l});
    Foto antes = foto();
    clicar(0, "Remover");
    EXPECT_EQ(m_msgs->lastText(), pagamentos::kAutorizacaoMudou);
    EXPECT_TRUE(foto() == antes);

    // With its posting deleted outside, removal is refused again and the row stays on the list.
    m_fin->exec(QStringLiteral("DELETE FROM FIN_LANCAMENTO WHERE FLCCODIGO = :L"), {l});
    antes = foto();
    clicar(0, "Remover");
    EXPECT_EQ(m_msgs->lastText(), pagamentos::kLancamentoSumiu);
    EXPECT_TRUE(foto() == antes);
    EXPECT_EQ(f->Pagamentos().quantidade(), 1);
}

// ---------------------------------------------------------------- the other side's credit

class EstornoDaLoja : public EstornoTest {
protected:
    void semear() override
    {
        // A shop receipt of 100 toward the budget, unauthorised.
        pagamento("L", 100, false);
        // 40,00 received after the shop had paid its budget: all credit.
        m_credito = pagamento("L", 40, true);
        const int l = lancamentoDe(m_credito);
        // Both credit lines are moved to the credit account, so the whole 40 counts as shop
        // credit, matching the complement set next.
        m_fin->exec(QStringLiteral("UPDATE FIN_LANCAMENTO_ITENS SET FPCCODIGO = '2.01.23' WHERE FLCCODIGO = :L "
                                   "AND FLITIPO_LANC = 'C'"),
                    {l});
        m_reg->exec(QStringLiteral("UPDATE LCRENAVAM_COMPLEMENTO SET LCOCREDITO_LOJA = 40"));
    }
    int m_credito = 0;
};

TEST_F(EstornoDaLoja, RewritesTheShopsCreditAndLeavesTheClientsAlone)
{
    TFrmFicha* f = abrirFicha();
    f->CmbAgente->setCurrentIndex(0);  // the client chosen for the next receipt: the row's side counts
    EXPECT_EQ(f->LblLojaCred->text(), QStringLiteral("40,00"));
    senha();
    m_msgs->answerQuestion(true);
    clicar(1, "Estorno");
    // The 40 reversed all comes off the credit (40 to 0). Received stays 100,00.
    EXPECT_EQ(f->LblLojaCred->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->LblLojaRec->text(), QStringLiteral("100,00"));
    // The reversal row takes the side of the row it reverses, not the agent chosen in the combo.
    EXPECT_EQ(f->Pagamentos().linha(2).agente, QStringLiteral("LOJA"));
    EXPECT_EQ(cadastro(QStringLiteral("SELECT LCOCREDITO_LOJA FROM LCRENAVAM_COMPLEMENTO")).toCurrency(), Currency());
    EXPECT_EQ(cadastro(QStringLiteral("SELECT LCOCREDITO_CLIENTE FROM LCRENAVAM_COMPLEMENTO")).toCurrency(),
              Currency::fromReais(7));

    // The reversal's own row cannot be undone, on screen or through the service.
    f->LtvPgto->topLevelItem(2)->setSelected(true);
    // With the reversal row selected, the button stays hidden.
    EXPECT_FALSE(f->btnEstorno->isVisible());
    pagamentos::ValoresFicha v = f->ValoresDaFicha();
    v.selecionado = 2;
    // Called directly with row 2 selected, the service refuses on its own, so hiding the button is
    // not the only guard.
    EXPECT_EQ(pagamentos::Estorno().Executar(v, {}).mensagem, pagamentos::kNaoEstornavel);
    // The save must still succeed after the refused direct call.
    f->BtnGravar->click();
    ASSERT_EQ(f->CadState(), csBrowse) << m_msgs->lastText().toStdString();
}

}  // namespace
}  // namespace kolvar::test
