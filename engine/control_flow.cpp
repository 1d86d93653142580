// Control flow: labels, jumps, subroutine calls, loops, conditions and the ends of a run.
// Loop heads and labels are found by scanning the program text, not by a stack,
// so they depend on where words stand in the lines.
#include <cstring>
#include <string>

#include "engine/evaluator.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/statement_plan.h"
#include "engine/statements.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

TextStruct* FindLabel(const char* name) {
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

void DoStart() { done = 1; }
void DoLabel() { done = 1; }
void DoRepeat() { done = 1; }

void DoStop() {
  errnum = 7;
  errline = execline;
  done = 1;
}

void DoReturn() {
  done = 1;
  RaiseError(10);
}

void DoGoto() {
  done = 1;
  const char* name = etext + 4;
  SkipSpaces(&name);
  TextStruct* label = FindLabel(name);
  if (!label) {
    RaiseError(9);
    etextstruct = InStatus.firstline;
    return;
  }
  etextstruct = label;
}

void DoCallStatement() {
  done = 1;
  const char* name = etext + 4;
  SkipSpaces(&name);
  RunSubroutine(std::string(name).c_str());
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
  std::shared_ptr<StatementPlan> plan = TakeStatementPlan();
  VarStruct* v = nullptr;
  if (plan && plan->ready) {
    v = plan->resolve();
    if (!v) RaiseError(6);  // as FindVect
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
    RaiseError(15);
    return;
  }
  v->val[0] += 1;
  if (v->val[1] >= v->val[0]) {
    TextStruct* head = matchBackwards(etextstruct, "for ", "next ");
    if (!head) {
      RaiseError(16);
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
    RaiseError(12);
    return;
  }
  etextstruct = head;
}

bool DoIf() {
  const char* p = etext + 2;
  SkipSpaces(&p);
  double v = 0;
  IEvaluate(p, v);
  if (v == 0 || errnum != 0) {
    done = 1;
    return false;
  }
  if (const char* g = std::strstr(p, "goto")) p = g;
  if (const char* t = std::strstr(p, "then")) p = t;
  SkipSpaces(&p);
  etext = p;
  return true;
}
