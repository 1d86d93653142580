// The statement dispatch table, in test order (ORDER MATTERS: keywords are
// prefix tests, so "numdif2" stands before "numdif" and "saveinputas " before
// "saveinput"; a line "c = 1" is a comment and "end1 = 5" ends the program).
// The fourth column says how a line whose row is known runs again: a row
// marked NoOp, Assign, Call or Next must have that handler.
#include "engine/dispatch.h"

#include <array>
#include <cstring>

#include "engine/errors.h"
#include "engine/evaluator.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/statements.h"
#include "graphs/statements.h"
#include "lotus/statements.h"
#include "numlib/statements.h"

namespace {
// Turns the text at etext into the call of a handler: DispatchStatementAt strips a leading "then",
// and runFirstRow walks the table rows in order until one takes the text. RowTakes decides the
// keyword and assignment rows, while dispatcher rows are run and judged by the shared flag done,
// so done must be clear when a non-empty statement arrives. The walk covers either the whole table
// or a shorter list kept for the first byte, both in table order. If no row takes the text and
// done is still clear, the unknown-instruction error is raised.
void gminStatement() { gmin(1); }
// Table handlers are called without arguments, so the value that tells the two keywords apart, 0
// here and 1 above, is bound in these wrappers.
void gmaxStatement() { gmin(0); }
}  // namespace

// The assignment row takes its text by an "=", so keywords whose lines may hold one must stand
// above it: "for i = 1 to 3" has to reach DoFor first. Rows below it lose such lines, so "pause =
// 1" is an assignment. The Empty row has no handler and must never be selected.
const StatementEntry kStatementTable[] = {
    {StatementTest::Prefix, "discard", DoDiscard, LineStep::Unknown},
    {StatementTest::Prefix, "keep", DoKeep, LineStep::Unknown},
    {StatementTest::Prefix, "clear", DoClear, LineStep::Unknown},
    {StatementTest::Empty, "", nullptr, LineStep::Unknown},
    {StatementTest::Prefix, "c ", DoComment, LineStep::NoOp},
    {StatementTest::Prefix, "//", DoComment, LineStep::NoOp},
    {StatementTest::Equal, "c", DoComment, LineStep::NoOp},
    {StatementTest::Prefix, "start", DoStart, LineStep::NoOp},
    {StatementTest::Prefix, "label", DoLabel, LineStep::NoOp},
    {StatementTest::Prefix, "stop", DoStop, LineStep::Unknown},
    {StatementTest::Prefix, "end", DoStop, LineStep::Unknown},
    {StatementTest::Prefix, "return", DoReturn, LineStep::Unknown},
    {StatementTest::Prefix, "goto", DoGoto, LineStep::Unknown},
    {StatementTest::Prefix, "call", DoCallStatement, LineStep::Call},
    {StatementTest::Prefix, ";", DoPrintText, LineStep::Unknown},
    {StatementTest::Prefix, "for ", DoFor, LineStep::Unknown},
    {StatementTest::Prefix, "next ", DoNext, LineStep::Next},
    {StatementTest::Prefix, "readtext ", readtext, LineStep::Unknown},
    {StatementTest::Prefix, "readvalue ", readvalue, LineStep::Unknown},
    {StatementTest::Prefix, "showvect ", showvect, LineStep::Unknown},
    {StatementTest::Prefix, "showmat ", showmat, LineStep::Unknown},
    {StatementTest::Prefix, "showpoly ", showpoly, LineStep::Unknown},
    {StatementTest::Prefix, "makevect ", makevect, LineStep::Unknown},
    {StatementTest::Prefix, "makemat ", makemat, LineStep::Unknown},
    {StatementTest::Prefix, "makepoly ", makepoly, LineStep::Unknown},
    {StatementTest::Prefix, "defpoly ", defpoly, LineStep::Unknown},
    {StatementTest::Prefix, "defvect ", defvect, LineStep::Unknown},
    {StatementTest::Prefix, "defmat ", defmat, LineStep::Unknown},
    {StatementTest::Prefix, "until ", DoUntil, LineStep::Unknown},
    {StatementTest::Prefix, "repeat", DoRepeat, LineStep::NoOp},
    {StatementTest::Prefix, "?", DoPrint, LineStep::Unknown},
    {StatementTest::Dispatcher, "", DoMat, LineStep::Unknown},
    {StatementTest::Dispatcher, "", DoPoly, LineStep::Unknown},
    {StatementTest::Prefix, "vectstat ", vectstat, LineStep::Unknown},
    {StatementTest::Prefix, "beep", DoBeep, LineStep::Unknown},
    {StatementTest::Prefix, "showoutput", showoutput, LineStep::Unknown},
    {StatementTest::Prefix, "message ", DoMessage, LineStep::Unknown},
    {StatementTest::Prefix, "saveinputas ", saveinputas, LineStep::Unknown},
    {StatementTest::Prefix, "saveinput", saveinput, LineStep::Unknown},
    {StatementTest::Prefix, "csimplex", csimplex, LineStep::Unknown},
    {StatementTest::Prefix, "cgradient", cgradient, LineStep::Unknown},
    {StatementTest::Prefix, "gradminimum", gradminimum, LineStep::Unknown},
    {StatementTest::Prefix, "nonlin", nonlin, LineStep::Unknown},
    {StatementTest::Prefix, "secant", secant, LineStep::Unknown},
    {StatementTest::Prefix, "bisection", bisection, LineStep::Unknown},
    {StatementTest::Prefix, "regula", regula, LineStep::Unknown},
    {StatementTest::Prefix, "newtonr", newtonr, LineStep::Unknown},
    {StatementTest::Prefix, "writelotus", writelotus, LineStep::Unknown},
    {StatementTest::Prefix, "readlotus", readlotus, LineStep::Unknown},
    {StatementTest::Prefix, "writecsv", writecsv, LineStep::Unknown},
    {StatementTest::Prefix, "readcsv", readcsv, LineStep::Unknown},
    {StatementTest::Prefix, "gmin", gminStatement, LineStep::Unknown},
    {StatementTest::Prefix, "gmax", gmaxStatement, LineStep::Unknown},
    {StatementTest::Prefix, "numdif2", numdif2, LineStep::Unknown},
    {StatementTest::Prefix, "numdif", numdif, LineStep::Unknown},
    {StatementTest::Prefix, "laginter", laginter, LineStep::Unknown},
    {StatementTest::Prefix, "cubeinter", cubeinter, LineStep::Unknown},
    {StatementTest::Prefix, "integrate", integrate, LineStep::Unknown},
    {StatementTest::Prefix, "rk4", rk4, LineStep::Unknown},
    {StatementTest::Prefix, "graphxy", graphxy, LineStep::Unknown},
    {StatementTest::Prefix, "graph3d", graph3d, LineStep::Unknown},
    {StatementTest::Assignment, "=", DoAssignment, LineStep::Assign},
    {StatementTest::Prefix, "pause", DoPause, LineStep::Unknown},
    {StatementTest::Prefix, "askstop", DoPause, LineStep::Unknown},
};

const int kStatementCount = sizeof(kStatementTable) / sizeof(kStatementTable[0]);

// Answers from the text alone and runs nothing. Dispatcher rows get false because only their
// handler can tell whether the text is theirs; runFirstRow deals with them before asking here.
bool RowTakes(const StatementEntry& row, const char* text) {
  switch (row.test) {
    case StatementTest::Prefix: return firstpart(text, row.prefix) != 0;
    case StatementTest::Equal: return std::strcmp(text, row.prefix) == 0;
    case StatementTest::Assignment: return strpos(text, "=") > 0;
    case StatementTest::Empty:
    case StatementTest::Dispatcher: return false;
  }
  return false;
}

// Lists the table indexes worth testing for a text beginning with this byte, in table order so
// that the first match stays the same. For 'x' that leaves DoMat, DoPoly and the assignment row;
// for 'n' also next, nonlin, newtonr, numdif2 and numdif. An index is stored in one byte, so the
// table must not outgrow 256 rows.
const std::vector<unsigned char>& RowsForFirstByte(char first) {
  // Each byte's list is made the first time a statement begins with it, so
  // a run pays only for the bytes its lines begin with.
  static std::array<std::vector<unsigned char>, 256> byFirst;
  static std::array<bool, 256> made{};
  // A plain char may be negative for bytes from 128 up, which would index outside the arrays.
  const auto c = static_cast<unsigned char>(first);
  std::vector<unsigned char>& rows = byFirst[c];
  if (made[c]) return rows;
  for (int i = 0; i < kStatementCount; i++) {
    const StatementEntry& s = kStatementTable[i];
    const bool byKeyword = s.test == StatementTest::Prefix || s.test == StatementTest::Equal;
    const char k = s.prefix[0];
    if (s.test == StatementTest::Empty) continue;
    // Dispatcher and assignment rows name no first byte, so they pass this test and join every
    // list.
    if (byKeyword && k != '\0' && static_cast<unsigned char>(k) != c) continue;
    rows.push_back(static_cast<unsigned char>(i));
  }
  made[c] = true;
  return rows;
}

namespace {

// Every row of the table, in order.
struct AllRows {
  // Just enough of an iterator for a range-for: it yields row indexes, as the per-byte lists do,
  // so one loop body serves both.
  struct Row {
    int i;
    int operator*() const { return i; }
    Row& operator++() {
      ++i;
      return *this;
    }
    bool operator!=(const Row& other) const { return i != other.i; }
  };
  Row begin() const { return {0}; }
  Row end() const { return {kStatementCount}; }
};

// A keyword or assignment row ends the walk once its handler returns, whatever done holds then. A
// dispatcher row ends it only by leaving done set; otherwise the later rows are still tried.
template <class Rows>
void runFirstRow(const Rows& rows) {
  for (const auto i : rows) {
    const StatementEntry& s = kStatementTable[i];
    if (s.test == StatementTest::Dispatcher) {
      s.handler();
      // An empty statement comes in with done already set, so its walk stops here after the first
      // dispatcher row has run.
      if (done) return;
      continue;
    }
    if (!RowTakes(s, etext)) continue;
    s.handler();
    return;
  }
  if (!done) RaiseError(kErrUnknownInstruction);
}

}  // namespace

void DispatchStatementAt(bool byFirstByte) {
  // DoIf can leave etext at the word "then". It must go before the first byte is read below, or
  // "then y = 1" would be looked up under 't' instead of 'y'.
  if (firstpart(etext, "then")) {
    etext += 4;
    SkipSpaces(&etext);
  }
  // An empty statement is done; the tests go on and find nothing.
  if (*etext == '\0') done = 1;
  // Both walks meet the matching rows in the same order, so the flag changes how many rows are
  // tested, not which handler takes the text.
  if (byFirstByte)
    runFirstRow(RowsForFirstByte(*etext));
  else
    runFirstRow(AllRows{});
}
