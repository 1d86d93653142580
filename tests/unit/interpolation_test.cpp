// Cubic spline and Lagrange interpolation: exact reproductions and refused data.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numlib/interpolation.h"

namespace {

using Vec = std::vector<double>;

double polynomialAt(const Vec& c, double x) {  // c[0] + c[1] x + ...
  double v = 0;
  // Horner's scheme from the highest coefficient down: {1, 2, 3} at x = 2 gives 3, then 8, then
  // 17. The test comes before the decrement, so the unsigned index ends after 0 instead of
  // wrapping round, and an empty vector gives 0.
  for (std::size_t i = c.size(); i-- > 0;) v = v * x + c[i];
  return v;
}

struct LagrangeCase {
  const char* name;
  Vec x;
  Vec coefficients;  // a polynomial of degree below the number of points
};

// With n points, one polynomial of degree below n passes through them, so interpolation has to
// return it: the quartic, for example, has five coefficients and five points.
const LagrangeCase kLagrangeCases[] = {
    {"line through two points", {1, 4}, {2, -3}},
    {"parabola, points unordered", {3, -1, 1}, {0, 0, 1}},
    {"cubic", {0, 0.5, 2, 3}, {1, -2, 0.5, 0.25}},
    {"quartic on a wide range", {-10, -3, 0, 4, 10}, {5, 0, -1, 0, 0.01}},
};

TEST(Lagrange, ReproducesPolynomialsOfLowerDegree) {
  for (const LagrangeCase& c : kLagrangeCases) {
    SCOPED_TRACE(c.name);
    Vec y;
    for (double xi : c.x) y.push_back(polynomialAt(c.coefficients, xi));
    for (double X : {-2.5, 0.0, 0.7, 3.3, 12.0}) {
      double value = 0;
      ASSERT_EQ(LagrangeInterpolation(c.x, y, X, value), InterpolationStatus::Ok);
      double exact = polynomialAt(c.coefficients, X);
      // The tolerance grows with the value, and the added 1 keeps it usable where the exact value
      // is near zero.
      EXPECT_NEAR(value, exact, 1e-10 * (1 + std::fabs(exact)));
    }
  }
}

TEST(Lagrange, SinglePointIsConstant) {
  double value = 0;
  ASSERT_EQ(LagrangeInterpolation({4}, {7}, 100, value), InterpolationStatus::Ok);
  EXPECT_EQ(value, 7);
}

TEST(CubicSpline, StraightLineIsReproducedAlsoOutside) {
  // A line has no second derivative, which agrees with the natural end condition, so the spline is
  // that line for any spacing. The positions -3 and 10 check that it goes on straight beyond both
  // ends.
  Vec x{1, 2, 4, 7}, y;
  for (double xi : x) y.push_back(2 * xi + 1);
  for (double X : {-3.0, 1.0, 1.5, 3.0, 6.9, 10.0}) {
    double value = 0;
    ASSERT_EQ(NaturalCubicSpline(x, y, X, value), InterpolationStatus::Ok);
    EXPECT_NEAR(value, 2 * X + 1, 1e-12);
  }
}

TEST(CubicSpline, PassesThroughTheData) {
  // The spacing is uneven and the data jump up and down, so a mistake in an interval width shows
  // at the knots, both ends included.
  Vec x{0, 0.5, 1.5, 2, 3.5}, y{1, -2, 0.25, 3, 3};
  for (std::size_t i = 0; i < x.size(); i++) {
    double value = 0;
    ASSERT_EQ(NaturalCubicSpline(x, y, x[i], value), InterpolationStatus::Ok);
    EXPECT_NEAR(value, y[i], 1e-12);
  }
}

TEST(CubicSpline, ThreePointsInClosedForm) {
  // Through (0,0), (1,1), (2,0) the natural spline has m1 = -3: on [0, 1] it
  // is 1.5 x - 0.5 x^3.
  double value = 0;
  ASSERT_EQ(NaturalCubicSpline({0, 1, 2}, {0, 1, 0}, 0.5, value), InterpolationStatus::Ok);
  // 1.5 * 0.5 - 0.5 * 0.125 = 0.75 - 0.0625.
  EXPECT_DOUBLE_EQ(value, 0.6875);
}

TEST(CubicSpline, ApproximatesASmoothFunction) {
  Vec x, y;
  for (int i = 0; i <= 40; i++) {
    x.push_back(i * 0.1);
    y.push_back(std::sin(i * 0.1));
  }
  // The positions keep away from the right end at 4. There the natural spline forces the second
  // derivative to 0 while that of the sine is about 0.76, so the error is larger near that end.
  for (double X : {0.55, 1.234, 2.0, 3.33}) {
    double value = 0;
    ASSERT_EQ(NaturalCubicSpline(x, y, X, value), InterpolationStatus::Ok);
    EXPECT_NEAR(value, std::sin(X), 1e-4);
  }
}

struct RefusedCase {
  const char* name;
  Vec x;
  InterpolationStatus spline;
  InterpolationStatus lagrange;
};

// The spline looks at neighbours in order, Lagrange at equality between any two points. In {0, 2,
// 1, 2} the spline stops at the step from 2 to 1, while Lagrange finds the 2 twice. NAN is neither
// greater than nor equal to anything, so it breaks the increasing order but is no repeat.
const RefusedCase kRefused[] = {
    {"one point", {1}, InterpolationStatus::TooFewPoints, InterpolationStatus::Ok},
    {"neighbours equal", {0, 1, 1, 2}, InterpolationStatus::RepeatedAbscissa,
     InterpolationStatus::RepeatedAbscissa},
    {"equal but apart", {0, 2, 1, 2}, InterpolationStatus::NotIncreasing,
     InterpolationStatus::RepeatedAbscissa},
    {"decreasing", {3, 2, 1}, InterpolationStatus::NotIncreasing, InterpolationStatus::Ok},
    {"not a number", {0, NAN, 2}, InterpolationStatus::NotIncreasing, InterpolationStatus::Ok},
};

TEST(Interpolation, RefusesDataWithoutMeaning) {
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(c.name);
    // The ordinates are plain and match in number, so only the abscissae can cause a refusal.
    Vec y(c.x.size(), 1.0);
    double value = 0;
    EXPECT_EQ(NaturalCubicSpline(c.x, y, 0.5, value), c.spline);
    EXPECT_EQ(LagrangeInterpolation(c.x, y, 0.5, value), c.lagrange);
  }
}

}  // namespace
