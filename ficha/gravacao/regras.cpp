/*
 * Works out the budget postings and payment values that a ficha save needs, without touching the
 * database. PlanejarOrcamento matches the budget items on screen with the stored rows by item
 * code. It returns the rows to delete and to write, plus the movements to cancel (estorno) and to
 * charge (caixa). TotalLoja and TotalCliente add up one side of such movements, and the posting
 * histories are built from the process, ficha and plate captions.
 */
#include "regras.h"

#include <algorithm>

#include "formato.h"
#include "untfuncoes.h"

namespace kolvar::gravacao {

static QString historico(const QString& inicio, const QString& processo, const QString& ficha,
                         const QString& placa)
{
    const QString texto = inicio + processo + QStringLiteral(" FC ") + ficha + QLatin1Char(' ') + placa;
    // The text is cut to kTamanhoHistoricoLancamento characters, so a long caption loses the end
    // of the plate first.
    return texto.left(kTamanhoHistoricoLancamento);
}

QString HistoricoOrcamento(const QString& processo, const QString& ficha, const QString& placa)
{
    return historico(QStringLiteral("ORÇAMENTO PROC "), processo, ficha, placa);
}

QString HistoricoCancelamento(const QString& processo, const QString& ficha, const QString& placa)
{
    return historico(QStringLiteral("CANCELAMENTO SERVIÇOS PROC "), processo, ficha, placa);
}

PlanoOrcamento PlanejarOrcamento(const std::vector<ItemGravado>& gravados,
                                 const std::vector<ItemTela>& tela)
{
    const Currency zero;
    // The stored amounts have cents; comparing and posting in cents keeps
    // every posting's lines adding up to the cent once the database rounds them.
    std::vector<ItemTela> itens;
    itens.reserve(tela.size());
    for (const ItemTela& i : tela) {
        // A negative amount on any item throws before any plan is built.
        if (i.loja.isNegative() || i.cliente.isNegative())
            throw ErroConversao(QStringLiteral("Valor inválido"));
        itens.push_back({i.codigo, i.loja.roundedToCents(), i.cliente.roundedToCents()});
    }

    auto naTela = [&](int orcamento) {
        for (const ItemTela& i : itens)
            if (i.codigo == orcamento)
                return true;
        return false;
    };

    PlanoOrcamento plano;
    std::vector<const ItemGravado*> restantes;
    for (const ItemGravado& g : gravados) {
        if (naTela(g.orcamento)) {
            restantes.push_back(&g);
            continue;
        }
        plano.removidos.push_back(g.lorCodigo);
        // A stored item missing from the screen is always deleted, but it is cancelled only when
        // it held money.
        if (g.loja + g.cliente > zero)
            plano.estorno.push_back({ContaItem(g.orcamento), g.loja, g.cliente});
    }

    for (const ItemTela& i : itens) {
        const ItemGravado* g = nullptr;
        for (const ItemGravado* r : restantes)
            if (r->orcamento == i.codigo) {
                g = r;
                break;
            }
        const Currency soma = i.loja + i.cliente;
        if (!g) {
            // Code 0 marks a row to insert; the item is charged only when its total is above zero.
            plano.gravacoes.push_back({0, i.codigo, i.loja, i.cliente});
            if (soma > zero)
                plano.caixa.push_back({ContaItem(i.codigo), i.loja, i.cliente});
            continue;
        }
        // An item with unchanged amounts is left out of gravacoes entirely, so its row is not
        // rewritten.
        if (g->loja == i.loja && g->cliente == i.cliente)
            continue;
        // When the new total is zero, the item gets no cancellation, no charge and no row write.
        if (!(soma > zero))
            continue;
        if (g->loja + g->cliente > zero) {
            // Example: stored shop 100, client 0; on screen shop 150, client 20. Estorno gets shop
            // 100 and client 0 (total 100, kept). Caixa gets shop 150 and client 20.
            Movimento estorno{ContaItem(g->orcamento), std::nullopt, std::nullopt};
            if (g->loja != i.loja)
                estorno.loja = g->loja;
            if (g->cliente != i.cliente)
                estorno.cliente = g->cliente;
            // The side that changed from 0 has nothing to cancel: a movement
            // of 0,00 would post a line, or a whole posting, carrying no money.
            if (estorno.total() > zero)
                plano.estorno.push_back(estorno);
        }
        Movimento caixa{ContaItem(i.codigo), std::nullopt, std::nullopt};
        // A side that changed to 0 gets only its cancellation, with no new charge.
        if (i.loja > zero && i.loja != g->loja)
            caixa.loja = i.loja;
        if (i.cliente > zero && i.cliente != g->cliente)
            caixa.cliente = i.cliente;
        if (caixa.total() > zero)
            plano.caixa.push_back(caixa);
        plano.gravacoes.push_back({g->lorCodigo, i.codigo, i.loja, i.cliente});
    }
    return plano;
}

Currency TotalLoja(const std::vector<Movimento>& movimentos)
{
    Currency total;
    for (const Movimento& m : movimentos)
        total += m.loja.value_or(Currency());
    return total;
}

Currency TotalCliente(const std::vector<Movimento>& movimentos)
{
    Currency total;
    for (const Movimento& m : movimentos)
        total += m.cliente.value_or(Currency());
    return total;
}

Currency ValorPagamento(const QString& textoValor)
{
    const Currency valor = RetornarMoeda(textoValor);
    // The sign comes only from a leading parenthesis, so "(50,00)" yields minus the amount read
    // from the text.
    return textoValor.startsWith(QLatin1Char('(')) ? -valor : valor;
}

QString TipoPagamento(const QString& agente)
{
    // The type is the agent's first character, so "CLIENTE" gives "C" and "LOJA" gives "L".
    return agente.left(1);
}

}  // namespace kolvar::gravacao
