// Root finders: residuals at the roots found, known roots, and the stalled cases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "numlib/analysis_limits.h"
#include "numlib/root_finders.h"

namespace {

using Fn = std::function<double(double)>;

// Each method has its own bit, so a row can join several with | and the test can pick them out
// with &. kAll is 1 + 2 + 4 + 8 = 15, so a fifth method needs the value 16 and a larger kAll.
enum Method : unsigned { kSecant = 1, kNewton = 2, kBisection = 4, kRegula = 8, kAll = 15 };

struct RootCase {
  const char* name;
  Fn f;
  double root;         // the root in the bracket
  double left, right;  // a bracket (also the secant's guesses)
  double start;        // Newton's first approximation
  unsigned methods;    // the methods that are bound to succeed here
};

// The secant method leaves a badly placed bracket (exp overflows on its way),
// and regula falsi crawls towards a triple root: those pairs are left out.
const RootCase kCases[] = {
    {"square root of two", [](double x) { return x * x - 2; }, std::sqrt(2.0), 0, 2, 1, kAll},
    {"cos x = x", [](double x) { return std::cos(x) - x; }, 0.73908513321516064166, 0, 1, 1,
     kAll},
    {"cube root of two", [](double x) { return x * x * x - 2; }, std::cbrt(2.0), 0, 2, 1, kAll},
    {"log 3", [](double x) { return std::exp(x) - 3; }, std::log(3.0), 0, 2, 1, kAll},
    {"ill-placed bracket", [](double x) { return std::exp(x) - 3; }, std::log(3.0), -10, 5, 4,
     kNewton | kBisection | kRegula},
    {"double root", [](double x) { return (x - 1) * (x - 1); }, 1, 0.5, 2, 3, kSecant | kNewton},
    {"triple root", [](double x) { return (x - 1) * (x - 1) * (x - 1); }, 1, 0, 2.5, 3,
     kSecant | kNewton | kBisection},
};

TEST(RootFinders, ResidualBelowTheToleranceNearTheKnownRoot) {
  const double tol = 1e-10;
  for (const RootCase& c : kCases) {
    // The multiple roots in the table are the ones at 1. With tol = 1e-10 a double root may be off
    // by about 1e-5 and the triple root by 1e-10^(1/3), about 4.6e-4, which 2e-3 covers. A new row
    // with a simple root at exactly 1 would get the loose bound as well.
    SCOPED_TRACE(c.name);
    // Within what the residual allows: |x - root| ~ (tol / |f^(k)|)^(1/k).
    double near = c.root == 1 ? 2e-3 : 1e-8;
    auto check = [&](const RootResult& r, const char* method) {
      SCOPED_TRACE(method);
      EXPECT_LT(std::fabs(r.value), tol);
      // Exact equality is meant: the reported value has to be f at the reported root itself, not
      // at a neighbouring point of the search.
      EXPECT_EQ(r.value, c.f(r.root));
      EXPECT_NEAR(r.root, c.root, near);
      EXPECT_LE(r.counter, kMaxRootIterations);
      EXPECT_FALSE(r.stalled);
    };
    // The finders take the function values at the starting points as arguments, so each call here
    // evaluates f there first and passes the pairs on.
    if (c.methods & kSecant)
      check(SecantMethod(c.f, c.left, c.f(c.left), c.right, c.f(c.right), tol), "secant");
    if (c.methods & kNewton) check(NewtonRaphson(c.f, c.start, c.f(c.start), 0.001, tol), "newtonr");
    // Both bracket methods need a change of sign. The double root has none, since f(0.5) = 0.25
    // and f(2) = 1, and its row therefore leaves out these two bits.
    if (c.methods & kBisection)
      check(BracketRoot(c.f, BracketMethod::Bisection, c.left, c.f(c.left), c.right,
                        c.f(c.right), tol),
            "bisection");
    if (c.methods & kRegula)
      check(BracketRoot(c.f, BracketMethod::RegulaFalsi, c.left, c.f(c.left), c.right,
                        c.f(c.right), tol),
            "regula");
  }
}

TEST(RootFinders, EndOfTheBracketAtTheRoot) {
  Fn f = [](double x) { return x - 1; };
  // The literals 0 and 2 are f(1) and f(3), so the left end is already the root and the two values
  // have no opposite signs. Bisection only has to come close to it.
  RootResult r = BracketRoot(f, BracketMethod::Bisection, 1, 0, 3, 2, 1e-10);
  EXPECT_NEAR(r.root, 1, 1e-9);
  RootResult s = BracketRoot(f, BracketMethod::RegulaFalsi, 1, 0, 3, 2, 1e-10);
  // The chord through (1, 0) and (3, 2) crosses zero at 1 exactly, hence the comparison without a
  // tolerance.
  EXPECT_EQ(s.root, 1);
  EXPECT_EQ(s.counter, 2);
}

TEST(RootFinders, UnreachableToleranceRunsOutOfIterations) {
  Fn f = [](double x) { return x * x - 2; };
  // No double squares to exactly 2, so the residual never reaches zero. A counter above
  // kMaxRootIterations is how a finder shows that it ran out.
  EXPECT_GT(BracketRoot(f, BracketMethod::Bisection, 0, -2, 2, 2, 0).counter, kMaxRootIterations);
  // x * x + 1 has no real root, and 1.25 is its value at 0.5. Stalling and running out are both
  // accepted, but the point must stay finite.
  RootResult n = NewtonRaphson([](double x) { return x * x + 1; }, 0.5, 1.25, 0.001, 0);
  EXPECT_TRUE(n.stalled || n.counter > kMaxRootIterations);
  EXPECT_TRUE(std::isfinite(n.root));
}

struct StallCase {
  const char* name;
  std::function<RootResult()> run;
  double root;  // the last point, reported as it is
};

// Each row makes a divisor zero: two equal secant points, a slope of 0, a difference step of 0,
// and a chord whose end values are both 0.
const StallCase kStalls[] = {
    {"secant, equal guesses",
     [] { return SecantMethod([](double x) { return x * x - 2; }, 1, -1, 1, -1, 1e-10); }, 1},
    {"newtonr, flat function",
     [] { return NewtonRaphson([](double) { return 5.0; }, 2, 5, 0.001, 1e-10); }, 2},
    {"newtonr, zero step",
     [] { return NewtonRaphson([](double x) { return x; }, 2, 2, 0, 1e-10); }, 2},
    {"regula, both ends zero",
     [] {
       return BracketRoot([](double x) { return x * x - 1; }, BracketMethod::RegulaFalsi, -1, 0,
                          1, 0, 0);
     },
     1},
};

TEST(RootFinders, ZeroDivisorsStallWithoutInfinities) {
  for (const StallCase& c : kStalls) {
    SCOPED_TRACE(c.name);
    RootResult r = c.run();
    EXPECT_TRUE(std::isfinite(r.root));
    EXPECT_TRUE(std::isfinite(r.value));
    EXPECT_TRUE(r.stalled);
    EXPECT_EQ(r.root, c.root);
  }
}

// The guesses -1 and 1 both give -1, so the first chord is flat although the points differ. Unlike
// the equal guesses in kStalls, this must recover and reach the positive root.
TEST(RootFinders, SecantStepsBackOnAZeroSlope) {
  int calls = 0;
  Fn f = [&calls](double x) {
    calls++;
    return x * x - 2;
  };
  RootResult r = SecantMethod(f, -1, -1, 1, -1, 1e-10);
  EXPECT_NEAR(r.root, std::sqrt(2.0), 1e-9);
  EXPECT_GT(calls, 0);
}

}  // namespace
