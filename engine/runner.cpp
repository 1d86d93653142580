// Program runner: RunGo, the line loop, DoOne's dispatch and the run report.
#include "engine/runner.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "engine/dispatch.h"
#include "engine/errors.h"
#include "engine/evaluator.h"
#include "engine/functions.h"
#include "engine/host.h"
#include "engine/input_files.h"
#include "engine/limits.h"
#include "engine/line_scan.h"
#include "engine/messages.h"
#include "engine/run_control.h"
#include "engine/run_state.h"
#include "engine/runner_internal.h"
#include "engine/statement_plan.h"
#include "engine/statements.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

TextStruct* etextstruct = nullptr;
const char* etext = "";
unsigned execline = 0;
int done = 0;
unsigned errnum = 0;
unsigned errline = 0;
unsigned errpos = 0;
volatile std::sig_atomic_t dostop = 0;
unsigned currentRunNumber = 0;
StatementPlan* currentPlan = nullptr;
unsigned long statementSteps = 0;
int pollCountdown = 1;

namespace {

int callDepth = 0;
int expressionCalls = 0;  // subroutines of call( in an expression now running
bool returnMet = false;  // DoCall stopped because a return line is next
unsigned long lineBudget = 0;  // lines a run may execute, 0 = no limit
unsigned runCount = 0;
unsigned long linesRun = 0;
bool stopPolled = false;  // the host can ask for a stop during this run
// Steps between two looks at the clock, and the time between two polls of the host.
constexpr int kPollSteps = 64;
constexpr auto kPollInterval = std::chrono::milliseconds(20);
std::chrono::steady_clock::time_point runStart;
std::chrono::steady_clock::time_point nextPoll;

// An allocation failed somewhere in the run: what was built so far stays
// (the output printed, the variables made), and the run ends with error 44.
void outOfMemory() {
  errnum = kErrOutOfMemory;
  errline = execline;
  errpos = 0;
  callDepth = 0;
  returnMet = false;
  dostop = 0;
}

bool beginsWithReturn(const TextStruct* line) {
  const char* t = line->text.c_str();
  SkipSpaces(&t);
  return firstpart(t, "return") != 0;
}

}  // namespace

void RunGo() {
  ResetPrompt();
  dostop = 0;
  keepoutput = 1;
  execline = 0;
  errnum = 0;
  errpos = 0;
  errline = 0;
  ClearWin(OutStatus, 0);

  // The start line: on the first line leading blanks are allowed, elsewhere
  // "start" must begin the line.
  TextStruct* start = InStatus.firstline;
  for (TextStruct* line = InStatus.firstline; line; line = line->nextline) {
    const char* t = line->text.c_str();
    if (line == InStatus.firstline) SkipSpaces(&t);
    if (firstpart(t, "start")) {
      start = line;
      break;
    }
  }
  etextstruct = start;
  linesRun = 0;
  runCount = runCount == ~0u ? 1 : runCount + 1;
  currentRunNumber = runCount;
  stopPolled = host().canRequestStop();
  runStart = nextPoll = std::chrono::steady_clock::now();
  pollCountdown = 1;
  statementSteps = 0;
  callDepth = 0;
  returnMet = false;
  outputLinesBounded = true;
  try {
    if (etextstruct) DoCall();
  } catch (const std::bad_alloc&) {
    outOfMemory();
  } catch (const std::length_error&) {
    outOfMemory();
  }
  outputLinesBounded = false;
  currentRunNumber = 0;
  // A stop asked for during the last line (a signal that cut a readvalue
  // short) ends the run as a stop, whatever the line reported.
  if (stopPolled && !dostop && host().stopRequested()) dostop = 1;

  if (dostop) {
    errnum = kErrStopped;
    errline = execline;
    // The request is spent: an Evaluate command or a later run starts afresh.
    dostop = 0;
  }
  if (errnum == 0 && returnMet && etextstruct) {
    // A subroutine's return reached without a call.
    errnum = kErrReturnWithoutCall;
    errline = etextstruct->linenum;
  }
  if (!etextstruct && errnum == 0) {
    errnum = kErrNormalEnd;
    errline = 0;
  }
  keepoutput = 1;
  WError();
  OutStatus.ntopline = 1;
  OutStatus.ncurline = 1;
  OutStatus.curline = OutStatus.firstline;
}

void SetLineBudget(unsigned long lines) { lineBudget = lines; }

bool PollRunSlow() {
  pollCountdown = kPollSteps;
  if (!stopPolled || dostop) return dostop != 0;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextPoll) return false;
  nextPoll = now + kPollInterval;
  RunProgress progress;
  progress.line = execline;
  progress.statement = etext ? etext : "";
  progress.steps = statementSteps;
  progress.seconds = std::chrono::duration<double>(now - runStart).count();
  if (host().pollRun(progress)) dostop = 1;
  return dostop != 0;
}

void ResetEngineState() {
  InitBuffers();
  ClearWin(InStatus, 0);
  ClearWin(OutStatus, 0);
  ClearVars();
  ResetRandom();
  errnum = errline = errpos = 0;
  execline = 0;
  etextstruct = nullptr;
  etext = "";
  done = 0;
  keepoutput = 1;
  dostop = 0;
  saveiname.clear();
  saveoname.clear();
  haschanged = 0;
}

void RunSubroutine(const char* labelName) { RunSubroutineFrom(FindLabel(labelName)); }

void RunExpressionSubroutine(const char* labelName) {
  struct Marked {
    Marked() { expressionCalls++; }
    ~Marked() { expressionCalls--; }
  } marked;
  RunSubroutine(labelName);
}

bool InExpressionSubroutine() { return expressionCalls > 0; }

void RunSubroutineFrom(TextStruct* label) {
  TextStruct* savedLine = etextstruct;
  const char* savedText = etext;
  unsigned savedLineNumber = execline;
  int savedDone = done;
  if (!label) {
    RaiseError(kErrLabelNotFound);
    etextstruct = InStatus.firstline;
    return;
  }
  if (callDepth >= kMaxCallDepth) {
    RaiseError(kErrCallDepth);
    return;
  }
  callDepth++;
  etextstruct = label;
  DoCall();
  callDepth--;
  returnMet = false;
  etextstruct = savedLine;
  etext = savedText;
  // After a stop request the report names the line of the pause.
  if (!dostop) execline = savedLineNumber;
  done = savedDone;
}

void LinePlanDeleter::operator()(LinePlan* plan) const { delete plan; }

namespace {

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
      plan.isReturn = firstpart(t, "return") != 0;
    }
    plan.checkedRun = run;
  }
  return plan;
}

// An assignment to a plain name whose plan is ready, as DoAssign does it:
// evaluate, then set or create the variable.
inline void assignPlanned(StatementPlan& plan) {
  done = 1;
  double v = 0;
  EvaluateKept(std::string_view(etext + plan.valueOffset, static_cast<std::size_t>(plan.valueLength)),
               plan.value, v);
  if (errnum != 0) return;
  if (double* first = plan.firstValue())
    *first = v;
  else
    SetSimpleVar(plan.name, v);
}

// Runs a statement whose dispatch is known, as its table row would.
[[gnu::always_inline]] inline void runStep(StatementSlot& slot) {
  switch (slot.step) {
    case FastStep::Nothing: done = 1; return;
    case FastStep::Assign: assignPlanned(slot.plan); return;
    case FastStep::Call: currentPlan = &slot.plan; DoCallStatement(); return;
    case FastStep::Next: currentPlan = &slot.plan; DoNext(); return;
    case FastStep::None: return;
  }
}

// After a row's handler has run: whether the row's statement can run again
// without the table.
void noteStep(LinePlan& line, int slotIndex) {
  StatementSlot& slot = line.slot[slotIndex];
  const StatementEntry& s = kStatementTable[slot.row];
  void (*h)() = s.handler;
  if ((s.test == StatementTest::Prefix || s.test == StatementTest::Equal) &&
      (h == DoComment || h == DoLabel || h == DoStart || h == DoRepeat))
    slot.step = FastStep::Nothing;
  else if (h == DoCallStatement)
    slot.step = FastStep::Call;
  else if (h == DoNext)
    slot.step = FastStep::Next;
  else if (h == DoAssignment && slot.plan.ready && !slot.plan.indexed)
    slot.step = FastStep::Assign;
  if (slot.step == FastStep::None) return;
  if (line.isIf)
    line.ifInner = slotIndex;
  else
    line.direct = &slot;
}

// Dispatches the statement text at etext (the line's own, or what follows an
// if's condition): an optional "then", then the table in test order.
void dispatchStatement(TextStruct* line, LinePlan& plan) {
  if (firstpart(etext, "then")) {
    etext += 4;
    SkipSpaces(&etext);
  }
  // The row that handles a statement text depends on the text alone: the row
  // found last time for this text handles it again, and no earlier row can.
  const int offset = static_cast<int>(etext - line->text.c_str());
  const int slotIndex = offset == 0 ? 0 : 1;
  StatementSlot& slot = plan.slot[slotIndex];
  const bool known = slot.offset == offset;
  if (known && slot.step != FastStep::None) {
    runStep(slot);
    return;
  }
  // An empty statement is done; the tests go on and find nothing.
  if (*etext == '\0') done = 1;
  auto handle = [&](int row) {
    slot.offset = offset;
    slot.row = row;
    void (*h)() = kStatementTable[row].handler;
    if (h == DoAssignment || h == DoNext || h == DoCallStatement) currentPlan = &slot.plan;
    h();
    noteStep(plan, slotIndex);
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
  for (int i = start; i < kStatementCount; i++) {
    const StatementEntry& s = kStatementTable[i];
    switch (s.test) {
      case StatementTest::Prefix:
        if (!firstpart(etext, s.prefix)) continue;
        handle(i);
        return;
      case StatementTest::Equal:
        if (std::strcmp(etext, s.prefix) != 0) continue;
        handle(i);
        return;
      case StatementTest::Empty:
        continue;
      case StatementTest::Dispatcher:
        s.handler();
        if (!done) continue;
        slot.offset = offset;
        slot.row = i;
        return;
      case StatementTest::Assignment:
        if (strpos(etext, "=") <= 0) continue;
        handle(i);
        return;
    }
  }
  if (!done) RaiseError(kErrUnknownInstruction);
}

// The plan of a line checked against its text in this run, else null.
inline LinePlan* checkedPlan(const TextStruct* line, unsigned run) {
  LinePlan* plan = line->plan.get();
  return plan && run != 0 && plan->checkedRun == run ? plan : nullptr;
}

// A line already run in this run goes the short way: its statement, or its
// if's condition, is known (known is the line's checked plan). False when the
// line must be dispatched.
inline bool runKnownLine(TextStruct* line, LinePlan* known) {
  if (!known) return false;
  if (known->direct) {
    StatementSlot& slot = *known->direct;
    etext = line->text.c_str() + slot.offset;
    execline = line->linenum;
    done = 0;
    runStep(slot);
    return true;
  }
  if (known->isIf && known->ifPlan.ready) {
    etext = line->text.c_str() + known->lead;
    execline = line->linenum;
    done = 0;
    if (!DoIf(known->ifPlan)) return true;
    if (known->ifInner >= 0) {
      // etext stands at the statement part, before any "then".
      StatementSlot& slot = known->slot[known->ifInner];
      etext = line->text.c_str() + slot.offset;
      runStep(slot);
      return true;
    }
    dispatchStatement(line, *known);
    return true;
  }
  return false;
}

}  // namespace

void DoOne() {
  TextStruct* line = etextstruct;
  if (runKnownLine(line, checkedPlan(line, RunGeneration()))) return;
  // "#!" on the first line makes the program file an executable script
  // (#!/usr/bin/env -S quorva --run): that line is a comment.
  if (line == InStatus.firstline && line->text.compare(0, 2, "#!") == 0) {
    execline = line->linenum;
    done = 1;
    return;
  }
  // Lines are loaded whole, however long; running one has a limit.
  if (line->text.size() > kMaxLineLength) {
    execline = line->linenum;
    done = 1;
    RaiseError(kErrLineTooLong);
    return;
  }
  LinePlan& plan = planFor(line);
  etext = line->text.c_str() + plan.lead;
  execline = line->linenum;
  done = 0;
  if (plan.isIf && !DoIf(plan.ifPlan)) return;
  dispatchStatement(line, plan);
}

void DoCall() {
  const unsigned run = RunGeneration();
  const bool countOrPoll = lineBudget != 0 || stopPolled;
  LinePlan* plan = checkedPlan(etextstruct, run);
  for (;;) {
    if (!runKnownLine(etextstruct, plan)) DoOne();
    if (outputLinePending && expressionCalls == 0) [[unlikely]] FinishOutputLine();
    if (countOrPoll) {
      // A spent budget ends the run as a stop request does.
      if (lineBudget && ++linesRun >= lineBudget) dostop = 1;
      // The window's Escape key: the only way out of a program that never pauses.
      if (stopPolled) {
        PollRun();
        statementSteps = 0;
      }
    }
    if (etextstruct) etextstruct = etextstruct->nextline;
    if (!etextstruct) {
      returnMet = false;
      return;
    }
    // Whether the next line is a return depends on its text alone: its plan
    // knows (a return line itself never runs, so its plan may be made here).
    plan = checkedPlan(etextstruct, run);
    if (!plan && run != 0 && etextstruct->text.size() <= kMaxLineLength)
      plan = &planFor(etextstruct);
    const bool isReturn = plan ? plan->isReturn : beginsWithReturn(etextstruct);
    if (errnum != 0 || isReturn || dostop) {
      returnMet = isReturn;
      return;
    }
  }
}

void DoAssign(const char* target, const char* valueText) {
  double value = 0;
  Evaluate(valueText, value);
  if (errnum != 0) return;
  std::string name = GetName(target);
  const char* open = std::strchr(target, '[');
  if (!open) {
    SetSimpleVar(name, value);
    return;
  }
  std::size_t cut = name.find('[');
  if (cut != std::string::npos) name.resize(cut);

  // The bracketed text, nested brackets counted; unclosed runs to the end.
  auto bracketed = [](const char* p, const char** after) {
    int level = 1;
    const char* q = p + 1;
    while (*q && level > 0) {
      if (*q == '[') level++;
      if (*q == ']' && --level == 0) break;
      q++;
    }
    std::string inner(p + 1, static_cast<std::size_t>(q - p - 1));
    *after = *q ? q + 1 : q;
    return inner;
  };
  const char* after = nullptr;
  double r = 0, c = 1;
  Evaluate(bracketed(open, &after).c_str(), r);
  SkipSpaces(&after);
  if (*after == '[') Evaluate(bracketed(after, &after).c_str(), c);
  if (errnum != 0) return;
  SetMatrix(name, TruncIndex(r), TruncIndex(c), value);
}

void DoAssignment() {
  StatementPlan* plan = TakeStatementPlan();
  done = 1;
  if (plan && plan->ready && !plan->indexed) {
    assignPlanned(*plan);
    return;
  }
  // The target ends at the first ":" or "=" after the first character;
  // "=", ":=" and "==" all assign.
  const char* p = etext + 1;
  while (*p && *p != ':' && *p != '=') p++;
  std::string target(etext, static_cast<std::size_t>(p - etext));
  const char* value = *p ? p + 1 : p;
  if (*value == '=') value++;
  SkipSpaces(&value);
  if (plan && !plan->ready) {
    plan->ready = true;
    plan->name = GetName(target.c_str());
    plan->indexed = target.find('[') != std::string::npos;
    plan->valueOffset = static_cast<int>(value - etext);
    plan->valueLength = static_cast<int>(std::strlen(value));
  }
  DoAssign(target.c_str(), value);
}

void DoPrint() {
  done = 1;
  const char* p = etext + 1;
  double v = 0;
  IEvaluate(p, v);
  AppNum(OutStatus, v);
  while (const char* semi = std::strchr(p, ';')) {
    p = semi + 1;
    IEvaluate(p, v);
    MoreNum(OutStatus, v);
  }
}

void DoPrintText() {
  done = 1;
  AppLine(OutStatus, etext + 1);
}

void DoComment() { done = 1; }

void WError() {
  if (errnum != kErrNormalEnd)
    AppLine(OutStatus, MessageString(1));
  else
    AppLine(OutStatus, "");
  AppLine(OutStatus, ErrorMessage(errnum));
  char buf[16];
  if (errline != 0 && errnum != kErrNormalEnd) {
    AppLine(OutStatus, MessageString(2));
    std::snprintf(buf, sizeof buf, "%6u", errline);
    AppLine(OutStatus, buf);
  }
  if (errpos != 0) {
    AppLine(OutStatus, MessageString(3));
    std::snprintf(buf, sizeof buf, "%6u", errpos + 1);
    AppLine(OutStatus, buf);
  }
}
