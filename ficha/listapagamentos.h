#pragma once
// The Ficha's payment rows: the list LtvPgto and its five per-row lists
// (PgtoCodigos, PgtoEstornos, PgtoLancamentos, PgtoAutorizados,
// PgtoEstornaveis), always in step: exactly one entry in each list per row of
// the list, in list order. Rows are added, read, marked and removed here, one
// call each; every call checks first and changes everything or nothing.
//
// The screen exposes the five lists read-only under their own names
// (TFrmFicha::PgtoCodigos...), for whoever reads them; only this class
// changes them.
//
// An act that makes several changes (a reversal adds its row and marks the
// entry it reverses; the database work in between may fail) takes them as a
// whole: the list comes back as it was unless the act confirms.
//
//   ListaPagamentos::Alteracao alteracao(Pagamentos());
//   Pagamentos().marcarEstornado(i);
//   Pagamentos().adicionar(reversao);
//   ... database work that may throw ...
//   alteracao.confirmar();
//
// The list also keeps the signed sum of its rows' amounts by side, which is
// what the totals count as received (the lookup's sums, and after every act).
#include <memory>
#include <vector>

#include <QStringList>

#include "currency.h"
#include "ficha_export.h"
#include "pagamento.h"

class QTreeWidget;

namespace kolvar::ficha {

class FICHA_EXPORT ListaPagamentos {
public:
    ListaPagamentos() = default;
    // LtvPgto, with its seven columns; given once the screen's layout exists,
    // before any row.
    void usarLista(QTreeWidget* lista) { m_lista = lista; }
    ListaPagamentos(const ListaPagamentos&) = delete;
    ListaPagamentos& operator=(const ListaPagamentos&) = delete;

    const QStringList& PgtoCodigos() const { return m_codigos; }
    const QStringList& PgtoEstornos() const { return m_estornos; }
    const QStringList& PgtoLancamentos() const { return m_lancamentos; }
    const QStringList& PgtoAutorizados() const { return m_autorizados; }
    const QStringList& PgtoEstornaveis() const { return m_estornaveis; }

    int quantidade() const { return int(linhas().size()); }
    const pagamentos::Pagamento& linha(int i) const;
    // Valid until the next change of the list.
    const std::vector<pagamentos::Pagamento>& linhas() const;
    // The rows as they are now, shared rather than copied (a later change
    // of the list copies them first): what an act reads (ValoresFicha).
    pagamentos::LinhasPagamento compartilhadas() const;

    // A row at the end of the list with its five entries.
    void adicionar(const pagamentos::Pagamento& p);
    // Many rows at once (a lookup): the list is drawn once.
    void adicionar(std::vector<pagamentos::Pagamento> linhas);
    // Row i was stored: its PgtoCodigos entry becomes the new LPGCODIGO.
    void marcarGravado(int i, const QString& codigo);
    // The save stored rows: codigos holds the PgtoCodigos entry of every row.
    void marcarGravados(const QStringList& codigos);
    // Row i was reversed: it can no longer be reversed (PgtoEstornaveis "N").
    void marcarEstornado(int i);
    // Row i and its entries leave the list.
    void remover(int i);
    // No rows.
    void limpar();

    // Signed sum of the amounts of the shop's and of the client's rows.
    Currency recebidoLoja() const { return m_recebidoLoja; }
    Currency recebidoCliente() const { return m_recebidoCliente; }
    // pagamentos::SaldoDoLado(linhas(), agente), kept as rows come and go: a
    // receipt reads it without going over every row.
    Currency saldoDoAgente(const QString& agente) const;

    class FICHA_EXPORT Alteracao {
    public:
        explicit Alteracao(ListaPagamentos& lista);
        ~Alteracao();
        Alteracao(const Alteracao&) = delete;
        Alteracao& operator=(const Alteracao&) = delete;
        void confirmar() { m_confirmada = true; }

    private:
        ListaPagamentos& m_lista;
        pagamentos::LinhasPagamento m_antes;
        bool m_confirmada = false;
    };

private:
    void conferirLinha(int i, const char* operacao) const;
    void reservar(size_t n);
    // The rows to change, copied first (with room for folga more) while
    // they are shared.
    std::vector<pagamentos::Pagamento>& alteraveis(size_t folga = 0);
    // A row's five entries and its amount; room for them already reserved.
    void acrescentar(const pagamentos::Pagamento& p);
    void somar(const pagamentos::Pagamento& p, int sinal);
    void refazer(const std::vector<pagamentos::Pagamento>& linhas) noexcept;

    QTreeWidget* m_lista = nullptr;
    // Null for no rows.
    std::shared_ptr<std::vector<pagamentos::Pagamento>> m_linhas;
    QStringList m_codigos, m_estornos, m_lancamentos, m_autorizados, m_estornaveis;
    Currency m_recebidoLoja, m_recebidoCliente;
    // By agent text, as the rows hold it (a few agents at most).
    std::vector<std::pair<QString, Currency>> m_saldos;
};

}  // namespace kolvar::ficha
