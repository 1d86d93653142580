// Program runner: RunGo, the line loop, one line's dispatch and the run report.
// The way of one line: RunGo finds the start line and calls DoCall, the line
// loop; DoCall runs each line through DoOne (or, for a line already run in
// this run, straight from its plan, line_plan.h) until the end, an error, a
// stop or a return line; DoOne gives the line's statement text to the table
// (dispatch.cpp); the run ends with WError's report.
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
#include "engine/line_plan.h"
#include "engine/line_scan.h"
#include "engine/messages.h"
#include "engine/run_control.h"
#include "engine/run_state.h"
#include "engine/runner_internal.h"
#include "engine/statements.h"
#include "engine/test_hooks.h"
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

// After each line: a spent line budget ends the run as a stop request does,
// and the host is polled (the window's Escape key: the only way out of a
// program that never pauses).
void countAndPoll() {
  if (lineBudget && ++linesRun >= lineBudget) dostop = 1;
  if (stopPolled) {
    PollRun();
    statementSteps = 0;
  }
}

// DoOne of the line at etextstruct, with the plans or without them (the
// first line of a subroutine begun after an error runs without).
void DoOneOn(bool fast);

bool beginsWithReturn(const TextStruct* line) {
  const char* t = line->text.c_str();
  SkipSpaces(&t);
  return firstpart(t, "return") != 0;
}

// The plain way of a statement text at etext (the line's own, or what follows
// an if's condition): an optional "then", then the table in test order.

}  // namespace

void RunLineUnplanned(TextStruct* line, bool byFirstByte) {
  const char* t = line->text.c_str();
  SkipSpaces(&t);
  etext = t;
  execline = line->linenum;
  done = 0;
  if (firstpart(t, "if")) {
    IfPlan fresh;
    if (!DoIf(fresh)) return;
  }
  DispatchStatementAt(byFirstByte);
}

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
  // Without the fast paths no run number is given: nothing found in the
  // program text is kept for the run (the labels, loop heads, line plans).
  currentRunNumber = FastPaths() ? runCount : 0;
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

void DoCall() {
  const unsigned run = RunGeneration();
  const bool countOrPoll = lineBudget != 0 || stopPolled;
  LinePlan* plan = CheckedPlan(etextstruct, run);
  // A planned call runs its subroutine in this loop, as RunSubroutineFrom
  // would: the call line's state waits here until the subroutine ends (its
  // return, an error, a stop or the program's end), then the call line ends
  // as any line does. Deeper calls than there are frames recurse.
  struct Frame {
    TextStruct* line;
    const char* text;
    unsigned lineNumber;
    LinePlan* plan;
  };
  constexpr int kFrames = 32;
  Frame frames[kFrames];
  int calls = 0;
  TextStruct* line;
  if (errnum != 0) [[unlikely]] {
    // An error raised before the subroutine began (an expression goes on
    // after an error and may run call( again): the first line runs the plain
    // way, whose statements look at the error, and the run ends after it.
    line = etextstruct;
    DoOneOn(false);
    goto anyway;
  }
  for (;;) {
    line = etextstruct;
    // Lines that go on to a line linked for this run (the line after them,
    // or the one after the for line a next returns to) go there straight.
    LinePlan* after;    // the plan of the line to go on after
    TextStruct* onto;   // that line
    if (!plan) {
      DoOne();
    } else if (plan->kind == LineStep::Unknown) {
      if (!plan->isIf) {
        DoOne();
      } else {
        switch (RunKnownIf(line, *plan)) {
          case KnownIf::NotKnown: DoOne(); break;
          case KnownIf::Ran: break;
          case KnownIf::SkippedPure:
            after = plan;
            onto = line;
            goto straight;
        }
      }
    } else {
      StatementSlot& slot = plan->slot;
      etext = plan->statement;
      execline = plan->lineNumber;
      const LineStep step = plan->kind;
      if (step == LineStep::Assign) {
        // An assignment found ready: a pure program prints nothing, raises
        // nothing and cannot jump.
        done = 1;
        if (RunReadyAssignment(slot.plan)) [[likely]] {
          after = plan;
          onto = line;
          goto straight;
        }
        AssignPlanned(slot.plan);
      } else if (step == LineStep::Next) {
        if (VarStruct* v = PlannedLoopVariable(slot.plan, run)) [[likely]] {
          done = 1;
          onto = CountOn(*v) ? slot.plan.head : line;
          etextstruct = onto;
          after = onto == line ? plan : CheckedPlan(onto, run);
          if (after) goto straight;
        } else {
          currentPlan = &slot.plan;
          DoNext();
        }
      } else if (step == LineStep::NoOp) {
        // A label or a comment.
        done = 1;
        after = plan;
        onto = line;
        goto straight;
      } else if (step == LineStep::Call) {
        done = 1;
        if (slot.plan.head && slot.plan.headRun == run && calls < kFrames) {
          if (callDepth >= kMaxCallDepth) {
            RaiseError(kErrCallDepth);
            goto anyway;
          }
          frames[calls++] = {line, etext, execline, plan};
          callDepth++;
          etextstruct = slot.plan.head;
          plan = CheckedPlan(etextstruct, run);
          // The label line does nothing: with nothing counted or polled
          // after it, the subroutine begins at the line linked after it
          // (which sets what the label line would have set).
          if (plan && plan->kind == LineStep::NoOp && plan->nextRun == run && !countOrPoll) {
            if (TextStruct* const first = etextstruct->nextline) {
              etextstruct = first;
              plan = plan->next;
            }
          }
          continue;
        }
        RunStep(slot);
      } else {
        DoOne();
      }
    }
  anyway: {
    if (outputLinePending && expressionCalls == 0) [[unlikely]] FinishOutputLine();
    if (countOrPoll) countAndPoll();
    TextStruct* const at = etextstruct;  // the line run, or where it jumped to
    if (!at || !(etextstruct = at->nextline)) {
      returnMet = false;
      if (calls == 0) return;
      goto subroutineEnd;
    }
    // Whether the next line is a return depends on its text alone: its plan
    // knows (or its text, before it has one), and the plan of the line before
    // it keeps the answer for the run: the next line's plan, or that it is a
    // return.
    LinePlan* const from = at == line && plan ? plan : CheckedPlan(at, run);
    if (from && from->nextRun == run) {
      plan = from->next;
      if ((errnum | static_cast<unsigned>(dostop)) != 0) {
        returnMet = false;
        if (calls == 0) return;
        goto subroutineEnd;
      }
      continue;
    }
    if (from && from->returnRun == run) {
      returnMet = true;
      if (calls == 0) return;
      goto subroutineEnd;
    }
    plan = CheckedPlan(etextstruct, run);
    const bool isReturn = plan ? plan->isReturn : beginsWithReturn(etextstruct);
    if (from && isReturn) {
      from->returnRun = run;
    } else if (from && plan) {
      from->next = plan;
      from->nextRun = run;
    }
    if (errnum != 0 || isReturn || dostop) {
      returnMet = isReturn;
      if (calls == 0) return;
      goto subroutineEnd;
    }
    continue;
  }
  straight: {
    // The line after, when linked, or the return it ends on; the end of the
    // program or a link to make are left to the way above.
    TextStruct* const next = onto->nextline;
    if (next && after->nextRun == run) [[likely]] {
      if (countOrPoll) [[unlikely]] countAndPoll();
      etextstruct = next;
      plan = after->next;
      if (dostop) {
        returnMet = false;
        if (calls == 0) return;
        goto subroutineEnd;
      }
      continue;
    }
    if (!next || after->returnRun != run) goto anyway;
    if (countOrPoll) [[unlikely]] countAndPoll();
    etextstruct = next;
    returnMet = true;
    if (calls == 0) return;
    goto subroutineEnd;
  }
  subroutineEnd: {
    // As RunSubroutineFrom after its DoCall: the call line's state again,
    // then the call line ends.
    const Frame& f = frames[--calls];
    callDepth--;
    returnMet = false;
    etextstruct = line = f.line;
    etext = f.text;
    // After a stop request the report names the line of the pause.
    if (!dostop) execline = f.lineNumber;
    done = 1;
    plan = f.plan;
    // The call line ends as any line does; while the subroutine printed
    // nothing pending, raised nothing and nothing is counted or polled, that
    // is a step to the line after it, when linked.
    if (!outputLinePending && !countOrPoll && (errnum | static_cast<unsigned>(dostop)) == 0) {
      TextStruct* const next = line->nextline;
      if (next && plan->nextRun == run) [[likely]] {
        etextstruct = next;
        plan = plan->next;
        continue;
      }
    }
    goto anyway;
  }
  }
}

bool PollRunSlow() {
  pollCountdown = kPollSteps;
  if (!stopPolled || dostop) return dostop != 0;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextPoll) return false;
  nextPoll = now + kPollInterval;
  RunProgress progress;
  progress.line = execline;
  progress.statement = etext ? etext : "";
  // A statement reading its parameter lines is shown at its own line.
  const TextStruct* own = etextstruct && etextstruct->linenum == execline ? etextstruct : nullptr;
  auto isParameterLine = [](const TextStruct* l) {
    std::size_t i = l->text.find_first_not_of(" \t");
    return i != std::string::npos && l->text[i] == ':';
  };
  if (own && isParameterLine(own)) {
    while (own->prevline && isParameterLine(own)) own = own->prevline;
    progress.line = own->linenum;
    progress.statement = own->text.c_str();
  }
  progress.steps = statementSteps;
  progress.seconds = std::chrono::duration<double>(now - runStart).count();
  if (host().pollRun(progress)) dostop = 1;
  return dostop != 0;
}

void DoOne() { DoOneOn(FastPaths()); }

namespace {

void DoOneOn(bool fast) {
  TextStruct* line = etextstruct;
  if (fast) {
    LinePlan* known = CheckedPlan(line, RunGeneration());
    if (known && RunKnownLine(line, *known)) return;
  }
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
  if (!fast) {
    RunLineUnplanned(line, false);
    return;
  }
  // A line gets a plan when it runs a second time in a run (or had one).
  const unsigned run = RunGeneration();
  if (run != 0 && !line->plan && line->seenRun != run) {
    line->seenRun = run;
    DispatchOnce(line);
    return;
  }
  DispatchRemembering(line);
}

}  // namespace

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
    AssignPlanned(*plan);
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

void SetLineBudget(unsigned long lines) { lineBudget = lines; }
