// DoPoly and the polynomial arithmetic statements: polyadd, polysub, polymult,
// polydiv, polybcf, polydif and polygetdeg.
#include "numlib/poly_statements.h"

#include <algorithm>
#include <cstring>

#include "engine/errors.h"
#include "engine/param_block.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "numlib/operands.h"
#include "numlib/poly_arith.h"
#include "numlib/statement_stop.h"
#include "numlib/statements.h"

namespace {

struct PolyStatement {
  const char* keyword;  // followed by one blank on the statement line
  void (*routine)();
  bool readsOperands;   // false: the routine parses its own operands
};

// ORDER MATTERS: tested in this order, and at most one keyword can match.
constexpr PolyStatement kPolyStatements[] = {
    {"polyroot ", PolyRoot, true},     {"polyrroots ", PolyRRoots, true},
    {"polyqroots ", Polyqroots, true}, {"polydef ", PolyDef, true},
    {"polydif ", Polydif, true},       {"polydiv ", Polydiv, true},
    {"polybcf ", Polybcf, true},       {"polyadd ", Polyadd, true},
    {"polysub ", Polysub, true},       {"polymult ", Polymult, true},
    {"polyqfact ", Polyqfact, true},   {"polygetdeg ", Polygetdeg, true},
    {"polyqdef ", PolyqDef, true},     {"linefit ", Linefit, true},
    {"linezfit ", Linezfit, true},     {"polyweier ", Polyweier, true},
    {"polyfit ", PolyFit, false},      {"qsort ", QSort, true},
};

double ptol = 1e-10;

// Counts first, then both inputs are looked up before either is tested.
bool twoInputs(int operands) {
  if (!HasOperands(operands)) return false;
  p1 = FindVect(n1);
  p2 = FindVect(n2);
  return p1 && p2;
}

void appendNoDivision() {
  AppLine(OutStatus, "");
  AppLine(OutStatus, "(No poly division: kwotient is zero.)");
}

// The sum (sign 1) or difference (sign -1) of A and B into C.
void addOrSubtract(int sign) {
  if (!twoInputs(3)) return;
  std::vector<double> a = VectorValues(p1), b = VectorValues(p2);
  std::vector<double> c(std::max(ActiveLength(a), ActiveLength(b)));
  PolyAddBlocks(a, b, sign, c);
  p3 = StoreVector(n3, c);
}

}  // namespace

double GetPTol() {
  ptol = GetSetting("ptol", 1e-10);
  return ptol;
}

std::vector<double> VectorValues(const VarStruct* v) {
  if (!v) return {};
  return std::vector<double>(v->val.begin(), v->val.begin() + v->rsize);
}

std::span<double> VectorBlock(VarStruct* v) {
  return std::span<double>(v->val.data(), v->rsize);
}

VarStruct* StoreVector(const std::string& name, std::span<const double> values) {
  VarStruct* v = CreateMatrix(name, static_cast<long>(values.size()), 1);
  if (v) std::copy(values.begin(), values.end(), v->val.begin());
  return v;
}

// DoPoly: every name slot is cleared before a keyword is tested; a keyword of
// the operand convention marks the line handled and reads up to five names.
void DoPoly() {
  ClearOperands(5);
  for (const PolyStatement& s : kPolyStatements) {
    if (std::strncmp(etext, s.keyword, std::strlen(s.keyword)) != 0) continue;
    if (s.readsOperands) {
      done = 1;
      ReadOperands(etext, 5);
    }
    s.routine();
    return;
  }
}

// polyadd A,B,C: C = A + B over the active lengths.
void Polyadd() { addOrSubtract(1); }

// polysub A,B,C: C = A - B over the active lengths.
void Polysub() { addOrSubtract(-1); }

// polymult A,B,C: C = A * B, L(A) + L(B) - 1 rows.
void Polymult() {
  if (!twoInputs(3)) return;
  std::vector<double> a = VectorValues(p1), b = VectorValues(p2);
  std::vector<double> c(ActiveLength(a) + ActiveLength(b) - 1);
  PolyMultBlocks(a, b, c);
  p3 = StoreVector(n3, c);
}

// polydiv A,B,C,D: quotient C and remainder D of A / B, each with L(A) rows.
void Polydiv() {
  if (!twoInputs(4)) return;
  std::vector<double> a = VectorValues(p1), b = VectorValues(p2);
  if (IsZeroPolynomial(b)) {
    RaiseError(kErrZeroPolynomial);
    return;
  }
  std::vector<double> q(ActiveLength(a)), r(ActiveLength(a));
  if (!pdivide(a, b, q, r)) appendNoDivision();
  p3 = StoreVector(n3, q);
  if (!p3) return;
  p4 = StoreVector(n4, r);
}

// polybcf A,B: greatest common factor by Euclid's algorithm. A receives the
// last divisor (the common factor, up to a constant, when B ends as 0) and B
// the last remainder, a constant, with s = max(L(A), L(B)) rows. When A is the
// shorter the divisions start with B / A, so the roles of the operands stay.
// Stopped: A and B are unchanged, $1 and $2 are left at s x 1, nothing is printed.
void Polybcf() {
  StatementStop stop;
  if (!twoInputs(2)) return;
  std::vector<double> a = VectorValues(p1), b = VectorValues(p2);
  if (IsZeroPolynomial(b)) {
    RaiseError(kErrZeroPolynomial);
    return;
  }
  bool swapped = ActiveLength(a) < ActiveLength(b);
  if (swapped && IsZeroPolynomial(a)) {
    RaiseError(kErrZeroPolynomial);
    return;
  }
  std::vector<double> dividend = swapped ? b : a;
  std::vector<double> divisor = swapped ? a : b;
  std::size_t s = ActiveLength(dividend);
  divisor.resize(s, 0.0);
  if (!CreateMatrix("$1", static_cast<long>(s), 1) || !CreateMatrix("$2", static_cast<long>(s), 1))
    return;
  std::vector<double> q(s), r(s);
  // With exact arithmetic the remainders shrink to a constant within s - 1
  // divisions; twice s leaves room for rounding and still ends a sequence whose
  // remainders stop shrinking.
  CommonFactorResult result =
      EuclidCommonFactor(dividend, divisor, s, q, r, 2 * static_cast<int>(s));
  if (stop.stopped()) return;
  for (int i = 0; i < result.skippedDivisions; i++) appendNoDivision();
  // A keeps its places beyond s (and at least s rows); B ends with s rows.
  std::vector<double> factor = a;
  if (factor.size() < s) factor.resize(s, 0.0);
  std::copy(dividend.begin(), dividend.begin() + static_cast<std::ptrdiff_t>(s), factor.begin());
  p2 = StoreVector(n2, divisor);
  if (!p2) return;
  p1 = StoreVector(n1, factor);
  if (!p1) return;
  CreateMatrix("$1", 1, 1);
  CreateMatrix("$2", 1, 1);
  if (!result.reduced) RaiseError(kErrRemaindersDoNotShrink);
}

// polydif A: the derivative in place.
void Polydif() {
  if (!HasOperands(1)) return;
  p1 = FindVect(n1);
  if (!p1) return;
  PolyDifBlock(VectorBlock(p1));
}

// polygetdeg A,B: B = L(A) - 1.
void Polygetdeg() {
  if (!HasOperands(2)) return;
  p1 = FindVect(n1);
  if (!p1) return;
  SetSimpleVar(n2, static_cast<double>(GetVBig(p1)) - 1);
}
