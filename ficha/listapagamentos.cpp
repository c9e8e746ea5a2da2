#include "listapagamentos.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <QTreeWidget>

namespace kolvar::ficha {

using pagamentos::Pagamento;

namespace {

enum Coluna { cData, cES, cAgente, cHistorico, cUsuario, cRecurso, cValor };

QTreeWidgetItem* novoItem(const Pagamento& p)
{
    auto* item = new QTreeWidgetItem;
    // The last column first: the item makes room for all its columns at once
    // instead of growing column by column. (The list draws its amounts to the
    // right.)
    item->setText(cValor, p.textoValor());
    item->setText(cData, p.data);
    item->setText(cES, p.es);
    item->setText(cAgente, p.agente);
    item->setText(cHistorico, p.historico);
    item->setText(cUsuario, p.usuario);
    item->setText(cRecurso, p.recurso);
    return item;
}

}  // namespace

const Pagamento& ListaPagamentos::linha(int i) const
{
    conferirLinha(i, "linha");
    return linhas()[size_t(i)];
}

const std::vector<Pagamento>& ListaPagamentos::linhas() const
{
    static const std::vector<Pagamento> nenhuma;
    return m_linhas ? *m_linhas : nenhuma;
}

pagamentos::LinhasPagamento ListaPagamentos::compartilhadas() const
{
    return pagamentos::LinhasPagamento(std::shared_ptr<const std::vector<Pagamento>>(m_linhas));
}

std::vector<Pagamento>& ListaPagamentos::alteraveis(size_t folga)
{
    // Rows shared with an act (or kept by an Alteracao) are copied first:
    // what they shared stays as it was.
    if (!m_linhas || m_linhas.use_count() > 1) {
        auto copia = std::make_shared<std::vector<Pagamento>>();
        copia->reserve(linhas().size() + folga);
        copia->insert(copia->end(), linhas().begin(), linhas().end());
        m_linhas = std::move(copia);
    }
    return *m_linhas;
}

void ListaPagamentos::conferirLinha(int i, const char* operacao) const
{
    if (i < 0 || i >= quantidade())
        throw std::out_of_range(std::string("ListaPagamentos::") + operacao + ": linha " + std::to_string(i)
                                + " fora da lista de " + std::to_string(quantidade()));
}

void ListaPagamentos::somar(const Pagamento& p, int sinal)
{
    (p.doCliente() ? m_recebidoCliente : m_recebidoLoja) += p.valor * sinal;
    const Currency parte = pagamentos::SaldoDaLinha(p) * sinal;
    for (auto& [agente, saldo] : m_saldos) {
        if (agente == p.agente) {
            saldo += parte;
            return;
        }
    }
    m_saldos.emplace_back(p.agente, parte);
}

Currency ListaPagamentos::saldoDoAgente(const QString& agente) const
{
    for (const auto& [a, saldo] : m_saldos)
        if (a == agente)
            return saldo;
    return Currency();
}

void ListaPagamentos::reservar(size_t n)
{
    // Room for n more in each list. A receipt adds one row to lists of
    // hundreds: growing them by just that row would copy every list on every
    // receipt, so a list without room grows to at least twice its size.
    const auto alvo = [n](size_t tamanho, size_t capacidade) {
        return tamanho + n <= capacidade ? tamanho + n : std::max(tamanho + n, 2 * tamanho);
    };
    std::vector<Pagamento>& linhas = alteraveis(alvo(size_t(quantidade()), 0) - size_t(quantidade()));
    linhas.reserve(alvo(linhas.size(), linhas.capacity()));
    for (QStringList* l : {&m_codigos, &m_estornos, &m_lancamentos, &m_autorizados, &m_estornaveis})
        l->reserve(qsizetype(alvo(size_t(l->size()), size_t(l->capacity()))));
    // Each new row may bring an agent not seen yet.
    m_saldos.reserve(m_saldos.size() + n);
}

void ListaPagamentos::acrescentar(const Pagamento& p)
{
    m_codigos << p.codigo;
    m_estornos << p.estorno;
    m_lancamentos << p.lancamento;
    m_autorizados << p.autorizado;
    m_estornaveis << p.estornavel;
    somar(p, 1);
}

void ListaPagamentos::adicionar(const Pagamento& p)
{
    std::unique_ptr<QTreeWidgetItem> item(novoItem(p));
    // Room first, so that nothing below can fail halfway and leave the lists
    // out of step.
    reservar(1);
    acrescentar(p);
    m_linhas->push_back(p);
    m_lista->addTopLevelItem(item.release());
}

void ListaPagamentos::adicionar(std::vector<Pagamento> linhas)
{
    if (linhas.empty())
        return;
    QList<QTreeWidgetItem*> itens;
    try {
        itens.reserve(qsizetype(linhas.size()));
        for (const Pagamento& p : linhas)
            itens << novoItem(p);
        reservar(linhas.size());
    } catch (...) {
        qDeleteAll(itens);
        throw;
    }
    for (Pagamento& p : linhas) {
        acrescentar(p);
        m_linhas->push_back(std::move(p));
    }
    m_lista->addTopLevelItems(itens);
}

void ListaPagamentos::marcarGravado(int i, const QString& codigo)
{
    conferirLinha(i, "marcarGravado");
    alteraveis()[size_t(i)].codigo = codigo;
    m_codigos[i] = codigo;
}

void ListaPagamentos::marcarGravados(const QStringList& codigos)
{
    if (codigos.size() != quantidade())
        throw std::invalid_argument("ListaPagamentos::marcarGravados: " + std::to_string(codigos.size())
                                    + " códigos para " + std::to_string(quantidade()) + " linhas");
    std::vector<Pagamento>& linhas = alteraveis();
    for (int i = 0; i < quantidade(); ++i)
        linhas[size_t(i)].codigo = codigos[i];
    m_codigos = codigos;
}

void ListaPagamentos::marcarEstornado(int i)
{
    conferirLinha(i, "marcarEstornado");
    alteraveis()[size_t(i)].estornavel = QStringLiteral("N");
    m_estornaveis[i] = QStringLiteral("N");
}

void ListaPagamentos::remover(int i)
{
    conferirLinha(i, "remover");
    std::vector<Pagamento>& linhas = alteraveis();
    somar(linhas[size_t(i)], -1);
    linhas.erase(linhas.begin() + i);
    for (QStringList* l : {&m_codigos, &m_estornos, &m_lancamentos, &m_autorizados, &m_estornaveis})
        l->removeAt(i);
    delete m_lista->takeTopLevelItem(i);
}

void ListaPagamentos::limpar()
{
    m_lista->clear();
    m_linhas.reset();
    for (QStringList* l : {&m_codigos, &m_estornos, &m_lancamentos, &m_autorizados, &m_estornaveis})
        l->clear();
    m_recebidoLoja = Currency();
    m_recebidoCliente = Currency();
    m_saldos.clear();
}

void ListaPagamentos::refazer(const std::vector<Pagamento>& linhas) noexcept
{
    try {
        limpar();
        adicionar(linhas);
    } catch (...) {
        // Out of memory while putting the list back: an empty list is still in step.
        m_linhas.reset();
        for (QStringList* l : {&m_codigos, &m_estornos, &m_lancamentos, &m_autorizados, &m_estornaveis})
            l->clear();
        m_recebidoLoja = Currency();
        m_recebidoCliente = Currency();
        m_saldos.clear();
        m_lista->clear();
    }
}

// The rows as they were are kept by sharing them: the first change copies
// them (ListaPagamentos::alteraveis), so nothing is copied for an act that
// changes nothing.
ListaPagamentos::Alteracao::Alteracao(ListaPagamentos& lista) : m_lista(lista), m_antes(lista.compartilhadas()) {}

ListaPagamentos::Alteracao::~Alteracao()
{
    if (m_confirmada)
        return;
    const std::vector<Pagamento>& agora = m_lista.linhas();
    const std::vector<Pagamento>& antes = m_antes.linhas();
    if (&agora != &antes && agora != antes)
        m_lista.refazer(antes);
}

}  // namespace kolvar::ficha
