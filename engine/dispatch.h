// The statement dispatch table: the one place that knows every statement.
#pragma once

#include <vector>

enum class StatementTest {
  Prefix,      // the statement text begins with the prefix
  Equal,       // the statement text equals the prefix
  Empty,       // the statement text is empty: done, and the tests go on
  Dispatcher,  // always entered; the line is handled when it sets done
  Assignment,  // "=" found after the first character
};

// How a line whose row is known runs again without the table (line_plan.h).
enum class LineStep : unsigned char {
  Unknown,  // the row's handler runs each time
  NoOp,     // the statement does nothing but end the line
  Assign,   // an assignment: keeps its target and compiled value
  Call,     // call: keeps its label line
  Next,     // next: keeps its loop variable and for line
};

struct StatementEntry {
  StatementTest test;
  const char* prefix;
  void (*handler)();
  LineStep step;
};

// The table in test order; the first entry whose test succeeds handles the line.
extern const StatementEntry kStatementTable[];
extern const int kStatementCount;

// Whether the row's test takes the statement text: Prefix, Equal and
// Assignment rows only (an Empty row never takes one, a Dispatcher row tells
// by setting done once entered).
bool RowTakes(const StatementEntry& row, const char* text);

// The rows that can take a statement text beginning with `first`, in table
// order: the Prefix and Equal rows whose keyword begins with that byte (or is
// empty), and every Dispatcher and Assignment row. The other rows fail on the
// first byte, so walking this list finds the row the whole table would.
const std::vector<unsigned char>& RowsForFirstByte(char first);

// Runs the statement text at etext (after an if's "then", which it skips):
// the first row whose test takes it runs its handler; a Dispatcher row that
// has done the statement ends the search. Error 8 when no row does. With
// byFirstByte only RowsForFirstByte are tried, which finds the same row.
void DispatchStatementAt(bool byFirstByte);
