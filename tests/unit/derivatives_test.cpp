// Richardson-extrapolated differences against derivatives in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "numlib/analysis_limits.h"
#include "numlib/derivatives.h"

namespace {

// Checks numerical first and second derivatives against exact values for a table of functions,
// then checks how the routine stops and where it samples. A call passes the function, the point,
// the starting step, the tolerance and the order, and gets back a value with an error estimate,
// the number of halvings and a limit flag. The expected derivatives come from formulas, so the
// table rests on no second numerical method.
struct DerivativeCase {
  const char* name;
  std::function<double(double)> f;
  double x0;
  double first;   // f'(x0)
  double second;  // f''(x0)
};

const DerivativeCase kCases[] = {
    {"sin", [](double x) { return std::sin(x); }, 1, std::cos(1.0), -std::sin(1.0)},
    {"exp", [](double x) { return std::exp(x); }, 0.5, std::exp(0.5), std::exp(0.5)},
    {"log", [](double x) { return std::log(x); }, 2, 0.5, -0.25},
    {"cubic", [](double x) { return x * x * x - 4 * x; }, 2, 8, 12},
    {"runge", [](double x) { return 1 / (1 + 25 * x * x); }, 0.2, -2.5, 12.5},
    {"oscillating", [](double x) { return std::sin(20 * x); }, 0.3, 20 * std::cos(6.0),
     -400 * std::sin(6.0)},
};

TEST(Derivatives, FirstAndSecondAgreeWithClosedForms) {
  for (const DerivativeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    DerivativeEstimate d1 = RichardsonDerivative(c.f, c.x0, 0.1, 1e-7, DerivativeOrder::First);
    EXPECT_NEAR(d1.value, c.first, 1e-6 * (1 + std::fabs(c.first)));
    DerivativeEstimate d2 = RichardsonDerivative(c.f, c.x0, 0.1, 1e-7, DerivativeOrder::Second);
    // The bound is absolute near zero and relative for large values: the oscillating case has a
    // second derivative near 112, so its bound is about 1.1e-3.
    EXPECT_NEAR(d2.value, c.second, 1e-5 * (1 + std::fabs(c.second)));
  }
}

// Central differences are exact here: ((x+h)^2 - (x-h)^2) / 2h is 2x for every h, so the first
// halving already agrees with the starting step.
TEST(Derivatives, LowDegreePolynomialsStopAfterOneHalving) {
  auto quadratic = [](double x) { return 3 * x * x - x + 2; };
  DerivativeEstimate d1 = RichardsonDerivative(quadratic, 1.5, 0.1, 1e-7, DerivativeOrder::First);
  EXPECT_EQ(d1.halvings, 1);
  EXPECT_NEAR(d1.value, 8, 1e-9);
  auto cubic = [](double x) { return x * x * x; };
  DerivativeEstimate d2 = RichardsonDerivative(cubic, 2, 0.1, 1e-7, DerivativeOrder::Second);
  EXPECT_EQ(d2.halvings, 1);
  EXPECT_NEAR(d2.value, 12, 1e-8);
}

TEST(Derivatives, ConstantGivesZeroWithZeroError) {
  DerivativeEstimate d = RichardsonDerivative([](double) { return 7.0; }, 3, 0.1, 1e-7,
                                              DerivativeOrder::First);
  EXPECT_EQ(d.value, 0);
  EXPECT_EQ(d.err, 0);
  EXPECT_EQ(d.halvings, 1);
  EXPECT_FALSE(d.limitReached);
}

TEST(Derivatives, UnreachableToleranceMakesTwentyHalvings) {
  DerivativeEstimate d = RichardsonDerivative([](double x) { return std::exp(x); }, 1, 0.1, 0,
                                              DerivativeOrder::First);
  EXPECT_EQ(d.halvings, kMaxHalvings);
  EXPECT_TRUE(d.limitReached);
}

TEST(Derivatives, PointsAreVisitedAheadThenBehind) {
  std::vector<double> seen;
  auto f = [&seen](double x) {
    seen.push_back(x);
    return x;
  };
  RichardsonDerivative(f, 1, 0.5, 1, DerivativeOrder::First);
  // Step 0.5 gives 1.5 and 0.5, the halved step 0.25 gives the next pair, and the wide tolerance
  // of 1 ends the run there.
  EXPECT_EQ(seen, (std::vector<double>{1.5, 0.5, 1.25, 0.75}));
  seen.clear();
  RichardsonDerivative(f, 1, 0.5, 1, DerivativeOrder::Second);
  EXPECT_EQ(seen, (std::vector<double>{1.5, 1, 0.5, 1.25, 1, 0.75}));
}

}  // namespace
