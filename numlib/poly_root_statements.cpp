// The polynomial root statements: polyroot, polydef, polyrroots, polyqfact,
// polyqdef, polyqroots and polyweier.
#include <cmath>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "numlib/operands.h"
#include "numlib/poly_arith.h"
#include "numlib/poly_roots.h"
#include "numlib/poly_statements.h"
#include "numlib/statement_stop.h"

namespace {

// The operand count, then the polynomial A.
bool polynomialOperand(int operands) {
  if (!HasOperands(operands)) return false;
  p1 = FindVect(n1);
  return p1 != nullptr;
}

// polyroot, polyrroots and polydef work on all rows and need at least two.
bool atLeastTwoRows() {
  if (p1->rsize >= 2) return true;
  RaiseError(kErrNoMoreRoots);
  return false;
}

// The quadratic statements work on the active length and need at least three.
bool activeLengthThree() {
  if (GetVBig(p1) >= 3) return true;
  RaiseError(kErrNoMoreRoots);
  return false;
}

// The value of the named variable when it exists and is not 0; otherwise 0,
// and no error.
double startValue(const std::string& name) {
  VarStruct* v = LookupVar(name);
  return v ? v->val[0] : 0.0;
}

// Newton's start: 1, or A(1) / A(2) when A(2) is not 0.
double newtonStart(std::span<const double> a) { return a[1] != 0 ? a[0] / a[1] : 1.0; }

// Bairstow's start for the factor of the first l places: r = -A(2) / A(3) and
// s = -A(1) / A(3) when A(3) is not 0, else 1 and 1.
void bairstowStart(std::span<const double> a, double& r, double& s) {
  r = 1;
  s = 1;
  if (a[2] != 0) {
    r = -a[1] / a[2];
    s = -a[0] / a[2];
  }
}

void appendFactor(const char* heading, double r, double s) {
  AppLine(OutStatus, "");
  AppLine(OutStatus, heading);
  AppNum(OutStatus, r);
  AppNum(OutStatus, s);
}

void appendWeierRoots(const WeierResult& roots, double tol) {
  AppLine(OutStatus, "");
  if (roots.outcome == WeierOutcome::SweepLimit) {
    AppLine(OutStatus, "The iteration was stopped after " + std::to_string(kMaxWeierSweeps) +
                           " sweeps, before all absolute changes");
    AppLine(OutStatus, "to the roots were less than the values of variable 'ptol', which is:");
  } else {
    AppLine(OutStatus, "The iteration stopped when all absolute changes to the roots were less");
    AppLine(OutStatus, "than the values of variable 'ptol', which is:");
  }
  AppNum(OutStatus, tol);
  AppLine(OutStatus, "");
  AppLine(OutStatus, roots.outcome == WeierOutcome::SweepLimit
                         ? "The roots for the polynomial are (current estimates):"
                         : "The roots for the polynomial are:");
  AppLine(OutStatus, "");
  for (std::size_t k = 0; k < roots.re.size(); k++) {
    AppNum(OutStatus, roots.re[k]);
    if (roots.im[k] != 0) {
      Moreto(OutStatus, " + i ");
      MoreNum(OutStatus, roots.im[k]);
    }
  }
}

}  // namespace

// Each root statement that is stopped during its search returns at once;
// what it leaves is said with it.

// polyroot A,B: one real root by Newton's method from B (or A's own start).
// Stopped: B and found are not written, nothing is printed.
void PolyRoot() {
  StatementStop stop;
  if (!polynomialOperand(2) || !atLeastTwoRows()) return;
  double tol = GetPTol();
  std::span<const double> a = VectorBlock(p1);
  double x = startValue(n2);
  if (x == 0) x = newtonStart(a);
  NewtonResult root = NewtonSearch(a, x, tol);
  if (stop.stopped()) return;
  SetSimpleVar(n2, root.x);
  SetSimpleVar("found", root.found ? 1 : 0);
  AppLine(OutStatus, "");
  if (root.found) {
    AppLine(OutStatus, "Real poly root found:");
    AppNum(OutStatus, root.x);
  } else {
    AppLine(OutStatus, "A real poly root could not be found by polyroot.");
  }
}

// polydef A,B: divides A by (x - B), discarding the remainder.
void PolyDef() {
  if (!polynomialOperand(2) || !atLeastTwoRows()) return;
  double x = 0;
  if (!GetSimpleVar(n2, x)) return;
  DeflateReal(VectorBlock(p1), x);
}

// polyrroots A: real roots one after another, each deflated, until a search
// fails or A is a constant. Stopped: the roots found so far stay printed and
// deflated out of A; found is not written.
void PolyRRoots() {
  StatementStop stop;
  if (!polynomialOperand(1) || !atLeastTwoRows()) return;
  double tol = GetPTol();
  std::span<double> a = VectorBlock(p1);
  // Each pass deflates by one place, so the passes end within the row count.
  bool found = true;
  do {
    NewtonResult root = NewtonSearch(a, newtonStart(a), tol);
    if (stop.stopped()) return;
    found = root.found;
    if (found) {
      AppLine(OutStatus, "");
      AppLine(OutStatus, "Real poly root found by polyrroots:");
      AppNum(OutStatus, root.x);
      DeflateReal(a, root.x);
    }
  } while (found && ActiveLength(a) > 1);
  AppLine(OutStatus, "");
  if (ActiveLength(a) <= 1) {
    AppLine(OutStatus, "Polyrroots managed to find all the roots of the polynomial.");
    SetSimpleVar("found", 1);
    a[0] = 0;
  } else {
    AppLine(OutStatus, "Polyrroots could not find all the roots.");
    SetSimpleVar("found", 0);
  }
}

// polyqfact A,B,C: one quadratic factor x*x - B x - C by Bairstow's method.
// Stopped: B, C and found are not written, nothing is printed.
void Polyqfact() {
  StatementStop stop;
  if (!polynomialOperand(3) || !activeLengthThree()) return;
  std::span<const double> a = VectorBlock(p1);
  double r0 = 0, s0 = 0;
  bairstowStart(a, r0, s0);
  double r = startValue(n2), s = startValue(n3);
  if (r == 0) r = r0;
  if (s == 0) s = s0;
  double tol = GetPTol();
  BairstowResult factor = BairstowSearch(a, GetVBig(p1), r, s, tol);
  if (stop.stopped()) return;
  if (factor.found) {
    appendFactor("polyqfact found a root x*x-rx-s with r and s equal to:", factor.r, factor.s);
    SetSimpleVar("found", 1);
  } else {
    AppLine(OutStatus, "");
    AppLine(OutStatus, "polyqfact could not find a quadratic root.");
    AppLine(OutStatus, "The polynomial is probably ill conditioned.");
    AppLine(OutStatus, "Try the other root finding methods on it.");
    SetSimpleVar("found", 0);
  }
  SetSimpleVar(n2, factor.r);
  SetSimpleVar(n3, factor.s);
}

// polyqdef A,B,C: divides A by x*x - B x - C, discarding the remainder.
void PolyqDef() {
  if (!polynomialOperand(3) || !activeLengthThree()) return;
  double r = 0, s = 0;
  if (!GetSimpleVar(n2, r) || !GetSimpleVar(n3, s)) return;
  DeflateQuadratic(VectorBlock(p1), GetVBig(p1), r, s);
}

// polyqroots A: quadratic factors one after another, each deflated, while the
// searches converge and A keeps at least three active places. Stopped: the
// factors found so far stay printed and deflated out of A.
void Polyqroots() {
  StatementStop stop;
  if (!polynomialOperand(1) || !activeLengthThree()) return;
  double tol = GetPTol();
  std::span<double> a = VectorBlock(p1);
  // Each pass deflates by two places, so the passes end within the row count.
  BairstowResult factor;
  do {
    double r = 0, s = 0;
    bairstowStart(a, r, s);
    factor = BairstowSearch(a, ActiveLength(a), r, s, tol);
    if (stop.stopped()) return;
    if (factor.found) {
      appendFactor("polyqroots found a root x*x-rx-s with r and s equal to:", factor.r, factor.s);
      DeflateQuadratic(a, ActiveLength(a), factor.r, factor.s);
    }
  } while (factor.found && factor.iterations < kMaxRootIterations && ActiveLength(a) >= 3);
  AppLine(OutStatus, "");
  if (ActiveLength(a) < 3) {
    AppLine(OutStatus, "polyqroots found all the quadratic roots.");
  } else {
    AppLine(OutStatus, "polyqroots did not find all the roots.");
    AppLine(OutStatus, "Did you remeber to remove all the real roots first.");
  }
}

// polyweier A: all roots at once by the Weierstrass iteration, printed.
// Stopped: only the heading lines are printed.
void Polyweier() {
  StatementStop stop;
  if (!polynomialOperand(1)) return;
  std::size_t n = GetVBig(p1) - 1;
  if (n < 1) {
    RaiseError(kErrNoMoreRoots);
    return;
  }
  if (n > kMaxWeierRoots) {
    RaiseError(kErrTooManyRoots);
    return;
  }
  double tol = GetPTol();
  std::span<const double> a = VectorBlock(p1).first(n + 1);
  AppLine(OutStatus, "");
  AppLine(OutStatus, "Starting Weierstrauss iteration for polynomial roots.");
  if (n <= 20) {
    AppLine(OutStatus, "Weierstrauss polynomial root iterations:");
    AppLine(OutStatus, "");
  }
  WeierResult roots = WeierstrassRoots(a, tol);
  if (stop.stopped()) return;
  if (roots.outcome == WeierOutcome::BrokeDown) {
    AppLine(OutStatus, "");
    AppLine(OutStatus, "The Weierstrauss iteration broke down: a root estimate was no longer finite.");
    AppLine(OutStatus, "No roots can be given for this polynomial.");
    return;
  }
  appendWeierRoots(roots, tol);
}
