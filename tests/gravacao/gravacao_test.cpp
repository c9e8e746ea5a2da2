// Saving the Ficha on real databases: what each save leaves committed in the
// registry and in the finance database, read back on connections of their own.
#include "gravacao_test.h"

using namespace kolvar;
using namespace kolvar::gravacao;
using kolvar::test::GravacaoTest;
using kolvar::test::LancamentoLido;
using kolvar::test::SideConnection;
using kolvar::test::esperarItens;
using kolvar::test::linhaOrcamento;
using kolvar::test::reais;

TEST_F(GravacaoTest, ItemNovoDoClienteLancaDuasLinhas)
{
    FichaValores v = valores();
    // Budget entries read {item, shop amount, client amount}, the same order linhaOrcamento and
    // LORVALOR_LOJA/LORVALOR_CLIENTE use. Item 5 has no stored row, so the full client 100,00 is a
    // new charge.
    v.orcamento = {{5, Currency(), reais(100)}};
    // The save takes the screen values and the browse callback; the fixture counts entries in
    // m_entradasEmBrowse, and a successful save is expected to enter it exactly once.
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_EQ(m_entradasEmBrowse, 1);
    EXPECT_TRUE(m_mensagens->shown().empty());

    const auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 1u);
    // The history joins kData and kNro as "20240315.7", followed by the process's FC number and
    // plate as valores() sets them.
    EXPECT_EQ(lidos[0].historico, QStringLiteral("ORÇAMENTO PROC 20240315.7 FC 345 ABC1234"));
    EXPECT_EQ(lidos[0].provisionada, "S");
    EXPECT_EQ(lidos[0].autorizado, "S");
    esperarItens(lidos[0], {{1, "1.01.10.000123", "D", reais(100)}, {2, "6.01.05", "C", reais(100)}});

    // STARTING WITH '1.01.1' takes in both the owner accounts (1.01.10) and the shop accounts
    // (1.01.11). Both accounts are expected to exist even though the shop has no amount on this
    // item.
    const auto contas = linhas(m_finance, "SELECT FPCCODIGO, FPCDESCRICAO, FPCSALDO FROM FIN_PLANOCONTAS "
                                          "WHERE FPCCODIGO STARTING WITH '1.01.1' ORDER BY 1");
    ASSERT_EQ(contas.size(), 2u);
    EXPECT_EQ(contas[0][0].toString(), "1.01.10.000123");
    EXPECT_EQ(contas[0][1].toString(), QStringLiteral("JOSÉ DA SILVA"));
    // The new owner account's committed balance reads zero even after the 100,00 posting.
    EXPECT_EQ(contas[0][2].toCurrency(), Currency());
    EXPECT_EQ(contas[1][0].toString(), "1.01.11.000045");
    EXPECT_EQ(contas[1][1].toString(), "LOJA CENTRO");

    const auto orcamento = orcamentoGravado();
    ASSERT_EQ(orcamento.size(), 1u);
    EXPECT_EQ(orcamento[0], linhaOrcamento(5, Currency(), reais(100)));
    // The movements stay in the in-memory tables until the next save.
    EXPECT_EQ(m_gravacao->CdsCaixa->recordCount(), 1);
    // Nothing was stored for item 5, so there is nothing to cancel and the reversal table stays
    // empty.
    EXPECT_EQ(m_gravacao->CdsEstorno->recordCount(), 0);
}

TEST_F(GravacaoTest, ComplementoObservacaoEInclusao)
{
    FichaValores v = valores();
    v.estado = EstadoEdicao::Inclusao;
    v.campos.dtpDut = "01/02/2010";
    // The short form "3/4/10", unpadded and with a two-digit year, is still read as day 3, month 4
    // and year 2010.
    v.campos.dtpVistoria = "3/4/10";
    // The dot is a thousands separator and the comma is the decimal mark, so "1.234,56" is stored
    // as 123456 cents.
    v.campos.edtValor = "1.234,56";
    v.campos.EdtAgenda4 = "31/12/2024";
    v.creditoCliente = Currency::fromCents(1000);
    v.debitoLoja = Currency::fromCents(250);
    v.BtnDtComisLoja = "15/03/2024";
    // The stamp is taken before the save and again after it. If the formatted time changes while
    // the save runs, either value is still accepted.
    const QDateTime antes = QDateTime::currentDateTime();
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);

    // The columns are checked by position in this SELECT order, from 0 (DUT) to 9 (shop commission
    // date).
    const auto c = linhas(m_registry, "SELECT LCODATA_DUT, LCODATA_VISTORIA, LCODATA_INMETRO, LCOVALOR, LCODATA, "
                                      "LCODATA_AGENDA4, LCOCREDITO_CLIENTE, LCOCREDITO_LOJA, LCODEBITO_LOJA, "
                                      "LCODATA_COMISSAO_LOJA FROM LCRENAVAM_COMPLEMENTO");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0][0].toDate(), QDate(2010, 2, 1));
    EXPECT_EQ(c[0][1].toDate(), QDate(2010, 4, 3));
    // Date fields left untouched on the screen are stored as null.
    EXPECT_TRUE(c[0][2].isNull());
    EXPECT_EQ(c[0][3].toCurrency(), Currency::fromCents(123456));
    EXPECT_TRUE(c[0][4].isNull());
    EXPECT_EQ(c[0][5].toDate(), QDate(2024, 12, 31));
    EXPECT_EQ(c[0][6].toCurrency(), reais(10));
    // A money field that is never set is stored as zero, not null, unlike the dates.
    EXPECT_EQ(c[0][7].toCurrency(), Currency());
    EXPECT_EQ(c[0][8].toCurrency(), Currency::fromCents(250));
    EXPECT_EQ(c[0][9].toDate(), QDate(2024, 3, 15));

    // The screen's observation "DEPOIS" replaces the stored "ANTES", which the failing saves
    // further down expect to survive.
    EXPECT_EQ(linhas(m_registry, "SELECT LROBSERVACAO FROM LCRENAVAM")[0][0].toString(), "DEPOIS");

    // Included: the access history gets the operator, the moment and the text.
    const QString historico = historicoAcesso();
    const QString depois = formato::dataHora(QDateTime::currentDateTime());
    EXPECT_TRUE(historico == QStringLiteral("MARIA ") + formato::dataHora(antes) + QStringLiteral(" INCLUIU O PROCESSO") ||
                historico == QStringLiteral("MARIA ") + depois + QStringLiteral(" INCLUIU O PROCESSO"))
        << historico.toStdString();
    // This save carries no budget, so it makes no posting.
    EXPECT_TRUE(lancamentos().empty());

    // Saved again (now an edit): the complement row is edited, not duplicated.
    v.estado = EstadoEdicao::Alteracao;
    // An empty date mask clears the stored date to null.
    v.campos.dtpDut = "  /  /    ";
    // The underscore form of an empty mask is also read as no date.
    v.BtnDtComisLoja = "__/__/____";
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    const auto c2 = linhas(m_registry, "SELECT LCODATA_DUT, LCODATA_COMISSAO_LOJA FROM LCRENAVAM_COMPLEMENTO");
    // The second save finds the complement row of process 20240315.7 and updates it, so the table
    // still holds a single row.
    ASSERT_EQ(c2.size(), 1u);
    EXPECT_TRUE(c2[0][0].isNull());
    EXPECT_TRUE(c2[0][1].isNull());
}

TEST_F(GravacaoTest, LojaDe50Para80CancelaEDebitaSoALoja)
{
    // This commits item 5 with 50,00 for the shop and 20,00 for the client, as if it had been
    // saved earlier.
    gravarItem(1001, 5, "50", "20");
    FichaValores v = valores();
    // Only the shop side changes, from 50 to 80. The client's 20 is unchanged, so no client
    // account appears in either posting.
    v.orcamento = {{5, reais(80), reais(20)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);

    const auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 2u);
    // The charge posting is written first, then the cancellation.
    EXPECT_EQ(lidos[0].historico, QStringLiteral("ORÇAMENTO PROC 20240315.7 FC 345 ABC1234"));
    // The shop is charged the whole new 80,00 rather than the difference of 30,00.
    esperarItens(lidos[0], {{1, "1.01.11.000045", "D", reais(80)}, {2, "6.01.05", "C", reais(80)}});
    EXPECT_EQ(lidos[1].historico, QStringLiteral("CANCELAMENTO SERVIÇOS PROC 20240315.7 FC 345 ABC1234"));
    // The cancellation has a null LANCAMENTO provisioned flag, which reads as "", while the charge
    // has "S".
    EXPECT_EQ(lidos[1].provisionada, "");
    EXPECT_EQ(lidos[1].autorizado, "S");
    // The cancellation reverses the old 50,00: it debits the item account and credits the shop
    // account, the mirror of a charge.
    esperarItens(lidos[1], {{1, "6.01.05", "D", reais(50)}, {2, "1.01.11.000045", "C", reais(50)}});

    const auto orcamento = orcamentoGravado();
    ASSERT_EQ(orcamento.size(), 1u);
    EXPECT_EQ(orcamento[0], linhaOrcamento(5, reais(80), reais(20)));
}

TEST_F(GravacaoTest, ValoresZeradosMantemALinhaENaoLancam)
{
    gravarItem(1001, 5, "50", "20");
    FichaValores v = valores();
    // Both amounts at zero are not taken as a change. The stored 50/20 row is kept and no posting
    // is made.
    v.orcamento = {{5, Currency(), Currency()}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_TRUE(lancamentos().empty());
    const auto orcamento = orcamentoGravado();
    ASSERT_EQ(orcamento.size(), 1u);
    EXPECT_EQ(orcamento[0], linhaOrcamento(5, reais(50), reais(20)));
}

TEST_F(GravacaoTest, ItemRemovidoEApagadoECancelado)
{
    gravarItem(1001, 5, "0", "30");
    gravarItem(1002, 6, "0", "10");
    FichaValores v = valores();
    // Item 5 is missing from the screen, so its row is deleted and its stored client 30,00 is
    // cancelled. Item 6 is unchanged and posts nothing.
    v.orcamento = {{6, Currency(), reais(10)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);

    const auto orcamento = orcamentoGravado();
    ASSERT_EQ(orcamento.size(), 1u);
    EXPECT_EQ(orcamento[0][0].toInt(), 6);
    const auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 1u);
    EXPECT_EQ(lidos[0].historico, QStringLiteral("CANCELAMENTO SERVIÇOS PROC 20240315.7 FC 345 ABC1234"));
    // The client's cancellation credits the owner account 1.01.10.000123.
    esperarItens(lidos[0], {{1, "6.01.05", "D", reais(30)}, {2, "1.01.10.000123", "C", reais(30)}});
}

TEST_F(GravacaoTest, SemMudancaNoOrcamentoNaoLanca)
{
    gravarItem(1001, 5, "50", "20");
    FichaValores v = valores();
    // The screen matches the stored row on both sides, so the save makes no posting and keeps the
    // row.
    v.orcamento = {{5, reais(50), reais(20)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_TRUE(lancamentos().empty());
    EXPECT_EQ(orcamentoGravado().size(), 1u);
}

TEST_F(GravacaoTest, VariosItensNumLancamentoSoComLinhasPorContaELado)
{
    gravarItem(1001, 5, "10", "0");
    FichaValores v = valores();
    // Stored: item 5 shop 10. Screen: item 5 shop 15; item 7 shop 5 and client 25; item 123 client
    // 1.
    v.orcamento = {{5, reais(15), Currency()}, {7, reais(5), reais(25)}, {123, Currency(), reais(1)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    const auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 2u);
    // A single charge posting holds one line per account and side. The owner is debited 25+1=26,
    // the shop 15+5=20, item 7 is credited 5+25=30, and items 5 and 123 are credited 15 and 1.
    // Debits come before credits, and the 46,00 of debits equals the 46,00 of credits.
    esperarItens(lidos[0], {{1, "1.01.10.000123", "D", reais(26)},
                            {2, "1.01.11.000045", "D", reais(20)},
                            {3, "6.01.05", "C", reais(15)},
                            {4, "6.01.07", "C", reais(30)},
                            {5, "6.01.123", "C", reais(1)}});
    // The stored shop 10 on item 5 is cancelled whole in its own posting, after the charge.
    esperarItens(lidos[1], {{1, "6.01.05", "D", reais(10)}, {2, "1.01.11.000045", "C", reais(10)}});
}

TEST_F(GravacaoTest, GravarDuasVezesGuardaCadaPagamentoUmaVez)
{
    FichaValores v = valores();
    v.pagamentos = {{"CLIENTE", "ABC1234", "MARIA", "100,00"},
                    {"LOJA", "ABC1234   LOJA CENTRO", "MARIA", "(50,00)"},
                    {"CLIENTE", "JA GRAVADO", "JOAO", "1,00"}};
    // A code of "0" marks a payment not yet stored. The third row already has code 17 and is never
    // inserted again.
    m_pgtoCodigos = {"0", "0", "17"};
    // Each payment is linked by position to a finance posting code, which ends up in
    // LPGFINANCEIRO.
    v.PgtoLancamentos = {"901", "902", "903"};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    // After the first save the zeros hold the new LPGCODIGO values, so the second save finds both
    // payments stored and adds no row.
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado) << m_mensagens->lastText().toStdString();

    const auto p = linhas(m_registry, "SELECT LPGCODIGO, LPGHISTORICO, LPGVALOR, LPGUSUARIO, LPGTIPO, LPGFINANCEIRO, "
                                      "LPGESTORNO, LPGPROCESSO_DATA, LPGPROCESSO_NRO, LPGCADASTRO "
                                      "FROM LCRENAVAM_PAGAMENTO ORDER BY LPGCODIGO");
    ASSERT_EQ(p.size(), 2u);
    // The codes list is rewritten in place with the generated keys. The already stored "17" is
    // left as it was.
    EXPECT_EQ(m_pgtoCodigos, QStringList({p[0][0].toString(), p[1][0].toString(), "17"}));
    EXPECT_EQ(p[0][1].toString(), "ABC1234");
    EXPECT_EQ(p[0][2].toCurrency(), reais(100));
    EXPECT_EQ(p[0][3].toString(), "MARIA");
    // The kind "CLIENTE" is stored as "C" and "LOJA" as "L".
    EXPECT_EQ(p[0][4].toString(), "C");
    EXPECT_EQ(p[0][5].toInt(), 901);
    EXPECT_TRUE(p[0][6].isNull());
    EXPECT_EQ(p[0][7].toString(), "20240315");
    EXPECT_EQ(p[0][8].toInt(), kNro);
    EXPECT_FALSE(p[0][9].isNull());
    // An amount in parentheses, "(50,00)", is stored as a negative value.
    EXPECT_EQ(p[1][2].toCurrency(), reais(-50));
    EXPECT_EQ(p[1][4].toString(), "L");
    EXPECT_EQ(p[1][5].toInt(), 902);
}

TEST_F(GravacaoTest, DataSoComODiaNaoGravaNada)
{
    gravarItem(1001, 5, "0", "30");
    FichaValores v = valores();
    v.orcamento = {{5, Currency(), reais(40)}};
    v.pagamentos = {{"CLIENTE", "ABC1234", "MARIA", "100,00"}};
    m_pgtoCodigos = {"0"};
    v.PgtoLancamentos = {"901"};
    // A date with only the day filled in fails to convert. The save throws ErroConversao before it
    // reaches the browse callback or assigns payment codes.
    v.campos.EdtAgenda2 = "12/  /    ";
    // The account count is taken first, so it can later show that any account the save created
    // pending is gone after the close.
    const int contasAntes = linhas(m_finance, "SELECT COUNT(*) FROM FIN_PLANOCONTAS")[0][0].toInt();
    EXPECT_THROW(m_gravacao->Gravar(v, m_browse), ErroConversao);
    EXPECT_EQ(m_entradasEmBrowse, 0);
    EXPECT_EQ(m_pgtoCodigos, QStringList({"0"}));

    // Nothing committed, and nothing pending either: the screen's close rolls
    // back what the money operations left, and the stored rows are as before.
    fecharTela();
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_COMPLEMENTO").empty());
    // The stored item still holds client 30, not the screen's 40.
    EXPECT_EQ(orcamentoGravado()[0], linhaOrcamento(5, Currency(), reais(30)));
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_PAGAMENTO").empty());
    EXPECT_EQ(linhas(m_registry, "SELECT LROBSERVACAO FROM LCRENAVAM")[0][0].toString(), "ANTES");
    EXPECT_TRUE(lancamentos().empty());
    // The save would have created the shop account; after the close the count is back to what it
    // was.
    EXPECT_EQ(linhas(m_finance, "SELECT COUNT(*) FROM FIN_PLANOCONTAS")[0][0].toInt(), contasAntes);
}

TEST_F(GravacaoTest, ConflitoComOutraEstacaoDesfazSoAGravacaoEDepoisGravaTudo)
{
    gravarItem(1001, 5, "0", "30");
    // receitaPendente gives the code of a posting that the payment points to. It is committed only
    // with a complete save, as the checks after the retry show.
    const int receita = receitaPendente();
    FichaValores v = valores();
    v.orcamento = {{5, Currency(), reais(40)}};
    v.pagamentos = {{"CLIENTE", "ABC1234", "MARIA", "40,00"}};
    m_pgtoCodigos = {"0"};
    v.PgtoLancamentos = {QString::number(receita)};

    // Another workstation creates the shop's account and has not committed:
    // step 6 meets it after the budget rows were already rewritten.
    fb::Connection outra(m_finance, test::embeddedParams());
    outra.connect();
    // The uncommitted insert holds the shop account's key, so the save's own insert of that
    // account has to wait on it or fail.
    auto bloqueio = std::make_unique<fb::Transaction>(&outra, fb::systemTransactionParams());
    bloqueio->start();
    {
        fb::Statement st(&outra, bloqueio.get());
        st.sql() << QStringLiteral("INSERT INTO FIN_PLANOCONTAS (FPCCODIGO, FPCDESCRICAO) VALUES ('1.01.11.000045', 'X')");
        st.execute();
    }
    try {
        m_gravacao->Gravar(v, m_browse);
        FAIL() << "the save should have stopped";
    } catch (const fb::Error& e) {
        // The server may report the clash either as a lock conflict or as a duplicate key; both
        // are accepted.
        EXPECT_TRUE(e.isLockConflict() || e.isUniqueViolation()) << e.message().toStdString();
    }
    EXPECT_EQ(m_entradasEmBrowse, 0);
    EXPECT_EQ(m_pgtoCodigos, QStringList({"0"}));
    EXPECT_TRUE(lancamentos().empty());
    // Nothing from the failed attempt is committed: no posting, no payment code, and the budget
    // row still holds 30.
    EXPECT_EQ(orcamentoGravado()[0], linhaOrcamento(5, Currency(), reais(30)));

    // The other workstation gives up; the clerk presses "Gravar" again and the
    // whole change is saved once: the receipt, the budget and its postings.
    bloqueio->rollback();
    // The transaction object is destroyed before the connection that owns it is closed.
    bloqueio.reset();
    outra.disconnect();
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    const auto lidos = lancamentos();
    // Three postings: the receipt first, then the 40,00 charge, then the cancellation of the
    // stored 30,00.
    ASSERT_EQ(lidos.size(), 3u);
    EXPECT_EQ(lidos[0].codigo, receita);
    esperarItens(lidos[1], {{1, "1.01.10.000123", "D", reais(40)}, {2, "6.01.05", "C", reais(40)}});
    esperarItens(lidos[2], {{1, "6.01.05", "D", reais(30)}, {2, "1.01.10.000123", "C", reais(30)}});
    EXPECT_EQ(orcamentoGravado()[0], linhaOrcamento(5, Currency(), reais(40)));
    const auto p = linhas(m_registry, "SELECT LPGFINANCEIRO FROM LCRENAVAM_PAGAMENTO");
    ASSERT_EQ(p.size(), 1u);
    // The single payment row points to the receipt that was committed with this save.
    EXPECT_EQ(p[0][0].toInt(), receita);
}

TEST_F(GravacaoTest, ConflitoNoComplementoNaoGravaNadaEFecharDesfazTudo)
{
    SideConnection(m_registry, test::embeddedParams())
        .exec(QStringLiteral("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO, LCOVALOR) "
                             "VALUES ('20240315', 7, 5)"));
    const int receita = receitaPendente();
    fb::Connection outra(m_registry, test::embeddedParams());
    outra.connect();
    fb::Transaction bloqueio(&outra, fb::systemTransactionParams());
    bloqueio.start();
    {
        fb::Statement st(&outra, &bloqueio);
        // The other connection's uncommitted update locks the complement row, so the save's write
        // to it fails with fb::Error.
        st.sql() << QStringLiteral("UPDATE LCRENAVAM_COMPLEMENTO SET LCOVALOR=6");
        st.execute();
    }
    FichaValores v = valores();
    v.orcamento = {{5, Currency(), reais(40)}};
    EXPECT_THROW(m_gravacao->Gravar(v, m_browse), fb::Error);
    // The other connection's change is rolled back, so LCOVALOR stays at 5 for the check after the
    // close.
    bloqueio.rollback();

    fecharTela();
    EXPECT_TRUE(lancamentos().empty()) << "receipt " << receita << " must go with the close";
    // No budget row was stored for item 5 before, and the new one goes with the close.
    EXPECT_TRUE(orcamentoGravado().empty());
    EXPECT_EQ(linhas(m_registry, "SELECT LCOVALOR FROM LCRENAVAM_COMPLEMENTO")[0][0].toCurrency(), reais(5));
}

TEST_F(GravacaoTest, SemProcessoDesfazOCompartilhadoEAvisa)
{
    Query* c = DtmDados->QConsulta;
    c->close();
    c->sql().clear();
    // A row for another process is written on the shared query and left uncommitted, so the test
    // can see whether the failed save rolls back the shared module's pending work.
    c->sql() << QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO) VALUES ('20240316', 1)");
    c->execSql();
    FichaValores v = valores();
    // Process number 0 leads to the SemProcesso result. The browse callback is still entered once
    // and one error message is shown.
    v.ProcessoNro = 0;
    v.orcamento = {{5, Currency(), reais(40)}};
    EXPECT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::SemProcesso);
    EXPECT_EQ(m_entradasEmBrowse, 1);
    ASSERT_EQ(m_mensagens->shown().size(), 1u);
    EXPECT_EQ(m_mensagens->shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(m_mensagens->lastText(), QStringLiteral("Ocorreu um erro ao gravar processo. Operação cancelada!"));
    // Comitar succeeds, yet LCRENAVAM still counts only its seeded row. The pending insert of
    // process 20240316.1 was rolled back by the save.
    EXPECT_TRUE(DtmDados->Comitar());
    EXPECT_EQ(linhas(m_registry, "SELECT COUNT(*) FROM LCRENAVAM")[0][0].toInt(), 1);
    EXPECT_TRUE(orcamentoGravado().empty());
}

// One of the three commits is refused (a commit trigger on the registry side of
// the finance module). Before, the access history and the finance work stayed
// committed while the complement, budget and payment rows were rolled back,
// and the clerk was told nothing.
TEST_F(GravacaoTest, UmCommitRecusadoNaoDeixaNadaPelaMetadeEAvisa)
{
    test::installFailingCommitTrigger(m_registry);
    // The data modules are created again after the trigger is installed.
    test::createDataModules();
    gravarItem(1001, 5, "0", "30");
    const int receita = receitaPendente();
    Query* k = DtmFinanceLink->QConexao;
    k->close();
    k->sql().clear();
    // Sent on the finance module's own connection, this sets up the refusal of the next commit
    // that the comment above the test describes.
    k->sql() << test::kFailNextCommit;
    k->execSql();

    FichaValores v = valores();
    v.estado = EstadoEdicao::Inclusao;
    v.campos.dtpDut = "01/02/2010";
    v.orcamento = {{5, Currency(), reais(40)}};
    v.pagamentos = {{"CLIENTE", "ABC1234", "MARIA", "40,00"}};
    m_pgtoCodigos = {"0"};
    v.PgtoLancamentos = {QString::number(receita)};
    // The loaded snapshot is copied so the test can check that a refused save leaves it as it was.
    // The next save then still compares against the original load.
    const ProcessoLido lidoAntes = m_lido;
    // A refused commit gives NaoComitado, not an exception. The browse callback is still entered
    // once.
    EXPECT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::NaoComitado);
    EXPECT_EQ(m_entradasEmBrowse, 1);

    // Nothing of it anywhere: no history line, no posting (the receipt's
    // neither: it went with the rollback), no complement, observation, budget
    // or payment row.
    EXPECT_EQ(historicoAcesso(), QString());
    EXPECT_TRUE(lancamentos().empty());
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_COMPLEMENTO").empty());
    EXPECT_EQ(linhas(m_registry, "SELECT LROBSERVACAO FROM LCRENAVAM")[0][0].toString(), "ANTES");
    EXPECT_EQ(orcamentoGravado()[0], linhaOrcamento(5, Currency(), reais(30)));
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_PAGAMENTO").empty());
    EXPECT_TRUE(linhas(m_finance, "SELECT * FROM FIN_PLANOCONTAS WHERE FPCCODIGO = '1.01.11.000045'").empty());
    fb::Connection r(m_registry, test::embeddedParams());
    r.connect();
    // No transaction of the save is left in limbo on the registry after the refusal.
    EXPECT_TRUE(fb::limboTransactions(r).empty());
    r.disconnect();

    // The clerk is told, never shown it as saved; the payment row is due again.
    ASSERT_EQ(m_mensagens->shown().size(), 1u);
    EXPECT_EQ(m_mensagens->shown()[0].kind, MessageKind::Error);
    const QString texto = m_mensagens->lastText();
    // The message opens with a fixed prefix and a carriage return, then carries the trigger's own
    // text and says nothing was saved.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Erro ao gravar Processo:\r"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("commit recusado de proposito"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Nada foi gravado"))) << texto.toStdString();
    // The payment keeps code "0", so it is still due to be stored on the next save.
    EXPECT_EQ(m_pgtoCodigos, QStringList({"0"}));
    EXPECT_EQ(m_lido, lidoAntes);

    // The screen loads the process again (the receipt is gone with the
    // rollback, and so is the failing row) and the clerk saves once more.
    v = valores();
    v.estado = EstadoEdicao::Inclusao;
    v.campos.dtpDut = "01/02/2010";
    v.orcamento = {{5, Currency(), reais(40)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    const auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 2u);
    esperarItens(lidos[0], {{1, "1.01.10.000123", "D", reais(40)}, {2, "6.01.05", "C", reais(40)}});
    esperarItens(lidos[1], {{1, "6.01.05", "D", reais(30)}, {2, "1.01.10.000123", "C", reais(30)}});
    EXPECT_EQ(orcamentoGravado()[0], linhaOrcamento(5, Currency(), reais(40)));
    EXPECT_EQ(linhas(m_registry, "SELECT LCODATA_DUT FROM LCRENAVAM_COMPLEMENTO")[0][0].toDate(), QDate(2010, 2, 1));
    // The retry does write the inclusion line that the refused save left out.
    EXPECT_TRUE(historicoAcesso().endsWith(QStringLiteral(" INCLUIU O PROCESSO")));
}

// A budget change from 0,00 to 20,00 on the client's side of an item charged
// to the shop: before, a cancellation posting whose only line was "D 0,00".
TEST_F(GravacaoTest, NenhumaLinhaNemLancamentoDeValorZero)
{
    // Stored: shop 10 and client 0 on item 5.
    gravarItem(1001, 5, "10", "0");
    FichaValores v = valores();
    v.orcamento = {{5, reais(10), reais(20)}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    auto lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 1u);
    // The client goes from 0 to 20, so there is a charge of 20,00 and no cancellation line for the
    // stored zero.
    esperarItens(lidos[0], {{1, "1.01.10.000123", "D", reais(20)}, {2, "6.01.05", "C", reais(20)}});
    // And back to 0,00: the cancellation alone, no charge posting with a lone "C 0,00".
    v.orcamento = {{5, reais(10), Currency()}};
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    lidos = lancamentos();
    ASSERT_EQ(lidos.size(), 2u);
    esperarItens(lidos[1], {{1, "6.01.05", "D", reais(20)}, {2, "1.01.10.000123", "C", reais(20)}});
    // No item line in the finance database has a zero or negative value.
    EXPECT_TRUE(linhas(m_finance, "SELECT * FROM FIN_LANCAMENTO_ITENS WHERE FLIVALOR <= 0").empty());
}

// A budget item whose account is missing from the chart of accounts (the
// catalog's account never committed): the save refuses, names the account
// and writes nothing.
TEST_F(GravacaoTest, ContaDoItemInexistenteRecusaAGravacao)
{
    FichaValores v = valores();
    // Item 34 maps to account 6.01.34. No account with that code is in the chart.
    v.orcamento = {{34, Currency(), reais(15)}};
    v.campos.dtpDut = "01/02/2010";
    try {
        m_gravacao->Gravar(v, m_browse);
        FAIL() << "the save should have stopped";
    } catch (const lancamentos::LancamentoRecusado& e) {
        // The exception names the account both in conta() and in its message text.
        EXPECT_EQ(e.conta(), "6.01.34");
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("6.01.34"))) << e.mensagem().toStdString();
    }
    fecharTela();
    EXPECT_TRUE(lancamentos().empty());
    // No budget row and no complement survive the close, even though the screen set a DUT date.
    EXPECT_TRUE(orcamentoGravado().empty());
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_COMPLEMENTO").empty());
}

// Owner code 0 with a client amount: no line on "1.01.10.000000".
TEST_F(GravacaoTest, SemProprietarioOValorDoClienteNaoELancado)
{
    FichaValores v = valores();
    // With owner code 0 there is no owner account for the client's 15,00, so the save throws
    // SemAgenteNoOrcamento.
    v.CodProprietario = 0;
    v.orcamento = {{5, Currency(), reais(15)}};
    EXPECT_THROW(m_gravacao->Gravar(v, m_browse), SemAgenteNoOrcamento);
    fecharTela();
    EXPECT_TRUE(lancamentos().empty());
    // The save also leaves no account with the zero owner code after the close.
    EXPECT_TRUE(linhas(m_finance, "SELECT * FROM FIN_PLANOCONTAS WHERE FPCCODIGO = '1.01.10.000000'").empty());
    // The shop's side alone still posts.
    v = valores();
    v.CodProprietario = 0;
    v.orcamento = {{5, reais(15), Currency()}};
    // With only a shop amount, owner code 0 is no obstacle: the shop is debited and the item is
    // credited.
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    esperarItens(lancamentos()[0], {{1, "1.01.11.000045", "D", reais(15)}, {2, "6.01.05", "C", reais(15)}});
}

// ---- two clerks on one process

// The other clerk saved a new DUT date after this screen loaded the process;
// this clerk changed only the observation.
TEST_F(GravacaoTest, OutroUsuarioGravouOComplementoDepoisDoCarregamento)
{
    SideConnection(m_registry, test::embeddedParams())
        .exec(QStringLiteral("INSERT INTO LCRENAVAM_COMPLEMENTO (LCOPROCESSO_DATA, LCOPROCESSO_NRO, LCODATA_DUT) "
                             "VALUES ('20240315', 7, '2026-12-10')"));
    // valores() runs between the two side writes, so the screen holds the DUT as first stored, and
    // dtpDut matches it.
    FichaValores v = valores();
    v.campos.dtpDut = "10/12/2026";
    // This update, made after the screen's values were taken, is the other clerk's save.
    SideConnection(m_registry, test::embeddedParams())
        .exec(QStringLiteral("UPDATE LCRENAVAM_COMPLEMENTO SET LCODATA_DUT = '2010-02-05'"));
    v.edtObservacao = QStringLiteral("SO A OBSERVACAO");
    try {
        m_gravacao->Gravar(v, m_browse);
        FAIL() << "the save should have stopped";
    } catch (const ConflitoDeEdicao& e) {
        // The conflict names only the part that differs from what was loaded, here the complement.
        EXPECT_EQ(e.diferencas(), QStringList({"complemento"}));
        const QString texto = QString::fromUtf8(e.what());
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Outro usuário alterou este processo"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("abra o processo novamente"))) << texto.toStdString();
    }
    // The save stops before it reaches the browse callback.
    EXPECT_EQ(m_entradasEmBrowse, 0);
    fecharTela();
    EXPECT_EQ(linhas(m_registry, "SELECT LCODATA_DUT FROM LCRENAVAM_COMPLEMENTO")[0][0].toDate(), QDate(2010, 2, 5));
    // After the close the other clerk's date stands, and this clerk's observation was not written.
    EXPECT_EQ(linhas(m_registry, "SELECT LROBSERVACAO FROM LCRENAVAM")[0][0].toString(), "ANTES");
}

// The other clerk added 11,00 to a budget item and saved; this clerk, who
// loaded before, saves something else: no cancellation, the row stays.
TEST_F(GravacaoTest, OutroUsuarioGravouOOrcamentoDepoisDoCarregamento)
{
    gravarItem(1001, 5, "0", "11");
    FichaValores v = valores();
    // The screen keeps the loaded 11,00, so this clerk means no budget change.
    v.orcamento = {{5, Currency(), reais(11)}};
    v.campos.dtpDut = "01/02/2010";
    // The other clerk's save: 11,00 more on the item, with its postings.
    SideConnection(m_registry, test::embeddedParams())
        .exec(QStringLiteral("DELETE FROM LCRENAVAM_ORCAMENTO"));
    // The other clerk's row now holds 22 on item 5. The stored row no longer matches what the
    // screen loaded, so saving the loaded 11 would have cancelled 22.
    gravarItem(1002, 5, "0", "22");
    SideConnection(m_finance, test::embeddedParams())
        .exec(QStringLiteral("DELETE FROM FIN_LANCAMENTO WHERE FLCCODIGO = %1").arg(m_semeados.front()));
    // The stored budget differs from the load, so the save stops with a conflict and makes no
    // cancellation.
    EXPECT_THROW(m_gravacao->Gravar(v, m_browse), ConflitoDeEdicao);
    fecharTela();
    EXPECT_EQ(orcamentoGravado()[0], linhaOrcamento(5, Currency(), reais(22)));
    EXPECT_TRUE(lancamentos().empty());
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_COMPLEMENTO").empty());

    // Loaded again, the same change saves.
    v = valores();
    v.orcamento = {{5, Currency(), reais(22)}};
    v.campos.dtpDut = "01/02/2010";
    // Reloaded, the screen shows 22, which equals the stored row, so no posting is made.
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_TRUE(lancamentos().empty());
    // Saving again from the same screen compares with what it saved itself.
    v.campos.dtpDut = "02/02/2010";
    // The comparison now uses the rows this screen saved itself, so a second save with only a new
    // date passes.
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
}

// ---- change log

class LogTest : public GravacaoTest {
protected:
    void SetUp() override
    {
        GravacaoTest::SetUp();
        // A single access history row is seeded so that change lines can be appended to its text.
        SideConnection(m_registry, test::embeddedParams())
            .exec(QStringLiteral("INSERT INTO LCRENAVAM_ACESSO (LAPROCESSO_DATA, LAPROCESSO_NRO, LAHISTORICO) "
                                 "VALUES ('20240315', 7, 'ANA 01/01/2024 10:00 INCLUIU O PROCESSO')"));
    }
    // The seeded history text, which each LogTest expects to find at the start.
    static constexpr const char* kInicio = "ANA 01/01/2024 10:00 INCLUIU O PROCESSO";
};

TEST_F(LogTest, DatasApagadaPreenchidaEAsDuasAgendaUm)
{
    FichaValores v = valores();
    v.carregado.LDataDUT = QDate(2010, 2, 1);
    v.carregado.LData = QDate(2020, 1, 10);
    // The loaded DUT is cleared, and the log shows the empty mask as the new value.
    v.campos.dtpDut = "  /  /    ";
    v.campos.dtpVistoria = "05/02/2010";
    v.campos.edtdata = "11/01/2020";
    v.campos.EdtAgenda1 = "12/01/2020";
    // Each change adds "\r   ~ " and a line of the form "label: old => new". An empty old date is
    // written as the blank mask.
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    // edtdata is compared with the loaded LData. Both it and EdtAgenda1 are logged under the "Data
    // Agenda (1)" label, in the order shown.
    EXPECT_EQ(historicoAcesso(), QString::fromLatin1(kInicio) +
                                     QStringLiteral("\r   ~ Data DUT: 01/02/2010 =>   /  /    "
                                                    "\r   ~ Data Vistoria:   /  /     => 05/02/2010"
                                                    "\r   ~ Data Agenda (1): 10/01/2020 => 11/01/2020"
                                                    "\r   ~ Data Agenda (1):   /  /     => 12/01/2020"));
    // The access query is closed again after the save.
    EXPECT_FALSE(DtmDados->QAcesso->active());
    EXPECT_TRUE(m_mensagens->shown().empty());
}

TEST_F(LogTest, SemMudancaNadaAcrescenta)
{
    FichaValores v = valores();
    v.carregado.LDataDUT = QDate(2010, 2, 1);
    v.carregado.LValor = reais(150);
    v.campos.dtpDut = "01/02/2010";
    // "150,00" is the same amount as the loaded 150, so neither field counts as changed.
    v.campos.edtValor = "150,00";
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    EXPECT_EQ(historicoAcesso(), QString::fromLatin1(kInicio));
}

TEST_F(GravacaoTest, LogSemLinhaDeAcessoNadaGravaNemAvisa)
{
    FichaValores v = valores();
    v.campos.dtpDut = "05/02/2010";
    // GravarLogs returns the bare change lines, without the "\r   ~ " prefix that the history text
    // carries.
    const QStringList linhasLog = m_gravacao->GravarLogs(v);
    EXPECT_EQ(linhasLog, QStringList({"Data DUT:   /  /     => 05/02/2010"}));
    ASSERT_EQ(m_gravacao->Gravar(v, m_browse), ResultadoGravacao::Gravado);
    // With no access row for the process there is nothing to append to. The save writes no history
    // and shows no message.
    EXPECT_TRUE(linhas(m_registry, "SELECT * FROM LCRENAVAM_ACESSO").empty());
    EXPECT_TRUE(m_mensagens->shown().empty());
}
