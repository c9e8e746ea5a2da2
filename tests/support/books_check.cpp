/*
 * Runs the books check over both test databases and fails non-fatally, printing the whole report,
 * when any rule is violated.
 */
#include "books_check.h"

#include <gtest/gtest.h>

#include "livros.h"

namespace kolvar::test {

void expectBooksInOrder(const TestDatabases& db)
{
    const livros::Relatorio r = livros::ConferirLivros(db.registry(), db.params(), db.finance(), db.params());
    EXPECT_EQ(r.violacoes(), 0) << r.texto().toStdString();
}

}  // namespace kolvar::test
