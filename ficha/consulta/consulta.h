#pragma once
// Runs a process search on the query the results live in (the registry data
// module's shared QConsulta) and reads its rows in parts, so the grid shows
// the first rows at once and the screen keeps answering while a long result
// (every SILVA of a large agency) is still coming in.
//
// The query is shared: the Ficha's own lookups close it and put other
// statements in it. A search that is still reading checks before every part
// that the query still holds its own open; when anyone else has closed or
// reopened it, the search stops there and never adds rows to another user's
// result.
#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>

#include "regras.h"

class QTimer;

namespace kolvar {
class Query;
}

namespace kolvar::consulta {

class ConsultaProcessos final : public QObject {
    Q_OBJECT
public:
    explicit ConsultaProcessos(Query* consulta, QObject* parent = nullptr);

    // How much one part reads: at most `linhas` rows, and stops after `ms`
    // milliseconds of reading (a part must not hold the screen for more than
    // about a frame).
    void DefinirParte(int linhas, int ms);

    // Where a part read from the event loop runs, so that its errors reach
    // the clerk the way the screen shows errors (the screen passes its own
    // error boundary). Without one, such an error only stops the search.
    using Protecao = std::function<void(const std::function<void()>&)>;
    void DefinirProtecao(Protecao protecao) { m_protecao = std::move(protecao); }

    // Runs an Executar command: closes the query, gives it the lines and the
    // parameters, opens it and reads the first part; the other parts follow
    // from the event loop. A result without rows leaves the query closed. A
    // SemResultado command only closes the query. Database errors go up to
    // the caller (the query is then closed).
    void Executar(const Comando& comando);

    // Rows of this search are still being read.
    bool EmAndamento() const;

signals:
    // Every row of the search is in the query, or the search stopped (the
    // query was closed or reused by someone else, or a part failed).
    void Concluida();

private:
    void LerParte();
    void Agendar();
    bool PropriaAberta() const;

    QPointer<Query> m_query;
    uint64_t m_abertura = 0;
    bool m_ativa = false;
    QTimer* m_proximaParte;
    int m_linhasParte = 2000;
    int m_msParte = 8;
    Protecao m_protecao;
};

}  // namespace kolvar::consulta
