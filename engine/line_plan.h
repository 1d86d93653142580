// What a program line keeps once it has run twice in a run, so that its next
// runs skip the table: the statement found, the target of an assignment, the
// loop head of a next, the label of a call, the parts of an if, the compiled
// expressions and the plan of the line after it. A line met once in a run
// keeps nothing (DispatchOnce); the labels of a run are indexed once
// (IndexedLabel).
//
// A plan is worked out from the line's text alone and trusted only while four
// counts stay as they were when it looked:
//
// - the run number (RunGeneration, runner_internal.h), counted by RunGo at the
//   start of each run: a plan compares its text with the line's once per run,
//   and what the program text decides (a loop head, a label line) holds for the
//   run, since nothing edits the program during a run;
// - compiledGeneration (evaluator_internal.h), counted by evaluator.cpp when
//   the fast paths are switched and when the evaluation budget is set: an
//   ExpressionHandle is valid only with its count;
// - varClearGeneration (variable_store.h), counted by ClearVars: a VarStruct*
//   found before still points at the live record of that name;
// - valueStorageMoves (variable_store.h), counted by ValueBlock whenever a
//   variable's values move to new storage, by ClearVars, and with every new
//   compiledGeneration: a pointer into the values found before still points
//   at them, and an assignment found ready (RunReadyAssignment) still is.
//
// A new statement keeps these true by one rule: a variable's values move only
// through ValueBlock's assignments (which count in valueStorageMoves), and a
// record disappears only in ClearVars. Nothing else has to be told.
//
// With the fast paths off (SetFastPaths, test_hooks.h) no plan is made or used:
// the runner takes every line through its plain table loop.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/dispatch.h"
#include "engine/evaluator_internal.h"
#include "engine/run_state.h"
#include "engine/runner_internal.h"
#include "engine/statements.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

// What a statement works out from its own text alone (its target name, where
// its value text starts, the compiled value, the line it jumps to).
struct StatementPlan {
  // The fields a run of the line reads come first, so that they share a cache
  // line with the line plan's own (a loop over very many lines is bound by
  // memory).
  ExpressionHandle value;
  // While valueStorageMoves is readyMoves, an assignment's value program is
  // ready (ReadyProgram; a new compiledGeneration counts as a move) and its
  // target's first value is known (see RunReadyAssignment).
  unsigned long readyMoves = ~0UL;
  // next: the matching for line, call: the label line, found in run number
  // headRun (see RunGeneration).
  TextStruct* head = nullptr;
  unsigned headRun = 0;
  bool ready = false;
  bool indexed = false;  // the target has an index: the plan is not used
  int valueOffset = 0;   // start of the value text within the statement text
  int valueLength = 0;   // and its length, to the end of the line

  // The variable of that name, or null; the record found is kept until the
  // variables are cleared (names are unique, and only clearing removes one).
  VarStruct* resolve() {
    if (var && varGeneration == varClearGeneration) return var;
    var = LookupVar(name);
    varGeneration = varClearGeneration;
    return var;
  }

  // The first value found last, for an assignment found ready.
  double* readyTarget() const { return first; }

  // The first value found last, while the values stay where they were; null
  // when it must be found again (or there was none).
  double* knownFirstValue() const { return firstMoves == valueStorageMoves ? first : nullptr; }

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
  double* first = nullptr;
  VarStruct* var = nullptr;
  unsigned long firstMoves = 0;
  unsigned varGeneration = 0;

 public:
  std::string name;  // the target or loop variable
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

// What the dispatch found for the line's statement text (the line's own, or
// what follows an if's condition), which starts at `offset` of the line: the
// table row, the statement's plan, and the row's step once it may run without
// the table (LineStep::Unknown until then).
struct StatementSlot {
  int offset = -1;
  int row = 0;
  LineStep step = LineStep::Unknown;
  StatementPlan plan;
};

// Everything worked out from one program line's text, kept with the line and
// valid only while `text` equals the line's text. A line has one statement
// text: where it starts depends on the text alone.
struct LinePlan {
  // For the line loop, set in each run the plan is checked: the step of a
  // line that is not an if (Unknown for an if), where its statement text
  // starts and the line's number. They and the link to the next line come
  // first (see StatementPlan).
  LineStep kind = LineStep::Unknown;
  bool isIf = false;        // the statement is an if
  bool isReturn = false;    // the line begins with "return" (after blanks)
  unsigned lineNumber = 0;
  const char* statement = nullptr;
  // What the line loop found for the next line: in run number nextRun, a line
  // that is not a return, with its plan; in run number returnRun, a return.
  unsigned nextRun = 0;
  unsigned returnRun = 0;
  LinePlan* next = nullptr;
  unsigned checkedRun = 0;  // the run in which text was last compared with the line's
  int lead = 0;             // blanks before the statement
  StatementSlot slot;
  std::unique_ptr<IfPlan> ifPlan;  // made for an if line only
  std::string text;
};

// The plan of the line now being dispatched, for the rows whose step keeps one
// (assignment, next, call); null for the others. Taking it leaves none behind.
// The plan lives with its program line, which outlives the run.
extern StatementPlan* currentPlan;
inline StatementPlan* TakeStatementPlan() {
  StatementPlan* plan = currentPlan;
  currentPlan = nullptr;
  return plan;
}

// The plan of a line checked against its text in run number `run`, else null.
inline LinePlan* CheckedPlan(const TextStruct* line, unsigned run) {
  LinePlan* plan = line->plan.get();
  return plan && run != 0 && plan->checkedRun == run ? plan : nullptr;
}

// Runs the line through the table, remembering in its plan what the table
// found. The caller has checked that the line may run (not the "#!" line, not
// too long).
void DispatchRemembering(TextStruct* line);
// The same keeping nothing, for a line met for the first time in a run: a
// line that runs once (most lines of a long straight program) costs no plan.
void DispatchOnce(TextStruct* line);
// The same for the statement text at etext, once the line's if (if any) has
// let it run.
void DispatchStatementText(TextStruct* line, LinePlan& plan);

// Gives the line a plan checked in this run, if it has none, so that the line
// loop links it to the line after it: the for line a next jumps back to runs
// only once, yet every pass goes on from it.
void KeepPlanForLink(TextStruct* line);

// The line "label NAME" (first column, NAME the rest of the line), found
// through an index of the program's labels made once per run (run number
// RunGeneration, not 0); null when there is none. The program cannot change
// during a run, so the index stays right for the run.
TextStruct* IndexedLabel(const char* name);

// An assignment to a plain name whose plan is ready, as DoAssign does it:
// evaluate, then set or create the variable. Afterwards the plan is found
// ready when its value's program is compiled and resolved and its target
// found, so that the next runs may take RunReadyAssignment.
inline void AssignPlanned(StatementPlan& plan) {
  done = 1;
  double v = 0;
  EvaluateKept(std::string_view(etext + plan.valueOffset, static_cast<std::size_t>(plan.valueLength)),
               plan.value, v);
  if (errnum != 0) return;
  if (double* first = plan.firstValue())
    *first = v;
  else
    SetSimpleVar(plan.name, v);
  if (plan.knownFirstValue() && ReadyProgram(plan.value)) plan.readyMoves = valueStorageMoves;
}

// An assignment whose plan was found ready (AssignPlanned) while nothing
// has moved since: runs its value's program straight into the target. False,
// with nothing done, when it must take AssignPlanned.
[[gnu::always_inline]] inline bool RunReadyAssignment(StatementPlan& plan) {
  if (plan.readyMoves != valueStorageMoves) return false;
  CompiledExpression& c = *plan.value.expr;
  return DepthAllows(c) && RunResolved(c, *plan.readyTarget());
}

// A next whose plan knows its variable and, from this run, its for line: the
// step DoNext takes when the loop goes on or ends, without the table's
// look-ups. Anything else is left to DoNext.
// The step of next: the loop variable holds the counter and its final
// value; the counter goes up by 1, and true means the loop goes on.
inline bool CountOn(VarStruct& loop) {
  double* bounds = loop.val.data();
  bounds[0] += 1;
  return bounds[1] >= bounds[0];
}

// The loop variable of a next whose plan knows it and, from run number run,
// its for line; null when DoNext must decide.
[[gnu::always_inline]] inline VarStruct* PlannedLoopVariable(StatementPlan& plan, unsigned run) {
  if (!plan.ready || !plan.head || plan.headRun != run) return nullptr;
  VarStruct* v = plan.resolve();
  return v && v->rsize == 2 ? v : nullptr;
}

inline void NextPlanned(StatementPlan& plan) {
  if (VarStruct* v = PlannedLoopVariable(plan, RunGeneration())) {
    done = 1;
    if (CountOn(*v)) etextstruct = plan.head;
    return;
  }
  currentPlan = &plan;
  DoNext();
}

// DoIf of an if line whose plan is ready: whether the statement after the
// condition runs (etext then stands at it). A compiled and resolved condition
// is run here; anything else is left to DoIf.
enum class Condition { False, FalsePure, True };
[[gnu::always_inline]] inline Condition PlannedCondition(IfPlan& plan) {
  double v;
  if (CompiledExpression* c = ReadyProgram(plan.condition); c && RunResolved(*c, v)) {
    if (v == 0) {
      done = 1;
      return Condition::FalsePure;
    }
    etext += plan.statementStart;
    return Condition::True;
  }
  return DoIf(plan) ? Condition::True : Condition::False;
}

// Runs a statement whose row is known, as the row's handler would.
[[gnu::always_inline]] inline void RunStep(StatementSlot& slot) {
  switch (slot.step) {
    case LineStep::NoOp: done = 1; return;
    case LineStep::Assign:
      if (RunReadyAssignment(slot.plan)) {
        done = 1;
        return;
      }
      AssignPlanned(slot.plan);
      return;
    case LineStep::Call:
      // The label line found in this run (DoCallStatement keeps it).
      if (slot.plan.head && slot.plan.headRun == RunGeneration()) {
        done = 1;
        RunSubroutineFrom(slot.plan.head);
        return;
      }
      currentPlan = &slot.plan;
      DoCallStatement();
      return;
    case LineStep::Next: NextPlanned(slot.plan); return;
    case LineStep::Unknown: return;
  }
}

// Runs a line already run in this run the short way: its statement, or its
// if's condition, is known (known is CheckedPlan of the line). False, with
// nothing done, when the line must be dispatched.
// The if line of RunKnownLine: NotKnown, with nothing done, when the line must
// be dispatched; SkippedPure when a compiled condition was false (nothing
// else happened), Ran otherwise.
enum class KnownIf { NotKnown, Ran, SkippedPure };
[[gnu::always_inline]] inline KnownIf RunKnownIf(TextStruct* line, LinePlan& known) {
  const char* text = line->text.c_str();
  IfPlan& condition = *known.ifPlan;
  if (!condition.ready) return KnownIf::NotKnown;
  etext = text + known.lead;
  execline = line->linenum;
  done = 0;
  switch (PlannedCondition(condition)) {
    case Condition::FalsePure: return KnownIf::SkippedPure;
    case Condition::False: return KnownIf::Ran;
    case Condition::True: break;
  }
  if (known.slot.step != LineStep::Unknown) {
    // etext stands at the statement part, before any "then".
    etext = text + known.slot.offset;
    RunStep(known.slot);
    return KnownIf::Ran;
  }
  DispatchStatementText(line, known);
  return KnownIf::Ran;
}

[[gnu::always_inline]] inline bool RunKnownLine(TextStruct* line, LinePlan& known) {
  if (known.isIf) return RunKnownIf(line, known) != KnownIf::NotKnown;
  if (known.slot.step == LineStep::Unknown) return false;
  etext = line->text.c_str() + known.slot.offset;
  execline = line->linenum;
  // Every step sets done.
  RunStep(known.slot);
  return true;
}
