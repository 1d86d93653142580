// The statements that search by evaluating a kept expression many times:
// gmin and gmax, nonlin, csimplex, gradminimum and cgradient. Each reads its
// parameter block, hands the algorithm an objective built on Evaluate, and
// prints the report. Each evaluation of the kept expression is a step of the
// run (PollRun). A statement that is stopped during its search returns at
// once: its adjusted variables keep the last values it stored (so does i of
// the residual's sum), and nothing more is printed.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/evaluator.h"
#include "engine/line_scan.h"
#include "engine/param_block.h"
#include "engine/prepared.h"
#include "engine/run_control.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "numlib/golden_section.h"
#include "numlib/gradient.h"
#include "numlib/nonlinear_system.h"
#include "numlib/search_limits.h"
#include "numlib/simplex_fit.h"
#include "numlib/statement_stop.h"
#include "numlib/statements.h"

namespace {

// The cursor over a statement's parameter block. It remembers whether the
// last move found a following line: a group that ends the program leaves the
// cursor on its own last line, and stepping back from there would hand that
// line to the runner as an ordinary line.
class BlockCursor {
 public:
  // A required key on the next line: the text after the key, or null with error 14.
  const char* required(const char* key) {
    next();
    if (!hasfirst(etext, key)) return nullptr;
    return etext + std::strlen(key);
  }

  // A group of lines beginning with key, from the current line on (at least
  // one: error 14). The text after the key of each goes to items; a line
  // beyond capacity raises tooMany at that line. Afterwards the current line
  // is the one after the group.
  bool group(const char* key, int capacity, unsigned tooMany, std::vector<std::string>& items) {
    if (!hasfirst(etext, key)) return false;
    do {
      if (static_cast<int>(items.size()) == capacity) {
        RaiseError(tooMany);
        return false;
      }
      items.emplace_back(etext + std::strlen(key));
      next();
    } while (m_moved && firstpart(etext, key));
    return true;
  }

  // After the last group: back onto its last line, so the runner resumes after it.
  void endBlock() {
    if (m_moved) MoveBack();
  }

 private:
  void next() { m_moved = MoveOn(); }
  bool m_moved = true;
};

// The names of a :vary group, as GetName reads them.
std::vector<std::string> namesOf(const std::vector<std::string>& texts) {
  std::vector<std::string> names;
  names.reserve(texts.size());
  for (const std::string& t : texts) names.push_back(GetName(t.c_str()));
  return names;
}

// The variables of the names, to be stored into.
std::vector<StoredVariable> variablesOf(const std::vector<std::string>& names) {
  std::vector<StoredVariable> variables;
  variables.reserve(names.size());
  for (const std::string& name : names) variables.emplace_back(name);
  return variables;
}

void storePoint(std::vector<StoredVariable>& variables, const std::vector<double>& point) {
  for (std::size_t j = 0; j < variables.size(); j++) variables[j].set(point[j]);
}

// The current values of the named variables; a variable that does not exist starts at 1.
std::vector<double> startingPoint(const std::vector<std::string>& names) {
  std::vector<double> point;
  point.reserve(names.size());
  for (const std::string& name : names) point.push_back(GetSetting(name.c_str(), 1.0));
  return point;
}

// One evaluation, a step of the run: NaN, without evaluating, once the run is to stop.
double evaluateText(KeptExpression& expression) {
  if (PollRun()) return NAN;
  return expression.evaluate();
}

// The sum over i = 1 .. points of the squared residual, with the point stored
// first and i stored before each residual. The error state is not looked at.
// Once the run is to stop the sum ends at once, NaN.
// The residual of a fit and its index variable i.
struct Residual {
  KeptExpression expression;
  StoredVariable index{"i"};
};

double sumOfSquares(std::vector<StoredVariable>& variables, const std::vector<double>& point,
                    Residual& residual, long points) {
  storePoint(variables, point);
  PointSum sum;
  sum.last = points;
  while (sum.next <= points) {
    // The compiled program sums the points it can; a point it declines, and
    // the first (which finds the program and i), take the step below.
    if (residual.expression.sumSquares(residual.index, sum)) {
      if (sum.stopped) return NAN;
      continue;
    }
    if (!sum.polled && PollRun()) return NAN;
    residual.index.set(static_cast<double>(sum.next));
    double r = residual.expression.evaluate();
    sum.sum += r * r;
    sum.next++;
    sum.polled = false;
  }
  return sum.sum;
}

// One line per variable: its value and, after the separator, its name.
void printResults(const std::vector<std::string>& names, const std::vector<double>& point,
                  const char* separator) {
  for (std::size_t j = 0; j < names.size(); j++) {
    AppNum(OutStatus, point[j]);
    Moreto(OutStatus, separator + names[j]);
  }
}

// The :points line: the count truncated toward zero, or false on an
// evaluation error, a count above kMaxFitPoints (error 48) or NaN (error 49).
// A count below 1 sums no residual, as a count of 0 does.
bool readPoints(BlockCursor& block, long& points) {
  const char* text = block.required(":points ");
  if (!text) return false;
  double value = 0;
  Evaluate(text, value);
  if (errnum) return false;
  if (std::isnan(value)) {
    RaiseError(kErrPointsNotANumber);
    return false;
  }
  points = TruncIndex(value);
  if (points > kMaxFitPoints) {
    RaiseError(kErrTooManyPoints);
    return false;
  }
  if (points < 0) points = 0;
  return true;
}

// gradminimum and cgradient: the same descent on two objectives.
void gradientStatement(bool curveFit) {
  done = 1;
  StatementStop stop;
  AppLine(OutStatus, "");
  AppLine(OutStatus, curveFit ? "Starting gradient minimization routine (curve fitting):"
                              : "Starting gradminimum minimization routine:");
  const double gtol = GetSetting("gtol", 1e-10);
  BlockCursor block;
  const char* eqText = block.required(":eq ");
  if (!eqText) return;
  const std::string eq = eqText;
  long points = 0;
  if (curveFit && !readPoints(block, points)) return;
  block.required(":vary ");
  if (errnum) return;
  std::vector<std::string> texts;
  if (!block.group(":vary ", kMaxGradientVariables, kErrTooManyGradientVariables, texts)) return;
  block.endBlock();
  const std::vector<std::string> names = namesOf(texts);
  std::vector<StoredVariable> variables = variablesOf(names);
  Residual residual{KeptExpression(eq)};

  std::vector<double> p = startingPoint(names);
  auto objective = [&](const std::vector<double>& x) {
    if (curveFit) return sumOfSquares(variables, x, residual, points);
    storePoint(variables, x);
    return evaluateText(residual.expression);
  };
  // gradminimum goes on while the change is at least gtol, cgradient while it is greater.
  GradientResult r = GradientDescent(p, objective, gtol, !curveFit);
  if (stop.stopped()) return;
  storePoint(variables, p);

  if (curveFit) {
    AppLine(OutStatus, "Least squares error: ");
    MoreNum(OutStatus, r.value);
    AppLine(OutStatus, "Sum of changes to variables: ");
    AppNum(OutStatus, r.lastSum);
  }
  AppLine(OutStatus, "Terminating gradient.");
  if (r.stop == GradientStop::IterationLimit) {
    AppLine(OutStatus, "Stopped after " + std::to_string(kMaxGradientIterations) +
                           " iterations without reaching 'gtol'.");
  } else if (r.lastSum < gtol) {
    AppLine(OutStatus, "Sum of absolute changes to 'vary' variables is: ");
    AppNum(OutStatus, r.lastSum);
    AppLine(OutStatus, curveFit ? "(which is lower than the tolerance set by variable 'gtol'.)"
                                : "(The tolerance set by variable 'gtol'.)");
  }
  AppLine(OutStatus, curveFit ? "Results from gradient:" : "Results from gradminimum:");
  printResults(names, p, curveFit ? "   " : "  ");
}

}  // namespace

void gmin(int flag) {
  done = 1;
  StatementStop stop;
  const bool minimum = flag != 0;
  BlockCursor block;
  const char* eqText = block.required(":eq ");
  if (!eqText) return;
  const std::string eq = eqText;
  const char* varyText = block.required(":vary ");
  if (!varyText) return;
  const std::string name = GetName(varyText);
  double a = 0, b = 0;
  const char* leftText = block.required(":left ");
  if (!leftText) return;
  Evaluate(leftText, a);
  if (errnum) return;
  const char* rightText = block.required(":right ");
  if (!rightText) return;
  Evaluate(rightText, b);
  if (errnum) return;
  const double mitol = GetSetting("mitol", 1e-10);
  AppLine(OutStatus, "");
  AppLine(OutStatus, "Starting Golden Search...");

  StoredVariable variable(name);
  KeptExpression objective(eq);
  auto f = [&](double x) {
    variable.set(x);
    return evaluateText(objective);
  };
  GoldenSectionResult r = GoldenSectionSearch(f, a, b, mitol, minimum);
  if (stop.stopped()) return;
  SetSimpleVar(name, r.point);
  // A bracket that cannot narrow to mitol (a mitol of 0, or below the spacing
  // of doubles there) ends the search; the report says so instead.
  AppLine(OutStatus, r.reachedTolerance ? "The change in the variable is less than mitol:"
                                        : "The interval could not be narrowed to mitol:");
  AppNum(OutStatus, mitol);
  AppLine(OutStatus, minimum ? "The minimum is:" : "The maximum is:");
  AppNum(OutStatus, r.value);
  AppLine(OutStatus, "The value of the variable is:");
  AppNum(OutStatus, r.point);
}

void nonlin() {
  done = 1;
  StatementStop stop;
  AppLine(OutStatus, "");
  AppLine(OutStatus, "Starting solution of non linear equations:");
  double h = GetSetting("newh", 0.001);
  if (h == 0) h = 0.001;
  const double ntol = GetSetting("ntol", 1e-10);
  BlockCursor block;
  if (!block.required(":eq ")) return;
  std::vector<std::string> equations, texts;
  if (!block.group(":eq ", kMaxNonlinEquations, kErrTooManyEquations, equations)) return;
  if (!block.group(":vary ", kMaxNonlinEquations, kErrTooManyEquations, texts)) return;
  block.endBlock();
  if (equations.size() != texts.size()) {
    RaiseError(kErrEquationCount);
    return;
  }
  const std::vector<std::string> names = namesOf(texts);
  std::vector<StoredVariable> variables = variablesOf(names);
  std::vector<KeptExpression> kept;
  kept.reserve(equations.size());
  for (const std::string& e : equations) kept.emplace_back(e);

  std::vector<double> x = startingPoint(names);
  // Funcs: every variable is stored first, then the equations are evaluated in order.
  auto funcs = [&](const std::vector<double>& point, std::vector<double>& F) {
    storePoint(variables, point);
    for (std::size_t i = 0; i < kept.size(); i++) F[i] = evaluateText(kept[i]);
    return errnum == 0;
  };
  NewtonResult r = SolveNewton(x, funcs, h, ntol);
  if (stop.stopped()) return;
  storePoint(variables, x);
  if (r.stop == NewtonStop::Singular) RaiseError(kErrSingular);

  AppLine(OutStatus, "Terminating nonlin.");
  if (r.stop == NewtonStop::IterationLimit) {
    AppLine(OutStatus, "Stopped after " + std::to_string(kMaxNewtonIterations) +
                           " iterations without reaching 'ntol'.");
  } else if (r.stop == NewtonStop::Converged && r.lastSum < ntol) {
    AppLine(OutStatus, "Sum of absolute changes to 'vary' variables is less than: ");
    AppNum(OutStatus, ntol);
    AppLine(OutStatus, "(The tolerance set by variable 'ntol'.)");
  }
  AppLine(OutStatus, "Results from nonlin:");
  printResults(names, x, "  ");
}

void csimplex() {
  done = 1;
  StatementStop stop;
  AppLine(OutStatus, "");
  AppLine(OutStatus, "Simplex (curve fitting) routine:");
  const double cit = GetSetting("cit", 0);
  long maxIterations = TruncIndex(std::fabs(cit));
  if (maxIterations < 0) maxIterations = 0;  // a NaN
  BlockCursor block;
  const char* eqText = block.required(":eq ");
  if (!eqText) return;
  const std::string residual = eqText;
  long points = 0;
  if (!readPoints(block, points)) return;
  block.required(":vary ");
  if (errnum) return;
  std::vector<std::string> texts;
  if (!block.group(":vary ", kMaxSimplexVariables, kErrTooManySimplexVariables, texts)) return;
  block.endBlock();
  if (texts.size() < 2) {
    RaiseError(kErrTooFewVariables);
    return;
  }
  const std::vector<std::string> names = namesOf(texts);
  std::vector<StoredVariable> variables = variablesOf(names);
  Residual kept{KeptExpression(residual)};
  AppLine(OutStatus, "Least squares error is: ");

  auto objective = [&](const std::vector<double>& point) {
    return sumOfSquares(variables, point, kept, points);
  };
  auto printBest = [](double best) { AppNum(OutStatus, best); };
  SimplexFitResult r =
      SimplexFit(static_cast<int>(names.size()), maxIterations, objective, printBest);
  if (stop.stopped()) return;
  // The variables end on the best vertex, not on the last point evaluated.
  storePoint(variables, r.best);
  AppLine(OutStatus, "cfit finished the maximum number of iterations.");
}

void gradminimum() { gradientStatement(false); }
void cgradient() { gradientStatement(true); }
