#pragma once
// One row of the Ficha's payment list LtvPgto as a value: its seven columns
// and its entries in the five per-row lists (PgtoCodigos, PgtoEstornos,
// PgtoLancamentos, PgtoAutorizados, PgtoEstornaveis). The lookup builds one
// per stored payment row; the money acts build the rows they add (a receipt:
// "E", code "0" until the save stores it, not authorised, reversible). The
// screen keeps the rows in step with its list through ListaPagamentos
// (ficha/listapagamentos.h).
#include <initializer_list>
#include <memory>
#include <vector>

#include <QString>

#include "currency.h"

namespace kolvar::pagamentos {

struct Pagamento {
    QString data;       // "Data": day of the row, dd/MM/yyyy
    QString es;         // "E/S": kind of its posting, "E" money in, "S" money out (empty: posting gone)
    QString agente;     // "Agente": "CLIENTE" or "LOJA"
    QString historico;  // "Histórico"
    QString usuario;    // "Usuário"
    QString recurso;    // "Recurso": how the money came or went ("DIN CHE", "ESTORNO")
    Currency valor;     // "Valor": LPGVALOR, negative for money out and for a reversal of money in

    QString codigo = QStringLiteral("0");      // PgtoCodigos: LPGCODIGO; "0" until the save stores the row
    QString estorno = QStringLiteral("0");     // PgtoEstornos: LPGESTORNO as text, "0" for none
    QString lancamento;                        // PgtoLancamentos: LPGFINANCEIRO, the row's posting
    QString autorizado = QStringLiteral("N");  // PgtoAutorizados: "S" when its posting is authorised
    QString estornavel = QStringLiteral("S");  // PgtoEstornaveis: "S" while it can be reversed or removed

    // The client's row ("Agente" "CLIENTE"); any other agent is the shop.
    bool doCliente() const { return agente == QLatin1String("CLIENTE"); }
    // Stored in LCRENAVAM_PAGAMENTO already.
    bool gravado() const { return codigo != QLatin1String("0"); }
    // The "Valor" column.
    QString textoValor() const;

    bool operator==(const Pagamento& o) const;
    bool operator!=(const Pagamento& o) const { return !(*this == o); }
};

// The payment rows as a money act reads them (ValoresFicha::pagamentos): the
// screen's list shares its rows with the act instead of copying them, as a
// ficha may hold hundreds of rows and every act reads them. Read-only; a
// change to the list afterwards does not reach rows already shared (the
// list copies them first).
class LinhasPagamento {
public:
    LinhasPagamento() = default;
    LinhasPagamento(std::vector<Pagamento> linhas)
        : m_linhas(std::make_shared<const std::vector<Pagamento>>(std::move(linhas)))
    {
    }
    LinhasPagamento(std::initializer_list<Pagamento> linhas) : LinhasPagamento(std::vector<Pagamento>(linhas)) {}
    explicit LinhasPagamento(std::shared_ptr<const std::vector<Pagamento>> linhas) : m_linhas(std::move(linhas)) {}

    const std::vector<Pagamento>& linhas() const { return m_linhas ? *m_linhas : nenhuma(); }
    operator const std::vector<Pagamento>&() const { return linhas(); }
    size_t size() const { return linhas().size(); }
    bool empty() const { return linhas().empty(); }
    const Pagamento& operator[](size_t i) const { return linhas()[i]; }
    std::vector<Pagamento>::const_iterator begin() const { return linhas().begin(); }
    std::vector<Pagamento>::const_iterator end() const { return linhas().end(); }

private:
    static const std::vector<Pagamento>& nenhuma()
    {
        static const std::vector<Pagamento> vazia;
        return vazia;
    }
    std::shared_ptr<const std::vector<Pagamento>> m_linhas;
};

// The "Valor" column of an amount: "###,##0.00"; a negative amount shows its
// absolute value between "(" and ")".
QString TextoValor(Currency valor);

// What one side has paid on the process, as a receipt counts it before it
// books: over the rows of that agent ("CLIENTE" or "LOJA"), the amount shown
// added for an "E" row and subtracted for any other.
Currency SaldoDoLado(const std::vector<Pagamento>& linhas, const QString& agente);
// One row's part in that count.
Currency SaldoDaLinha(const Pagamento& p);

// The same count over every row but one, both sides together: a reversal of
// money received is refused while the other rows add up to less than 0.
Currency SaldoSemALinha(const std::vector<Pagamento>& linhas, int excluida);

}  // namespace kolvar::pagamentos
