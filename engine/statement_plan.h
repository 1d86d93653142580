// What a statement works out from its own text alone (its target name, where
// its value text starts, the compiled value), kept with the program line so
// that the next execution of the same text can skip that work.
#pragma once

#include <memory>
#include <string>

#include "engine/evaluator_internal.h"
#include "engine/variable_store.h"

struct TextStruct;

struct StatementPlan {
  bool ready = false;
  std::string name;      // the target or loop variable
  bool indexed = false;  // the target has an index: the plan is not used
  int valueOffset = 0;   // start of the value text within the statement text
  int valueLength = 0;   // and its length, to the end of the line
  ExpressionHandle value;
  // next: the matching for line, call: the label line, found in run number
  // headRun (see RunGeneration).
  TextStruct* head = nullptr;
  unsigned headRun = 0;

  // The variable of that name, or null; the record found is kept until the
  // variables are cleared (names are unique, and only clearing removes one).
  VarStruct* resolve() {
    if (var && varGeneration == varClearGeneration) return var;
    var = LookupVar(name);
    varGeneration = varClearGeneration;
    return var;
  }

  // The first value of that variable, or null when there is none; the pointer
  // is kept while the values stay where they are (see valueStorageMoves).
  double* firstValue() {
    if (first && firstMoves == valueStorageMoves) return first;
    VarStruct* v = resolve();
    first = v ? v->val.data() : nullptr;
    firstMoves = valueStorageMoves;
    return first;
  }

 private:
  VarStruct* var = nullptr;
  unsigned varGeneration = 0;
  double* first = nullptr;
  unsigned long firstMoves = 0;
};

// The condition of an if line: where it starts and ends, and where the
// statement after it begins, all counted from the start of the statement text.
struct IfPlan {
  bool ready = false;
  int conditionStart = 0;
  int conditionLength = 0;
  int statementStart = 0;
  ExpressionHandle condition;
};

// How a statement whose dispatch is known runs again without the table: the
// statements that do nothing, and those that keep a plan.
enum class FastStep : unsigned char { None, Nothing, Assign, Call, Next };

// What the dispatch found for the statement text starting at `offset` of a
// line: the table row, the statement's plan, and the shortcut once it is safe.
struct StatementSlot {
  int offset = -1;
  int row = 0;
  FastStep step = FastStep::None;
  StatementPlan plan;
};

// Everything worked out from one program line's text, kept with the line and
// valid only while `text` equals the line's text: the statement found at the
// start of the line and the one after an if's condition (slots 0 and 1).
struct LinePlan {
  std::string text;
  unsigned checkedRun = 0;  // the run in which text was last compared with the line's
  int lead = 0;             // blanks before the statement
  bool isIf = false;        // the statement is an if
  bool isReturn = false;    // the line begins with "return" (after blanks)
  StatementSlot* direct = nullptr;  // not an if: the slot that runs the line, once known
  int ifInner = -1;         // an if: the slot that runs its statement part, once known
  StatementSlot slot[2];
  IfPlan ifPlan;
};

// The plan of the line now being dispatched, for the statements that keep one
// (assignment, next, call); null for the others. Taking it leaves none behind.
// The plan lives with its program line, which outlives the run.
extern StatementPlan* currentPlan;
inline StatementPlan* TakeStatementPlan() {
  StatementPlan* plan = currentPlan;
  currentPlan = nullptr;
  return plan;
}
