// The Ficha's payment rows (ListaPagamentos): the list, its five per-row
// lists and the sums by side stay in step row by row; an act's changes not
// confirmed are taken back whole; the rows an act read stay as it read them.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "listapagamentos.h"

namespace kolvar::test {
namespace {

using ficha::ListaPagamentos;
using pagamentos::Pagamento;

Pagamento linha(const char* es, const char* agente, int64_t reais, int n)
{
    Pagamento p;
    p.data = QStringLiteral("16/12/2026");
    p.es = QString::fromLatin1(es);
    p.agente = QString::fromLatin1(agente);
    p.historico = QStringLiteral("KLV1A23 %1").arg(n);
    p.usuario = QStringLiteral("MARIA DO BALCAO");
    p.recurso = QStringLiteral("DIN");
    p.valor = Currency::fromReais(reais);
    p.codigo = QString::number(n);
    p.lancamento = QString::number(100 + n);
    return p;
}

// Everything the list holds, row by row: the row, its five entries and its
// seven columns; then the sums.
QStringList retrato(const ListaPagamentos& l, const QTreeWidget& arvore)
{
    QStringList r;
    for (int i = 0; i < l.quantidade(); ++i) {
        const Pagamento& p = l.linha(i);
        QStringList c = {p.data, p.es, p.agente, p.historico, p.usuario, p.recurso, p.textoValor(),
                         p.codigo, p.estorno, p.lancamento, p.autorizado, p.estornavel,
                         l.PgtoCodigos().value(i), l.PgtoEstornos().value(i), l.PgtoLancamentos().value(i),
                         l.PgtoAutorizados().value(i), l.PgtoEstornaveis().value(i)};
        if (const QTreeWidgetItem* item = arvore.topLevelItem(i))
            for (int k = 0; k < 7; ++k)
                c << item->text(k);
        r << c.join(QLatin1Char('|'));
    }
    r << QStringLiteral("listas %1 %2 %3 %4 %5 itens %6")
             .arg(l.PgtoCodigos().size())
             .arg(l.PgtoEstornos().size())
             .arg(l.PgtoLancamentos().size())
             .arg(l.PgtoAutorizados().size())
             .arg(l.PgtoEstornaveis().size())
             .arg(arvore.topLevelItemCount());
    r << QStringLiteral("loja %1 cliente %2").arg(l.recebidoLoja().raw()).arg(l.recebidoCliente().raw());
    // The balance a receipt counts for each agent the rows name (and one they
    // do not), kept by the list, against the count over every row.
    for (const char* agente : {"LOJA", "CLIENTE", "loja", "DESPACHANTE"}) {
        const QString a = QString::fromLatin1(agente);
        const Currency guardado = l.saldoDoAgente(a), contado = pagamentos::SaldoDoLado(l.linhas(), a);
        r << QStringLiteral("saldo %1 %2").arg(a).arg(guardado.raw());
        EXPECT_EQ(guardado, contado) << agente;
    }
    return r;
}

std::string texto(const QStringList& r)
{
    return r.join(QLatin1Char('\n')).toStdString();
}

class ListaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_arvore.setColumnCount(7);
        m_lista.usarLista(&m_arvore);
    }
    QTreeWidget m_arvore;
    ListaPagamentos m_lista;
};

// Rows added one at a time, as receipts add them, to a list that already
// holds many: every list in step, the sums exact.
TEST_F(ListaTest, UmaLinhaDeCadaVezEmListaGrande)
{
    std::vector<Pagamento> carga;
    for (int i = 0; i < 300; ++i)
        carga.push_back(linha("E", i % 3 ? "CLIENTE" : "LOJA", 10, i));
    m_lista.adicionar(carga);
    for (int i = 300; i < 430; ++i)
        m_lista.adicionar(linha(i % 2 ? "E" : "S", i % 2 ? "CLIENTE" : "LOJA", i % 2 ? 7 : -3, i));
    ASSERT_EQ(m_lista.quantidade(), 430);
    const QStringList r = retrato(m_lista, m_arvore);
    EXPECT_EQ(m_lista.saldoDoAgente(QStringLiteral("LOJA")), Currency::fromReais(1000 - 195));
    EXPECT_EQ(r.at(430).toStdString(), "listas 430 430 430 430 430 itens 430");
    EXPECT_EQ(r.at(429).toStdString(),
              "16/12/2026|E|CLIENTE|KLV1A23 429|MARIA DO BALCAO|DIN|7,00|429|0|529|N|S|429|0|529|N|S|"
              "16/12/2026|E|CLIENTE|KLV1A23 429|MARIA DO BALCAO|DIN|7,00");
    // Shop: 100 loaded rows of 10,00 and 65 of -3,00; client: 200 of 10,00 and 65 of 7,00.
    EXPECT_EQ(m_lista.recebidoLoja(), Currency::fromReais(1000 - 195));
    EXPECT_EQ(m_lista.recebidoCliente(), Currency::fromReais(2000 + 455));

    // Rows of another agent text and amounts in fractions of a cent (as a
    // legacy row may hold) count apart, rounded as shown; a removed row leaves
    // its agent's balance.
    Pagamento estranha = linha("E", "loja", 0, 430);
    estranha.valor = Currency::fromRaw(123456);  // 12,3456: shown 12,35
    m_lista.adicionar(estranha);
    Pagamento saida = linha("S", "DESPACHANTE", -5, 431);
    m_lista.adicionar(saida);
    retrato(m_lista, m_arvore);
    EXPECT_EQ(m_lista.saldoDoAgente(QStringLiteral("loja")), Currency::fromCents(1235));
    EXPECT_EQ(m_lista.saldoDoAgente(QStringLiteral("DESPACHANTE")), Currency::fromReais(-5));
    m_lista.remover(430);
    m_lista.remover(0);
    retrato(m_lista, m_arvore);
    EXPECT_EQ(m_lista.saldoDoAgente(QStringLiteral("loja")), Currency());
    m_lista.limpar();
    EXPECT_EQ(m_lista.saldoDoAgente(QStringLiteral("CLIENTE")), Currency());
}

// An act that does not confirm leaves the list as it was, however many
// changes it made; one that confirms keeps them. The rows an act read before
// (ValoresFicha::pagamentos) are neither changed nor taken back.
TEST_F(ListaTest, AlteracaoSemConfirmarVoltaInteiraELinhasLidasFicamComoForamLidas)
{
    m_lista.adicionar({linha("E", "CLIENTE", 100, 1), linha("E", "LOJA", 50, 2), linha("S", "CLIENTE", -20, 3)});
    const QStringList inicio = retrato(m_lista, m_arvore);
    const pagamentos::LinhasPagamento lidas = m_lista.compartilhadas();

    {
        ListaPagamentos::Alteracao alteracao(m_lista);
        m_lista.marcarEstornado(0);
        m_lista.adicionar(linha("S", "CLIENTE", -100, 4));
        m_lista.remover(1);
        m_lista.marcarGravado(0, QStringLiteral("77"));
        EXPECT_NE(texto(retrato(m_lista, m_arvore)), texto(inicio));
    }
    EXPECT_EQ(texto(retrato(m_lista, m_arvore)), texto(inicio));

    {
        ListaPagamentos::Alteracao alteracao(m_lista);
        m_lista.marcarEstornado(0);
        m_lista.adicionar(linha("S", "CLIENTE", -100, 4));
        alteracao.confirmar();
    }
    ASSERT_EQ(m_lista.quantidade(), 4);
    EXPECT_EQ(m_lista.linha(0).estornavel, QStringLiteral("N"));
    EXPECT_EQ(m_lista.PgtoEstornaveis().at(0), QStringLiteral("N"));
    EXPECT_EQ(m_lista.recebidoCliente(), Currency::fromReais(-20));
    const QStringList agora = retrato(m_lista, m_arvore);
    EXPECT_EQ(agora.at(4).toStdString(), "listas 4 4 4 4 4 itens 4");

    ASSERT_EQ(lidas.size(), 3u);
    EXPECT_EQ(lidas[0].estornavel, QStringLiteral("S"));
    EXPECT_EQ(lidas[2].valor, Currency::fromReais(-20));

    // An act that changed nothing takes nothing back.
    {
        ListaPagamentos::Alteracao alteracao(m_lista);
    }
    EXPECT_EQ(texto(retrato(m_lista, m_arvore)), texto(agora));
}

}  // namespace
}  // namespace kolvar::test
