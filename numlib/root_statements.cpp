// The statements secant, newtonr, bisection and regula: a root of one equation.
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/errors.h"
#include "engine/param_block.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "numlib/analysis_limits.h"
#include "numlib/block_keys.h"
#include "numlib/root_finders.h"
#include "numlib/statement_stop.h"
#include "numlib/statements.h"

namespace {

constexpr double kDefaultRootTolerance = 1e-10;
constexpr double kDefaultNewtonStep = 0.001;

// Each root statement that is stopped during its search returns at once: the
// :vary variable keeps the last point stored and nothing more is printed.

// The :eq and :vary lines that begin every root statement.
struct RootEquation {
  KeptExpression expression;
  StoredVariable vary;
  double operator()(double x) { return ff(vary, expression, x); }
  // The function handed to the root finders, which evaluates through this one.
  std::function<double(double)> function() {
    return [this](double x) { return ff(vary, expression, x); };
  }
};

bool readEquation(RootEquation& eq) {
  std::string expression, vary;
  if (!ReadKeyText(":eq ", expression) || !ReadKeyName(":vary ", vary)) return false;
  eq.expression = KeptExpression(std::move(expression));
  eq.vary = StoredVariable(std::move(vary));
  return true;
}

// The report of secant and newtonr, which judge by the last function value.
void reportByValue(const RootEquation& eq, const RootResult& r, double rtol, const char* method,
                   const char* couldNot) {
  AppLine(OutStatus, "");
  if (std::fabs(r.value) < rtol) {
    AppLine(OutStatus, std::string("The ") + method + " method found a root for");
    AppLine(OutStatus, eq.expression.text());
    AppLine(OutStatus, "which is:");
  } else {
    AppLine(OutStatus, couldNot);
    AppLine(OutStatus, "The root approximation is:");
  }
  AppNum(OutStatus, r.root);
  AppLine(OutStatus, "For this value the function is:");
  AppNum(OutStatus, r.value);
}

// bisection / regula
// :eq expression
// :vary name
// :left expression
// :right expression
void bracketStatement(BracketMethod method) {
  done = 1;
  StatementStop stop;
  RootEquation eq;
  double a = 0, b = 0;
  if (!readEquation(eq)) return;
  if (!ReadKeyValue(":left ", a)) return;
  if (!ReadKeyValue(":right ", b)) return;
  double rtol = GetSetting("rtol", kDefaultRootTolerance);
  double ya = eq(a);
  if (errnum) return;
  double yb = eq(b);
  // A product of 0 is accepted: an end may be the root itself.
  if (ya * yb > 0) RaiseError(kErrSearchRange);
  if (errnum) return;

  RootResult r = BracketRoot(eq.function(), method, a, ya, b, yb, rtol);
  if (stop.stopped()) return;
  SetSimpleVar(eq.vary.name(), r.root);
  bool bisection = method == BracketMethod::Bisection;
  AppLine(OutStatus, "");
  // A stalled regula falsi gets the report of one that ran out of iterations.
  if (r.counter > kMaxRootIterations || (r.stalled && !(std::fabs(r.value) < rtol))) {
    AppLine(OutStatus, bisection ? "The bisection method could not get the root accurate enough!"
                                 : "The Regula Falsi could not get the root accurate enough!");
    AppLine(OutStatus, "Reduce the tolerance - 10000 iterations were exceeded.");
  } else {
    AppLine(OutStatus, bisection ? "The bisection method found a root for"
                                 : "The regula method found a root for");
    AppLine(OutStatus, eq.expression.text());
  }
  AppLine(OutStatus, "The root value is:");
  AppNum(OutStatus, r.root);
  AppLine(OutStatus, "For this value the function is:");
  AppNum(OutStatus, r.value);
}

}  // namespace

// secant
// :eq expression
// :vary name
// :guess expression   first guess
// :guess expression   second guess
void secant() {
  done = 1;
  StatementStop stop;
  RootEquation eq;
  double p0 = 0, p1 = 0;
  if (!readEquation(eq)) return;
  if (!ReadKeyValue(":guess ", p0)) return;
  if (!ReadKeyValue(":guess ", p1)) return;
  double rtol = GetSetting("rtol", kDefaultRootTolerance);
  double y0 = eq(p0);
  double y1 = eq(p1);
  if (errnum) return;
  RootResult r = SecantMethod(eq.function(), p0, y0, p1, y1, rtol);
  if (stop.stopped()) return;
  SetSimpleVar(eq.vary.name(), r.root);
  reportByValue(eq, r, rtol, "secant", "secant could not reach the tolerance.");
}

// newtonr
// :eq expression
// :vary name   its value is the first approximation (1 when it does not exist)
void newtonr() {
  done = 1;
  StatementStop stop;
  RootEquation eq;
  if (!readEquation(eq)) return;
  double rtol = GetSetting("rtol", kDefaultRootTolerance);
  double h = GetSetting("newh", kDefaultNewtonStep);
  if (h == 0) h = kDefaultNewtonStep;
  double x = GetSetting(eq.vary.name().c_str(), 1);
  double y = eq(x);
  if (errnum) return;
  RootResult r = NewtonRaphson(eq.function(), x, y, h, rtol);
  if (stop.stopped()) return;
  // A stalled step leaves the variable at x + h; the report names x.
  SetSimpleVar(eq.vary.name(), r.root);
  reportByValue(eq, r, rtol, "newtonr", "newtonr could not reach the tolerance specified.");
}

void bisection() { bracketStatement(BracketMethod::Bisection); }

void regula() { bracketStatement(BracketMethod::RegulaFalsi); }
