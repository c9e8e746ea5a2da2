#include "processolido.h"

#include <algorithm>
#include <tuple>

#include "fb/statement.h"

namespace kolvar::gravacao {

bool OrcamentoLido::operator<(const OrcamentoLido& o) const
{
    // Items are ordered by code, then by the raw shop and client amounts, so two readings holding
    // the same rows sort identically and compare equal as vectors.
    return std::make_tuple(item, loja.raw(), cliente.raw()) < std::make_tuple(o.item, o.loja.raw(), o.cliente.raw());
}

bool ProcessoLido::operator==(const ProcessoLido& o) const
{
    // Equality ignores ProcessoData, ProcessoNro and lido; only the four groups that Diferencas
    // checks count.
    return Diferencas(*this, o).isEmpty();
}

const QStringList& ColunasComplemento()
{
    // This order is both the SELECT's column order and the order of the values kept in
    // complemento, so a reading compares column by column only against another reading taken with
    // the same list.
    static const QStringList colunas = {
        QStringLiteral("LCODATA_DUT"),        QStringLiteral("LCODATA_VISTORIA"),
        QStringLiteral("LCODATA_INMETRO"),    QStringLiteral("LCOVALOR"),
        QStringLiteral("LCODATA"),            QStringLiteral("LCODATA_AGENDA1"),
        QStringLiteral("LCODATA_AGENDA2"),    QStringLiteral("LCODATA_AGENDA3"),
        QStringLiteral("LCODATA_AGENDA4"),    QStringLiteral("LCOCREDITO_CLIENTE"),
        QStringLiteral("LCOCREDITO_LOJA"),    QStringLiteral("LCODEBITO_CLIENTE"),
        QStringLiteral("LCODEBITO_LOJA"),     QStringLiteral("LCODATA_COMISSAO_LOJA"),
    };
    return colunas;
}

ProcessoLido LerProcesso(fb::Connection& conexao, fb::Transaction& transacao, const QString& data, int nro)
{
    ProcessoLido lido;
    lido.ProcessoData = data;
    lido.ProcessoNro = nro;
    lido.lido = true;

    fb::Statement st(&conexao, &transacao);
    const auto abrir = [&](const QString& sql, const char* prefixo) {
        // One statement serves all four queries, so the previous one is closed before its SQL is
        // replaced.
        st.close();
        // With the prefix "LCO" the condition reads "WHERE LCOPROCESSO_DATA = :DATA AND
        // LCOPROCESSO_NRO = :NRO"; each table names its key columns with its own prefix.
        st.sql().setText(sql + QStringLiteral(" WHERE %1PROCESSO_DATA = :DATA AND %1PROCESSO_NRO = :NRO")
                                   .arg(QLatin1String(prefixo)));
        st.setParam(QStringLiteral("DATA"), data);
        st.setParam(QStringLiteral("NRO"), nro);
        st.open();
    };

    abrir(QStringLiteral("SELECT ") + ColunasComplemento().join(QStringLiteral(", ")) +
              QStringLiteral(" FROM LCRENAVAM_COMPLEMENTO"),
          "LCO");
    // Only the first row is taken; with no row, temComplemento stays false and complemento stays
    // empty.
    if (st.fetch()) {
        lido.temComplemento = true;
        lido.complemento = st.row();
    }
    abrir(QStringLiteral("SELECT LROBSERVACAO FROM LCRENAVAM"), "LR");
    if (st.fetch()) {
        lido.temProcesso = true;
        lido.observacao = st.value(0).toString();
    }
    abrir(QStringLiteral("SELECT LORORCAMENTO, LORVALOR_LOJA, LORVALOR_CLIENTE FROM LCRENAVAM_ORCAMENTO"), "LOR");
    while (st.fetch())
        lido.orcamento.push_back({st.value(0).toInt(), st.value(1).toCurrency(), st.value(2).toCurrency()});
    abrir(QStringLiteral("SELECT LPGCODIGO FROM LCRENAVAM_PAGAMENTO"), "LPG");
    while (st.fetch())
        lido.pagamentos.push_back(st.value(0).toInt());
    st.close();

    // Sorting makes the comparison independent of the order in which the database returns the
    // rows.
    std::sort(lido.orcamento.begin(), lido.orcamento.end());
    std::sort(lido.pagamentos.begin(), lido.pagamentos.end());
    return lido;
}

QStringList Diferencas(const ProcessoLido& antes, const ProcessoLido& agora)
{
    QStringList diferencas;
    if (antes.temComplemento != agora.temComplemento || antes.complemento != agora.complemento)
        diferencas << QStringLiteral("complemento");
    if (antes.temProcesso != agora.temProcesso || antes.observacao != agora.observacao)
        diferencas << QStringLiteral("observação");
    // Both sides come sorted from LerProcesso, so any added, removed or changed budget row makes
    // the vectors differ.
    if (antes.orcamento != agora.orcamento)
        diferencas << QStringLiteral("orçamento");
    if (antes.pagamentos != agora.pagamentos)
        diferencas << QStringLiteral("pagamentos");
    return diferencas;
}

}  // namespace kolvar::gravacao
