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

 private:
  VarStruct* var = nullptr;
  unsigned varGeneration = 0;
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

// The plan of the line now being dispatched, for the statements that keep one
// (assignment, next); null for the others. Taking it leaves none behind. The
// plan lives with its program line, which outlives the run.
StatementPlan* TakeStatementPlan();
