// Newton's method for nonlinear systems and the elimination behind each step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "numlib/nonlinear_system.h"
#include "numlib/search_limits.h"

namespace {

// One augmented system for GaussEl. Whether solution is empty also decides the return value the
// test expects.
struct EliminationCase {
  const char* what;
  int n;
  std::vector<double> table;     // n x (n + 1), row-major, right-hand side last
  std::vector<double> solution;  // empty: singular
};

// In the row exchange case the first pivot is 0: the rows say y = 3 and 2x + y = 5, so x = 1. The
// zero column and equal rows cases have consistent equations but no unique solution, and must
// still be reported as singular.
const EliminationCase kEliminations[] = {
    {"one equation", 1, {4, 2}, {0.5}},
    {"needs a row exchange", 2, {0, 1, 3, 2, 1, 5}, {1, 3}},
    {"three unknowns", 3, {2, 1, -1, 8, -3, -1, 2, -11, -2, 1, 2, -3}, {2, 3, -1}},
    {"four unknowns, pivots in every column",
     4,
     {1, 2, 3, 4, 30, 2, 1, 4, 3, 28, 4, 3, 1, 2, 21, 3, 4, 2, 1, 21},
     {1, 2, 3, 4}},
    {"zero column", 2, {1, 0, 1, 2, 0, 2}, {}},
    {"equal rows", 3, {1, 2, 3, 1, 1, 2, 3, 1, 0, 1, 1, 1}, {}},
    {"zero one by one", 1, {0, 1}, {}},
};

TEST(GaussEl, SolvesOrReportsSingular) {
  for (const EliminationCase& c : kEliminations) {
    SCOPED_TRACE(c.what);
    // GaussEl gets a copy, because the residual check below needs the original coefficients.
    std::vector<double> table = c.table, s;
    bool ok = GaussEl(c.n, table, s);
    // A singular system must return false; s is looked at only after success.
    ASSERT_EQ(ok, !c.solution.empty());
    if (!ok) continue;
    ASSERT_EQ(s.size(), c.solution.size());
    for (int i = 0; i < c.n; i++) {
      EXPECT_NEAR(s[i], c.solution[i], 1e-12);
      // The residual of each original equation.
      double lhs = 0;
      // Row i starts at i * (n + 1) and its right-hand side is n places further on: for n = 2, row
      // 1 starts at 3 and its right-hand side is at 5.
      for (int j = 0; j < c.n; j++) lhs += c.table[i * (c.n + 1) + j] * s[j];
      EXPECT_NEAR(lhs, c.table[i * (c.n + 1) + c.n], 1e-12);
    }
  }
}

using System = std::function<void(const std::vector<double>&, std::vector<double>&)>;

// F writes its results by index and does not resize f, so f must already have one element per
// equation.
struct NewtonCase {
  const char* what;
  System F;
  std::vector<double> start;
  std::vector<double> root;  // the root the iteration reaches from start
};

const NewtonCase kSystems[] = {
    {"x^2 - 2", [](const auto& x, auto& f) { f[0] = x[0] * x[0] - 2; }, {1}, {std::sqrt(2.0)}},
    {"cos x = x", [](const auto& x, auto& f) { f[0] = std::cos(x[0]) - x[0]; }, {1},
     {0.73908513321516064166}},
    {"linear pair",
     [](const auto& x, auto& f) {
       f[0] = x[0] + x[1] - 3;
       f[1] = x[0] - x[1] - 1;
     },
     {1, 1},
     {2, 1}},
    {"circle and line",
     [](const auto& x, auto& f) {
       // The line also meets the circle at (-4, -3); the start (2, 2) leads to (3, 4).
       f[0] = x[0] * x[0] + x[1] * x[1] - 25;
       f[1] = x[0] - x[1] + 1;
     },
     {2, 2},
     {3, 4}},
    {"sum, product and sum of squares of 1, 2, 3",
     [](const auto& x, auto& f) {
       // The equations are symmetric, so every ordering of 1, 2, 3 is a root. The order of the
       // start values selects this one.
       f[0] = x[0] + x[1] + x[2] - 6;
       f[1] = x[0] * x[1] * x[2] - 6;
       f[2] = x[0] * x[0] + x[1] * x[1] + x[2] * x[2] - 14;
     },
     {0.8, 2.3, 3.1},
     {1, 2, 3}},
    {"four coupled equations",
     [](const auto& x, auto& f) {
       f[0] = x[0] * x[0] - x[1] - 3;       // 4 - 1
       f[1] = x[1] * x[1] * x[1] - x[2];   // 1 - 1
       f[2] = std::exp(x[2] - 1) - x[3] + 1;  // 1 - 2 + 1
       f[3] = x[3] * x[0] - 4;             // 2 * 2
     },
     {1.8, 1.2, 0.9, 2.2},
     {2, 1, 1, 2}},
    {"five equations, a tridiagonal nonlinear chain",
     [](const auto& x, auto& f) {
       for (int i = 0; i < 5; i++) {
         // Neighbours beyond either end count as 0, in the constants as well, so x[i] = i + 1 is a
         // root. For i = 1 the constant is 4 + 1 + 3 = 8, and the left side is 2*2 + 1 + 3.
         double left = i > 0 ? x[i - 1] : 0, right = i < 4 ? x[i + 1] : 0;
         double k = i + 1;
         double kl = i > 0 ? k - 1 : 0, kr = i < 4 ? k + 1 : 0;
         f[i] = x[i] * x[i] + left + right - (k * k + kl + kr);
       }
     },
     {1.2, 1.8, 3.3, 3.9, 5.2},
     {1, 2, 3, 4, 5}},
};

TEST(SolveNewton, ReachesKnownRoots) {
  for (const NewtonCase& c : kSystems) {
    SCOPED_TRACE(c.what);
    // x goes in as the start and comes back as the point reached.
    std::vector<double> x = c.start;
    // Adapts F to the callback SolveNewton takes, whose return value says whether the evaluation
    // succeeded.
    auto funcs = [&](const std::vector<double>& p, std::vector<double>& f) {
      c.F(p, f);
      return true;
    };
    NewtonResult r = SolveNewton(x, funcs, 0.001, 1e-10);
    EXPECT_EQ(r.stop, NewtonStop::Converged);
    EXPECT_LE(r.lastSum, 1e-10);
    // F is evaluated again at the returned point, so the root is checked without relying on the
    // solver's own lastSum.
    std::vector<double> f(x.size());
    c.F(x, f);
    for (std::size_t i = 0; i < x.size(); i++) {
      EXPECT_NEAR(x[i], c.root[i], 1e-12);
      EXPECT_NEAR(f[i], 0, 1e-12);
    }
  }
}

TEST(SolveNewton, LinearSystemIsSolvedInTheFirstStepAndConfirmedInTheSecond) {
  std::vector<double> x = {1, 1};
  int calls = 0;
  auto funcs = [&](const std::vector<double>& p, std::vector<double>& f) {
    calls++;
    f[0] = p[0] + p[1] - 3;
    f[1] = p[0] - p[1] - 1;
    return true;
  };
  // For linear equations the difference quotients equal the coefficients up to rounding, so the
  // first step already lands on (2, 1).
  NewtonResult r = SolveNewton(x, funcs, 0.001, 1e-10);
  EXPECT_EQ(r.iterations, 2);
  // Each step: F0, then two evaluations per variable.
  EXPECT_EQ(calls, 2 * (1 + 2 * 2));
}

TEST(SolveNewton, NoRootEndsAtTheIterationLimit) {
  std::vector<double> x = {0.5};
  auto funcs = [](const std::vector<double>& p, std::vector<double>& f) {
    // This is at least 1 for every real x, so no step can reach a root. From 0.5, Newton's step
    // gives 0.5 - 1.25 / 1 = -0.75.
    f[0] = p[0] * p[0] + 1;
    return true;
  };
  NewtonResult r = SolveNewton(x, funcs, 0.001, 1e-10);
  EXPECT_EQ(r.stop, NewtonStop::IterationLimit);
  EXPECT_EQ(r.iterations, kMaxNewtonIterations);
}

TEST(SolveNewton, FailedEvaluationEndsAtOnce) {
  std::vector<double> x = {1, 1};
  int calls = 0;
  auto funcs = [&](const std::vector<double>&, std::vector<double>& f) {
    f.assign(f.size(), 1.0);
    // The first two evaluations succeed and the third fails, while the first step is still
    // collecting its 1 + 2 * 2 values.
    return ++calls < 3;
  };
  NewtonResult r = SolveNewton(x, funcs, 0.001, 1e-10);
  EXPECT_EQ(r.stop, NewtonStop::Failed);
  // No evaluation may follow the failed one, and the unfinished step still counts as an iteration.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(r.iterations, 1);
}

TEST(SolveNewton, SingularJacobianEndsTheIteration) {
  std::vector<double> x = {1, 1};
  auto funcs = [](const std::vector<double>& p, std::vector<double>& f) {
    // Both rows of the Jacobian are (1, 0). Its second column is zero, so the elimination finds no
    // pivot there.
    f[0] = p[0] - 1;
    f[1] = p[0] - 2;  // no equation depends on the second variable
    return true;
  };
  NewtonResult r = SolveNewton(x, funcs, 0.001, 1e-10);
  EXPECT_EQ(r.stop, NewtonStop::Singular);
  EXPECT_EQ(r.iterations, 1);
  // No step was taken; the difference quotients moved the point by at most its last bit.
  EXPECT_NEAR(x[0], 1, 1e-15);
  EXPECT_NEAR(x[1], 1, 1e-15);
}

}  // namespace
