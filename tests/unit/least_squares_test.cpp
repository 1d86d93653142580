// Least-squares fits checked against closed forms and by the normal equations'
// residual.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numlib/least_squares.h"

namespace {

using Vec = std::vector<double>;

// Fits degree d; returns false when the normal equations are singular.
bool polyFit(const Vec& x, const Vec& y, int d, Vec& coef) {
  // Degree d has d + 1 coefficients. The normal equations need the sums of x^0 to x^2d, and each
  // row carries its right-hand side: d = 2 gives 5 sums and a 3 x 4 block. The caller sizes both
  // buffers.
  std::size_t rows = static_cast<std::size_t>(d) + 1;
  Vec sums(2 * rows - 1), aug(rows * (rows + 1));
  coef.assign(rows, 0.0);
  PolyFitNormalEquations(x, y, d, sums, aug);
  return SolveNormalEquations(aug, rows, coef);
}

double value(const Vec& p, double x) {
  double v = 0;
  // Evaluated from the highest power down; the index is tested before it is decreased, so it
  // cannot wrap below 0.
  for (std::size_t j = p.size(); j-- > 0;) v = v * x + p[j];
  return v;
}

TEST(LeastSquares, PolynomialDataIsRecoveredExactly) {
  struct Case {
    Vec coef;  // the polynomial the data lie on
    Vec x;
  } const kCases[] = {
      {{0, 2}, {1, 2, 3}},
      {{0, 0, 1}, {1, 2, 3}},
      {{1, -2, 0.5}, {-2, -1, 0, 1, 2, 3}},
      {{3, 0, -1, 0.25}, {-1.5, -1, -0.5, 0, 0.5, 1, 1.5, 2}},
      {{-1, 1, 1, -1, 0.5}, {-1, -0.6, -0.2, 0.2, 0.6, 1, 1.4}},
  };
  // The data lie on the polynomial, so the smallest residual is zero and the fit must return its
  // coefficients. The second case has as many points as coefficients, the others have more.
  for (const Case& c : kCases) {
    Vec y;
    for (double xi : c.x) y.push_back(value(c.coef, xi));
    Vec got;
    ASSERT_TRUE(polyFit(c.x, y, static_cast<int>(c.coef.size()) - 1, got));
    for (std::size_t i = 0; i < c.coef.size(); i++) EXPECT_NEAR(got[i], c.coef[i], 1e-9);
  }
}

// The residual is orthogonal to every power used: sum (fit - y) x^l = 0.
TEST(LeastSquares, ResidualIsOrthogonalToThePowers) {
  Vec x, y;
  for (int k = 0; k < 25; k++) {
    // Runs from -1 to 1, which keeps the powers up to 2d of similar size and the equations well
    // conditioned.
    double t = -1 + k / 12.0;
    x.push_back(t);
    // The second term is repeatable noise between -0.6 and 0.6. It keeps the data off the fitted
    // polynomials, so the residual is not simply zero.
    y.push_back(std::sin(3 * t) + 0.1 * ((k * 7919) % 13 - 6));
  }
  for (int d = 0; d <= 5; d++) {
    SCOPED_TRACE(d);
    Vec c;
    ASSERT_TRUE(polyFit(x, y, d, c));
    for (int l = 0; l <= d; l++) {
      double dot = 0;
      // For l = 0 the power is 1 even at x = 0, so that pass checks that the residuals add up to
      // zero.
      for (std::size_t k = 0; k < x.size(); k++)
        dot += (value(c, x[k]) - y[k]) * std::pow(x[k], l);
      EXPECT_NEAR(dot, 0, 1e-10);
    }
  }
}

TEST(LeastSquares, DegreeZeroIsTheMean) {
  Vec c;
  ASSERT_TRUE(polyFit({1, 2, 3, 4}, {1, 2, 4, 9}, 0, c));
  // The best constant is the mean, 16 / 4, wherever the points lie.
  EXPECT_DOUBLE_EQ(c[0], 4);
}

TEST(LeastSquares, EqualAbscissaeAreSingular) {
  Vec c;
  // With x = 2 three times the sums are 3, 6 and 12, and 3 * 12 - 6 * 6 = 0.
  EXPECT_FALSE(polyFit({2, 2, 2}, {1, 2, 3}, 1, c));
}

TEST(LeastSquares, GaussSolveExchangesOnAZeroPivot) {
  // 0x + y = 2, x + y = 3.
  Vec aug{0, 1, 2, 1, 1, 3}, x(2);
  ASSERT_TRUE(SolveNormalEquations(aug, 2, x));
  EXPECT_DOUBLE_EQ(x[0], 1);
  EXPECT_DOUBLE_EQ(x[1], 2);
  // The second row is twice the first, right-hand side included. Such a system has many solutions,
  // and the solver must refuse it as well.
  Vec singular{1, 2, 3, 2, 4, 6};
  EXPECT_FALSE(SolveNormalEquations(singular, 2, x));
}

TEST(LeastSquares, StraightLines) {
  struct Case {
    Vec x, y;
    double a, b, r;
  } const kCases[] = {
      {{1, 2, 3}, {2, 4, 6}, 2, 0, 1},
      {{0, 1, 2, 3}, {1, 3, 2, 5}, 1.1, 1.1, 5.5 / std::sqrt(43.75)},
      {{1, 2, 3, 4}, {8, 6, 4, 2}, -2, 10, -1},
  };
  // In the second case the means are 1.5 and 2.75, and the sums of products about them are 5.5 for
  // xy, 5 for xx and 8.75 for yy. So a = 5.5 / 5, b = 2.75 - 1.1 * 1.5 and r = 5.5 / sqrt(5 *
  // 8.75). The third case checks that r keeps the sign of the slope.
  for (const Case& c : kCases) {
    LineFitResult fit;
    ASSERT_TRUE(FitLine(c.x, c.y, fit));
    EXPECT_NEAR(fit.a, c.a, 1e-14);
    EXPECT_NEAR(fit.b, c.b, 1e-14);
    EXPECT_NEAR(fit.r, c.r, 1e-14);
  }
  LineFitResult fit;
  // 0.1 has no exact binary form, so sums of it may round; equal abscissae must be recognised all
  // the same.
  EXPECT_FALSE(FitLine(Vec{0.1, 0.1, 0.1}, Vec{1, 2, 3}, fit));  // all x equal
  EXPECT_FALSE(FitLine(Vec{5}, Vec{1}, fit));                    // one point
}

TEST(LeastSquares, LinesThroughTheOrigin) {
  double a = 0;
  ASSERT_TRUE(FitLineThroughOrigin(Vec{1, 2}, Vec{2, 4}, a));
  EXPECT_EQ(a, 2);
  ASSERT_TRUE(FitLineThroughOrigin(Vec{1, 2, 3}, Vec{1, 3, 2}, a));
  EXPECT_NEAR(a, 13.0 / 14.0, 1e-15);  // sum xy / sum x^2
  // The sum of x^2 is the divisor of the slope, and here it is zero.
  EXPECT_FALSE(FitLineThroughOrigin(Vec{0, 0, 0}, Vec{1, 2, 3}, a));
}

}  // namespace
