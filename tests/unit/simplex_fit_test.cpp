// Nelder-Mead simplex fits: known minima and fits of 2 to 5 parameters, and the stopping rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "numlib/search_limits.h"
#include "numlib/simplex_fit.h"

namespace {

using Objective = std::function<double(const std::vector<double>&)>;

// Sum of squared residuals of the polynomial with coefficients c (constant
// first) against data made from the polynomial with coefficients truth.
Objective polynomialFit(std::vector<double> truth) {
  // truth is captured by value because the returned objective outlives the call.
  return [truth](const std::vector<double>& c) {
    double sum = 0;
    for (int i = 1; i <= 12; i++) {
      double t = 0.25 * i, model = 0, exact = 0, power = 1;
      // truth is read up to the size of c, so the fit must not have more parameters than truth has
      // coefficients.
      for (std::size_t k = 0; k < c.size(); k++) {
        model += c[k] * power;
        exact += truth[k] * power;
        // power runs through 1, t, t^2 and so on, which is why the constant comes first.
        power *= t;
      }
      sum += (exact - model) * (exact - model);
    }
    return sum;
  };
}

// A fit with a known answer. The length of minimum also sets the number of parameters, and
// iterations is both the limit passed in and the basis of the count expected back.
struct FitCase {
  const char* what;
  Objective f;
  std::vector<double> minimum;  // the known minimiser
  long iterations;
  double tolerance;
};

const FitCase kFits[] = {
    {"bowl in two variables",
     [](const auto& x) { return (x[0] - 3) * (x[0] - 3) + 4 * (x[1] + 1) * (x[1] + 1); },
     {3, -1}, 200, 1e-7},
    {"Rosenbrock valley",
     [](const auto& x) {
       // Both squares vanish only at (1, 1). The valley is curved and narrow, so this row gets
       // twice the steps of the plain bowl.
       return 100 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]) + (1 - x[0]) * (1 - x[0]);
     },
     {1, 1}, 400, 1e-6},
    {"straight line through exact points", polynomialFit({0.5, 2}), {0.5, 2}, 300, 1e-7},
    {"exponential decay a*exp(-b*t)",
     [](const auto& p) {
       double sum = 0;
       for (int i = 1; i <= 20; i++) {
         // The residual against 2*exp(-0.7*t), which is zero at every t when p is {2, 0.7}.
         double t = 0.2 * i, r = 2 * std::exp(-0.7 * t) - p[0] * std::exp(-p[1] * t);
         sum += r * r;
       }
       return sum;
     },
     {2, 0.7}, 300, 1e-6},
    {"quadratic, three parameters", polynomialFit({1, -2, 0.5}), {1, -2, 0.5}, 1000, 1e-5},
    {"cubic, four parameters", polynomialFit({1, 0.5, -0.25, 0.125}), {1, 0.5, -0.25, 0.125},
     3000, 1e-4},
    {"bowl in five variables",
     [](const auto& x) {
       double sum = 0;
       for (int k = 0; k < 5; k++) sum += (k + 1) * (x[k] - 0.5 * k) * (x[k] - 0.5 * k);
       return sum;
     },
     {0, 0.5, 1, 1.5, 2}, 3000, 1e-6},
};

TEST(SimplexFit, FindsKnownMinima) {
  for (const FitCase& c : kFits) {
    SCOPED_TRACE(c.what);
    const int np = static_cast<int>(c.minimum.size());
    long printed = 0;
    SimplexFitResult r = SimplexFit(np, c.iterations, c.f, [&](double) { printed++; });
    // The callback runs once more than the limit, so 200 gives 201 values. The exact count also
    // shows that the fit used its full limit and did not end early.
    EXPECT_EQ(printed, c.iterations + 1);
    ASSERT_EQ(r.best.size(), c.minimum.size());
    for (int k = 0; k < np; k++) EXPECT_NEAR(r.best[k], c.minimum[k], c.tolerance);
    // Compared exactly: bestValue must belong to the very point returned in best.
    EXPECT_EQ(r.bestValue, c.f(r.best));
  }
}

TEST(SimplexFit, BestValueNeverIncreases) {
  std::vector<double> best;
  SimplexFit(3, 200, polynomialFit({1, -2, 0.5}), [&](double v) { best.push_back(v); });
  // Equal neighbours are allowed, because a step may improve another vertex and leave the best one
  // as it was.
  for (std::size_t k = 1; k < best.size(); k++) EXPECT_LE(best[k], best[k - 1]);
}

TEST(SimplexFit, ZeroObjectiveStopsAfterThreeTimesTheVariablesPlusOne) {
  for (int np = 2; np <= 5; np++) {
    SCOPED_TRACE(np);
    long printed = 0;
    // The limit 0 sets no count of steps, so the fit has to end by its own rule: after 7 values
    // for two variables and 16 for five.
    SimplexFitResult r = SimplexFit(np, 0, [](const auto&) { return 0.0; },
                                    [&](double v) {
                                      EXPECT_EQ(v, 0);
                                      printed++;
                                    });
    EXPECT_EQ(printed, 3 * np + 1);
    EXPECT_EQ(r.iterations, 3 * np + 1);
  }
}

TEST(SimplexFit, LimitCountsStepsAndPrintsOneMore) {
  long printed = 0, evaluations = 0;
  auto f = [&](const std::vector<double>& x) {
    evaluations++;
    return x[0] * x[0] + x[1] * x[1];
  };
  SimplexFit(2, 5, f, [&](double) { printed++; });
  EXPECT_EQ(printed, 6);
  // Three starting vertices, then at least one and at most np + 2 per step.
  EXPECT_GE(evaluations, 3 + 5);
  // The dearest step tries two points and then moves np = 2 vertices, 4 evaluations in all. Five
  // steps therefore take between 5 and 20, plus the 3 starting vertices.
  EXPECT_LE(evaluations, 3 + 5 * 4);
}

TEST(SimplexFit, StartsFromTheRegularSimplexAtTheOrigin) {
  std::vector<std::vector<double>> points;
  SimplexFit(2, 0 + 1, [&](const std::vector<double>& x) {
    points.push_back(x);
    return 1.0;
  }, [](double) {});
  ASSERT_GE(points.size(), 3u);
  // pn is about 0.966 and qn about 0.259. Since pn^2 + qn^2 = 1 and (pn - qn) * sqrt(2) = 1, all
  // three sides of the starting triangle have length 1.
  const double pn = (std::sqrt(3.0) + 1) / (2 * std::sqrt(2.0));
  const double qn = (std::sqrt(3.0) - 1) / (2 * std::sqrt(2.0));
  EXPECT_EQ(points[0], (std::vector<double>{0, 0}));
  // Compared without a tolerance, so even a rearranged formula for pn or qn that rounds
  // differently would fail here.
  EXPECT_EQ(points[1], (std::vector<double>{pn, qn}));
  EXPECT_EQ(points[2], (std::vector<double>{qn, pn}));
}

TEST(SimplexFit, NaNObjectiveWithoutLimitStillEnds) {
  long printed = 0;
  SimplexFit(2, 0, [](const auto&) { return std::numeric_limits<double>::quiet_NaN(); },
             [&](double) { printed++; });
  // Ordered comparisons with NaN are false, so no rule that waits for values to come close can be
  // met. With no limit given, kMaxSimplexIterations is what ends the loop, again with one more
  // value printed.
  EXPECT_EQ(printed, kMaxSimplexIterations + 1);
}

}  // namespace
