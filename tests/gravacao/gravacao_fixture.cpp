/*
 * Supports the save tests: linhas runs one query on its own embedded connection and transaction
 * and returns every row, and the readers lancamentos, orcamentoGravado and historicoAcesso build
 * on it, so they see only committed data. GravacaoTest::SetUp seeds the process row with
 * observation 'ANTES' after the base data modules are up, then creates the scripted messages and
 * the save object; valores gives the screen values of that process with a changed observation.
 * TearDown destroys the save object and the messages before the base teardown.
 */
#include "gravacao_fixture.h"

#include "fb/connection.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "untdados.h"
#include "untfinancelink.h"

namespace kolvar::test {

std::vector<std::vector<fb::Value>> linhas(const QString& banco, const QString& sql)
{
    // A connection per call, so the query sees only what other connections have committed.
    fb::Connection c(banco, embeddedParams());
    c.connect();
    fb::Transaction t(&c, {"read_committed", "rec_version", "nowait"});
    t.start();
    std::vector<std::vector<fb::Value>> resultado;
    {
        fb::Statement st(&c, &t);
        st.sql().setText(sql);
        st.open();
        while (st.fetch())
            resultado.push_back(st.row());
    }
    t.commit();
    return resultado;
}

// Sums the items of type "D" only; creditos sums "C", so a balanced entry has equal totals and
// other types count in neither.
Currency LancamentoLido::debitos() const
{
    Currency total;
    for (const Item& i : itens)
        if (i.tipo == QLatin1String("D"))
            total += i.valor;
    return total;
}

Currency LancamentoLido::creditos() const
{
    Currency total;
    for (const Item& i : itens)
        if (i.tipo == QLatin1String("C"))
            total += i.valor;
    return total;
}

void GravacaoTest::SetUp()
{
    DataModulesTest::SetUp();
    SideConnection registro(m_registry, embeddedParams());
    registro.exec(QStringLiteral("INSERT INTO LCRENAVAM (LRPROCESSO_DATA, LRPROCESSO_NRO, LRFICHA, "
                                 "LRCODPROPRIETARIO, LRLOJA, LROBSERVACAO) VALUES ('%1', %2, 345, 123, 45, 'ANTES')")
                      .arg(QLatin1String(kData))
                      .arg(kNro));
    m_mensagens = std::make_unique<ScriptedMessages>();
    m_gravacao = std::make_unique<gravacao::FichaGravacao>();
    // The browse callback only counts its calls, letting tests check how often the save invoked
    // it.
    m_browse = [this] { ++m_entradasEmBrowse; };
}

void GravacaoTest::TearDown()
{
    m_gravacao.reset();
    m_mensagens.reset();
    DataModulesTest::TearDown();
}

gravacao::FichaValores GravacaoTest::valores()
{
    gravacao::FichaValores v;
    v.ProcessoData = QString::fromLatin1(kData);
    v.ProcessoNro = kNro;
    v.estado = gravacao::EstadoEdicao::Alteracao;
    v.edtObservacao = QStringLiteral("DEPOIS");
    v.LblProcesso = QStringLiteral("20240315.7");
    v.LblFicha = QStringLiteral("345");
    v.Placa = QStringLiteral("ABC1234");
    v.CodProprietario = 123;
    v.NomeProprietario = QStringLiteral(" JOSÉ DA SILVA ");
    v.CodLoja = 45;
    v.NomeLoja = QStringLiteral("LOJA CENTRO ");
    v.Usuario = QStringLiteral("MARIA");
    // Points at a fixture member, so the values must not outlive the fixture.
    v.PgtoCodigos = &m_pgtoCodigos;
    return v;
}

// loja and cliente go into the SQL as raw text, so they must be numeric literals such as "0" or
// "30".
void GravacaoTest::gravarItem(int lorCodigo, int item, const char* loja, const char* cliente)
{
    SideConnection registro(m_registry, embeddedParams());
    registro.exec(QStringLiteral("INSERT INTO LCRENAVAM_ORCAMENTO (LORCODIGO, LORPROCESSO_DATA, LORPROCESSO_NRO, "
                                 "LORORCAMENTO, LORVALOR_LOJA, LORVALOR_CLIENTE) VALUES (%1, '%2', %3, %4, %5, %6)")
                      .arg(lorCodigo)
                      .arg(QLatin1String(kData))
                      .arg(kNro)
                      .arg(item)
                      .arg(QLatin1String(loja), QLatin1String(cliente)));
}

void GravacaoTest::fecharTela()
{
    // Rolls back whatever the screen left open, the finance transaction first, then the data
    // transaction.
    if (DtmFinanceLink->Transacao->active())
        DtmFinanceLink->DesfazerFinances();
    if (DtmDados->EmTransacao())
        DtmDados->Desfazer();
}

std::vector<LancamentoLido> GravacaoTest::lancamentos()
{
    std::vector<LancamentoLido> lidos;
    for (const auto& c : linhas(m_finance, QStringLiteral("SELECT FLCCODIGO, FLCHISTORICO, FLCPROVISINADA, "
                                                           "FLCAUTORIZADO, FLCUNIDADE, FCFCODIGO FROM FIN_LANCAMENTO "
                                                           "ORDER BY FLCCODIGO"))) {
        LancamentoLido l;
        l.codigo = c[0].toInt();
        l.historico = c[1].toString();
        l.provisionada = c[2].toString();
        l.autorizado = c[3].toString();
        // Every entry is expected in unit 0 and with FCFCODIGO 1; EXPECT rather than ASSERT lets
        // the reading go on.
        EXPECT_EQ(c[4].toInt(), 0);
        EXPECT_EQ(c[5].toInt(), 1);
        // One more query per entry, its items ordered by FLICODIGO.
        for (const auto& i : linhas(m_finance, QStringLiteral("SELECT FLICODIGO, FPCCODIGO, FLITIPO_LANC, FLIVALOR, "
                                                               "FLCUNIDADE FROM FIN_LANCAMENTO_ITENS WHERE FLCCODIGO=%1 "
                                                               "ORDER BY FLICODIGO")
                                                    .arg(l.codigo))) {
            l.itens.push_back({i[0].toInt(), i[1].toString(), i[2].toString(), i[3].toCurrency()});
            EXPECT_EQ(i[4].toInt(), 0);
        }
        lidos.push_back(l);
    }
    return lidos;
}

std::vector<std::vector<fb::Value>> GravacaoTest::orcamentoGravado()
{
    return linhas(m_registry, QStringLiteral("SELECT LORORCAMENTO, LORVALOR_LOJA, LORVALOR_CLIENTE FROM "
                                             "LCRENAVAM_ORCAMENTO WHERE LORPROCESSO_DATA='%1' AND LORPROCESSO_NRO=%2 "
                                             "ORDER BY LORORCAMENTO")
                                  .arg(QLatin1String(kData))
                                  .arg(kNro));
}

QString GravacaoTest::historicoAcesso()
{
    const auto r = linhas(m_registry, QStringLiteral("SELECT LAHISTORICO FROM LCRENAVAM_ACESSO WHERE "
                                                     "LAPROCESSO_DATA='%1' AND LAPROCESSO_NRO=%2")
                                          .arg(QLatin1String(kData))
                                          .arg(kNro));
    // With no access row the history is the empty string.
    return r.empty() ? QString() : r.front().front().toString();
}

}  // namespace kolvar::test
