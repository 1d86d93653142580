// Steepest descent: known minima in 1 to 5 variables, a least-squares fit and the stopping rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "numlib/gradient.h"
#include "numlib/search_limits.h"

namespace {

using Objective = std::function<double(const std::vector<double>&)>;

// start and minimum have the same length, which is also the number of variables passed to f.
struct DescentCase {
  const char* what;
  Objective f;
  std::vector<double> start, minimum;
  double tolerance;
};

const DescentCase kDescents[] = {
    {"parabola", [](const auto& x) { return (x[0] - 1) * (x[0] - 1); }, {0}, {1}, 1e-9},
    {"cosine near pi", [](const auto& x) { return std::cos(x[0]); }, {2.5}, {3.14159265358979},
     1e-6},
    {"elongated bowl",
     [](const auto& x) { return (x[0] - 1) * (x[0] - 1) + 10 * (x[1] + 2) * (x[1] + 2); },
     {0, 0}, {1, -2}, 1e-5},
    {"straight line fit by least squares",
     [](const auto& p) {
       double sum = 0;
       for (int i = 1; i <= 10; i++) {
         // The data lie exactly on y = 3i - 2, so the sum falls to 0 at slope 3 and intercept -2.
         double r = (3 * i - 2) - (p[0] * i + p[1]);
         sum += r * r;
       }
       return sum;
     },
     {1, 1}, {3, -2}, 1e-5},
    {"bowl in three variables",
     [](const auto& x) {
       return (x[0] - 1) * (x[0] - 1) + 2 * (x[1] - 2) * (x[1] - 2) + 3 * (x[2] + 1) * (x[2] + 1);
     },
     {0, 0, 0}, {1, 2, -1}, 1e-5},
    {"bowl in five variables",
     [](const auto& x) {
       double sum = 0;
       // The weights run from 1 to 3 and the minimum is at x[k] = k, so x[1] already starts in
       // place while the others must move.
       for (int k = 0; k < 5; k++) sum += (1 + 0.5 * k) * (x[k] - k) * (x[k] - k);
       return sum;
     },
     {1, 1, 1, 1, 1}, {0, 1, 2, 3, 4}, 1e-5},
};

TEST(GradientDescent, FindsKnownMinima) {
  for (const DescentCase& c : kDescents) {
    SCOPED_TRACE(c.what);
    // A copy, because the descent moves the point in place and the table is const.
    std::vector<double> p = c.start;
    GradientResult r = GradientDescent(p, c.f, 1e-10, true);
    EXPECT_NE(r.stop, GradientStop::IterationLimit);
    for (std::size_t k = 0; k < p.size(); k++) EXPECT_NEAR(p[k], c.minimum[k], c.tolerance);
    EXPECT_EQ(r.value, c.f(p));
  }
}

// Starting on the minimum of x^2, the values on both sides are equal, their difference is exactly
// 0 and no step is tried.
TEST(GradientDescent, ZeroGradientEndsAtTheMinimum) {
  std::vector<double> p = {0};
  int calls = 0;
  auto f = [&](const std::vector<double>& x) {
    calls++;
    return x[0] * x[0];
  };
  GradientResult r = GradientDescent(p, f, 1e-10, true);
  EXPECT_EQ(r.stop, GradientStop::ZeroGradient);
  EXPECT_EQ(r.iterations, 1);
  EXPECT_EQ(r.lastSum, 0);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(calls, 3);  // f(P) and the two differences
}

TEST(GradientDescent, UnreachableToleranceEndsAtTheLimit) {
  std::vector<double> p = {0, 0};
  // The small linear term moves the minimum to x[0] = 0.9995. An exactly zero gradient would end
  // the run with ZeroGradient instead of at the limit.
  auto f = [](const std::vector<double>& x) {
    return (x[0] - 1) * (x[0] - 1) + 10 * (x[1] + 2) * (x[1] + 2) + 1e-3 * x[0];
  };
  // A tolerance of -1 cannot be met by a quantity that is never negative.
  GradientResult r = GradientDescent(p, f, -1, true);
  EXPECT_EQ(r.stop, GradientStop::IterationLimit);
  EXPECT_EQ(r.iterations, kMaxGradientIterations);
}

// On f(x) = x the descent has no bottom. It must travel beyond -1e15 in fewer iterations than the
// limit, which takes steps that become very large.
TEST(GradientDescent, FunctionWithoutMinimumEnds) {
  std::vector<double> p = {0};
  GradientResult r = GradientDescent(p, [](const auto& x) { return x[0]; }, 1e-10, true);
  EXPECT_LT(r.iterations, kMaxGradientIterations);
  EXPECT_LT(p[0], -1e15);
}

}  // namespace
