// Control flow: labels, jumps, subroutine calls, loops, conditions and the ends of a run.
// Loop heads and labels are found by scanning the program text, not by a stack,
// so they depend on where words stand in the lines.
#include <cstring>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "engine/evaluator.h"
#include "engine/evaluator_internal.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/runner_internal.h"
#include "engine/line_plan.h"
#include "engine/statements.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

namespace {

TextStruct* scanForLabel(const char* name) {
  std::size_t n = std::strlen(name);
  for (TextStruct* line = InStatus.firstline; line; line = line->nextline) {
    const char* t = line->text.c_str();
    if (!firstpart(t, "label ")) continue;
    t += 6;
    SkipSpaces(&t);
    // Trailing blanks belong to the name on both sides.
    if (std::strlen(t) == n && std::strcmp(t, name) == 0) return line;
  }
  return nullptr;
}

}  // namespace

TextStruct* FindLabel(const char* name) {
  // During a run, through the run's index of the labels (line_plan.h).
  if (RunGeneration() != 0) return IndexedLabel(name);
  return scanForLabel(name);
}

void DoStart() { done = 1; }
void DoLabel() { done = 1; }
void DoRepeat() { done = 1; }

void DoStop() {
  errnum = kErrNormalEnd;
  errline = execline;
  done = 1;
}

void DoReturn() {
  done = 1;
  RaiseError(kErrReturnWithoutCall);
}

void DoGoto() {
  done = 1;
  const char* name = etext + 4;
  SkipSpaces(&name);
  TextStruct* label = FindLabel(name);
  if (!label) {
    RaiseError(kErrLabelNotFound);
    etextstruct = InStatus.firstline;
    return;
  }
  etextstruct = label;
}

void DoCallStatement() {
  done = 1;
  StatementPlan* plan = TakeStatementPlan();
  // The label line depends on the program text alone, which a run cannot change.
  const unsigned run = RunGeneration();
  TextStruct* label = nullptr;
  if (plan && run != 0 && plan->headRun == run) {
    label = plan->head;
  } else {
    const char* name = etext + 4;
    SkipSpaces(&name);
    label = FindLabel(name);
    if (plan) {
      plan->head = label;
      plan->headRun = run;
    }
  }
  RunSubroutineFrom(label);
}

void DoFor() {
  const char* p = etext + 3;
  SkipSpaces(&p);
  std::string name = GetName(p);
  double start = 0, final = 0;
  const char* eq = std::strchr(p, '=');
  const char* rest = eq ? eq + 1 : p + std::strlen(p);
  IEvaluate(rest, start);
  const char* to = std::strstr(rest, "to ");
  Evaluate(to ? to + 2 : rest + std::strlen(rest), final);
  if (errnum == 0) {
    VarStruct* v = CreateMatrix(name, 2, 1);
    if (v) {
      v->val[0] = start;
      v->val[1] = final;
    }
  }
  done = 1;
}

namespace {

// From `from` backwards: lines beginning with `head` lower the counter,
// lines beginning with `tail` raise it; the first head line at which the
// counter is 1 matches.
TextStruct* matchBackwards(TextStruct* from, const char* head, const char* tail) {
  int counter = 1;
  for (TextStruct* line = from; line; line = line->prevline) {
    const char* t = line->text.c_str();
    if (firstpart(t, head)) {
      counter--;
      if (counter == 1) return line;
    } else if (firstpart(t, tail)) {
      counter++;
    }
  }
  return nullptr;
}

}  // namespace

void DoNext() {
  done = 1;
  StatementPlan* plan = TakeStatementPlan();
  VarStruct* v = nullptr;
  if (plan && plan->ready) {
    v = plan->resolve();
    if (!v) RaiseError(kErrUnknownVariable);  // as FindVect
  } else {
    const char* p = etext + 4;
    SkipSpaces(&p);
    std::string name = GetName(p);
    if (plan) {
      plan->ready = true;
      plan->name = name;
    }
    v = FindVect(name);
  }
  if (!v) return;
  if (v->rsize != 2) {
    RaiseError(kErrLoopVariable);
    return;
  }
  if (CountOn(*v)) {
    // The match depends on the program text alone, which a run cannot change.
    const unsigned run = RunGeneration();
    TextStruct* head = nullptr;
    if (plan && run != 0 && plan->headRun == run) {
      head = plan->head;
    } else {
      head = matchBackwards(etextstruct, "for ", "next ");
      if (plan) {
        plan->head = head;
        plan->headRun = run;
        if (head) KeepPlanForLink(head);
      }
    }
    if (!head) {
      RaiseError(kErrNextWithoutFor);
      return;
    }
    etextstruct = head;
  }
}

void DoUntil() {
  double v = 0;
  Evaluate(etext + 6, v);
  done = 1;
  if (v != 0 || errnum != 0) return;
  TextStruct* head = matchBackwards(etextstruct, "repeat", "until");
  if (!head) {
    RaiseError(kErrUntilWithoutRepeat);
    return;
  }
  etextstruct = head;
}

bool DoIf(IfPlan& plan) {
  if (!plan.ready) {
    // Where the parts of the line stand depends on its text alone.
    const char* p = etext + 2;
    SkipSpaces(&p);
    plan.conditionStart = static_cast<int>(p - etext);
    plan.conditionLength = static_cast<int>(LeadingExpressionLength(p));
    if (const char* g = std::strstr(p, "goto")) p = g;
    if (const char* t = std::strstr(p, "then")) p = t;
    SkipSpaces(&p);
    plan.statementStart = static_cast<int>(p - etext);
    plan.ready = true;
  }
  // The condition is the text IEvaluate would take.
  double v = 0;
  EvaluateKept(std::string_view(etext + plan.conditionStart,
                                static_cast<std::size_t>(plan.conditionLength)),
               plan.condition, v);
  if (v == 0 || errnum != 0) {
    done = 1;
    return false;
  }
  etext += plan.statementStart;
  return true;
}
