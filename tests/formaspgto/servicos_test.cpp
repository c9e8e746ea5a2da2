// The services behind the cheque dialog and the card/deposit/financing
// family, on real databases: what they leave in the finance database, and
// that each write and each opening is all or nothing.
#include <gtest/gtest.h>

#include "cheques.h"
#include "dataset/query.h"
#include "fb/error.h"
#include "formaspgto_fixture.h"
#include "movimentos.h"
#include "untfinancelink.h"

using namespace kolvar;
using namespace kolvar::formaspgto;

namespace {

Currency reais(int64_t r)
{
    return Currency::fromReais(r);
}

ValoresCheque cheque(int64_t valor)
{
    ValoresCheque v;
    v.valor = reais(valor);
    v.data = QDate(2026, 3, 15);
    v.nome = QStringLiteral("JOAO DA SILVA");
    return v;
}

}  // namespace

namespace kolvar::test {

class ServicosTest : public FormasPgtoTest {};

TEST_F(ServicosTest, ChequesLigadosAoLancamentoEDesfeitosComAAbertura)
{
    const int lcto = novoLancamento();
    {
        Cheques c(*DtmFinanceLink);
        c.carregar(lcto, 0);
        for (int valor : {30, 20}) {
            c.adicionar();
            c.definirBanco(kItau);
            c.gravar(cheque(valor));
        }
        EXPECT_EQ(c.total(), reais(50));
        c.confirmarAbertura();
    }
    {
        // A second opening adds one, changes one and deletes one, then is
        // taken back: the posting has its two cheques of before.
        Cheques c(*DtmFinanceLink);
        c.carregar(lcto, 0);
        EXPECT_EQ(c.total(), reais(50));
        c.adicionar();
        c.gravar(cheque(99));
        c.dados().first();
        ASSERT_TRUE(c.alterar());
        c.gravar(cheque(31));
        c.dados().last();
        ASSERT_TRUE(c.excluir());
        EXPECT_EQ(c.total(), reais(31 + 20));
        c.desfazerAbertura();
        EXPECT_EQ(c.total(), reais(50));
        EXPECT_EQ(c.dados().recordCount(), 2);
    }
    // The data set stays open on the posting's cheques after the dialog goes.
    EXPECT_TRUE(DtmFinanceLink->QCheque->active());
    const auto rows = gravadas(QStringLiteral("SELECT CH.FCHVALOR, CH.FCHBANCO, CH.FCHTIPO, CH.FCHUNIDADE, "
                                              "CH.FCHSTATUS FROM FIN_CHEQUE CH JOIN FIN_LANC_CHEQUE LC ON "
                                              "LC.FCHCODIGO = CH.FCHCODIGO AND LC.FCHUNIDADE = 0 "
                                              "WHERE LC.FLCCODIGO = %1 AND LC.FLCUNIDADE = 0 ORDER BY 1 DESC")
                                   .arg(lcto));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toCurrency(), reais(30));
    EXPECT_EQ(rows[1][0].toCurrency(), reais(20));
    EXPECT_EQ(rows[0][1].toInt(), kItau);
    EXPECT_EQ(rows[0][2].toString(), "E");
    EXPECT_EQ(rows[0][3].toInt(), 0);
    EXPECT_EQ(rows[0][4].toInt(), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CHEQUE")), 2);
}

// The link is written after its cheque and deleted before it; a failure in
// between leaves neither half in the database, and the entry as typed.
TEST_F(ServicosTest, ChequeELigacaoTudoOuNada)
{
    {
        SideConnection& fin = *m_fin;
        fin.exec(QStringLiteral("ALTER TABLE FIN_LANC_CHEQUE ADD CONSTRAINT FK_TESTE_CHEQUE FOREIGN KEY "
                                "(FCHCODIGO, FCHUNIDADE) REFERENCES FIN_CHEQUE (FCHCODIGO, FCHUNIDADE)"));
        fin.exec(QStringLiteral("CREATE TABLE FALHA_LIGACAO (X INTEGER)"));
        fin.exec(QStringLiteral("CREATE EXCEPTION E_FALHA_LIGACAO 'ligação recusada'"));
        fin.exec(QStringLiteral("CREATE TRIGGER T_FALHA_LIGACAO FOR FIN_LANC_CHEQUE BEFORE INSERT AS BEGIN "
                                "IF (EXISTS (SELECT * FROM FALHA_LIGACAO)) THEN EXCEPTION E_FALHA_LIGACAO; END"));
        fin.exec(QStringLiteral("INSERT INTO FALHA_LIGACAO VALUES (1)"));
    }
    // The data modules see the new schema objects on fresh connections.
    createDataModules();
    const int lcto = novoLancamento();
    Cheques c(*DtmFinanceLink);
    c.carregar(lcto, 0);
    c.adicionar();
    c.definirBanco(kBrasil);
    EXPECT_THROW(c.gravar(cheque(40)), fb::Error);
    EXPECT_EQ(c.dados().state(), DataSet::State::Insert);
    EXPECT_EQ(c.dados().fieldByName(QStringLiteral("FCHVALOR")).asCurrency(), reais(40));
    EXPECT_EQ(c.dados().fieldByName(QStringLiteral("FCHBANCO")).asInteger(), kBrasil);
    EXPECT_EQ(c.dados().recordCount(), 0);

    // Once the link is accepted the same entry goes through.
    DtmFinanceLink->QConsulta->sql().setText(QStringLiteral("DELETE FROM FALHA_LIGACAO"));
    DtmFinanceLink->QConsulta->execSql();
    c.gravar(cheque(40));
    EXPECT_EQ(c.total(), reais(40));
    // Deleting it takes the link away first (the foreign key would refuse
    // the cheque first).
    ASSERT_TRUE(c.excluir());
    EXPECT_EQ(c.total(), Currency());
    c.confirmarAbertura();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CHEQUE")), 0);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_LANC_CHEQUE")), 0);
}

TEST_F(ServicosTest, CartaoDeCreditoSoVeSuasContasESuaClasse)
{
    const int lcto = novoLancamento();
    {
        Movimentos debito(*DtmFinanceLink, cartaoDebito());
        debito.carregar(lcto, 0, QStringLiteral("E"));
        debito.adicionar();
        debito.gravar(QStringLiteral("1.01.09.001"), {reais(100), reais(105)});
        debito.confirmarAbertura();
    }
    Movimentos credito(*DtmFinanceLink, cartaoCredito());
    const auto contas = credito.lerContas();
    ASSERT_EQ(contas.size(), 2u);
    EXPECT_EQ(contas[0].codigo, "1.01.08.001");
    EXPECT_EQ(contas[1].descricao, "REDE - CRÉDITO");
    credito.carregar(lcto, 0, QStringLiteral("E"));
    EXPECT_EQ(credito.dados().recordCount(), 0);
    credito.adicionar();
    credito.gravar(QStringLiteral("1.01.08.002"), {reais(70), reais(70)});
    EXPECT_EQ(credito.dados().fieldByName(QStringLiteral("FCTPLANOCONTA_NOME")).asString(),
              "1.01.08.002 REDE - CRÉDITO");
    EXPECT_EQ(credito.totais().liquido, reais(70));
    credito.confirmarAbertura();

    const auto rows = gravadas(QStringLiteral("SELECT FPCCODIGO, FCTCLASSIFICACAO, FCTTIPO, FLCUNIDADE, FCTVALOR, "
                                              "FCTVALOR_COM_JUROS FROM FIN_CARTAO WHERE FLCCODIGO = %1 ORDER BY 1")
                                   .arg(lcto));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toString(), "1.01.08.002");
    EXPECT_EQ(rows[0][1].toString(), "C");
    EXPECT_EQ(rows[1][1].toString(), "D");
    EXPECT_EQ(rows[1][2].toString(), "E");
    EXPECT_EQ(rows[1][5].toCurrency(), reais(105));
}

TEST_F(ServicosTest, DepositoDesfeitoFicaAbertoNasLinhasDoLancamento)
{
    const int lcto = novoLancamento();
    const int outro = novoLancamento();
    {
        Movimentos d(*DtmFinanceLink, depositoBanco());
        d.carregar(outro, 0, QStringLiteral("E"));
        d.adicionar();
        d.gravar(QStringLiteral("1.01.02.002"), {reais(5), std::nullopt});
        d.confirmarAbertura();
    }
    {
        Movimentos d(*DtmFinanceLink, depositoBanco());
        d.carregar(lcto, 0, QStringLiteral("E"));
        d.adicionar();
        d.gravar(QStringLiteral("1.01.02.001"), {reais(200), std::nullopt});
        d.confirmarAbertura();
    }
    {
        Movimentos d(*DtmFinanceLink, depositoBanco());
        d.carregar(lcto, 0, QStringLiteral("E"));
        d.adicionar();
        d.gravar(QStringLiteral("1.01.02.002"), {reais(80), std::nullopt});
        EXPECT_EQ(d.totais().liquido, reais(280));
        d.desfazerAbertura();
        EXPECT_EQ(d.totais().liquido, reais(200));
    }
    // As the receipt reads it: the posting's deposits, from the first row on.
    Query& q = *DtmFinanceLink->QDeposito;
    ASSERT_TRUE(q.active());
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("RDBVALOR")).asCurrency(), reais(200));
    EXPECT_EQ(q.fieldByName(QStringLiteral("FDBPLANOCONTA_NOME")).asString(),
              "1.01.02.001 BANCO DO BRASIL C/C 12345-6");
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM FIN_DEPOSITO_BANCO WHERE FLCCODIGO = %1").arg(lcto)), 1);
}

}  // namespace kolvar::test
