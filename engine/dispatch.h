// The statement dispatch table: the one place that knows every statement.
#pragma once

enum class StatementTest {
  Prefix,      // the statement text begins with the prefix
  Equal,       // the statement text equals the prefix
  Empty,       // the statement text is empty: done, and the tests go on
  Dispatcher,  // always entered; the line is handled when it sets done
  Assignment,  // "=" found after the first character
};

struct StatementEntry {
  StatementTest test;
  const char* prefix;
  void (*handler)();
};

// The table in test order; the first entry whose test succeeds handles the line.
extern const StatementEntry kStatementTable[];
extern const int kStatementCount;
