// The data modules live exactly as long as their libraries: loading a library
// creates its module (Conexao before Dados, which binds to its connection),
// unloading it frees the module and closes its connections. This program is
// not linked against the data libraries; it loads them as the launcher does.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include "dataset/query.h"
#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "test_databases.h"
#include "untconexao.h"
#include "untdados.h"
#include "untfinancelink.h"

using namespace kolvar;

namespace {

// Attachments to the database other than the asking one (system ones aside),
// in a fresh snapshot of the monitoring tables.
int otherAttachments(fb::Connection& side)
{
    fb::Transaction t(&side, fb::systemTransactionParams());
    t.start();
    fb::Statement st(&side, &t);
    st.sql() << QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                               "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
    st.open();
    const int n = st.fetch() ? st.value(0).toInt() : -1;
    st.close();
    t.commit();
    return n;
}

template <typename T>
T* global(void* library, const char* name)
{
    void* symbol = dlsym(library, name);
    return symbol ? *static_cast<T**>(symbol) : nullptr;
}

}  // namespace

TEST(DataModuleLifetime, CreatedWhenTheLibraryLoadsAndFreedWhenItUnloads)
{
    test::TestDatabases databases;  // where the modules look without configuration
    fb::Connection side(databases.registry(), databases.params());
    side.connect();
    ASSERT_EQ(otherAttachments(side), 0);

    void* dados = dlopen(KOLVAR_DADOS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(dados) << dlerror();
    TDtmConexao* conexao = global<TDtmConexao>(dados, "DtmConexao");
    TDtmDados* dadosModule = global<TDtmDados>(dados, "DtmDados");
    ASSERT_TRUE(conexao);
    ASSERT_TRUE(dadosModule);
    EXPECT_TRUE(conexao->conexao->connected());
    // Dados was created after Conexao and runs on its connection and transaction.
    EXPECT_EQ(dadosModule->QProcesso->connection(), conexao->conexao);
    EXPECT_EQ(dadosModule->QProcesso->transaction(), conexao->transacao);
    EXPECT_EQ(otherAttachments(side), 1);

    void* financeLink = dlopen(KOLVAR_FINANCELINK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(financeLink) << dlerror();
    TDtmFinanceLink* link = global<TDtmFinanceLink>(financeLink, "DtmFinanceLink");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->Conexao->connected());
    EXPECT_EQ(otherAttachments(side), 2);  // its private registry connection

    EXPECT_EQ(dlclose(financeLink), 0);
    EXPECT_EQ(otherAttachments(side), 1);
    EXPECT_EQ(dlclose(dados), 0);  // Dados, then Conexao
    EXPECT_EQ(otherAttachments(side), 0);
}
