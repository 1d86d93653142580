// The statements integrate (Romberg) and rk4 (Runge-Kutta of order 4).
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "engine/param_block.h"
#include "engine/run_control.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "numlib/analysis_limits.h"
#include "numlib/block_keys.h"
#include "numlib/rk4.h"
#include "numlib/romberg.h"
#include "numlib/statement_stop.h"
#include "numlib/statements.h"

namespace {

constexpr double kDefaultIntegralTolerance = 1e-8;

struct Equation {
  StoredVariable variable;  // the dependent variable
  KeptExpression derivative;  // its :eq text
};

// The number of steps from the :steps value: truncated toward zero, sign
// dropped. Returns 0 when that is not from 1 to kMaxRk4Steps (NaN included).
long stepCount(double value) {
  double magnitude = std::fabs(std::trunc(value));
  if (!(magnitude >= 1 && magnitude <= static_cast<double>(kMaxRk4Steps))) return 0;
  return static_cast<long>(magnitude);
}

}  // namespace

// integrate
// :eq expression   the integrand
// :vary name       created if needed; left at the last point evaluated
// :from expression
// :to expression
// :answer name     receives the integral
// Stopped: the :vary variable keeps the last point stored, the :answer
// variable is not written and nothing more is printed.
void integrate() {
  done = 1;
  StatementStop stop;
  std::string expression, vary, answer;
  double a = 0, b = 0;
  if (!ReadKeyText(":eq ", expression)) return;
  if (!ReadKeyName(":vary ", vary)) return;
  if (!ReadKeyValue(":from ", a)) return;
  if (!ReadKeyValue(":to ", b)) return;
  if (!ReadKeyName(":answer ", answer)) return;

  double intol = GetSetting("intol", kDefaultIntegralTolerance);
  AppLine(OutStatus, "Using an absolute error tolerance of:");
  AppNum(OutStatus, intol);
  if (errnum) return;

  StoredVariable variable(vary);
  KeptExpression integrand(expression);
  RombergResult result = RombergIntegral(
      [&](double x) { return ff(variable, integrand, x); }, a, b, intol, kMaxRombergLevels);
  if (stop.stopped()) return;
  AppLine(OutStatus, "");
  AppLine(OutStatus, "Integral is approximately:");
  AppNum(OutStatus, result.value);
  AppLine(OutStatus, "This differs from the previous approximation by only:");
  AppNum(OutStatus, result.difference);
  if (!result.reachedTolerance) {
    AppLine(OutStatus, "");
    AppLine(OutStatus, "** WARNING: The required tolerance was not reached!");
    AppLine(OutStatus, "Your function is apparently highly complex or your tolerance is very low.");
  }
  SetSimpleVar(answer, result.value);
}

// rk4
// :steps expression   |value| truncated, 1 to kMaxRk4Steps
// :vary name          the independent variable
// :from expression
// :to expression
// then 1 to kMaxRk4Equations groups of
// :d name             a dependent variable (no blank needed after the key)
// :initial expression
// :eq expression      its derivative
// Stopped: the table keeps the steps made, the variables the last values
// stored (those of the last stage evaluated).
void rk4() {
  done = 1;
  StatementStop stop;
  double stepsValue = 0, a = 0, b = 0;
  std::string vary;
  if (!ReadKeyValue(":steps ", stepsValue)) return;
  long n = stepCount(stepsValue);
  if (n == 0) {
    RaiseError(kErrRk4Steps);
    return;
  }
  if (!ReadKeyName(":vary ", vary)) return;
  if (!ReadKeyValue(":from ", a)) return;
  if (!ReadKeyValue(":to ", b)) return;

  std::vector<Equation> equations;
  std::vector<double> y;
  do {
    std::string name, derivative;
    double initial = 0;
    if (!ReadKeyName(":d", name)) return;
    if (!ReadKeyValue(":initial ", initial)) return;
    if (!ReadKeyText(":eq ", derivative)) return;
    equations.push_back({StoredVariable(std::move(name)), KeptExpression(std::move(derivative))});
    y.push_back(initial);
  } while (equations.size() < static_cast<std::size_t>(kMaxRk4Equations) &&
           NextLineHasKey(":d"));

  StoredVariable variable(vary);
  double h = (b - a) / static_cast<double>(n);
  AppLine(OutStatus, "");
  AppLine(OutStatus, "Starting Runge-Kutta of Order 4.");
  AppLine(OutStatus, "Initial step size:");
  AppNum(OutStatus, h);
  AppLine(OutStatus, "The values in the table below are for ");
  AppLine(OutStatus, vary);
  for (const Equation& e : equations) Moreto(OutStatus, ", " + e.variable.name());
  AppLine(OutStatus, "");

  // Each stage is a step of the run: once the run is to stop, nothing more
  // is stored or evaluated. The loops keep the records' address and count in
  // locals, which the evaluations cannot change.
  Equation* const records = equations.data();
  const std::size_t count = equations.size();
  auto slopes = [&variable, records, count](double t, bool sameAbscissa,
                                            const std::vector<double>& values,
                                            std::vector<double>& slope) {
    if (PollRun()) return;
    if (!sameAbscissa) variable.set(t);
    const double* in = values.data();
    for (std::size_t i = 0; i < count; i++) records[i].variable.set(in[i]);
    double* out = slope.data();
    for (std::size_t i = 0; i < count; i++) out[i] = records[i].derivative.evaluate();
  };
  auto step = [&variable, records, count](double t, const std::vector<double>& values) {
    variable.set(t);
    const double* in = values.data();
    for (std::size_t i = 0; i < count; i++) records[i].variable.set(in[i]);
    // While output is discarded the table's calls would print nothing.
    if (keepoutput == 0) return;
    AppNum(OutStatus, t);
    for (std::size_t i = 0; i < count; i++) {
      Moreto(OutStatus, ", ");
      MoreNum(OutStatus, in[i]);
    }
  };
  RungeKutta4(slopes, step, a, h, n, y);
  stop.stopped();  // reports a stop at the rk4 line; nothing follows the table anyway
}
