// Romberg integration against integrals in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "numlib/analysis_limits.h"
#include "numlib/romberg.h"

namespace {

// Must stay above kCases, whose initializers read it; within a file such objects are initialized
// in order of definition.
const double kPi = std::acos(-1.0);

struct IntegralCase {
  const char* name;
  std::function<double(double)> f;
  double a, b;
  double exact;
};

// The exact values come from antiderivatives. For cos(40x) e^x it is e^x (cos 40x + 40 sin 40x) /
// 1601, with 1601 = 1 + 40^2, and it contributes the -1 at x = 0.
const IntegralCase kCases[] = {
    {"cubic", [](double x) { return x * x * x - 2 * x + 1; }, 0, 2, 2},
    {"exp", [](double x) { return std::exp(x); }, 0, 1, std::exp(1.0) - 1},
    {"sin over a half period", [](double x) { return std::sin(x); }, 0, kPi, 2},
    {"arctan derivative", [](double x) { return 1 / (1 + x * x); }, 0, 1, kPi / 4},
    {"oscillating", [](double x) { return std::sin(10 * x); }, 0, 1, (1 - std::cos(10.0)) / 10},
    {"many oscillations", [](double x) { return std::cos(40 * x) * std::exp(x); }, 0, 2,
     (std::exp(2.0) * (std::cos(80.0) + 40 * std::sin(80.0)) - 1) / 1601},
    {"gaussian", [](double x) { return std::exp(-x * x); }, -1, 2,
     std::sqrt(kPi) / 2 * (std::erf(2.0) + std::erf(1.0))},
    {"log", [](double x) { return std::log(x); }, 1, 3, 3 * std::log(3.0) - 2},
};

TEST(Romberg, AgreesWithClosedForms) {
  for (const IntegralCase& c : kCases) {
    SCOPED_TRACE(c.name);
    RombergResult r = RombergIntegral(c.f, c.a, c.b, 1e-10, kMaxRombergLevels);
    EXPECT_TRUE(r.reachedTolerance);
    // Ten times looser than the tolerance requested, which governs when the levels stop and is not
    // itself a bound on the true error.
    EXPECT_NEAR(r.value, c.exact, 1e-9);
    EXPECT_GE(r.levels, kMinRombergLevels);
    // Reversed limits give the negated integral.
    RombergResult back = RombergIntegral(c.f, c.b, c.a, 1e-10, kMaxRombergLevels);
    EXPECT_NEAR(back.value, -c.exact, 1e-9);
  }
}

TEST(Romberg, CubicStopsAtTheFourthLevel) {
  RombergResult r =
      RombergIntegral([](double x) { return x * x * x; }, 0, 2, 1e-8, kMaxRombergLevels);
  // One extrapolation is already exact for a cubic: the trapezoid sums 8 and 5 give (4 * 5 - 8) /
  // 3 = 4. The run still goes on to level 4.
  EXPECT_EQ(r.levels, 4);
  EXPECT_NEAR(r.value, 4, 1e-13);
  EXPECT_LT(std::fabs(r.difference), 1e-13);
}

TEST(Romberg, EqualLimitsGiveZeroAfterFourLevels) {
  RombergResult r =
      RombergIntegral([](double x) { return std::sin(x); }, 2, 2, 1e-8, kMaxRombergLevels);
  EXPECT_EQ(r.value, 0);
  EXPECT_EQ(r.levels, 4);
}

TEST(Romberg, UnreachableToleranceStopsAtTheLevelBound) {
  int calls = 0;
  auto f = [&calls](double x) {
    calls++;
    return std::sqrt(x);
  };
  // With tolerance 0 and a square root, whose slope is unbounded at 0, extrapolation converges
  // slowly and the level bound ends the run.
  RombergResult r = RombergIntegral(f, 0, 1, 0, kMaxRombergLevels);
  EXPECT_FALSE(r.reachedTolerance);
  EXPECT_EQ(r.levels, kMaxRombergLevels);
  // Each level halves the intervals and evaluates only the new midpoints, so n levels cost 2^n + 1
  // calls.
  EXPECT_EQ(calls, (1 << kMaxRombergLevels) + 1);
  EXPECT_NEAR(r.value, 2.0 / 3, 1e-7);
}

TEST(Romberg, PointsInIncreasingOrderAfterTheEnds) {
  std::vector<double> seen;
  auto f = [&seen](double x) {
    seen.push_back(x);
    return 1.0;
  };
  RombergIntegral(f, 0, 8, 1, 2);
  // Both ends, then the midpoint 4, then the new points 2 and 6 of the second level. The constant
  // integrand makes the estimates agree at once, yet that level is still sampled.
  EXPECT_EQ(seen, (std::vector<double>{0, 8, 4, 2, 6}));
}

}  // namespace
