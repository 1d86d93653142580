// A stop request reaches inside the long statements: through the host's poll
// during a run, and through the stop flag in the algorithms themselves. Each
// kind of long loop ends within a bounded amount of work (counted in
// evaluations, steps and printed lines, never in time), reports error 11 at
// the statement's line and leaves the variables as its comment says.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/evaluator_internal.h"
#include "engine/host.h"
#include "engine/run_control.h"
#include "engine/run_state.h"
#include "engine/test_hooks.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "numlib/derivatives.h"
#include "numlib/gauss_elimination.h"
#include "numlib/gauss_jordan.h"
#include "numlib/golden_section.h"
#include "numlib/gradient.h"
#include "numlib/interpolation.h"
#include "numlib/poly_arith.h"
#include "numlib/poly_roots.h"
#include "numlib/qr.h"
#include "numlib/qr_iteration.h"
#include "numlib/quick_sort.h"
#include "numlib/rk4.h"
#include "numlib/romberg.h"
#include "numlib/root_finders.h"
#include "numlib/simplex_fit.h"
#include "numlib/sor.h"
#include "tests/support/run_program.h"

namespace {

// Once the run has reached stopLine, answers one poll (they come about every
// 20 ms) and asks for the stop at the next, so that the statement is well
// under way; notes what the run had done at that moment.
class StoppingHost final : public SilentHost {
 public:
  unsigned stopLine = 0;
  int pollsInStatement = 0;
  bool asked = false;
  unsigned lineAtStop = 0;
  std::string outputAtStop;
  unsigned long evaluationsAtStop = 0;
  int graphWaits = 0;

  bool pollRun(const RunProgress& progress) override {
    if (asked || progress.line < stopLine || ++pollsInStatement < 2) return false;
    asked = true;
    lineAtStop = progress.line;
    outputAtStop = OutputText();
    evaluationsAtStop = EvaluationsCounted();
    return true;
  }
  bool canRequestStop() const override { return true; }
  void graphWait() override { graphWaits++; }
};

// The report that follows the output after a stop at `line`.
std::string stopReport(unsigned line) {
  char number[16];
  std::snprintf(number, sizeof number, "%6u", line);
  return std::string("Program ended with the following message:\n"
                     "User terminated program execution.\n"
                     "The line number was:\n") +
         number + "\n\n";
}

// A case's name for the test: the first word of its description.
std::string firstWord(const char* text) {
  std::string word;
  for (const char* c = text; std::isalnum(static_cast<unsigned char>(*c)); c++) word += *c;
  return word;
}

double valueOf(const std::string& name) {
  VarStruct* v = LookupVar(name);
  return v ? v->val[0] : NAN;
}

// "+0*(sin(x)+sin(x)+...)": makes each evaluation of an expression heavy
// without changing its value, so that a short search takes long enough for
// the host to be polled while it runs.
std::string heavy(const char* name, int terms) {
  std::string s = "+0*(0";
  for (int k = 0; k < terms; k++) s += std::string("+sin(") + name + ")";
  return s + ")";
}

// Lines 1 to 8: points of y = 2 exp(-x) with a little noise; then a fit of
// a exp(-b x) to them, the statement on line 10.
std::string fitProgram(int points, const char* setting, const char* statement) {
  const std::string n = std::to_string(points);
  return "makevect xd\n:size " + n + "\nmakevect yd\n:size " + n + "\nfor i=1 to " + n +
         "\nxd[i]=i/" + n + "\nyd[i]=2*exp(-xd[i])+0.05*sin(37*i)\nnext i\n" + setting + "\n" +
         statement + "\n:eq yd[i]-a*exp(-b*xd[i])\n:points " + n + "\n:vary a\n:vary b\n";
}

std::string nonlinSystem() {
  // 49 equations without a real root: Newton's method runs its 500 steps.
  std::string eq, vary;
  for (int k = 1; k <= 49; k++) {
    std::string x = "x" + std::to_string(k);
    eq += ":eq " + x + "*" + x + "+0.5*" + x + "+1\n";
    vary += ":vary " + x + "\n";
  }
  return "nonlin\n" + eq + vary;
}

struct StatementCase {
  const char* kind;
  std::string program;
  unsigned line;        // the long statement's line
  bool evaluates;       // its work is evaluations of an expression
  std::function<void()> leaves;  // checks of the variables it leaves
};

const StatementCase kStatements[] = {
    {"mateigen of a 90 x 90 matrix",
     "makemat a\n:rows 90\n:cols 90\nfor i=1 to 90\nfor j=1 to 90\na[i][j]=sin(i*j)\nnext j\n"
     "next i\nmatcopy a,a0\nmateigen a\n",
     10, false,
     [] {
       // A is unchanged, the work variables are 1 x 1.
       VarStruct *a = LookupVar("a"), *a0 = LookupVar("a0");
       ASSERT_TRUE(a && a0);
       EXPECT_EQ(a->val, a0->val);
       EXPECT_EQ(LookupVar("$1")->val.size(), 1u);
     }},
    {"polyweier of degree 300",
     "ptol=0\nmakevect a\n:size 301\nfor i=1 to 301\na[i]=1\nnext i\na[1]=-1\npolyweier a\n", 8,
     false,
     [] {
       VarStruct* a = LookupVar("a");
       ASSERT_TRUE(a);
       EXPECT_EQ(a->val[0], -1);
       EXPECT_EQ(a->val[300], 1);
     }},
    {"integrate to an unreachable tolerance",
     "intol=0\nintegrate\n:eq exp(-x*x)*cos(3*x)" + heavy("x", 200) +
         "\n:vary x\n:from 0\n:to 4\n:answer s\n", 2, true,
     [] {
       // The answer is never written; x holds a point of the interval.
       EXPECT_EQ(LookupVar("s"), nullptr);
       EXPECT_GE(valueOf("x"), 0);
       EXPECT_LE(valueOf("x"), 4);
     }},
    {"rk4 of a million steps",
     "y=5\nrk4\n:steps 1000000\n:vary t\n:from 0\n:to 1\n:d y\n:initial 1\n:eq -y\n", 2, true,
     [] {
       // The table holds the steps made: y between its start and its end value.
       EXPECT_GT(valueOf("y"), std::exp(-1.0));
       EXPECT_LE(valueOf("y"), 1);
     }},
    {"nonlin of 49 equations without a root", nonlinSystem(), 1, true,
     [] {
       // The variables keep the last point stored; nothing is reported.
       EXPECT_TRUE(std::isfinite(valueOf("x1")));
       EXPECT_TRUE(std::isfinite(valueOf("x49")));
     }},
    {"gmin of a heavy expression",
     "mitol=0\nx=7\ngmin\n:eq x*x" + heavy("x", 20000) + "\n:vary x\n:left -10\n:right 10\n", 3,
     true,
     [] {
       EXPECT_GE(valueOf("x"), -10);
       EXPECT_LE(valueOf("x"), 10);
     }},
    {"secant without a root",
     "secant\n:eq cos(x)+2" + heavy("x", 20000) + "\n:vary x\n:guess 0\n:guess 1\n", 1, true,
     [] { EXPECT_TRUE(std::isfinite(valueOf("x"))); }},
    {"csimplex with a large cit", fitProgram(50, "cit=100000", "csimplex"), 10, true,
     [] {
       // The adjusted variables and i keep the last values stored.
       EXPECT_TRUE(std::isfinite(valueOf("a")));
       EXPECT_TRUE(std::isfinite(valueOf("b")));
       EXPECT_GE(valueOf("i"), 1);
       EXPECT_LE(valueOf("i"), 50);
       EXPECT_EQ(OutputText().find("cfit finished"), std::string::npos);
     }},
    {"cgradient of 8191 points", fitProgram(8191, "gtol=0", "cgradient"), 10, true,
     [] {
       EXPECT_TRUE(std::isfinite(valueOf("a")));
       EXPECT_TRUE(std::isfinite(valueOf("b")));
     }},
    {"graph3d of a heavy surface",
     "graph3d\n:eq x*y" + heavy("x", 1000) +
         "\n:hide\n:x1 0\n:x2 1\n:y1 0\n:y2 1\n:z1 0\n:z2 1\n:x x\n:y y\n:ax 30\n:ay 30\n:az 30\n",
     1, true, [] {}},
};

void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.kind; }

class StopInStatement : public ::testing::TestWithParam<StatementCase> {
 protected:
  void SetUp() override {
    ResetEngine();
    SetHost(&host);
    // Counts every evaluation (the bound is never reached).
    SetEvaluationBudget(ULONG_MAX);
  }
  void TearDown() override {
    SetEvaluationBudget(0);
    SetHost(nullptr);
    dostop = 0;
  }
  StoppingHost host;
};

TEST_P(StopInStatement, EndsAtOnceWithError11AtItsLine) {
  const StatementCase& c = GetParam();
  host.stopLine = c.line;
  RunProgram(c.program);
  ASSERT_TRUE(host.asked) << "the run was never polled inside the statement";
  EXPECT_GE(host.lineAtStop, c.line);
  EXPECT_EQ(errnum, 11u);
  EXPECT_EQ(errline, c.line);
  // Nothing was printed after the stop but the report, nothing evaluated.
  ASSERT_FALSE(host.outputAtStop.empty());
  EXPECT_EQ(OutputText(), host.outputAtStop.substr(0, host.outputAtStop.size() - 1) +
                              stopReport(c.line));
  if (c.evaluates) {
    EXPECT_EQ(EvaluationsCounted(), host.evaluationsAtStop);
  }
  EXPECT_EQ(host.graphWaits, 0);
  c.leaves();
}

INSTANTIATE_TEST_SUITE_P(Kinds, StopInStatement, ::testing::ValuesIn(kStatements),
                         [](const auto& test) { return firstWord(test.param.kind); });

// The algorithms themselves: a stop request made at the k-th call of the
// objective (or the k-th step) ends the work at once.

constexpr int kStopAt = 7;

// Counts the calls of an objective and asks for the stop at the kStopAt-th.
struct Counter {
  int calls = 0;
  void tick() {
    if (++calls == kStopAt) RequestStop();
  }
};

struct AlgorithmCase {
  const char* name;
  // Runs the algorithm with the counter in its objective; returns whether it
  // reported the stop.
  std::function<bool(Counter&)> run;
  int maxCalls;  // calls of the objective allowed in all
};

const AlgorithmCase kAlgorithms[] = {
    {"romberg",
     [](Counter& n) {
       return RombergIntegral([&](double x) { n.tick(); return std::exp(x); }, 0, 1, 0, 20).stopped;
     },
     kStopAt},
    {"rk4 (the step in progress ends its stages)",
     [](Counter& n) {
       std::vector<double> y{1};
       int steps = 0;
       bool done = RungeKutta4(
           [&](double, bool, const std::vector<double>& v, std::vector<double>& s) {
             n.tick();
             s[0] = -v[0];
           },
           [&](double, const std::vector<double>&) { steps++; }, 0, 0.001, 1000, y);
       return !done && steps == (kStopAt - 1) / 4;
     },
     (kStopAt + 3) / 4 * 4},
    {"numdif",
     [](Counter& n) {
       return RichardsonDerivative([&](double x) { n.tick(); return std::sin(x); }, 1, 0.1, 0,
                                   DerivativeOrder::First)
           .stopped;
     },
     kStopAt + 1},  // the quotient in progress takes its second point
    {"secant",
     [](Counter& n) {
       return SecantMethod([&](double x) { n.tick(); return std::cos(x) + 2; }, 0, 3, 1, 2.5, 1e-10)
           .stopped;
     },
     kStopAt},
    {"newtonr",
     [](Counter& n) {
       return NewtonRaphson([&](double x) { n.tick(); return x * x + 1; }, 1, 2, 0.001, 1e-10)
           .stopped;
     },
     kStopAt},
    {"bisection",
     [](Counter& n) {
       return BracketRoot([&](double x) { n.tick(); return x - 0.3; }, BracketMethod::Bisection, 0,
                          -0.3, 1, 0.7, 0)
           .stopped;
     },
     kStopAt},
    {"golden section",
     [](Counter& n) {
       return GoldenSectionSearch([&](double x) { n.tick(); return x * x; }, -10, 10, 0, true)
           .stopped;
     },
     kStopAt},
    {"simplex",
     [](Counter& n) {
       return SimplexFit(
                  2, 100000,
                  [&](const std::vector<double>& p) { n.tick(); return p[0] * p[0] + p[1] * p[1]; },
                  [](double) {})
           .stopped;
     },
     kStopAt},
    {"gradient",
     [](Counter& n) {
       std::vector<double> p{3, 4};
       auto f = [&](const std::vector<double>& q) {
         n.tick();
         return q[0] * q[0] + q[1] * q[1];
       };
       return GradientDescent(p, f, 0, true).stop == GradientStop::Stopped;
     },
     kStopAt},
    {"qr iteration (a step is 40 columns)",
     [](Counter& n) {
       const long size = 40;
       std::vector<double> a(size * size);
       for (long i = 0; i < size; i++)
         for (long j = 0; j < size; j++) a[i * size + j] = std::sin((i + 1.0) * (j + 1.0));
       // The stop is seen at the next look, within a span of 64 columns: before
       // the second step after the request is done.
       EigenOutcome r = ShiftedQrIteration(a.data(), size, 0, [&](double) { n.tick(); });
       return r.stopped && r.steps <= kStopAt + 1;
     },
     kStopAt + 1},
};

void PrintTo(const AlgorithmCase& c, std::ostream* os) { *os << c.name; }

class StopInAlgorithm : public ::testing::TestWithParam<AlgorithmCase> {
 protected:
  void TearDown() override { dostop = 0; }
};

TEST_P(StopInAlgorithm, EndsRightAfterTheObjectiveSawTheStop) {
  dostop = 0;
  Counter n;
  EXPECT_TRUE(GetParam().run(n));
  EXPECT_GE(n.calls, kStopAt);
  EXPECT_LE(n.calls, GetParam().maxCalls);
}

INSTANTIATE_TEST_SUITE_P(Objectives, StopInAlgorithm, ::testing::ValuesIn(kAlgorithms),
                         [](const auto& test) { return firstWord(test.param.name); });

// The algorithms without an objective poll the run themselves: once PollRun
// has said stop, it keeps saying so, and each of them ends at its first poll
// without doing its work.
TEST(StopInLoop, LoopsWithoutAnObjectiveEndAtTheirFirstPoll) {
  RequestStop();
  while (!PollRun()) {
  }
  const long n = 30;
  std::vector<double> square(n * n), augmented(n * (n + 1)), other(n * n), x(n, 1.0);
  for (long i = 0; i < n; i++) {
    for (long j = 0; j < n; j++) square[i * n + j] = augmented[i * (n + 1) + j] = 1.0 / (i + j + 1);
    square[i * n + i] += 3;
    augmented[i * (n + 1) + i] += 3;
    augmented[i * (n + 1) + n] = 1;
  }
  const std::vector<double> before = square, augmentedBefore = augmented;
  EXPECT_EQ(GaussJordanInvert(square.data(), other.data(), n), EliminationStatus::Stopped);
  EXPECT_EQ(square, before);
  EXPECT_EQ(GaussSolve(augmented.data(), n, x.data()), EliminationStatus::Stopped);
  EXPECT_EQ(augmented, augmentedBefore);
  EXPECT_TRUE(std::isnan(EliminateForDeterminant(square.data(), n)));
  EXPECT_EQ(square, before);
  EXPECT_EQ(EigenvectorBySubstitution(square.data(), n, x.data()), EliminationStatus::Stopped);
  EXPECT_FALSE(GramSchmidtQR(square.data(), n, other.data(), other.data(), GramSchmidt::Classical));
  SorOutcome sor = SorSolve(augmented.data(), n, x.data(), 0, 1);
  EXPECT_TRUE(sor.stopped);
  EXPECT_EQ(sor.sweeps, 0);

  std::vector<double> poly(301, 1.0);
  WeierResult weier = WeierstrassRoots(poly, 0);
  EXPECT_EQ(weier.outcome, WeierOutcome::Stopped);
  EXPECT_EQ(weier.sweeps, 0);
  std::vector<double> a = poly, b(301, 0.0), q(301), r(301);
  b[0] = 1;
  b[1] = 1;
  CommonFactorResult euclid = EuclidCommonFactor(a, b, 301, q, r, 602);
  EXPECT_TRUE(euclid.stopped);
  EXPECT_EQ(a, poly);

  std::vector<double> keys{5, 4, 3, 2, 1};
  qs(keys, {});
  EXPECT_EQ(keys, (std::vector<double>{5, 4, 3, 2, 1}));
  double value = 0;
  EXPECT_EQ(LagrangeInterpolation({1, 2, 3}, {1, 4, 9}, 2.5, value), InterpolationStatus::Stopped);
  dostop = 0;
}

}  // namespace
