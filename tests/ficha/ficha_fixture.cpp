/*
 * Gives each Ficha test its own registry and finance databases plus helpers to fill and read them.
 * SetUpTestSuite builds one template pair in a temporary folder and seeds it; SetUp copies that
 * pair into the test's root, opens a Banco on each copy and creates the data modules; TearDown
 * frees the screen first, then the data modules in reverse order. Banco runs every statement in a
 * short transaction of its own and commits it, so rows written by processo, orcamentoGravado,
 * pagamento and guia are already committed when abrir builds the screen on the data modules.
 */
#include "ficha_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "paths.h"
#include "schema/schema.h"
#include "untcadastros.h"
#include "untconexao.h"
#include "untconsultas.h"
#include "untdados.h"
#include "untficha.h"
#include "untfinancelink.h"

namespace kolvar::test {

namespace {
// The one connection parameter used both to create the template databases and to open every Banco.
const QStringList kEmbutido = {QStringLiteral("user_name=SYSDBA")};
}

// Connects at once, so a Banco that exists is always attached.
Banco::Banco(const QString& databaseName) : m_connection(std::make_unique<fb::Connection>(databaseName, kEmbutido))
{
    m_connection->connect();
}

Banco::~Banco() = default;

void Banco::exec(const QString& sql)
{
    // read_committed with rec_version sees whatever other connections have committed, and nowait
    // makes a lock conflict fail at once instead of waiting.
    fb::Transaction t(m_connection.get(), {"read_committed", "rec_version", "nowait"});
    t.start();
    {
        fb::Statement st(m_connection.get(), &t);
        st.sql().setText(sql);
        st.execute();
    }
    t.commit();
}

fb::Value Banco::scalar(const QString& sql)
{
    fb::Transaction t(m_connection.get(), {"read_committed", "rec_version", "nowait"});
    t.start();
    fb::Value v;
    {
        fb::Statement st(m_connection.get(), &t);
        st.sql().setText(sql);
        st.open();
        // Only the first column of the first row is read; with no rows the default-constructed
        // Value is returned.
        if (st.fetch())
            v = st.value(0);
        st.close();
    }
    t.commit();
    return v;
}

// Rows come back in the query's own order; no rows gives an empty vector.
std::vector<std::vector<fb::Value>> Banco::linhas(const QString& sql)
{
    fb::Transaction t(m_connection.get(), {"read_committed", "rec_version", "nowait"});
    t.start();
    std::vector<std::vector<fb::Value>> resultado;
    {
        fb::Statement st(m_connection.get(), &t);
        st.sql().setText(sql);
        st.open();
        while (st.fetch())
            resultado.push_back(st.row());
        st.close();
    }
    t.commit();
    return resultado;
}

namespace {
// Creating a database from the schema takes seconds; every test starts from
// its own copy of one pair made empty-but-for-the-catalogs at the first test.
QTemporaryDir* modelos = nullptr;
}  // namespace

void FichaTest::SetUpTestSuite()
{
    // The templates are built once per process; later suites using this fixture copy the same
    // pair.
    if (modelos)
        return;
    modelos = new QTemporaryDir;
    const QString reg = modelos->filePath(QStringLiteral("DB_KOLVAR.GDB"));
    const QString fin = modelos->filePath(QStringLiteral("DB_QUORVO.FDB"));
    schema::createRegistryDatabase(reg, kEmbutido);
    schema::createFinanceDatabase(fin, kEmbutido);
    Banco banco(reg);
    cadastrosBasicos(banco);
}

void FichaTest::SetUp()
{
    // Set before the paths below are built, so the Windows-style locations resolve inside this
    // test's own root.
    qputenv("KOLVAR_PROGRAM_DIR", QFile::encodeName(m_root.path()));
    m_registry = paths::windowsFolder(QStringLiteral("C:\\ZELQUA\\KOLVAR")) + QStringLiteral("/DB_KOLVAR.GDB");
    m_finance = paths::windowsFile(QStringLiteral("C:\\ZELQUA\\Quorvo\\DB_QUORVO.FDB"));
    QDir().mkpath(QFileInfo(m_registry).path());
    QDir().mkpath(QFileInfo(m_finance).path());
    // QFile::copy does not overwrite, so an existing file or a failed copy stops SetUp here.
    ASSERT_TRUE(QFile::copy(modelos->filePath(QStringLiteral("DB_KOLVAR.GDB")), m_registry));
    ASSERT_TRUE(QFile::copy(modelos->filePath(QStringLiteral("DB_QUORVO.FDB")), m_finance));
    m_reg = std::make_unique<Banco>(m_registry);
    m_fin = std::make_unique<Banco>(m_finance);
    // Created only after both copies exist, because the data modules connect to these files.
    criarDtmConexao();
    criarDtmConsultas();
    criarDtmDados();
    criarDtmCadastros();
    criarDtmFinanceLink();
    m_msgs = std::make_unique<ScriptedMessages>();
}

void FichaTest::TearDown()
{
    // The screen goes first because it still uses the data modules freed next.
    m_ficha.reset();
    liberarDtmFinanceLink();
    liberarDtmCadastros();
    liberarDtmDados();
    liberarDtmConsultas();
    liberarDtmConexao();
    m_reg.reset();
    m_fin.reset();
    m_msgs.reset();
}

void FichaTest::cadastrosBasicos(Banco& banco)
{
    banco.exec(QStringLiteral("INSERT INTO CDUSUARIO (USCODIGO, USNOME) VALUES (1, 'MARIA DO BALCAO')"));
    banco.exec(QStringLiteral("INSERT INTO CDLOJA (LJCODIGO, LJNOME) VALUES (5, 'AUTO CENTRO LESTE')"));
    const char* itens[] = {"TRANSFERENCIA", "LICENCIAMENTO", "VISTORIA", "PLACA", "LACRACAO", "DESPACHANTE"};
    for (int i = 0; i < 6; ++i)
        banco.exec(QStringLiteral("INSERT INTO CDORCAMENTO (ORCODIGO, ORDESCRICAO, ORCOD_PLANO_CONTAS) "
                                   "VALUES (%1, '%2', '6.01.%3')")
                        .arg(i + 1)
                        .arg(QString::fromLatin1(itens[i]))
                        .arg(i + 1, 2, 10, QLatin1Char('0')));
    // Service 3's standard budget, positions out of code order.
    banco.exec(QStringLiteral("INSERT INTO CDORCAMENTO_PADRAO VALUES (4, 3, 2)"));
    banco.exec(QStringLiteral("INSERT INTO CDORCAMENTO_PADRAO VALUES (2, 3, 1)"));
    banco.exec(QStringLiteral("INSERT INTO CDORCAMENTO_PADRAO VALUES (6, 3, 3)"));
    banco.exec(QStringLiteral("INSERT INTO CDORCAMENTO_PADRAO VALUES (1, 4, 1)"));
    banco.exec(QStringLiteral("INSERT INTO CDPROPRIETARIO (PROCODIGO, PRONOME, PROCPF_CNPJ) "
                               "VALUES (10, 'JOAO DA SILVA', '52998224725')"));
    banco.exec(QStringLiteral("INSERT INTO CDVEICULO (VEICHASSI, VEIPLACA) VALUES ('9BWZZZ377VT004251', 'KLV1A23')"));
    // A second vehicle with no plate.
    banco.exec(QStringLiteral("INSERT INTO CDVEICULO (VEICHASSI, VEIPLACA) VALUES ('9BWZZZ377VT000000', NULL)"));
}

void FichaTest::processo(const Processo& p)
{
    // Values are pasted into the SQL text as given; loja is already SQL text, so "NULL" goes in
    // unquoted.
    m_reg->exec(QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO, LRFICHA, LRUSOFORMULARIO, "
                               "LRCHASSI, LRCODPROPRIETARIO, LRLOJA, LROBSERVACAO) "
                               "VALUES ('%1', %2, %3, %4, '%5', %6, %7, '%8')")
                    .arg(p.data)
                    .arg(p.nro)
                    .arg(p.ficha)
                    .arg(p.servico)
                    .arg(p.chassi)
                    .arg(p.proprietario)
                    .arg(p.loja)
                    .arg(p.observacao));
}

void FichaTest::orcamentoGravado(const Processo& p, int item, const QString& loja, const QString& cliente)
{
    // The row key comes from the generator; loja and cliente are SQL literals such as "0" and
    // "100".
    m_reg->exec(QStringLiteral("INSERT INTO LCRENAVAM_ORCAMENTO (LORCODIGO, LORPROCESSO_DATA, LORPROCESSO_NRO, "
                               "LORORCAMENTO, LORVALOR_LOJA, LORVALOR_CLIENTE) "
                               "VALUES (gen_id(GEN_LCRENAVAM_ORCAMENTO, 1), '%1', %2, %3, %4, %5)")
                    .arg(p.data)
                    .arg(p.nro)
                    .arg(item)
                    .arg(loja, cliente));
}

void FichaTest::pagamento(const Processo& p, int codigo, const QString& tipo, const QString& valor, int posting,
                          const QString& tipoLancamento, const QString& autorizado, const QString& estorno,
                          const QString& recurso)
{
    // codigo fills both %1 places, so codigo 7 also gives the history 'PGTO 7'; arg(valor, tipo)
    // fills %4 and %5, and a posting of zero or less stores NULL.
    m_reg->exec(QStringLiteral("INSERT INTO LCRENAVAM_PAGAMENTO (LPGCODIGO, LPGPROCESSO_DATA, LPGPROCESSO_NRO, "
                               "LPGHISTORICO, LPGVALOR, LPGUSUARIO, LPGCADASTRO, LPGTIPO, LPGFINANCEIRO) "
                               "VALUES (%1, '%2', %3, 'PGTO %1', %4, 'MARIA DO BALCAO', '2026-12-01 10:30:00', '%5', %6)")
                    .arg(codigo)
                    .arg(p.data)
                    .arg(p.nro)
                    .arg(valor, tipo)
                    .arg(posting > 0 ? QString::number(posting) : QStringLiteral("NULL")));
    // The finance posting takes the same number as LPGFINANCEIRO; estorno goes in unquoted, so the
    // default "NULL" is an SQL null.
    if (posting > 0)
        m_fin->exec(QStringLiteral("INSERT INTO FIN_LANCAMENTO (FLCCODIGO, FLCUNIDADE, FLCDATA, FLCHISTORICO, FCFCODIGO, "
                                   "FLCTIPO_LANCAMENTO, FLCAUTORIZADO, FLCESTORNO, FLCTIPO_RECURSO) "
                                   "VALUES (%1, 0, '2026-12-01', 'PGTO', 1, '%2', '%3', %4, '%5')")
                        .arg(posting)
                        .arg(tipoLancamento, autorizado, estorno, recurso));
}

void FichaTest::guia(const Processo& p, int indice, const QString& servico, const QString& valor)
{
    // servico and valor are SQL literals, pasted unquoted.
    m_reg->exec(QStringLiteral("INSERT INTO LCRENAVAM_BANCO (LB_INDICE, LBPROCESSO_DATA, LBPROCESSO_NRO, "
                               "LBSERVICO_DETRAN, LBVALOR_GUIA) VALUES (%1, '%2', %3, %4, %5)")
                    .arg(indice)
                    .arg(p.data)
                    .arg(p.nro)
                    .arg(servico, valor));
}

TFrmFicha* FichaTest::abrir(const QString& data, int nro, int usuario)
{
    // Assigning here destroys any screen a previous abrir left open.
    m_ficha = std::make_unique<TFrmFicha>();
    m_ficha->SetProcessoData(data);
    m_ficha->SetProcessoNro(nro);
    m_ficha->SetCodUsuario(usuario);
    m_ficha->show();
    // EXPECT rather than ASSERT: a window that never becomes active is reported, and the test
    // still gets the screen, which m_ficha keeps owning.
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_ficha.get()));
    return m_ficha.get();
}

}  // namespace kolvar::test
