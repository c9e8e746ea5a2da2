#pragma once
// Running the data modules' free queries from the Ficha: a query is closed,
// given its lines, bound, opened, read and closed again.
#include <QStringList>

#include "dataset/query.h"

namespace kolvar::ficha {

// Closes a query on every way out of a scope.
struct Fechar {
    Query* q;
    ~Fechar() { q->close(); }
};

// Closes the query and replaces its text by these lines.
inline void preparar(Query* q, const QStringList& linhas)
{
    q->close();
    q->sql().clear();
    for (const QString& linha : linhas)
        q->sql() << linha;
}

}  // namespace kolvar::ficha
