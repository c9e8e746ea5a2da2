#pragma once
// The books check at the end of a money test: whatever the scenario left
// committed on both databases keeps the books in order.
//
//   void TearDown() override
//   {
//       freeDataModules();                  // what they hold uncommitted is gone
//       if (!HasFatalFailure())
//           kolvar::test::expectBooksInOrder(*m_db);
//       DatabaseTest::TearDown();
//   }
//
// A violation fails the test with the whole report (every rule, one example
// each); warnings are allowed.
#include "test_databases.h"

namespace kolvar::test {

void expectBooksInOrder(const TestDatabases& db);

}  // namespace kolvar::test
