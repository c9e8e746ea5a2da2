// The five data modules on real embedded databases: creation, datasets and
// their write statements, commit and rollback, lock conflicts, closing.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>

#include "database_test.h"
#include "dataset/query.h"
#include "failing_commit.h"
#include "fb/connection.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "paths.h"
#include "scripted_messages.h"
#include "untcadastros.h"
#include "untconexao.h"
#include "untconsultas.h"
#include "untdados.h"
#include "untfinancelink.h"

using namespace kolvar;
using DataModulesTest = kolvar::test::DatabaseTest;
using kolvar::test::SideConnection;

namespace {

// Closes first, so an already open dataset runs its statement again. It then selects one process
// row by its two key parameters.
void abrirProcesso(Query* q, const QString& data, int nro)
{
    q->close();
    q->setParam(QStringLiteral("LRPROCESSO_DATA"), data);
    q->setParam(QStringLiteral("LRPROCESSO_NRO"), nro);
    q->open();
}

// Every text of a dataset prepares against the real schema.
void expectPrepares(Query* q)
{
    // Names the dataset in any failure below.
    SCOPED_TRACE(q->objectName().toStdString());
    // The select text plus the four write texts of the update object: refresh, modify, insert and
    // delete.
    const fb::SqlText* texts[] = {&q->sql(), &q->updateSql().refreshSql, &q->updateSql().modifySql,
                                  &q->updateSql().insertSql, &q->updateSql().deleteSql};
    for (const fb::SqlText* text : texts) {
        // A dataset that lacks some write statement, such as a read-only one, has that text empty
        // and nothing to prepare.
        if (text->isEmpty())
            continue;
        // A fresh statement on the dataset's own connection and transaction is only prepared,
        // never executed. A wrong table or column therefore fails here without touching data, and
        // the SQL text is printed with the failure.
        fb::Statement st(q->connection(), q->transaction());
        st.sql().setLines(text->lines());
        EXPECT_NO_THROW(st.prepare()) << text->text().toStdString();
    }
}

}  // namespace

TEST_F(DataModulesTest, CreationConnectsEveryModuleAndStartsItsTransactions)
{
    // The fixture has built every module against the test databases. ASSERT stops the test here if
    // any pointer is null, since every line below dereferences them.
    ASSERT_TRUE(DtmConexao && DtmConsultas && DtmDados && DtmCadastros && DtmFinanceLink);
    EXPECT_TRUE(DtmConexao->conexao->connected());
    // m_registry and m_finance are the fixture's database names; the shared connection is expected
    // to use the registry one.
    EXPECT_EQ(DtmConexao->conexao->databaseName(), m_registry);
    EXPECT_TRUE(DtmDados->EmTransacao());
    EXPECT_TRUE(DtmCadastros->conexao->connected());
    EXPECT_TRUE(DtmCadastros->transacao->active());
    EXPECT_EQ(DtmFinanceLink->Conexao->databaseName(), m_finance);
    EXPECT_TRUE(DtmFinanceLink->Transacao->active());
    EXPECT_TRUE(DtmFinanceLink->TransacaoKolvar->active());
    // The shared connection declares the character set; the private ones do not.
    EXPECT_TRUE(DtmConexao->conexao->params().contains(QStringLiteral("lc_ctype=WIN1252")));
    // The parameters are joined so that lc_ctype is found as a substring of any entry, whatever
    // value it carries.
    EXPECT_FALSE(DtmCadastros->conexao->params().join(' ').contains(QStringLiteral("lc_ctype")));
    EXPECT_FALSE(DtmFinanceLink->ConexaoKolvar->params().join(' ').contains(QStringLiteral("lc_ctype")));
    // Datasets are closed after creation.
    EXPECT_FALSE(DtmDados->QProcesso->active());
    EXPECT_FALSE(DtmFinanceLink->QCartao->active());
}

TEST_F(DataModulesTest, EveryStatementPreparesAgainstTheSchema)
{
    // Covers the datasets of the registry, catalog and finance modules. A schema change that
    // breaks any of their statements fails here, named by dataset.
    for (Query* q : {DtmDados->QProcesso, DtmDados->QVeiculo, DtmDados->QProprietario, DtmDados->QTaxa,
                     DtmDados->QValor, DtmDados->QPendencia, DtmDados->QAcesso, DtmDados->QObservacao,
                     DtmCadastros->QOrcamento, DtmFinanceLink->QLancamento, DtmFinanceLink->QLancamentoItens,
                     DtmFinanceLink->QLancamento_Cheque, DtmFinanceLink->QCheque, DtmFinanceLink->QCartao,
                     DtmFinanceLink->QDeposito, DtmFinanceLink->QFinanciamento, DtmFinanceLink->QPlanoContas,
                     DtmFinanceLink->QPagamento, DtmFinanceLink->QOrcamento, DtmFinanceLink->QComplemento})
        expectPrepares(q);
    EXPECT_TRUE(DtmDados->QPendencia->readOnly());
    EXPECT_FALSE(DtmDados->QProcesso->readOnly());
}

TEST_F(DataModulesTest, ProcessDatasetExposesTheTableColumnsAndFindsNothingForAnUnknownKey)
{
    // An unknown key gives an empty result, yet the field list is still built from the statement.
    abrirProcesso(DtmDados->QProcesso, QStringLiteral("20261216"), 999);
    EXPECT_TRUE(DtmDados->QProcesso->isEmpty());
    // 84 columns, with LRPROCESSO_DATA first and LRSINISTRO last. Adding, dropping or moving a
    // column of the process table changes these numbers.
    ASSERT_EQ(DtmDados->QProcesso->fieldCount(), 84);
    EXPECT_EQ(DtmDados->QProcesso->field(0).fieldName(), QStringLiteral("LRPROCESSO_DATA"));
    EXPECT_TRUE(DtmDados->QProcesso->field(0).required());
    EXPECT_EQ(DtmDados->QProcesso->field(83).fieldName(), QStringLiteral("LRSINISTRO"));
    DtmDados->QProcesso->close();
}

TEST_F(DataModulesTest, NewProcessRowTakesAFreshFichaEvenWhenNeverPosted)
{
    SideConnection side(m_registry, test::embeddedParams());
    // The generator is set to 41 through a side connection, so its next value is 42. Generators
    // sit outside transaction control, so the shared transaction sees the new value at once.
    side.exec(QStringLiteral("SET GENERATOR ULTIMA_FICHA TO 41"));
    Query* q = DtmDados->QProcesso;
    abrirProcesso(q, QStringLiteral("20261216"), 1);
    // append already draws the next generator value into LRFICHA, before any post. cancel does not
    // give the value back, so the second append gets 43.
    q->append();
    EXPECT_EQ(q->fieldByName(QStringLiteral("LRFICHA")).asInteger(), 42);
    q->cancel();
    q->append();
    EXPECT_EQ(q->fieldByName(QStringLiteral("LRFICHA")).asInteger(), 43);  // 42 is lost
    q->fieldByName(QStringLiteral("LRPROCESSO_DATA")).setAsString(QStringLiteral("20261216"));
    q->fieldByName(QStringLiteral("LRPROCESSO_NRO")).setAsInteger(1);
    // Only the posted row reaches the table, and only after Comitar; the side connection then
    // reads 43.
    q->post();
    ASSERT_TRUE(DtmDados->Comitar());
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT LRFICHA FROM LCRENAVAM WHERE LRPROCESSO_NRO=1")).toInt(), 43);
    q->close();
}

TEST_F(DataModulesTest, PostingAnEditedKeyMovesTheRow)
{
    SideConnection side(m_registry, test::embeddedParams());
    // The side connection commits the row outside the shared transaction, so the dataset below can
    // read it.
    side.exec(QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO, LRFICHA, LROBSERVACAO) "
                             "VALUES ('20261216', 5, 7, 'ORIGINAL')"));
    Query* q = DtmDados->QProcesso;
    abrirProcesso(q, QStringLiteral("20261216"), 5);
    ASSERT_EQ(q->recordCount(), 1);
    q->edit();
    // Changing a key field and posting moves the row. The modify statement finds the row by the
    // key as read (5) and writes the new one (6), so no second row appears and LRFICHA 7 stays.
    q->fieldByName(QStringLiteral("LRPROCESSO_NRO")).setAsInteger(6);
    q->fieldByName(QStringLiteral("LROBSERVACAO")).setAsString(QStringLiteral("MOVIDO"));
    q->post();
    ASSERT_TRUE(DtmDados->Comitar());
    // No row has key 5 any more, so the scalar query yields a null value.
    EXPECT_TRUE(side.scalar(QStringLiteral("SELECT LRFICHA FROM LCRENAVAM WHERE LRPROCESSO_NRO=5")).isNull());
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM WHERE LRPROCESSO_NRO=6")).toString(),
              QStringLiteral("MOVIDO"));
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT LRFICHA FROM LCRENAVAM WHERE LRPROCESSO_NRO=6")).toInt(), 7);
    // Deleting goes by the key as read.
    q->deleteRecord();
    ASSERT_TRUE(DtmDados->Comitar());
    // After the post the key as read is 6, so the delete removes the moved row and the table ends
    // empty.
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM")).toInt(), 0);
    q->close();
}

TEST_F(DataModulesTest, OwnerIsSelectedByTaxNumberAndWrittenBackByCode)
{
    SideConnection side(m_registry, test::embeddedParams());
    // Two owners with different tax numbers; the second one is the control row that must not
    // change.
    side.exec(QStringLiteral("INSERT INTO CDPROPRIETARIO (PROCODIGO, PRONOME, PROCPF_CNPJ) VALUES (10, 'ANA', '11122233344')"));
    side.exec(QStringLiteral("INSERT INTO CDPROPRIETARIO (PROCODIGO, PRONOME, PROCPF_CNPJ) VALUES (11, 'BIA', '55566677788')"));
    Query* q = DtmDados->QProprietario;
    // The dataset selects by PROCPF_CNPJ, but the update written back is keyed on PROCODIGO, so
    // only code 10 changes.
    q->setParam(QStringLiteral("PROCPF_CNPJ"), QStringLiteral("11122233344"));
    q->open();
    ASSERT_EQ(q->recordCount(), 1);
    q->edit();
    q->fieldByName(QStringLiteral("PRONOME")).setAsString(QStringLiteral("ANA MARIA"));
    q->post();
    ASSERT_TRUE(DtmDados->Comitar());
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT PRONOME FROM CDPROPRIETARIO WHERE PROCODIGO=10")).toString(),
              QStringLiteral("ANA MARIA"));
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT PRONOME FROM CDPROPRIETARIO WHERE PROCODIGO=11")).toString(),
              QStringLiteral("BIA"));
    q->close();
}

// Comitar commits retaining: the transaction stays active, and the open dataset keeps its current
// row and values. It can therefore be edited and posted again without reopening.
TEST_F(DataModulesTest, OpenDatasetStaysUsableAcrossARetainingCommit)
{
    SideConnection side(m_registry, test::embeddedParams());
    side.exec(QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO) VALUES ('20261216', 1)"));
    Query* q = DtmDados->QProcesso;
    abrirProcesso(q, QStringLiteral("20261216"), 1);
    q->edit();
    q->fieldByName(QStringLiteral("LROBSERVACAO")).setAsString(QStringLiteral("PRIMEIRA"));
    q->post();
    ASSERT_TRUE(DtmDados->Comitar());
    EXPECT_TRUE(DtmDados->EmTransacao());
    ASSERT_TRUE(q->active());
    EXPECT_EQ(q->fieldByName(QStringLiteral("LROBSERVACAO")).asString(), QStringLiteral("PRIMEIRA"));
    // Still editable in the same, retained transaction.
    q->edit();
    q->fieldByName(QStringLiteral("LROBSERVACAO")).setAsString(QStringLiteral("SEGUNDA"));
    q->post();
    ASSERT_TRUE(DtmDados->Comitar());
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM")).toString(), QStringLiteral("SEGUNDA"));
    // The free queries run on the same retained transaction.
    Query* c = DtmConsultas->QConsulta;
    c->close();
    c->sql().clear();
    c->sql() << QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM");
    c->open();
    EXPECT_EQ(c->fieldByName(QStringLiteral("LROBSERVACAO")).asString(), QStringLiteral("SEGUNDA"));
    c->close();
    q->close();
}

// The insert goes through the data module's own QConsulta on the shared transaction. Desfazer
// rolls it back but keeps the transaction open, so the following Comitar has nothing to write.
TEST_F(DataModulesTest, DesfazerDropsPendingWorkAndKeepsTheTransaction)
{
    SideConnection side(m_registry, test::embeddedParams());
    Query* c = DtmDados->QConsulta;
    c->sql().clear();
    c->sql() << QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO) VALUES ('20261216', 3)");
    c->execSql();
    DtmDados->Desfazer();
    EXPECT_TRUE(DtmDados->EmTransacao());
    ASSERT_TRUE(DtmDados->Comitar());
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM")).toInt(), 0);
}

TEST_F(DataModulesTest, FecharDataSetsOfOneRegistryModuleClosesTheOthers)
{
    // Opens one dataset of the query module, one of the data module, and one on the finance
    // module's registry connection, reopening any that is already open.
    const auto abrirTodos = [] {
        Query* c = DtmConsultas->QConsulta;
        c->close();
        c->sql().clear();
        c->sql() << QStringLiteral("SELECT * FROM RDB$DATABASE");
        c->open();
        abrirProcesso(DtmDados->QProcesso, QStringLiteral("20261216"), 1);
        Query* f = DtmFinanceLink->QConexao;
        f->close();
        f->sql().clear();
        f->sql() << QStringLiteral("SELECT * FROM RDB$DATABASE");
        f->open();
    };
    // Each of the two registry modules is tried in turn, with every dataset reopened before each
    // try.
    const std::function<void()> fecharCom[] = {[] { DtmDados->FecharDataSets(); },
                                               [] { DtmConsultas->FecharDataSets(); }};
    for (const auto& fechar : fecharCom) {
        abrirTodos();
        ASSERT_TRUE(DtmConsultas->QConsulta->active());
        ASSERT_TRUE(DtmDados->QProcesso->active());
        // Closing from either module closes the datasets of both, since they work on the one
        // shared connection.
        fechar();
        EXPECT_FALSE(DtmConsultas->QConsulta->active());
        EXPECT_FALSE(DtmDados->QProcesso->active());
        // The finance module's own registry connection is not the shared one.
        EXPECT_TRUE(DtmFinanceLink->QConexao->active());
    }
    // The finance module's datasets close only through its own FecharDataSets.
    DtmFinanceLink->FecharDataSets();
    EXPECT_FALSE(DtmFinanceLink->QConexao->active());
}

TEST_F(DataModulesTest, FailingCommitReturnsFalseAndLeavesTheTransactionActiveAndRolledBack)
{
    test::installFailingCommitTrigger(m_registry);
    // The trigger is installed first and the modules are created again afterwards, so they work
    // against the database with the trigger in place.
    test::createDataModules();
    SideConnection side(m_registry, test::embeddedParams());
    Query* c = DtmConsultas->QConsulta;
    c->sql().clear();
    c->sql() << QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO) VALUES ('20261216', 9)");
    c->execSql();
    c->sql().clear();
    // Running kFailNextCommit inside the shared transaction makes that transaction's next commit
    // fail.
    c->sql() << test::kFailNextCommit;
    c->execSql();

    // Installed before Comitar, so any message it would show is caught instead of displayed. None
    // is expected: the failure is reported only by the return value.
    test::ScriptedMessages messages;
    EXPECT_FALSE(DtmDados->Comitar());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(DtmDados->EmTransacao());
    // Rolled back: the shared transaction no longer sees its own insert.
    c->sql().clear();
    c->sql() << QStringLiteral("SELECT COUNT(*) AS N FROM LCRENAVAM");
    c->open();
    EXPECT_EQ(c->fieldByName(QStringLiteral("N")).asInteger(), 0);
    c->close();
    // And the transaction goes on working.
    c->sql().clear();
    c->sql() << QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO) VALUES ('20261216', 10)");
    c->execSql();
    // This commit succeeds because the failing row went away with the rollback. Only process 10 is
    // left, since 9 was rolled back as well.
    EXPECT_TRUE(DtmDados->Comitar());
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT LRPROCESSO_NRO FROM LCRENAVAM")).toInt(), 10);
}

TEST_F(DataModulesTest, CatalogCommitFailureIsRolledBackToo)
{
    test::installFailingCommitTrigger(m_registry);
    test::createDataModules();
    // The catalog module has its own connection and transaction, and its Comitar keeps the same
    // rule: it returns false, rolls back and stays active.
    Query* c = DtmCadastros->QConsulta;
    c->sql().clear();
    c->sql() << test::kFailNextCommit;
    c->execSql();
    EXPECT_FALSE(DtmCadastros->Comitar());
    EXPECT_TRUE(DtmCadastros->transacao->active());
    EXPECT_TRUE(DtmCadastros->Comitar());  // the failing row went with the rollback
}

// The two sides are committed together: a registry commit that is refused
// takes the finance work back as well (before, the finance side stayed
// committed without the registry rows booked with it).
TEST_F(DataModulesTest, ComitarFinancesCommitsBothSidesOrNeither)
{
    // Only the registry database gets the trigger, so the failure comes from the registry side of
    // the pair.
    test::installFailingCommitTrigger(m_registry);
    test::createDataModules();
    SideConnection finance(m_finance, test::embeddedParams());
    SideConnection registry(m_registry, test::embeddedParams());

    // QConsulta writes to the finance database and QConexao to the registry one; the failing row
    // is written on the registry side.
    Query* f = DtmFinanceLink->QConsulta;
    f->sql().clear();
    f->sql() << QStringLiteral("INSERT INTO FIN_PLANOCONTAS (FPCCODIGO, FPCDESCRICAO) VALUES ('6.01.07', 'VISTORIA')");
    f->execSql();
    Query* k = DtmFinanceLink->QConexao;
    k->sql().clear();
    k->sql() << QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO) VALUES ('20261216', 4)");
    k->execSql();
    k->sql().clear();
    k->sql() << test::kFailNextCommit;
    k->execSql();

    // Both side connections see zero rows, so the finance insert was not left committed when the
    // registry commit failed.
    EXPECT_FALSE(DtmFinanceLink->ComitarFinances());
    EXPECT_EQ(finance.scalar(QStringLiteral("SELECT COUNT(*) FROM FIN_PLANOCONTAS")).toInt(), 0);
    EXPECT_EQ(registry.scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM")).toInt(), 0);
    EXPECT_TRUE(DtmFinanceLink->Transacao->active());
    EXPECT_TRUE(DtmFinanceLink->TransacaoKolvar->active());
    // Both sides go on working and commit together again.
    k->sql().clear();
    k->sql() << QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO) VALUES ('20261216', 8)");
    k->execSql();
    EXPECT_TRUE(DtmFinanceLink->ComitarFinances());
    EXPECT_EQ(registry.scalar(QStringLiteral("SELECT LRPROCESSO_NRO FROM LCRENAVAM")).toInt(), 8);
}

// DesfazerFinances rolls back both databases and keeps both transactions usable, so the
// ComitarFinances after it succeeds and writes nothing.
TEST_F(DataModulesTest, DesfazerFinancesRollsBackBothSides)
{
    SideConnection finance(m_finance, test::embeddedParams());
    SideConnection registry(m_registry, test::embeddedParams());
    Query* f = DtmFinanceLink->QConsulta;
    f->sql().clear();
    f->sql() << QStringLiteral("INSERT INTO FIN_PLANOCONTAS (FPCCODIGO) VALUES ('1.01.10.000001')");
    f->execSql();
    Query* k = DtmFinanceLink->QConexao;
    k->sql().clear();
    k->sql() << QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO) VALUES ('20261216', 2)");
    k->execSql();
    DtmFinanceLink->DesfazerFinances();
    ASSERT_TRUE(DtmFinanceLink->ComitarFinances());
    EXPECT_EQ(finance.scalar(QStringLiteral("SELECT COUNT(*) FROM FIN_PLANOCONTAS")).toInt(), 0);
    EXPECT_EQ(registry.scalar(QStringLiteral("SELECT COUNT(*) FROM LCRENAVAM")).toInt(), 0);
}

TEST_F(DataModulesTest, LockConflictBetweenTwoConnectionsFailsAtOnceAndSaysSo)
{
    SideConnection side(m_registry, test::embeddedParams());
    // The side connection commits both rows first, so every transaction below can see and lock
    // them.
    side.exec(QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO) VALUES ('20261216', 1)"));
    side.exec(QStringLiteral("INSERT INTO CDORCAMENTO (ORCODIGO, ORDESCRICAO) VALUES (7, 'VISTORIA')"));

    // The shared transaction changes the process row and does not commit.
    Query* q = DtmDados->QProcesso;
    abrirProcesso(q, QStringLiteral("20261216"), 1);
    q->edit();
    q->fieldByName(QStringLiteral("LROBSERVACAO")).setAsString(QStringLiteral("EM EDICAO"));
    // The post writes the change inside the shared transaction, which holds the row lock until it
    // commits.
    q->post();

    // The finance module's registry connection meets the locked row.
    Query* k = DtmFinanceLink->QConexao;
    k->sql().clear();
    k->sql() << QStringLiteral("UPDATE LCRENAVAM SET LROBSERVACAO='OUTRA' WHERE LRPROCESSO_NRO=1");
    try {
        // The update runs on a different connection against the locked row and must raise at once
        // rather than wait, or the test would hang. The error is flagged as a lock conflict, and
        // its text says so.
        k->execSql();
        FAIL() << "expected a lock conflict";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("conflict"), Qt::CaseInsensitive)) << e.message().toStdString();
    }

    // The catalog's own transaction against the shared one, through a dataset post.
    Query* c = DtmConsultas->QConsulta;
    c->sql().clear();
    c->sql() << QStringLiteral("UPDATE CDORCAMENTO SET ORDESCRICAO='VISTORIA 2' WHERE ORCODIGO=7");
    // The query module shares the registry transaction, so this uncommitted update locks catalog
    // row 7 for every other transaction.
    c->execSql();
    Query* o = DtmCadastros->QOrcamento;
    o->open();
    ASSERT_TRUE(o->locate(QStringLiteral("ORCODIGO"), 7));
    o->edit();
    o->fieldByName(QStringLiteral("ORDESCRICAO")).setAsString(QStringLiteral("VISTORIA 3"));
    try {
        // The conflict surfaces at post, when the catalog's own transaction runs its modify
        // statement.
        o->post();
        FAIL() << "expected a lock conflict";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
    }
    // cancel drops the pending edit so the dataset can be closed.
    o->cancel();
    o->close();
    // Once the shared transaction commits, the others can write.
    ASSERT_TRUE(DtmDados->Comitar());
    // The same statement that failed is run again on the same dataset and now succeeds, so a lock
    // conflict leaves the finance module's registry transaction usable.
    EXPECT_NO_THROW(k->execSql());
    EXPECT_TRUE(DtmFinanceLink->ComitarFinances());
    q->close();
}

// The catalog dataset posts an insert and an edit through its own write statements, and Comitar
// commits them together.
TEST_F(DataModulesTest, CatalogWritesThroughItsOwnStatements)
{
    SideConnection side(m_registry, test::embeddedParams());
    side.exec(QStringLiteral("INSERT INTO CDORCAMENTO (ORCODIGO, ORDESCRICAO, ORCOD_PLANO_CONTAS) VALUES (7, 'A', '6.01.07')"));
    Query* o = DtmCadastros->QOrcamento;
    o->open();
    o->append();
    o->fieldByName(QStringLiteral("ORCODIGO")).setAsInteger(12);
    o->fieldByName(QStringLiteral("ORDESCRICAO")).setAsString(QStringLiteral("NOVO"));
    o->post();
    ASSERT_TRUE(o->locate(QStringLiteral("ORCODIGO"), 7));
    o->edit();
    o->fieldByName(QStringLiteral("ORDESCRICAO")).setAsString(QStringLiteral("RENOMEADO"));
    o->post();
    ASSERT_TRUE(DtmCadastros->Comitar());
    o->close();
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT ORDESCRICAO FROM CDORCAMENTO WHERE ORCODIGO=7")).toString(),
              QStringLiteral("RENOMEADO"));
    // The edit set only ORDESCRICAO, and ORCOD_PLANO_CONTAS of row 7 stays as stored. The new row
    // 12 never got a value for that column and holds null.
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT ORCOD_PLANO_CONTAS FROM CDORCAMENTO WHERE ORCODIGO=7")).toString(),
              QStringLiteral("6.01.07"));
    EXPECT_TRUE(side.scalar(QStringLiteral("SELECT ORCOD_PLANO_CONTAS FROM CDORCAMENTO WHERE ORCODIGO=12")).isNull());
}

// Card and deposit rows get two computed fields. One is the account code, a space and the
// description from FIN_PLANOCONTAS. The other is the amount with dot thousands, comma decimals and
// two places: 1234.5 gives 1.234,50, 7 gives 7,00 and 1000000 gives 1.000.000,00. Financing rows
// get the account name only.
TEST_F(DataModulesTest, AccountNameAndFormattedAmountFields)
{
    SideConnection side(m_finance, test::embeddedParams());
    side.exec(QStringLiteral("INSERT INTO FIN_PLANOCONTAS (FPCCODIGO, FPCDESCRICAO) VALUES ('1.01.09.000001', 'VISA ELECTRON')"));
    side.exec(QStringLiteral("INSERT INTO FIN_PLANOCONTAS (FPCCODIGO, FPCDESCRICAO) VALUES ('1.01.02.000001', 'BANCO A')"));
    side.exec(QStringLiteral("INSERT INTO FIN_PLANOCONTAS (FPCCODIGO, FPCDESCRICAO) VALUES ('1.01.06.000001', 'FINANCEIRA B')"));
    side.exec(QStringLiteral("INSERT INTO FIN_CARTAO (FCTCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, FCTVALOR) "
                             "VALUES (1, 10, 0, '1.01.09.000001', 1234.5)"));
    // Code 9.99.99 has no row in FIN_PLANOCONTAS, so this second card tests the name field for a
    // missing account.
    side.exec(QStringLiteral("INSERT INTO FIN_CARTAO (FCTCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, FCTVALOR) "
                             "VALUES (2, 10, 0, '9.99.99', 7)"));
    side.exec(QStringLiteral("INSERT INTO FIN_DEPOSITO_BANCO (FDBCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, RDBVALOR) "
                             "VALUES (1, 10, 0, '1.01.02.000001', 1000000)"));
    side.exec(QStringLiteral("INSERT INTO FIN_FINANCIAMENTO (FINCODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, FINVALOR) "
                             "VALUES (1, 10, 0, '1.01.06.000001', 50)"));

    Query* card = DtmFinanceLink->QCartao;
    card->close();
    card->sql().clear();
    // The statement is replaced by one filtered by posting and ordered by code, so the cards come
    // as 1 then 2.
    card->sql() << QStringLiteral("SELECT * FROM FIN_CARTAO WHERE FLCCODIGO=:FLCCODIGO ORDER BY FCTCODIGO");
    card->setParam(QStringLiteral("FLCCODIGO"), 10);
    card->open();
    ASSERT_EQ(card->recordCount(), 2);
    EXPECT_EQ(card->fieldByName(QStringLiteral("FCTPLANOCONTA_NOME")).asString(), QStringLiteral("1.01.09.000001 VISA ELECTRON"));
    EXPECT_EQ(card->fieldByName(QStringLiteral("FCTVALOR_FORMATADO")).asString(), QStringLiteral("1.234,50"));
    // The stored FCTVALOR field displays in the same form as the computed one.
    EXPECT_EQ(card->fieldByName(QStringLiteral("FCTVALOR")).displayText(), QStringLiteral("1.234,50"));
    card->next();
    // A missing account yields a single space, not the code and not an empty string.
    EXPECT_EQ(card->fieldByName(QStringLiteral("FCTPLANOCONTA_NOME")).asString(), QStringLiteral(" "));
    EXPECT_EQ(card->fieldByName(QStringLiteral("FCTVALOR_FORMATADO")).asString(), QStringLiteral("7,00"));
    // The card and deposit handlers leave the account query open.
    EXPECT_TRUE(DtmFinanceLink->QPlanoContas->active());
    card->close();

    Query* dep = DtmFinanceLink->QDeposito;
    dep->close();
    dep->open();  // the initial statement: every deposit
    ASSERT_EQ(dep->recordCount(), 1);
    EXPECT_EQ(dep->fieldByName(QStringLiteral("FDBPLANOCONTA_NOME")).asString(), QStringLiteral("1.01.02.000001 BANCO A"));
    EXPECT_EQ(dep->fieldByName(QStringLiteral("FDBVALOR_FORMATADO")).asString(), QStringLiteral("1.000.000,00"));
    dep->close();

    Query* fin = DtmFinanceLink->QFinanciamento;
    // QFinanciamento keeps its own statement and is only given its FINCODIGO parameter.
    fin->setParam(QStringLiteral("FINCODIGO"), 1);
    fin->open();
    EXPECT_EQ(fin->fieldByName(QStringLiteral("FINPLANOCONTA_NOME")).asString(), QStringLiteral("1.01.06.000001 FINANCEIRA B"));
    // The financing handler closes it.
    EXPECT_FALSE(DtmFinanceLink->QPlanoContas->active());
    fin->close();
}

TEST_F(DataModulesTest, NewFinanceRowsTakeTheirDefaultsAndGeneratedKeys)
{
    Query* ch = DtmFinanceLink->QCheque;
    ch->setParam(QStringLiteral("FLCCODIGO"), 0);
    ch->setParam(QStringLiteral("FLCUNIDADE"), 0);
    ch->open();
    // The defaults are in place right after append, before any value is set or posted.
    ch->append();
    EXPECT_GT(ch->fieldByName(QStringLiteral("FCHCODIGO")).asInteger(), 0);
    EXPECT_EQ(ch->fieldByName(QStringLiteral("FCHDATA")).asDate(), QDate::currentDate());
    EXPECT_EQ(ch->fieldByName(QStringLiteral("FCHUNIDADE")).asInteger(), 0);
    EXPECT_EQ(ch->fieldByName(QStringLiteral("FCHSTATUS")).asInteger(), 1);
    EXPECT_TRUE(ch->fieldByName(QStringLiteral("FCHBANCO_NOME")).asString().isEmpty());
    // 1050 cents is 10.50, which shows as 10,50; the date shows as dd/MM/yyyy.
    ch->fieldByName(QStringLiteral("FCHVALOR")).setAsCurrency(Currency::fromCents(1050));
    ch->post();
    EXPECT_EQ(ch->fieldByName(QStringLiteral("FCHDATA")).displayText(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(ch->fieldByName(QStringLiteral("FCHVALOR")).displayText(), QStringLiteral("10,50"));
    ch->close();

    for (Query* q : {DtmFinanceLink->QCartao, DtmFinanceLink->QDeposito}) {
        q->close();
        q->open();
        q->append();
        EXPECT_EQ(q->fieldByName(QStringLiteral("FLCUNIDADE")).asInteger(), 0) << q->objectName().toStdString();
        // Field 0 of the card and deposit datasets is their generated key, filled on append.
        EXPECT_FALSE(q->field(0).isNull()) << q->objectName().toStdString();  // the generated key
        q->cancel();
        q->close();
    }
    Query* pg = DtmFinanceLink->QPagamento;
    pg->setParam(QStringLiteral("LPGCODIGO"), 0);
    pg->open();
    pg->append();
    const int first = pg->fieldByName(QStringLiteral("LPGCODIGO")).asInteger();
    pg->cancel();
    pg->append();
    // Each append draws a new LPGCODIGO and cancel does not return it. Two appends in a row
    // therefore give consecutive codes, for example 5 then 6, as long as nothing else draws from
    // the same generator.
    EXPECT_EQ(pg->fieldByName(QStringLiteral("LPGCODIGO")).asInteger(), first + 1);
    pg->cancel();
    pg->close();
}

TEST_F(DataModulesTest, PostingLineUpdateReachesOnlyTheLineRead)
{
    SideConnection side(m_finance, test::embeddedParams());
    // Postings 1 and 2 are committed with one line each; only the posting number tells the two
    // lines apart.
    for (int header : {1, 2}) {
        side.exec(QStringLiteral("INSERT INTO FIN_LANCAMENTO (FLCCODIGO, FLCUNIDADE, FCFCODIGO) VALUES (%1, 0, 1)").arg(header));
        // Both postings number their line 1, on the same account and side.
        side.exec(QStringLiteral("INSERT INTO FIN_LANCAMENTO_ITENS (FLICODIGO, FLCCODIGO, FLCUNIDADE, FPCCODIGO, "
                                 "FLITIPO_LANC, FLIVALOR) VALUES (1, %1, 0, '1.01.01', 'D', 10)").arg(header));
    }
    Query* it = DtmFinanceLink->QLancamentoItens;
    // The dataset is opened on posting 2 only. Both lines share number, account and side, so the
    // test passes only if the modify statement keys on the posting as well as on FLICODIGO.
    it->setParam(QStringLiteral("FLCCODIGO"), 2);
    it->setParam(QStringLiteral("FLCUNIDADE"), 0);
    it->setParam(QStringLiteral("FPCCODIGO"), QStringLiteral("1.01.01"));
    it->setParam(QStringLiteral("FLITIPO_LANC"), QStringLiteral("D"));
    it->open();
    ASSERT_EQ(it->recordCount(), 1);
    it->edit();
    it->fieldByName(QStringLiteral("FLIVALOR")).setAsCurrency(Currency::fromCents(2500));
    it->post();
    it->close();
    ASSERT_TRUE(DtmFinanceLink->ComitarFinances());
    // Posting 1 keeps 10.00 (1000 cents), and posting 2 now holds 25.00 (2500 cents).
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT FLIVALOR FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=1")).toCurrency(),
              Currency::fromCents(1000));
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT FLIVALOR FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=2")).toCurrency(),
              Currency::fromCents(2500));
}

TEST_F(DataModulesTest, RecreatingTheSharedConnectionRebindsConsultasAndDados)
{
    Query* c = DtmConsultas->QConsulta;
    c->sql().clear();
    c->sql() << QStringLiteral("SELECT * FROM RDB$DATABASE");
    c->open();
    criarDtmConexao();  // alone: the others follow it
    // Recreating the connection module closes the query module's open dataset. It also points that
    // dataset, and the data module's datasets, at the new connection and transaction.
    EXPECT_FALSE(c->active());
    EXPECT_EQ(c->connection(), DtmConexao->conexao);
    EXPECT_EQ(DtmDados->QProcesso->transaction(), DtmConexao->transacao);
    c->open();
    EXPECT_EQ(c->recordCount(), 1);
    c->close();
    // The data module's process dataset works on the new transaction, and Comitar commits it.
    abrirProcesso(DtmDados->QProcesso, QStringLiteral("20261216"), 1);
    EXPECT_TRUE(DtmDados->QProcesso->isEmpty());
    DtmDados->QProcesso->close();
    EXPECT_TRUE(DtmDados->Comitar());
}

TEST_F(DataModulesTest, UnreadableConfigurationIsReportedAndLeavesTheModuleDisconnected)
{
    // The fixture's modules are freed first, so criarDtmConexao builds the connection module from
    // scratch.
    test::freeDataModules();
    QDir().mkpath(paths::configFile(QStringLiteral("IP.CFG")));  // a folder: exists, cannot be read
    test::ScriptedMessages messages;
    // Reading IP.CFG fails, so exactly one error message names the file. The module is still
    // created, only without a connection.
    criarDtmConexao();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown().front().kind, MessageKind::Error);
    EXPECT_TRUE(messages.lastText().contains(QStringLiteral("IP.CFG")));
    ASSERT_TRUE(DtmConexao);
    EXPECT_FALSE(DtmConexao->conexao->connected());
    // The finance module still reaches its own database.
    messages.clear();
    // The finance module shows one message too, for its registry connection, which reads the same
    // configuration. Its finance connection does not depend on IP.CFG and still connects.
    criarDtmFinanceLink();
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_FALSE(DtmFinanceLink->ConexaoKolvar->connected());
    EXPECT_TRUE(DtmFinanceLink->Conexao->connected());
}

// No database at all: every module exists, disconnected, and nothing is shown.
class UnreachableDatabases : public ::testing::Test {
protected:
    // Modules created by the test are freed here, so the next test starts without them.
    void TearDown() override { test::freeDataModules(); }
    // An empty private root with no configuration files and no databases, so every default path
    // points at nothing.
    test::TempRoot m_root;
};

TEST_F(UnreachableDatabases, ModulesExistDisconnectedAndTheFirstStatementFails)
{
    test::ScriptedMessages messages;
    // The program folder is set only while the modules are created, so the finance module looks
    // for params.ini in the empty root. It falls back to a default path that does not exist. The
    // variable is removed afterwards, not restored.
    qputenv("KOLVAR_PROGRAM_DIR", QFile::encodeName(m_root.path()));
    test::createDataModules();
    qunsetenv("KOLVAR_PROGRAM_DIR");
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_TRUE(DtmConexao && DtmConsultas && DtmDados && DtmCadastros && DtmFinanceLink);
    EXPECT_FALSE(DtmConexao->conexao->connected());
    EXPECT_FALSE(DtmDados->EmTransacao());
    EXPECT_FALSE(DtmCadastros->conexao->connected());
    EXPECT_FALSE(DtmFinanceLink->Conexao->connected());
    EXPECT_FALSE(DtmFinanceLink->ConexaoKolvar->connected());

    // Opening a dataset without a connection raises fb::Error with a message instead of showing
    // anything.
    try {
        abrirProcesso(DtmDados->QProcesso, QStringLiteral("20261216"), 1);
        FAIL() << "expected a database error";
    } catch (const fb::Error& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    Query* f = DtmFinanceLink->QConsulta;
    f->sql().clear();
    f->sql() << QStringLiteral("SELECT * FROM FIN_BANCO ORDER BY FBCNOME");
    EXPECT_THROW(f->open(), fb::Error);
    // The commit calls return false without throwing, while Desfazer throws fb::Error. Neither
    // shows a message, as the last check confirms.
    EXPECT_FALSE(DtmDados->Comitar());
    EXPECT_FALSE(DtmCadastros->Comitar());
    EXPECT_FALSE(DtmFinanceLink->ComitarFinances());
    EXPECT_THROW(DtmDados->Desfazer(), fb::Error);
    EXPECT_TRUE(messages.shown().empty());
}
