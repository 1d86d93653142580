// Root searches and deflations: the roots found are checked against the known
// roots of factored polynomials and by the polynomial's value at them.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "numlib/poly_arith.h"
#include "numlib/poly_roots.h"

namespace {

using Poly = std::vector<double>;
using Complex = std::complex<double>;

// Plain convolution over the full sizes, without trimming small top coefficients as ActiveLength
// would. It works apart from numlib, so the expected values do not depend on the code under test.
// Both operands need at least one coefficient, as the size is a + b - 1. {-2, 1} times {-3, 1}
// gives {6, -5, 1}.
Poly product(const Poly& a, const Poly& b) {
  Poly c(a.size() + b.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.size(); i++)
    for (std::size_t j = 0; j < b.size(); j++) c[i + j] += a[i] * b[j];
  return c;
}

// Coefficients run from the constant term upwards and the leading one is 1; no roots at all give
// the constant 1.
Poly fromRealRoots(const std::vector<double>& roots) {
  Poly p{1};
  for (double r : roots) p = product(p, Poly{-r, 1});
  return p;
}

// The real polynomial with these roots; a complex root brings its conjugate.
Poly fromRoots(const std::vector<Complex>& roots) {
  Poly p{1};
  for (Complex z : roots) {
    // A pair z, conj(z) multiplies out to x*x - 2 Re(z) x + |z|^2, and std::norm is already the
    // squared magnitude. For 1 + 2i the factor is {5, -2, 1}, so every coefficient stays real.
    if (z.imag() == 0)
      p = product(p, Poly{-z.real(), 1});
    else
      p = product(p, Poly{std::norm(z), -2 * z.real(), 1});
  }
  return p;
}

// Uses the same exact test for a zero imaginary part as fromRoots, so the list is as long as the
// degree of the polynomial built from the same roots.
std::vector<Complex> withConjugates(const std::vector<Complex>& roots) {
  std::vector<Complex> all;
  for (Complex z : roots) {
    all.push_back(z);
    if (z.imag() != 0) all.push_back(std::conj(z));
  }
  return all;
}

Complex value(const Poly& p, Complex z) {
  Complex v = 0;
  // Horner's rule from the top coefficient down. The index is unsigned, so it is tested before it
  // is decremented and cannot wrap below 0.
  for (std::size_t j = p.size(); j-- > 0;) v = v * z + p[j];
  return v;
}

// An empty set gives infinity, which fails every accuracy check instead of passing it.
double distanceToNearest(Complex z, const std::vector<Complex>& set) {
  double best = std::numeric_limits<double>::infinity();
  for (Complex w : set) best = std::min(best, std::abs(z - w));
  return best;
}

TEST(PolyRoots, NewtonFindsRealRoots) {
  struct Case {
    std::vector<double> roots;
    double start, expected;
  } const kCases[] = {
      {{std::sqrt(2.0), -std::sqrt(2.0)}, 1, std::sqrt(2.0)},
      {{2, 3}, 10, 3},
      {{2, 3}, -5, 2},
      {{-1, 0.5, 4, 7}, 0, 0.5},
      {{1e-3, 1, 2}, -1, 1e-3},
  };
  // The start decides which root is expected: for roots 2 and 3, a start at 10 comes down to 3 and
  // a start at -5 comes up to 2.
  for (const Case& c : kCases) {
    Poly p = fromRealRoots(c.roots);
    NewtonResult root = NewtonSearch(p, c.start, 1e-10);
    ASSERT_TRUE(root.found);
    EXPECT_NEAR(root.x, c.expected, 1e-9);
    EXPECT_LT(std::fabs(value(p, root.x).real()), 1e-9);
  }
}

TEST(PolyRoots, NewtonFailures) {
  // x*x + 1: no real root, every iteration is used.
  NewtonResult none = NewtonSearch(Poly{1, 0, 1}, 1, 1e-10);
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.iterations, kMaxRootIterations);
  // Overflow: the search stops at once and keeps the last finite iterate.
  NewtonResult big = NewtonSearch(Poly{1e300, 0, 1e300}, 1, 1e-10);
  EXPECT_FALSE(big.found);
  EXPECT_TRUE(std::isfinite(big.x));
  // A bound well below the iteration limit tells an early stop from a search that ran out of
  // iterations.
  EXPECT_LT(big.iterations, 10);
  // Capacity above the active length takes part without harm.
  NewtonResult spare = NewtonSearch(Poly{-2, 1, 0, 0, 0}, 0, 1e-10);
  EXPECT_TRUE(spare.found);
  EXPECT_NEAR(spare.x, 2, 1e-12);
}

TEST(PolyRoots, RealDeflationLeavesTheQuotient) {
  Poly p = fromRealRoots({2, -1, 5, 0.25});
  DeflateReal(p, 2);
  Poly q = fromRealRoots({-1, 5, 0.25});
  // Deflation keeps the vector's size: the quotient moves into the lower places and the freed top
  // place must be exactly 0.
  ASSERT_EQ(p.size(), q.size() + 1);
  for (std::size_t i = 0; i < q.size(); i++) EXPECT_NEAR(p[i], q[i], 1e-12);
  EXPECT_EQ(p.back(), 0);
}

// x*x - r x - s divides p: its two roots are roots of p.
void expectQuadraticFactor(const Poly& p, double r, double s) {
  // The roots are (r +- sqrt(r*r + 4s)) / 2. The root is taken of a complex number because a real
  // sqrt would give NaN for a negative value: r = 0, s = -1 gives sqrt(-4) = 2i and the roots i
  // and -i.
  Complex disc = std::sqrt(Complex(r * r + 4 * s, 0));
  for (Complex z : {(r + disc) / 2.0, (r - disc) / 2.0})
    EXPECT_LT(std::abs(value(p, z)), 1e-8) << "root " << z;
}

TEST(PolyRoots, BairstowFindsQuadraticFactors) {
  const std::vector<std::vector<Complex>> kCases = {
      {{0, 1}},
      {{0, 1}, {0, 2}},
      {{1, 1}, {-0.5, 2}},
      {{1, 1}, {-0.5, 2}, {3, 0}},
      {{2, 0}, {3, 0}, {-1, 0.5}},
  };
  for (const auto& roots : kCases) {
    Poly p = fromRoots(roots);
    std::size_t l = ActiveLength(p);
    // The start comes from the three lowest coefficients read as a quadratic, with 1 where p[2] is
    // 0. For x*x + 1 it is already the answer, r = 0 and s = -1; for (x*x + 1)(x*x + 4) it is r =
    // 0, s = -0.8. Every case has degree 2 or more, so p[2] exists.
    double r = p[2] != 0 ? -p[1] / p[2] : 1, s = p[2] != 0 ? -p[0] / p[2] : 1;
    BairstowResult factor = BairstowSearch(p, l, r, s, 1e-10);
    ASSERT_TRUE(factor.found);
    // Several quadratics may divide p, and any of them is accepted; only the division is checked,
    // not which factor came out.
    expectQuadraticFactor(p, factor.r, factor.s);
  }
}

TEST(PolyRoots, BairstowOverflowFails) {
  BairstowResult factor = BairstowSearch(Poly{1, 1, 1, 1}, 4, 1e300, 1e300, 1e-10);
  EXPECT_FALSE(factor.found);
  // A failed search hands back the starting values and not an overflowed iterate.
  EXPECT_EQ(factor.r, 1e300);
  EXPECT_EQ(factor.s, 1e300);
}

TEST(PolyRoots, QuadraticDeflationLeavesTheQuotient) {
  Poly p = fromRoots({{0, 1}, {1, 2}, {3, 0}});  // (x*x + 1)(x*x - 2x + 5)(x - 3)
  Poly spare = p;
  spare.resize(p.size() + 2, 0.0);
  // The length is passed apart from the vector's size: 6 active coefficients in 8 places. r = 0
  // and s = -1 stand for the factor x*x + 1. The quotient fills places 0 to 3, and the other four
  // must be 0.
  DeflateQuadratic(spare, p.size(), 0, -1);
  Poly q = fromRoots({{1, 2}, {3, 0}});
  for (std::size_t i = 0; i < q.size(); i++) EXPECT_NEAR(spare[i], q[i], 1e-12);
  for (std::size_t i = q.size(); i < spare.size(); i++) EXPECT_EQ(spare[i], 0);
}

struct WeierCase {
  const char* name;
  Poly p;
  std::vector<Complex> roots;  // every root, conjugates included
  double accuracy;
};

WeierCase byRoots(const char* name, const std::vector<Complex>& roots, double accuracy) {
  return {name, fromRoots(roots), withConjugates(roots), accuracy};
}

// Polynomials whose roots are known exactly, up to degree 60.
std::vector<WeierCase> weierCases() {
  const double pi = std::acos(-1.0);
  std::vector<WeierCase> cases;
  WeierCase unity{"1 + x + ... + x^60", Poly(61, 1.0), {}, 1e-9};
  // The sum is (x^61 - 1) / (x - 1), so its roots are the 61st roots of unity without k = 0: at x
  // = 1 the sum is 61.
  for (int k = 1; k <= 60; k++) unity.roots.push_back(std::polar(1.0, 2 * pi * k / 61));
  cases.push_back(unity);
  Poly ring(21, 0.0);
  ring[20] = 1;
  WeierCase rings{"(x^20 - 1)(x^20 + 2)(x^20 - 3)", {}, {}, 1e-9};
  // One buffer serves for all three factors. Only its constant term changes, and each factor is
  // copied or multiplied in before the next change.
  ring[0] = -1;
  rings.p = ring;
  ring[0] = 2;
  rings.p = product(rings.p, ring);
  ring[0] = -3;
  rings.p = product(rings.p, ring);
  for (int k = 0; k < 20; k++) {
    rings.roots.push_back(std::polar(1.0, 2 * pi * k / 20));
    // x^20 = -2 needs angles at odd multiples of pi/20, halfway between those of the other two
    // rings.
    rings.roots.push_back(std::polar(std::pow(2.0, 1.0 / 20), pi * (2 * k + 1) / 20));
    rings.roots.push_back(std::polar(std::pow(3.0, 1.0 / 20), 2 * pi * k / 20));
  }
  cases.push_back(rings);
  cases.push_back(byRoots("complex pairs and a real root", {{0, 1}, {0, 2}, {3, 0}}, 1e-9));
  // Roots close together move a lot for tiny changes in the coefficients, so less accuracy is
  // asked here.
  cases.push_back(byRoots("clustered real roots", {{1, 0}, {1.01, 0}, {1.02, 0}, {-2, 0}}, 1e-7));
  cases.push_back(byRoots("close complex pair", {{0.5, 0.001}, {-1, 0}}, 1e-7));
  cases.push_back(byRoots("real roots on [-1, 1]",
                          {{-1, 0}, {-0.5, 0}, {0, 0}, {0.25, 0}, {0.75, 0}, {1, 0}}, 1e-9));
  cases.push_back(byRoots("degree 1", {{-3, 0}}, 1e-12));
  return cases;
}

TEST(PolyRoots, WeierstrassFindsEveryRoot) {
  for (const WeierCase& c : weierCases()) {
    SCOPED_TRACE(c.name);
    // Checks the case itself: a degree n polynomial has n + 1 coefficients, so a root missing from
    // the list shows up before the search is judged.
    ASSERT_EQ(c.p.size(), c.roots.size() + 1);
    WeierResult found = WeierstrassRoots(c.p, 1e-10);
    ASSERT_EQ(found.outcome, WeierOutcome::Converged);
    ASSERT_EQ(found.re.size(), c.roots.size());
    std::vector<Complex> estimates;
    for (std::size_t k = 0; k < found.re.size(); k++)
      estimates.emplace_back(found.re[k], found.im[k]);
    // Every estimate is near a root and every root near an estimate.
    for (Complex z : estimates) EXPECT_LT(distanceToNearest(z, c.roots), c.accuracy) << z;
    // Without this direction, estimates that all sat on one root would pass.
    for (Complex z : c.roots) EXPECT_LT(distanceToNearest(z, estimates), c.accuracy) << z;
  }
}

TEST(PolyRoots, WeierstrassSweepsAreBounded) {
  // A triple root: the changes never all fall below 1e-10.
  WeierResult found = WeierstrassRoots(Poly{-1, 3, -3, 1}, 1e-10);
  EXPECT_EQ(found.outcome, WeierOutcome::SweepLimit);
  EXPECT_EQ(found.sweeps, kMaxWeierSweeps);
  // The estimates are filled in even when the sweeps run out. Near a triple root the error is
  // about the cube root of the rounding error, some 6e-6 for doubles, hence the wide 1e-4.
  for (std::size_t k = 0; k < 3; k++) EXPECT_LT(std::abs(Complex(found.re[k], found.im[k]) - 1.0), 1e-4);
}

TEST(PolyRoots, WeierstrassOverflowIsReported) {
  WeierResult found = WeierstrassRoots(Poly{1, 0, 0, 1e300}, 1e-10);
  EXPECT_EQ(found.outcome, WeierOutcome::BrokeDown);
}

}  // namespace
