#pragma once
// The books check: reads the registry and the finance database (read-only,
// one snapshot transaction on each) and counts, rule by rule, what breaks the
// system's bookkeeping, with one example each. kolvar-check prints it; the
// money tests call it after their scenarios.
//
//   const kolvar::livros::Relatorio r = kolvar::livros::ConferirLivros(registro, financeiro);
//   EXPECT_EQ(r.violacoes(), 0) << r.texto().toStdString();
//
// Violations are states the system's own acts must never leave. Warnings are
// states another program can leave legitimately (a posting deleted in the
// finance product, which the Ficha shows as a normal row; a process whose
// owner or shop was changed elsewhere, so its older budget postings name the
// former one's account); they are counted apart.
//
// The budget rule finds a process's budget postings by the history the save
// gives them: "ORÇAMENTO PROC " (charges) or "CANCELAMENTO SERVIÇOS PROC "
// (cancellations), the process as "data.nro", " FC ", ... (cut to 60
// characters; the key always fits). Its limits: only postings with that text
// and no money kind (FLCTIPO_LANCAMENTO empty) count; a posting whose history
// was edited in the finance product is not found (the process then shows a
// difference), and a budget written by another program without postings
// shows as a difference too.
#include <vector>

#include <QString>
#include <QStringList>

namespace kolvar::fb {
class Connection;
}

namespace kolvar::livros {

enum class Gravidade { Violacao, Aviso };

struct Regra {
    QString id;         // "lancamento-desbalanceado"
    QString descricao;  // what the rule asks, in Portuguese
    Gravidade gravidade = Gravidade::Violacao;
    int quantidade = 0;
    QString exemplo;  // the first case found; empty when none
};

struct Relatorio {
    QString registro;    // database names, for the text
    QString financeiro;
    std::vector<Regra> regras;  // every rule, in a fixed order, zeros included

    int violacoes() const;
    int avisos() const;
    // The rule by id; null when there is none.
    const Regra* regra(const QString& id) const;
    // The ids of the rules with violations.
    QStringList violadas() const;
    // The report as kolvar-check prints it.
    QString texto() const;
};

// Throws fb::Error when a database cannot be read.
Relatorio ConferirLivros(fb::Connection& registro, fb::Connection& financeiro);
// Connects to both (read-only use), checks and disconnects.
Relatorio ConferirLivros(const QString& registro, const QStringList& paramsRegistro, const QString& financeiro,
                         const QStringList& paramsFinanceiro);

}  // namespace kolvar::livros
