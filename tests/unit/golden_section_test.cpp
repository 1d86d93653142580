// Golden-section search: extrema of known functions, the one-step rule and the step bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "numlib/golden_section.h"
#include "numlib/search_limits.h"

namespace {

const double kPi = 3.14159265358979323846;

// The ends a and b may come in either order; minimum selects whether the smallest or the largest
// value is sought.
struct ExtremumCase {
  const char* what;
  std::function<double(double)> f;
  double a, b;
  bool minimum;
  double point;   // the known extremum
  double value;
};

// The quartic has its minimum where 4x^3 = 3, at the cube root of 0.75, about 0.909. The monotonic
// functions have no inner extremum, so the search has to be able to answer with an end of the
// range.
const ExtremumCase kExtrema[] = {
    {"(x-1)^2 on [0,3]", [](double x) { return (x - 1) * (x - 1); }, 0, 3, true, 1, 0},
    {"reversed ends", [](double x) { return (x - 1) * (x - 1); }, 3, 0, true, 1, 0},
    {"5-(x-2)^2 maximum", [](double x) { return 5 - (x - 2) * (x - 2); }, 0, 3, false, 2, 5},
    {"cos minimum at pi", [](double x) { return std::cos(x); }, 2, 4, true, kPi, -1},
    {"sin maximum at pi/2", [](double x) { return std::sin(x); }, 0, 3, false, kPi / 2, 1},
    {"x^4-3x", [](double x) { return x * x * x * x - 3 * x; }, -2, 2, true, std::cbrt(0.75),
     std::pow(0.75, 4.0 / 3) - 3 * std::cbrt(0.75)},
    {"exp increasing: minimum at the left end", [](double x) { return std::exp(x); }, 0, 1, true,
     0, 1},
    {"exp increasing: maximum at the right end", [](double x) { return std::exp(x); }, 0, 1,
     false, 1, std::exp(1.0)},
    {"decreasing, ends reversed", [](double x) { return -x; }, 5, 2, true, 5, -5},
};

TEST(GoldenSection, FindsKnownExtrema) {
  for (const ExtremumCase& c : kExtrema) {
    SCOPED_TRACE(c.what);
    GoldenSectionResult r = GoldenSectionSearch(c.f, c.a, c.b, 1e-10, c.minimum);
    EXPECT_TRUE(r.reachedTolerance);
    // Near a smooth extremum the values differ only below the rounding of f,
    // so the point is good to about the square root of the double precision.
    EXPECT_NEAR(r.point, c.point, 1e-7);
    // Far tighter than the point's bound, yet consistent with it: a point 1e-7 off changes (x-1)^2
    // by only 1e-14. For exp there is no such flatness, so the end itself must be returned, not an
    // inner point 1e-10 away.
    EXPECT_NEAR(r.value, c.value, 1e-14);
    // The reported value must belong to the reported point, not to another one tried on the way.
    EXPECT_EQ(r.value, c.f(r.point));
  }
}

// Ends of opposite signs near the largest double: b - a overflows, yet every
// point stays inside the range and the extremum is found.
TEST(GoldenSection, RangeWhoseWidthOverflows) {
  const double big = std::numeric_limits<double>::max();
  struct Case {
    const char* what;
    std::function<double(double)> f;
    double a, b;
    bool minimum;
    double point;
  };
  const Case kCases[] = {
      {"x minimum on [-1e308, 1e308]", [](double x) { return x; }, -1e308, 1e308, true, -1e308},
      {"x maximum on [-1e308, 1e308]", [](double x) { return x; }, -1e308, 1e308, false, 1e308},
      {"x maximum, ends reversed", [](double x) { return x; }, 1e308, -1e308, false, 1e308},
      {"x minimum on the whole double range", [](double x) { return x; }, -big, big, true, -big},
      {"x maximum on the whole double range", [](double x) { return x; }, -big, big, false, big},
      {"|x - 5e307| minimum", [](double x) { return std::fabs(x - 5e307); }, -1e308, 1e308, true,
       5e307},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    double lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
    // Collected in a flag, so that a search leaving the range gives one failure instead of one per
    // evaluation.
    bool inside = true;
    auto f = [&](double x) {
      // Written as a negation so that a NaN argument, for which both comparisons are false, counts
      // as outside.
      if (!(x >= lo && x <= hi)) inside = false;
      return c.f(x);
    };
    GoldenSectionResult r = GoldenSectionSearch(f, c.a, c.b, 1e-10, c.minimum);
    EXPECT_TRUE(inside);
    EXPECT_TRUE(r.point >= lo && r.point <= hi) << r.point;
    // Relative to the point, because doubles near 1e308 lie about 2e292 apart. That spacing also
    // puts the requested 1e-10 out of reach, so reachedTolerance is not checked here.
    EXPECT_NEAR(r.point, c.point, 1e-14 * std::fabs(c.point));
    EXPECT_EQ(r.value, c.f(r.point));
    EXPECT_LE(r.steps, kMaxGoldenSteps);
  }
}

// The range is narrower than the tolerance from the start, but one step is still made: four values
// to begin with and one for the step.
TEST(GoldenSection, NarrowIntervalMakesOneStepWithFiveValues) {
  int calls = 0;
  auto f = [&](double x) {
    calls++;
    return x * x;
  };
  GoldenSectionResult r = GoldenSectionSearch(f, 1, 1 + 1e-12, 1e-10, true);
  EXPECT_EQ(r.steps, 1);
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(r.reachedTolerance);
  EXPECT_EQ(r.point, 1);  // the better end
}

TEST(GoldenSection, EachStepComputesOneValue) {
  int calls = 0;
  auto f = [&](double x) {
    calls++;
    return std::fabs(x - 0.3);
  };
  GoldenSectionResult r = GoldenSectionSearch(f, 0, 1, 1e-6, true);
  EXPECT_EQ(calls, 4 + r.steps);
  // Each step keeps 0.618 of the bracket: 1e-6 needs 29 steps.
  EXPECT_EQ(r.steps, 29);
}

struct UnreachableCase {
  const char* what;
  std::function<double(double)> f;
  double a, b, tol;
};

// A bracket's width cannot fall below 0, near 1e8 neighbouring doubles are about 1.5e-8 apart, and
// a comparison with NaN is false. None of these may keep the search running.
const UnreachableCase kUnreachable[] = {
    {"mitol 0", [](double x) { return (x - 1) * (x - 1); }, 0, 3, 0},
    {"mitol negative", [](double x) { return (x - 1) * (x - 1); }, 0, 3, -1},
    {"mitol below the spacing of doubles near 1e8", [](double x) { return (x - 1e8 - 0.5) * (x - 1e8 - 0.5); },
     1e8, 1e8 + 1, 1e-10},
    {"a constant function with mitol 0", [](double) { return 2.0; }, -1e300, 1e300, 0},
    {"NaN everywhere", [](double) { return std::numeric_limits<double>::quiet_NaN(); }, 0, 1, 0},
    {"NaN ends", [](double x) { return x; }, std::numeric_limits<double>::quiet_NaN(), 1, 1e-10},
};

TEST(GoldenSection, UnreachableToleranceStillEnds) {
  for (const UnreachableCase& c : kUnreachable) {
    SCOPED_TRACE(c.what);
    GoldenSectionResult r = GoldenSectionSearch(c.f, c.a, c.b, c.tol, true);
    // Running out of steps or precision has to be reported, not passed off as success.
    EXPECT_FALSE(r.reachedTolerance);
    EXPECT_LE(r.steps, kMaxGoldenSteps);
  }
}

TEST(GoldenSection, ZeroToleranceNarrowsToTheSpacingOfDoubles) {
  GoldenSectionResult r =
      GoldenSectionSearch([](double x) { return (x - 1) * (x - 1); }, 0, 3, 0, true);
  // Shrinking a width of 3 to the spacing of doubles near 1, 2.2e-16, takes about 77 steps at
  // 0.618 each. Staying under 200 shows that the search stops once the bracket can shrink no
  // further.
  EXPECT_LT(r.steps, 200);
  EXPECT_NEAR(r.point, 1, 1e-7);
}

}  // namespace
