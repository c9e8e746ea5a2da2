// The posting writer, on a pair of real databases: what it writes, in which
// order and numbering, what it refuses, and that the books check finds the
// committed result in order.
#include <gtest/gtest.h>

#include "dataset/query.h"
#include "database_test.h"
#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "formato.h"
#include "lancamentos.h"
#include "books_check.h"
#include "untfinancelink.h"

namespace kolvar::test {
namespace {

using namespace lancamentos;

// Turns whole reais into a Currency by way of cents, so reais(60) is 6000 cents and reais(-1) is
// -100 cents.
Currency reais(int v)
{
    return Currency::fromCents(int64_t(v) * 100);
}

// One posting line as read back from FIN_LANCAMENTO_ITENS; equality compares all four fields, so
// whole vectors of expected lines can be checked with a single EXPECT_EQ.
struct Linha {
    int numero;
    QString conta;
    QString lado;
    Currency valor;
    bool operator==(const Linha& o) const
    {
        return numero == o.numero && conta == o.conta && lado == o.lado && valor == o.valor;
    }
};

// Lets gtest print a Linha in failure output, with the amount written through formato::valor, as
// in the expected strings such as 10,00.
std::ostream& operator<<(std::ostream& os, const Linha& l)
{
    return os << l.numero << ' ' << l.conta.toStdString() << ' ' << l.lado.toStdString() << ' '
              << formato::valor(l.valor).toStdString();
}

class LancamentosTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Seeds the accounts the tests post to, each with balance 0, so fechar's account-exists
        // check passes for them; 6.01.34 is left out on purpose so that check can be made to fail.
        SideConnection f(m_finance, embeddedParams());
        for (const char* conta : {"1.01.01", "8.01.01", "2.01.23", "5.04.07", "1.01.08.001", "6.01.05", "6.01.07"})
            f.exec(QStringLiteral("INSERT INTO FIN_PLANOCONTAS (FPCCODIGO, FPCDESCRICAO, FPCSALDO) VALUES ('%1', "
                                  "'CONTA %1', 0)")
                       .arg(QLatin1String(conta)));
    }

    // The lines of a posting as this transaction sees them, by number and account.
    std::vector<Linha> linhas(int codigo)
    {
        // Reads through the link's own connection and transaction, so lines the writer has not yet
        // committed are visible here.
        fb::Statement st(DtmFinanceLink->Conexao, DtmFinanceLink->Transacao);
        // A reopened posting can hold two lines with the same number, so the account breaks the
        // tie: 1.01.01 sorts before 8.01.01.
        st.sql() << QStringLiteral("SELECT FLICODIGO, FPCCODIGO, FLITIPO_LANC, FLIVALOR FROM FIN_LANCAMENTO_ITENS "
                                   "WHERE FLCCODIGO = :C ORDER BY FLICODIGO, FPCCODIGO");
        st.setParam(QStringLiteral("C"), codigo);
        st.open();
        std::vector<Linha> r;
        while (st.fetch())
            r.push_back({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString(), st.value(3).toCurrency()});
        return r;
    }

    // The column name is pasted into the SQL text, so only literal column names may be passed;
    // when no header row exists, the "<sem cabeçalho>" string comes back instead of throwing,
    // which the removal test relies on.
    fb::Value cabecalho(int codigo, const char* coluna)
    {
        fb::Statement st(DtmFinanceLink->Conexao, DtmFinanceLink->Transacao);
        st.sql() << QStringLiteral("SELECT %1 FROM FIN_LANCAMENTO WHERE FLCCODIGO = :C").arg(QLatin1String(coluna));
        st.setParam(QStringLiteral("C"), codigo);
        st.open();
        return st.fetch() ? st.value(0) : fb::Value(QStringLiteral("<sem cabeçalho>"));
    }

    // A receipt header of type "E" with a given history; recurso, autorizado and estornado keep
    // their defaults.
    Cabecalho recebimento(const QString& historico = QStringLiteral("ABC1234"))
    {
        Cabecalho c;
        c.data = QDateTime(QDate(2026, 12, 15), QTime(0, 0));
        c.historico = historico;
        c.tipo = QStringLiteral("E");
        return c;
    }

    // The payment row that names a receipt posting, as a save stores it.
    void pagamento(int lancamento, const char* valor)
    {
        // Closes and clears QConexao first so no earlier statement or open result is carried into
        // this insert; the code comes from the generator and LPGFINANCEIRO ties the row to the
        // posting, with the amount pasted in as literal text such as "100".
        Query* q = DtmFinanceLink->QConexao;
        q->close();
        q->sql().clear();
        q->sql() << QStringLiteral("INSERT INTO LCRENAVAM_PAGAMENTO (LPGCODIGO, LPGPROCESSO_DATA, LPGPROCESSO_NRO, "
                                   "LPGHISTORICO, LPGVALOR, LPGUSUARIO, LPGCADASTRO, LPGTIPO, LPGFINANCEIRO) VALUES "
                                   "(GEN_ID(GEN_LCRENAVAM_PAGAMENTO, 1), '20261215', 1, 'ABC1234', %1, 'ANA', "
                                   "CURRENT_TIMESTAMP, 'C', %2)")
                        .arg(QLatin1String(valor))
                        .arg(lancamento);
        q->execSql();
    }

    void conferirLivros()
    {
        // A failed commit ends only this helper, before the books check runs; the calling test
        // carries on and reports the failure.
        ASSERT_TRUE(DtmFinanceLink->ComitarFinances());
        expectBooksInOrder(*m_db);
    }
};

TEST_F(LancamentosTest, ContasDeAgenteGarantidasOuRenomeadas)
{
    PlanoDeContas contas;
    // Client 123 becomes account 1.01.10.000123, with the code zero-padded to six digits; the name
    // is read back trimmed as "JOSÉ DA SILVA".
    EXPECT_EQ(contas.garantirAgente(Agente::Cliente, 123, QStringLiteral("  JOSÉ DA SILVA ")), "1.01.10.000123");
    EXPECT_EQ(contas.garantirAgente(Agente::Loja, 45, QStringLiteral("LOJA CENTRO")), "1.01.11.000045");
    // An account found is left as it is by garantir, renamed (balance 0) by gravar.
    SideConnection(m_finance, embeddedParams())
        .exec(QStringLiteral("INSERT INTO FIN_PLANOCONTAS VALUES ('6.01.12', 'ANTIGA', 77, NULL)"));
    // garantir finds 6.01.12 and leaves it alone, so its name is set only by the gravar two lines
    // down, which also trims it to "PLACAS" and brings its balance from 77 to 0.
    contas.garantir(QStringLiteral("6.01.12"), QStringLiteral("NOVA"));
    // The agent account already exists, so it keeps "JOSÉ DA SILVA" rather than "OUTRO NOME".
    contas.garantir(QStringLiteral("1.01.10.000123"), QStringLiteral("OUTRO NOME"));
    contas.gravar(QStringLiteral("6.01.12"), QStringLiteral(" PLACAS "));
    contas.gravar(QStringLiteral("6.01.13"), QStringLiteral("LACRE"));
    // Agent code 0 is refused both when building the account code and when creating the account.
    EXPECT_THROW(ContaAgente(Agente::Cliente, 0), SemAgente);
    EXPECT_THROW(contas.garantirAgente(Agente::Loja, 0, QStringLiteral("X")), SemAgente);
    ASSERT_TRUE(DtmFinanceLink->ComitarFinances());

    // A separate read_committed connection sees only committed rows, so this read proves that
    // ComitarFinances wrote the accounts.
    fb::Connection c(m_finance, embeddedParams());
    c.connect();
    fb::Transaction t(&c, {"read_committed", "rec_version", "nowait"});
    t.start();
    fb::Statement st(&c, &t);
    // These prefixes match only the accounts this test made; the seeded ones, such as 1.01.01 and
    // 6.01.05, begin with 1.01.0 or 6.01.0 instead.
    st.sql() << QStringLiteral("SELECT FPCCODIGO, FPCDESCRICAO, FPCSALDO FROM FIN_PLANOCONTAS WHERE FPCCODIGO "
                               "STARTING WITH '1.01.1' OR FPCCODIGO STARTING WITH '6.01.1' ORDER BY 1");
    st.open();
    std::vector<QString> lidas;
    while (st.fetch())
        lidas.push_back(st.value(0).toString() + '|' + st.value(1).toString() + '|' + formato::valor(st.value(2).toCurrency()));
    EXPECT_EQ(lidas, (std::vector<QString>{"1.01.10.000123|JOSÉ DA SILVA|0,00", "1.01.11.000045|LOJA CENTRO|0,00",
                                           "6.01.12|PLACAS|0,00", "6.01.13|LACRE|0,00"}));
}

TEST_F(LancamentosTest, UmRecebimentoComoOsPassosOEscrevem)
{
    PlanoDeContas().garantirAgente(Agente::Cliente, 123, QStringLiteral("JOSÉ"));
    Lancamento l = Lancamento::criar(recebimento(QString(70, QLatin1Char('H'))));
    // A 70-character history is stored cut to 60.
    EXPECT_EQ(cabecalho(l.codigo(), "FLCHISTORICO").toString().size(), 60);
    EXPECT_EQ(cabecalho(l.codigo(), "FLCTIPO_LANCAMENTO").toString(), "E");
    // A header created without a recurso stores that column as null.
    EXPECT_TRUE(cabecalho(l.codigo(), "FLCTIPO_RECURSO").isNull());
    EXPECT_TRUE(cabecalho(l.codigo(), "FLCAUTORIZADO").isNull());

    // Cash 60 and a credit card of net 40 charged 42: set, add, the agent, interest, credit.
    l.lancar(QStringLiteral("1.01.01"), Lado::Debito, reais(60), Modo::Definir);
    l.acrescentarRecurso(QStringLiteral(" DIN"));
    l.lancar(QStringLiteral("1.01.08.001"), Lado::Debito, reais(42), Modo::Somar);
    l.acrescentarRecurso(QStringLiteral(" C.CRE"));
    l.lancar(ContaAgente(Agente::Cliente, 123), Lado::Credito, reais(90), Modo::Definir);
    l.lancar(QStringLiteral("5.04.07"), Lado::Credito, reais(2), Modo::Somar);
    l.lancar(QStringLiteral("2.01.23"), Lado::Credito, reais(10), Modo::Somar);
    // A second pass over the same lines: set replaces, add grows, zero writes nothing.
    l.lancar(QStringLiteral("1.01.01"), Lado::Debito, reais(60), Modo::Definir);
    l.lancar(QStringLiteral("5.04.07"), Lado::Credito, Currency(), Modo::Somar);
    l.lancar(QStringLiteral("8.01.01"), Lado::Debito, Currency(), Modo::Definir);
    EXPECT_THROW(l.lancar(QStringLiteral("1.01.01"), Lado::Debito, reais(-1), Modo::Somar), LancamentoRecusado);
    l.fechar();
    EXPECT_EQ(l.recurso(), "DIN C.CRE");
    // Lines are numbered 1 to 5 in the order each account was first written; the second pass added
    // no numbers.
    EXPECT_EQ(linhas(l.codigo()), (std::vector<Linha>{{1, "1.01.01", "D", reais(60)},
                                                      {2, "1.01.08.001", "D", reais(42)},
                                                      {3, "1.01.10.000123", "C", reais(90)},
                                                      {4, "5.04.07", "C", reais(2)},
                                                      {5, "2.01.23", "C", reais(10)}}));
    // Setting a line found to 0 takes it away rather than keep a line of no money.
    l.lancar(QStringLiteral("2.01.23"), Lado::Credito, Currency(), Modo::Definir);
    // Five lines become four; the next line puts the 10 back so the posting balances again before
    // it is closed.
    EXPECT_EQ(linhas(l.codigo()).size(), 4u);
    l.lancar(QStringLiteral("2.01.23"), Lado::Credito, reais(10), Modo::Somar);

    // A line of another posting with the same number is never touched.
    Lancamento outro = Lancamento::criar(recebimento());
    outro.lancar(QStringLiteral("1.01.01"), Lado::Debito, reais(5), Modo::Definir);
    outro.lancar(ContaAgente(Agente::Cliente, 123), Lado::Credito, reais(5), Modo::Definir);
    l.lancar(QStringLiteral("1.01.01"), Lado::Debito, reais(60), Modo::Definir);
    EXPECT_EQ(linhas(outro.codigo())[0], (Linha{1, "1.01.01", "D", reais(5)}));
    outro.fechar();
    l.fechar();
    // The card the card dialog would have written for it.
    Query* c = DtmFinanceLink->QConsulta;
    c->close();
    c->sql().clear();
    c->sql() << QStringLiteral("INSERT INTO FIN_CARTAO (FCTCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, FCTVALOR, "
                               "FCTTIPO, FCTCLASSIFICACAO, FCTVALOR_COM_JUROS) VALUES (1, %1, 0, '1.01.08.001', 40, "
                               "'E', 'C', 42)")
                    .arg(l.codigo());
    c->execSql();
    // l takes 60 in cash plus the card's net 40, which is 100; the other posting takes 5.
    pagamento(l.codigo(), "100");
    pagamento(outro.codigo(), "5");
    conferirLivros();
}

// A posting opened again by its code: a line it has grows in add mode each
// time, is replaced in set mode and goes when set to 0; a line it lacks is
// numbered by the new object's counter, from 1 again.
TEST_F(LancamentosTest, UmLancamentoReabertoLancaSobreAsLinhasQueTem)
{
    Lancamento l = Lancamento::criar(recebimento());
    l.lancar(QStringLiteral("1.01.01"), Lado::Debito, reais(10), Modo::Somar);
    l.lancar(QStringLiteral("2.01.23"), Lado::Credito, reais(10), Modo::Definir);
    l.fechar();

    // Opening by code loads the existing lines for lookup, but the new object's counter starts
    // again, so a line it lacks gets number 1.
    Lancamento r = Lancamento::abrir(l.codigo());
    // Adding 5 twice to the stored 10 gives 20; setting 23 on 2.01.23 replaces its 10, so debits
    // 20 + 3 match credits 23.
    r.lancar(QStringLiteral("1.01.01"), Lado::Debito, reais(5), Modo::Somar);
    r.lancar(QStringLiteral("1.01.01"), Lado::Debito, reais(5), Modo::Somar);
    r.lancar(QStringLiteral("8.01.01"), Lado::Debito, reais(3), Modo::Somar);
    r.lancar(QStringLiteral("2.01.23"), Lado::Credito, reais(23), Modo::Definir);
    // Only 8.01.01 was new, so the counter has used one number.
    EXPECT_EQ(r.contador(), 1);
    EXPECT_EQ(linhas(l.codigo()), (std::vector<Linha>{{1, "1.01.01", "D", reais(20)},
                                                      {1, "8.01.01", "D", reais(3)},
                                                      {2, "2.01.23", "C", reais(23)}}));
    r.fechar();
    // Setting zero removes the 8.01.01 line, and setting 20 rebalances debits 20 against credits
    // 20.
    r.lancar(QStringLiteral("8.01.01"), Lado::Debito, Currency(), Modo::Definir);
    r.lancar(QStringLiteral("2.01.23"), Lado::Credito, reais(20), Modo::Definir);
    try {
        r.lancar(QStringLiteral("1.01.01"), Lado::Debito, reais(-5), Modo::Somar);
        FAIL();
    } catch (const LancamentoRecusado& e) {
        // The exception gives the rule broken and a message naming the account.
        EXPECT_EQ(e.regra(), "valor");
        EXPECT_EQ(e.mensagem(), "Valor negativo no lançamento (conta 1.01.01).");
    }
    r.fechar();
    EXPECT_EQ(linhas(l.codigo()), (std::vector<Linha>{{1, "1.01.01", "D", reais(20)}, {2, "2.01.23", "C", reais(20)}}));
    // The payment matches the posting's 20.
    pagamento(l.codigo(), "20");
    conferirLivros();
}

TEST_F(LancamentosTest, FecharRecusaOQueNaoFecha)
{
    Lancamento vazio = Lancamento::criar(recebimento());
    try {
        // A posting with no lines is refused under "sem-linhas".
        vazio.fechar();
        FAIL();
    } catch (const LancamentoRecusado& e) {
        EXPECT_EQ(e.regra(), "sem-linhas");
    }
    Lancamento torto = Lancamento::criar(recebimento());
    torto.lancar(QStringLiteral("1.01.01"), Lado::Debito, reais(10), Modo::Definir);
    torto.lancar(QStringLiteral("2.01.23"), Lado::Credito, reais(9), Modo::Definir);
    try {
        // Debit 10 against credit 9 is refused under "desbalanceado", with the amount 10,00 in the
        // message.
        torto.fechar();
        FAIL();
    } catch (const LancamentoRecusado& e) {
        EXPECT_EQ(e.regra(), "desbalanceado");
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("10,00"))) << e.mensagem().toStdString();
    }
    // An item account nobody created (the catalog's account rolled back, say).
    Lancamento semConta = Lancamento::criar(recebimento());
    semConta.lancar(QStringLiteral("1.01.01"), Lado::Debito, reais(10), Modo::Definir);
    semConta.lancar(QStringLiteral("6.01.34"), Lado::Credito, reais(10), Modo::Somar);
    try {
        // 6.01.34 was never seeded, so fechar refuses the posting and names that account in
        // conta().
        semConta.fechar();
        FAIL();
    } catch (const LancamentoRecusado& e) {
        EXPECT_EQ(e.regra(), "conta-inexistente");
        EXPECT_EQ(e.conta(), "6.01.34");
        EXPECT_EQ(e.mensagem(), "A conta 6.01.34 não existe no plano de contas do financeiro.");
    }
    // The test ends by DesfazerFinances rather than a commit, so the books check never runs on
    // these refused postings.
    DtmFinanceLink->DesfazerFinances();
}

TEST_F(LancamentosTest, SaidaEspelhoERemocao)
{
    PlanoDeContas().garantirAgente(Agente::Loja, 45, QStringLiteral("LOJA"));
    // Money out: lines appended without lookup, numbered 1, 2, 3.
    Cabecalho saida = recebimento(QStringLiteral("TROCO PROC 20261215.1 FC 9 ABC1234"));
    // The type and recurso come from the header here, and recurso is read back unchanged after
    // fechar.
    saida.tipo = QStringLiteral("S");
    saida.recurso = QStringLiteral("DIN CHE");
    Lancamento s = Lancamento::criar(saida);
    // acrescentar appends without looking lines up, numbering in call order: 2.01.23 is 1, 1.01.01
    // is 2 and 8.01.01 is 3; debit 100 equals credits 60 + 40.
    s.acrescentar(QStringLiteral("2.01.23"), Lado::Debito, reais(100));
    s.acrescentar(QStringLiteral("1.01.01"), Lado::Credito, reais(60));
    s.acrescentar(QStringLiteral("8.01.01"), Lado::Credito, reais(40));
    s.fechar();
    EXPECT_EQ(s.recurso(), "DIN CHE");

    // The reversal: the entry marked, its mirror in (side, number) order.
    MarcarEstornado(s.codigo());
    Cabecalho estorno;
    estorno.data = QDateTime::currentDateTime();
    estorno.historico = QStringLiteral("ESTORNO: TROCO PROC 20261215.1 FC 9 ABC1234");
    estorno.tipo = QStringLiteral("E");
    estorno.recurso = QStringLiteral("ESTORNO");
    estorno.autorizado = true;
    estorno.estornado = true;
    // The mirror swaps each side and orders lines by side, then by the old number, and renumbers
    // them: the old credits 2 and 3 become debits 1 and 2, and the old debit 1 becomes credit 3.
    const int espelho = Espelhar(s.codigo(), estorno);
    ASSERT_GT(espelho, 0);
    EXPECT_EQ(cabecalho(s.codigo(), "FLCESTORNO").toString(), "S");
    EXPECT_EQ(cabecalho(espelho, "FLCESTORNO").toString(), "S");
    EXPECT_EQ(cabecalho(espelho, "FLCAUTORIZADO").toString(), "S");
    EXPECT_EQ(linhas(espelho), (std::vector<Linha>{{1, "1.01.01", "D", reais(60)},
                                                   {2, "8.01.01", "D", reais(40)},
                                                   {3, "2.01.23", "C", reais(100)}}));
    // Nothing to mirror: nothing written.
    Lancamento semLinhas = Lancamento::criar(recebimento());
    // A posting with no lines gives nothing to mirror, so Espelhar returns 0.
    EXPECT_EQ(Espelhar(semLinhas.codigo(), estorno), 0);

    // A removal takes the lines with the header.
    Apagar(semLinhas.codigo());
    Apagar(espelho);
    EXPECT_TRUE(linhas(espelho).empty());
    EXPECT_EQ(cabecalho(espelho, "FLCCODIGO").toString(), "<sem cabeçalho>");
    EXPECT_EQ(linhas(s.codigo()).size(), 3u);
    DtmFinanceLink->DesfazerFinances();
}

}  // namespace
}  // namespace kolvar::test
