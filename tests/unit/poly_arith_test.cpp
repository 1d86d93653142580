// Polynomial arithmetic blocks: sums, products, division and Euclid, checked by
// the identities they must satisfy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numlib/poly_arith.h"

namespace {

using Poly = std::vector<double>;

Poly product(const Poly& a, const Poly& b) {
  Poly c(ActiveLength(a) + ActiveLength(b) - 1);
  PolyMultBlocks(a, b, c);
  return c;
}

// The product of (x - r) over the roots.
Poly fromRoots(const std::vector<double>& roots, double lead = 1) {
  Poly p{lead};
  for (double r : roots) p = product(p, Poly{-r, 1});
  return p;
}

double value(const Poly& p, double x) {
  double v = 0;
  for (std::size_t j = p.size(); j-- > 0;) v = v * x + p[j];
  return v;
}

double largest(const Poly& p) {
  double m = 0;
  for (double v : p) m = std::max(m, std::fabs(v));
  return m;
}

TEST(PolyArith, ActiveLength) {
  struct Case {
    Poly p;
    std::size_t length;
  } const kCases[] = {
      {{1, 2, 1e-7}, 2},     // a top coefficient of 1e-7 is absent
      {{0, 0, 0}, 1},        // the zero polynomial
      {{1e-7}, 1},           // below the test but still the constant term
      {{0, 0, 3, 0, 0}, 3},  // spare capacity above
      {{1, 0, -2e-6}, 3},    // magnitude counts, not sign
  };
  for (const Case& c : kCases) EXPECT_EQ(ActiveLength(c.p), c.length);
  EXPECT_TRUE(IsZeroPolynomial(Poly{0, 0, 0}));
  EXPECT_TRUE(IsZeroPolynomial(Poly{0, 1e-7}));
  EXPECT_FALSE(IsZeroPolynomial(Poly{1e-7}));
}

TEST(PolyArith, SumsDifferencesAndProducts) {
  struct Case {
    Poly a, b;
    int sign;  // 1 sum, -1 difference, 0 product
    Poly expected;
  } const kCases[] = {
      {{1, 2, 3}, {1, 1}, 1, {2, 3, 3}},
      {{1, 2, 1e-7}, {1}, 1, {2, 2}},
      {{1, 2}, {0, 0, 3}, -1, {1, 2, -3}},  // b longer: still a - b
      {{0, 0, 3}, {1, 2}, -1, {-1, -2, 3}},
      {{1, 1}, {-1, 1}, 0, {-1, 0, 1}},
      {{2}, {0, 0, 5}, 0, {0, 0, 10}},
  };
  for (const Case& c : kCases) {
    Poly got;
    if (c.sign == 0) {
      got = product(c.a, c.b);
    } else {
      got.resize(std::max(ActiveLength(c.a), ActiveLength(c.b)));
      PolyAddBlocks(c.a, c.b, c.sign, got);
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST(PolyArith, DerivativeInPlace) {
  Poly p{1, 2, 3};
  PolyDifBlock(p);
  EXPECT_EQ(p, (Poly{2, 6, 0}));
  Poly c{5};
  PolyDifBlock(c);
  EXPECT_EQ(c, (Poly{0}));
  Poly spare{1, 1, 0, 0};  // capacity kept
  PolyDifBlock(spare);
  EXPECT_EQ(spare, (Poly{1, 0, 0, 0}));
}

// n = q v + r with the remainder shorter than the divisor.
TEST(PolyArith, DivisionSatisfiesTheDivisionIdentity) {
  struct Case {
    Poly n, v;
  } const kCases[] = {
      {{-1, 0, 1}, {-1, 1}},
      {{1, 0, 1}, {1, 1}},
      {{1, 0, 1, 0, 0}, {1, 1}},
      {{3, -2, 0, 5, 7, -1}, {2, 0, 3}},
      {{1, 1, 1, 1, 1, 1, 1, 1}, {0.5, -1, 0.25}},
      {{4, 0, 0, 0}, {2}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.n.size());
    std::size_t ln = ActiveLength(c.n);
    Poly q(ln), r(ln);
    ASSERT_TRUE(pdivide(c.n, c.v, q, r));
    Poly qv = product(q, c.v);
    for (std::size_t i = 0; i < ln; i++) {
      double rebuilt = (i < qv.size() ? qv[i] : 0) + r[i];
      EXPECT_NEAR(rebuilt, c.n[i], 1e-12 * largest(c.n));
    }
    EXPECT_LT(ActiveLength(r), std::max<std::size_t>(ActiveLength(c.v), 2));
  }
}

TEST(PolyArith, ShorterDividendIsNoDivision) {
  Poly n{1, 1}, v{1, 2, 3}, q(2, 9.0), r(2, 9.0);
  EXPECT_FALSE(pdivide(n, v, q, r));
  EXPECT_EQ(q, (Poly{0, 0}));
  EXPECT_EQ(r, (Poly{1, 1}));
}

// The common factor: the shared roots are roots of the result, and the last
// remainder is 0 exactly when there is a common factor.
TEST(PolyArith, EuclidFindsTheCommonFactor) {
  struct Case {
    std::vector<double> rootsA, rootsB, shared;
  } const kCases[] = {
      {{1, -1}, {-1, -1}, {-1}},
      {{1, 2, -3}, {1, -3, 5}, {1, -3}},
      {{0.5, 4, -2, 3}, {3, 0.5, 7}, {0.5, 3}},
      {{2, 3}, {-1}, {}},
  };
  for (const Case& c : kCases) {
    Poly a = fromRoots(c.rootsA), b = fromRoots(c.rootsB);
    std::size_t s = ActiveLength(a);
    b.resize(s, 0.0);
    Poly q(s), r(s);
    CommonFactorResult result = EuclidCommonFactor(a, b, s, q, r, 2 * static_cast<int>(s));
    ASSERT_TRUE(result.reduced);
    EXPECT_EQ(result.skippedDivisions, 0);
    EXPECT_EQ(ActiveLength(b), 1u);
    if (c.shared.empty()) {
      EXPECT_GT(std::fabs(b[0]), 1e-6);
    } else {
      EXPECT_LE(std::fabs(b[0]), 1e-6);
      EXPECT_EQ(ActiveLength(a), c.shared.size() + 1);
      for (double root : c.shared) EXPECT_NEAR(value(a, root), 0, 1e-9 * largest(a));
    }
  }
}

TEST(PolyArith, EuclidStopsAtTheDivisionLimit) {
  // x^3 - x and x^2 - 3x + 2 need two divisions; one is allowed.
  Poly a{0, -1, 0, 1}, b{2, -3, 1, 0}, q(4), r(4);
  CommonFactorResult result = EuclidCommonFactor(a, b, 4, q, r, 1);
  EXPECT_FALSE(result.reduced);
}

}  // namespace
