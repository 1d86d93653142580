// The statements integrate (Romberg) and rk4 (Runge-Kutta of order 4).
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/compiled_expression.h"
#include "engine/errors.h"
#include "engine/evaluator_internal.h"
#include "engine/param_block.h"
#include "engine/prepared.h"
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

// The stores and programs of an rk4 system while every equation's program is
// ready (KeptExpression::readyProgram) and every variable has its place: a
// stage then stores through the places and runs the programs by RunResolved.
// What was found stands while valueStorageMoves and compiledGeneration stay
// as they were: places move only with valueStorageMoves, and a handle valid in
// a generation keeps its program through that generation. The depth of the
// evaluations in progress is that of the statement from stage to stage (every
// evaluation ends at the depth it began at), so it is checked once, in find.
class ReadySystem {
 public:
  ReadySystem(const StoredVariable& variable, const Equation* records, std::size_t count)
      : m_variable(variable), m_records(records), m_count(count), m_places(count),
        m_programs(count) {}

  // Whether a stage may go by store and run: finds the places and programs
  // again once anything they depend on has changed.
  bool ready() {
    if (m_moves == valueStorageMoves && m_generation == compiledGeneration) return true;
    return find();
  }

  // Stores t (unless sameAbscissa) and the stage's values, in that order, as
  // the variables' set would.
  // count is the system's, passed in so that a caller that knows it ahead
  // has the loop unrolled.
  void store(double t, bool sameAbscissa, const Rk4Stage& stage, std::size_t count) const {
    if (!sameAbscissa) *m_abscissa = t;
    // The stage in locals: a store through a place could be to anything double.
    double* const* places = m_places.data();
    const double* const y = stage.y;
    const double* const k = stage.k;
    const double factor = stage.factor;
    if (!k) {
      for (std::size_t i = 0; i < count; i++) *places[i] = y[i];
      return;
    }
    for (std::size_t i = 0; i < count; i++) *places[i] = y[i] + k[i] * factor;
  }

  // Runs the programs in order into slope; returns the index of the first
  // that declined (its slope not written), or count when all ran.
  std::size_t run(double* slope, std::size_t count) const {
    CompiledExpression* const* programs = m_programs.data();
    for (std::size_t i = 0; i < count; i++)
      if (!RunResolved(*programs[i], slope[i])) return i;
    return count;
  }

 private:
  static constexpr unsigned long kNotFound = ~0UL;

  [[gnu::noinline]] bool find() {
    m_moves = kNotFound;
    m_abscissa = m_variable.place();
    if (!m_abscissa) return false;
    for (std::size_t i = 0; i < m_count; i++) {
      m_places[i] = m_records[i].variable.place();
      m_programs[i] = m_records[i].derivative.readyProgram();
      if (!m_places[i] || !m_programs[i]) return false;
    }
    m_moves = valueStorageMoves;
    m_generation = compiledGeneration;
    return true;
  }

  const StoredVariable& m_variable;
  const Equation* m_records;
  std::size_t m_count;
  double* m_abscissa = nullptr;
  std::vector<double*> m_places;
  std::vector<CompiledExpression*> m_programs;
  unsigned long m_moves = kNotFound;
  unsigned m_generation = 0;
};

// A stage the usual way: stores t (unless sameAbscissa) and the stage's
// values by the variables' set, then evaluates every equation.
[[gnu::noinline]] void storeAndEvaluate(StoredVariable& variable, Equation* records,
                                        std::size_t count, double t, bool sameAbscissa,
                                        const Rk4Stage& stage, double* slope) {
  if (!sameAbscissa) variable.set(t);
  for (std::size_t i = 0; i < count; i++) records[i].variable.set(stage[i]);
  for (std::size_t i = 0; i < count; i++) slope[i] = records[i].derivative.evaluate();
}

// The rest of a stage whose program for equation from declined: that
// equation and the ones after it are evaluated the usual way.
[[gnu::noinline]] void evaluateFrom(Equation* records, std::size_t from, std::size_t count,
                                    double* slope) {
  for (std::size_t i = from; i < count; i++) slope[i] = records[i].derivative.evaluate();
}

// The steps of rk4 for equations, their number fixed at kCount when that is
// not 0: the loops over a small system are then unrolled.
template <std::size_t kCount>
void rk4Steps(StoredVariable& variable, std::vector<Equation>& equations, double a, double h,
              long n, std::vector<double>& y) {
  // Each stage is a step of the run: once the run is to stop, nothing more
  // is stored or evaluated. The loops keep the records' address and count in
  // locals, which the evaluations cannot change. While the whole system is
  // ready a stage stores through the places and runs the programs; a program
  // that declines is evaluated the usual way, and so is the rest of its stage.
  Equation* const records = equations.data();
  const std::size_t count = kCount ? kCount : equations.size();
  ReadySystem system(variable, records, count);
  auto slopes = [&variable, &system, records, count](double t, bool sameAbscissa,
                                                     const Rk4Stage& stage,
                                                     std::vector<double>& slope)
                    __attribute__((always_inline)) {
    if (PollRun()) return;
    double* out = slope.data();
    if (!system.ready()) [[unlikely]] {
      storeAndEvaluate(variable, records, count, t, sameAbscissa, stage, out);
      return;
    }
    system.store(t, sameAbscissa, stage, count);
    const std::size_t from = system.run(out, count);
    if (from != count) [[unlikely]]
      evaluateFrom(records, from, count, out);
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
  RungeKutta4Stages<kCount>(slopes, step, a, h, n, y);
}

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

  // Systems of one to three equations, the usual ones, have their loops over
  // the equations unrolled.
  switch (equations.size()) {
    case 1: rk4Steps<1>(variable, equations, a, h, n, y); break;
    case 2: rk4Steps<2>(variable, equations, a, h, n, y); break;
    case 3: rk4Steps<3>(variable, equations, a, h, n, y); break;
    default: rk4Steps<0>(variable, equations, a, h, n, y); break;
  }
  stop.stopped();  // reports a stop at the rk4 line; nothing follows the table anyway
}
