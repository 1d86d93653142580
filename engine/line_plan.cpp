// The line plans: the first run of a line goes through the table and keeps
// what it found; later runs in the same run of the program go straight to it.
#include "engine/line_plan.h"

#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/dispatch.h"
#include "engine/errors.h"
#include "engine/evaluator.h"
#include "engine/limits.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/runner_internal.h"
#include "engine/statements.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

StatementPlan* currentPlan = nullptr;

void LinePlanDeleter::operator()(LinePlan* plan) const { delete plan; }

namespace {

// What the line loop takes from the plan: the step, where the statement
// starts and the line's number (the text's storage and the numbers of the
// lines may change between runs, never during one).
void noteWhere(const TextStruct* line, LinePlan& plan) {
  plan.kind = plan.isIf ? LineStep::Unknown : plan.slot.step;
  plan.statement = plan.slot.offset >= 0 ? line->text.c_str() + plan.slot.offset : nullptr;
  plan.lineNumber = line->linenum;
}

// The line's plan, made on first use and started afresh when the text has
// changed. The program text cannot change during a run, so one comparison per
// run will do.
LinePlan& planFor(TextStruct* line) {
  if (!line->plan) line->plan.reset(new LinePlan);
  LinePlan& plan = *line->plan;
  const unsigned run = RunGeneration();
  if (run == 0 || plan.checkedRun != run) {
    if (plan.text != line->text) {
      plan = LinePlan();
      plan.text = line->text;
      const char* t = line->text.c_str();
      SkipSpaces(&t);
      plan.lead = static_cast<int>(t - line->text.c_str());
      plan.isIf = firstpart(t, "if") != 0;
      if (plan.isIf) plan.ifPlan = std::make_unique<IfPlan>();
      plan.isReturn = firstpart(t, "return") != 0;
    }
    plan.checkedRun = run;
    noteWhere(line, plan);
  }
  return plan;
}

// Whether the row keeps a plan with the statement.
inline bool keepsPlan(LineStep step) {
  return step == LineStep::Assign || step == LineStep::Call || step == LineStep::Next;
}

// After a row's handler has run: whether the row's statement can run again
// without the table. An assignment can once its plan is ready for a plain name.
void noteStep(StatementSlot& slot) {
  LineStep step = kStatementTable[slot.row].step;
  if (step == LineStep::Assign && !(slot.plan.ready && !slot.plan.indexed)) step = LineStep::Unknown;
  slot.step = step;
}


}  // namespace

void DispatchStatementText(TextStruct* line, LinePlan& plan) {
  if (firstpart(etext, "then")) {
    etext += 4;
    SkipSpaces(&etext);
  }
  // The row that handles a statement text depends on the text alone: the row
  // found last time for this text handles it again, and no earlier row can.
  const int offset = static_cast<int>(etext - line->text.c_str());
  StatementSlot& slot = plan.slot;
  const bool known = slot.offset == offset;
  if (known && slot.step != LineStep::Unknown) {
    RunStep(slot);
    return;
  }
  // An empty statement is done; the tests go on and find nothing.
  if (*etext == '\0') done = 1;
  auto handle = [&](int row) {
    slot.offset = offset;
    slot.row = row;
    const StatementEntry& s = kStatementTable[row];
    if (keepsPlan(s.step)) currentPlan = &slot.plan;
    s.handler();
    noteStep(slot);
    noteWhere(line, plan);
  };
  int start = 0;
  if (known) {
    const int row = slot.row;
    if (kStatementTable[row].test != StatementTest::Dispatcher) {
      handle(row);
      return;
    }
    start = row;
  }
  for (const unsigned char i : RowsForFirstByte(*etext)) {
    if (i < start) continue;
    const StatementEntry& s = kStatementTable[i];
    if (s.test == StatementTest::Dispatcher) {
      s.handler();
      if (!done) continue;
      slot.offset = offset;
      slot.row = i;
      return;
    }
    if (!RowTakes(s, etext)) continue;
    handle(i);
    return;
  }
  if (!done) RaiseError(kErrUnknownInstruction);
}

void DispatchRemembering(TextStruct* line) {
  LinePlan& plan = planFor(line);
  etext = line->text.c_str() + plan.lead;
  execline = line->linenum;
  done = 0;
  if (plan.isIf && !DoIf(*plan.ifPlan)) return;
  DispatchStatementText(line, plan);
}

void DispatchOnce(TextStruct* line) { RunLineUnplanned(line, true); }

void KeepPlanForLink(TextStruct* line) {
  if (RunGeneration() != 0) planFor(line);
}

namespace {

// The label lines of the program by name, made at the first look-up of a run.
std::unordered_map<std::string_view, TextStruct*> labelLines;
unsigned labelLinesRun = 0;

}  // namespace

TextStruct* IndexedLabel(const char* name) {
  const unsigned run = RunGeneration();
  if (labelLinesRun != run) {
    labelLines.clear();
    labelLinesRun = run;
    for (TextStruct* line = InStatus.firstline; line; line = line->nextline) {
      const char* t = line->text.c_str();
      if (!firstpart(t, "label ")) continue;
      t += 6;
      SkipSpaces(&t);
      // The name is the rest of the line up to its end (or a NUL byte), blanks
      // and all; the first line of a name is the one found.
      labelLines.emplace(std::string_view(t), line);
    }
  }
  auto it = labelLines.find(std::string_view(name));
  return it == labelLines.end() ? nullptr : it->second;
}
