// Data definition and display: makevect, defmat, showpoly ... and clear.
#include <cstring>
#include <string>

#include "engine/errors.h"
#include "engine/evaluator.h"
#include "engine/limits.h"
#include "engine/line_scan.h"
#include "engine/param_block.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/statements.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

namespace {

// The operand name after the keyword.
std::string nameAfterKeyword(std::size_t keywordLength) { return GetName(etext + keywordLength); }

// Reads count value lines (":" then an expression) into v; `more` says whether
// line i is still to be read.
template <typename More>
void readValueLines(VarStruct* v, More more) {
  for (long i = 0; more(i); i++) {
    MoveOn();
    if (etext[0] != ':') {
      if (errnum == 0) RaiseError(kErrMissingValuesLine);
      return;
    }
    double value = 0;
    Evaluate(etext + 1, value);
    SetVect(v, i + 1, value);
  }
}

}  // namespace

void makevect() {
  done = 1;
  std::string name = nameAfterKeyword(9);
  double n = 0;
  if (!ReadKeyValue(":size ", n)) return;
  CreateMatrix(name, TruncIndex(n), 1);
}

void makepoly() {
  done = 1;
  std::string name = nameAfterKeyword(9);
  double d = 0;
  if (!ReadKeyValue(":degree ", d)) return;
  CreateMatrix(name, TruncIndex(d) + 1, 1);
}

void makemat() {
  done = 1;
  std::string name = nameAfterKeyword(8);
  double r = 0, c = 0;
  // A missing :rows line still lets the statement look for :cols on the next line.
  ReadKeyValue(":rows ", r);
  ReadKeyValue(":cols ", c);
  if (errnum) return;
  CreateMatrix(name, TruncIndex(r), TruncIndex(c));
}

void defvect() {
  done = 1;
  std::string name = nameAfterKeyword(8);
  double n = 0;
  if (!ReadKeyValue(":size ", n)) return;
  VarStruct* v = CreateMatrix(name, TruncIndex(n), 1);
  if (!v) return;
  // Compared with the size as evaluated: a size of 2.5 reads a third line.
  readValueLines(v, [n](long i) { return static_cast<double>(i) < n; });
}

void defpoly() {
  done = 1;
  std::string name = nameAfterKeyword(8);
  double d = 0;
  if (!ReadKeyValue(":degree ", d)) return;
  VarStruct* v = CreateMatrix(name, TruncIndex(d) + 1, 1);
  if (!v) return;
  readValueLines(v, [d](long i) { return static_cast<double>(i) <= d; });
}

void defmat() {
  done = 1;
  std::string name = nameAfterKeyword(7);
  double rv = 0, cv = 0;
  // A :rows value that cannot be evaluated still lets the statement read :cols.
  if (!ReadKeyValue(":rows ", rv) && !firstpart(etext, ":rows ")) return;
  if (!ReadKeyValue(":cols ", cv)) return;
  long r = TruncIndex(rv), c = TruncIndex(cv);
  // A zero count creates nothing and reads no value line.
  if (r == 0 || c == 0) return;
  VarStruct* m = CreateMatrix(name, r, c);
  if (!m) return;
  for (long i = 1; i <= r; i++) {
    if (errnum == 0) MoveOn();
    if (etext[0] != ':') {
      if (errnum == 0) RaiseError(kErrMissingValuesLine);
      return;
    }
    const char* p = etext + 1;
    for (long j = 1; j <= c; j++) {
      double value = 0;
      IEvaluate(p, value);
      SetMat(m, i, j, value);
      const char* semi = std::strchr(p, ';');
      if (!semi) {
        if (j < c) {
          RaiseError(kErrArgumentCount);
          return;
        }
        break;
      }
      p = semi + 1;
    }
  }
}

void showvect() {
  done = 1;
  std::string name = nameAfterKeyword(9);
  VarStruct* v = FindVect(name);
  if (!v) return;
  AppLine(OutStatus, "Contents of vector ");
  Moreto(OutStatus, name);
  Moreto(OutStatus, ":");
  for (unsigned i = 1; i <= v->rsize; i++) AppNum(OutStatus, v->val[i - 1]);
}

void showmat() {
  done = 1;
  std::string name = nameAfterKeyword(8);
  VarStruct* m = FindVect(name);
  if (!m) return;
  AppLine(OutStatus, "Contents of matrix ");
  Moreto(OutStatus, name);
  Moreto(OutStatus, ":");
  for (unsigned i = 0; i < m->rsize; i++) {
    AppLine(OutStatus, "");
    for (unsigned j = 0; j < m->csize; j++) MoreNum(OutStatus, m->val[i * m->csize + j]);
  }
}

void showpoly() {
  done = 1;
  std::string name = nameAfterKeyword(9);
  VarStruct* p = FindVect(name);
  if (!p) return;
  AppLine(OutStatus, "Contents of polynomial, starting with the constant term:");
  AppLine(OutStatus, name);
  unsigned k = GetVBig(p);
  if (k > p->rsize) k = p->rsize;
  for (unsigned i = 1; i <= k; i++) AppNum(OutStatus, p->val[i - 1]);
}

void DoClear() {
  done = 1;
  // The statement whose expression runs this subroutine may hold variables.
  if (InExpressionSubroutine()) {
    RaiseError(kErrClearInExpression);
    return;
  }
  ClearVars();
}
