// Elimination, Gauss-Jordan inverse and SOR: residuals, published values and
// an independent determinant, on tables of cases up to the largest block (90 x 90).
#include <gtest/gtest.h>

#include <cmath>

#include "numlib/gauss_elimination.h"
#include "numlib/gauss_jordan.h"
#include "numlib/sor.h"
#include "tests/unit/lapack_reference.h"
#include "tests/unit/matrix_test_util.h"

namespace {

// The product 90 x 90 benchmark matrix: 1 / (i + 2j) plus 2 on the diagonal.
Matrix BenchmarkMatrix(int n) {
  Matrix a(static_cast<std::size_t>(n * n));
  // The loop counts from 0 but the formula from 1, hence the + 1 on both: the first element is 1 /
  // (1 + 2) + 2.
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) a[static_cast<std::size_t>(i * n + j)] = 1.0 / ((i + 1) + 2 * (j + 1)) + (i == j ? 2 : 0);
  return a;
}

// The block is row-major with n * n elements; the name only serves to identify a failing case.
struct SquareCase {
  const char* name;
  int n;
  Matrix a;
};

// These matrices all have an inverse, so the determinant, solve and inverse tests can share them.
// In the last one 1e-9 is added to a singular matrix, which leaves a determinant of about -3e-9.
// Changing an entry affects all three tests.
std::vector<SquareCase> RegularMatrices() {
  return {
      {"two by two", 2, {2, 1, 1, 3}},
      {"needs an exchange", 2, {0, 1, 1, 0}},
      {"one by one", 1, {-4}},
      {"random 6", 6, RandomMatrix(6, 6, 11)},
      {"random 20", 20, RandomMatrix(20, 20, 12)},
      {"diagonally dominant 90", 90, WithDiagonal(RandomMatrix(90, 90, 13), 90, 90, 20)},
      {"benchmark 90", 90, BenchmarkMatrix(90)},
      {"near singular", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9 + 1e-9}},
  };
}

TEST(Determinant, AgreesWithReference) {
  for (const SquareCase& c : RegularMatrices()) {
    SCOPED_TRACE(c.name);
    // Elimination works in place, so it gets a copy and the reference is computed from the
    // original.
    Matrix a = c.a;
    double det = EliminateForDeterminant(a.data(), c.n);
    double ref = ReferenceDeterminant(c.a, c.n);
    // The bound is relative to the reference; the tiny second term only keeps it from being zero.
    EXPECT_NEAR(det, ref, 1e-9 * std::fabs(ref) + 1e-300);
    // The block must be left upper triangular, since the determinant is the product of its
    // diagonal.
    for (int i = 1; i < c.n; i++)
      for (int j = 0; j < i; j++) EXPECT_NEAR(a[static_cast<std::size_t>(i * c.n + j)], 0, 1e-6);
  }
}

TEST(Determinant, PublishedValues) {
  struct Case {
    int n;
    Matrix a;
    double det;
    Matrix after;
  };
  // In the first case half the first row is taken from the second, so 3 becomes 2.5 and the
  // determinant is 2 * 2.5 = 5. The values have exact binary forms, which lets the test compare
  // without a tolerance.
  const Case kCases[] = {
      {2, {2, 1, 1, 3}, 5, {2, 1, 0, 2.5}},
      {2, {0, 1, 1, 0}, -1, {1, 0, 0, 1}},  // exchanged once: the sign reverses
      {1, {7}, 7, {7}},
      {3, {2, 0, 0, 0, 3, 0, 0, 0, 4}, 24, {2, 0, 0, 0, 3, 0, 0, 0, 4}},
  };
  for (const Case& c : kCases) {
    Matrix a = c.a;
    EXPECT_EQ(EliminateForDeterminant(a.data(), c.n), c.det);
    EXPECT_EQ(a, c.after);
  }
}

TEST(Determinant, ZeroColumnGivesExactlyZeroAndNoInfinity) {
  struct Case {
    const char* name;
    int n;
    Matrix a;
  };
  // In the second case the second column is twice the first, so clearing the first column also
  // empties the second below its top element and no pivot is left. The answer must be exactly 0,
  // and no division by the missing pivot may leave an infinity in the block.
  const Case kCases[] = {
      {"first column zero", 3, {0, 1, 2, 0, 3, 4, 0, 5, 6}},
      {"zero column after elimination", 3, {1, 2, 3, 2, 4, 7, 3, 6, 1}},
      {"all zero", 2, {0, 0, 0, 0}},
      {"dependent rows", 2, {1, 2, 2, 4}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Matrix a = c.a;
    EXPECT_EQ(EliminateForDeterminant(a.data(), c.n), 0.0);
    EXPECT_TRUE(AllFinite(a));
  }
}

TEST(GaussSolve, ResidualIsSmall) {
  for (const SquareCase& c : RegularMatrices()) {
    SCOPED_TRACE(c.name);
    const int n = c.n;
    // A row holds n coefficients and then its right-hand side, so the row length is n + 1, not n
    // as in c.a.
    Matrix aug(static_cast<std::size_t>(n * (n + 1)));
    // Seeded again for each case, so a right-hand side does not depend on which cases come before
    // it.
    TestRandom random(5);
    for (int i = 0; i < n; i++) {
      for (int j = 0; j < n; j++) aug[static_cast<std::size_t>(i * (n + 1) + j)] = c.a[static_cast<std::size_t>(i * n + j)];
      aug[static_cast<std::size_t>(i * (n + 1) + n)] = random.next();
    }
    // The solver gets a copy as its work area; the residual below needs the untouched system.
    Matrix work = aug, x(static_cast<std::size_t>(n));
    ASSERT_EQ(GaussSolve(work.data(), n, x.data()), EliminationStatus::Ok);
    double worst = 0;
    for (int i = 0; i < n; i++) {
      double r = aug[static_cast<std::size_t>(i * (n + 1) + n)];
      // The residual is tested rather than x itself: in the near-singular case x may lose many
      // digits while the equations are still met closely.
      for (int j = 0; j < n; j++) r -= aug[static_cast<std::size_t>(i * (n + 1) + j)] * x[static_cast<std::size_t>(j)];
      worst = std::fmax(worst, std::fabs(r));
    }
    EXPECT_LT(worst, 1e-9) << "residual";
  }
}

TEST(GaussSolve, PublishedValuesAndSingularSystems) {
  struct Case {
    const char* name;
    int n;
    Matrix aug;
    EliminationStatus status;
    Matrix x;
  };
  // Each row of aug ends with its right-hand side: 2x + y = 5 and x + 3y = 10 give 1 and 3. For
  // singular systems x is expected to hold zeros, as it did before the call.
  const Case kCases[] = {
      {"two equations", 2, {2, 1, 5, 1, 3, 10}, EliminationStatus::Ok, {1, 3}},
      {"rows exchanged", 2, {0, 1, 2, 1, 0, 3}, EliminationStatus::Ok, {3, 2}},
      {"one equation", 1, {4, 2}, EliminationStatus::Ok, {0.5}},
      {"last pivot zero", 2, {1, 2, 3, 2, 4, 6}, EliminationStatus::Singular, {0, 0}},
      {"no pivot in a column", 3, {0, 1, 1, 1, 0, 2, 1, 1, 0, 3, 4, 1}, EliminationStatus::Singular, {0, 0, 0}},
      {"single zero", 1, {0, 1}, EliminationStatus::Singular, {0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Matrix a = c.aug, x(static_cast<std::size_t>(c.n));
    EXPECT_EQ(GaussSolve(a.data(), c.n, x.data()), c.status);
    for (int i = 0; i < c.n; i++) EXPECT_NEAR(x[static_cast<std::size_t>(i)], c.x[static_cast<std::size_t>(i)], 1e-15);
    EXPECT_TRUE(AllFinite(a));
  }
}

TEST(GaussJordanInvert, ProductIsTheIdentity) {
  for (const SquareCase& c : RegularMatrices()) {
    if (c.a[0] == 0) continue;  // no exchanges: a zero first pivot is singular here
    SCOPED_TRACE(c.name);
    // The method reduces w to the identity while b becomes the inverse, so both are checked, and
    // the product uses the original c.a.
    Matrix w = c.a, b(c.a.size());
    ASSERT_EQ(GaussJordanInvert(w.data(), b.data(), c.n), EliminationStatus::Ok);
    // The near-singular case is recognised by its size alone; another 3 x 3 matrix in the list
    // would get the loose tolerance too.
    double tolerance = c.n == 3 ? 1e-5 : 1e-11;  // the near-singular case loses digits
    EXPECT_LT(MaxAbsDifference(MatrixProduct(c.a, b, c.n), Identity(c.n)), tolerance);
    EXPECT_LT(MaxAbsDifference(w, Identity(c.n)), tolerance);
  }
}

TEST(GaussJordanInvert, PublishedValueAndZeroPivots) {
  Matrix w = {4, 7, 2, 6}, b(4);
  ASSERT_EQ(GaussJordanInvert(w.data(), b.data(), 2), EliminationStatus::Ok);
  // The determinant is 4 * 6 - 7 * 2 = 10, so the inverse is {6, -7, -2, 4} / 10.
  const Matrix expected = {0.6, -0.7, -0.2, 0.4};
  EXPECT_LT(MaxAbsDifference(b, expected), 1e-15);

  // Singular here means that a zero pivot was met, not that no inverse exists: the first matrix is
  // its own inverse.
  const Matrix kSingular[] = {
      {0, 1, 1, 0},           // first pivot zero: the method makes no exchange
      {1, 2, 2, 4},           // last pivot zero
      {0},                    // a zero 1 x 1 matrix
      {1, 1, 1, 1, 1, 2, 2, 2, 3},  // second pivot zero
  };
  for (const Matrix& a : kSingular) {
    // The size is recovered from the element count and rounded, so a root slightly below a whole
    // number is not cut down.
    int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(a.size()))));
    Matrix w2 = a, b2(a.size());
    EXPECT_EQ(GaussJordanInvert(w2.data(), b2.data(), n), EliminationStatus::Singular);
    EXPECT_TRUE(AllFinite(w2));
    EXPECT_TRUE(AllFinite(b2));
  }
}

TEST(Sor, ConvergesOnDiagonallyDominantSystems) {
  struct Case {
    const char* name;
    int n;
    Matrix aug;
    double factor;
  };
  // The extra column is the right-hand side, which is why the diagonal is set with a row length of
  // 91.
  Matrix big = RandomMatrix(90, 91, 21);
  big = WithDiagonal(big, 90, 91, 50);
  const Case kCases[] = {
      {"published", 2, {4, 1, 5, 1, 3, 4}, 1.0},
      {"over-relaxed", 2, {4, 1, 5, 1, 3, 4}, 1.2},
      {"90 equations", 90, big, 1.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Matrix x(static_cast<std::size_t>(c.n), 1.0);
    // The system is passed as constant data, so the residual can be computed from c.aug
    // afterwards. x holds the starting guess on entry and the solution on return.
    SorOutcome outcome = SorSolve(c.aug.data(), c.n, x.data(), 1e-12, c.factor);
    EXPECT_TRUE(outcome.converged);
    EXPECT_LT(outcome.sweeps, kMaxSorSweeps);
    for (int i = 0; i < c.n; i++) {
      double r = c.aug[static_cast<std::size_t>(i * (c.n + 1) + c.n)];
      for (int j = 0; j < c.n; j++) r -= c.aug[static_cast<std::size_t>(i * (c.n + 1) + j)] * x[static_cast<std::size_t>(j)];
      EXPECT_LT(std::fabs(r), 1e-11);
    }
  }
}

TEST(Sor, FailuresAreBoundedAndFinite) {
  struct Case {
    const char* name;
    Matrix aug;
    double tol;
    double factor;
    int maxSweeps;  // sweeps made at most
  };
  // The second system sets x = 1 - 3y and then y = 1 - 3x, so the error grows ninefold per sweep:
  // from 1, 1 to -2, 7 and then -20, 61. That passes the double range after roughly 320 sweeps,
  // within the 400 allowed. In the third case no change, being zero or more, can fall below -1. In
  // the fourth, a factor of 2 is the limit at which SOR no longer converges.
  const Case kCases[] = {
      {"zero diagonal", {0, 1, 1, 1, 0, 1}, 1e-12, 1.0, 0},
      {"diverges until overflow", {1, 3, 1, 3, 1, 1}, 1e-12, 1.0, 400},
      {"tolerance never met", {4, 1, 5, 1, 3, 4}, -1, 1.0, kMaxSorSweeps},
      {"factor 2 keeps the error", {2, 1, 4, 1, 2, 5}, 1e-12, 2.0, kMaxSorSweeps},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Matrix x(2, 1.0);
    SorOutcome outcome = SorSolve(c.aug.data(), 2, x.data(), c.tol, c.factor);
    EXPECT_FALSE(outcome.converged);
    EXPECT_LE(outcome.sweeps, c.maxSweeps);
    // Whatever the reason for giving up, x must not be left with an infinity or NaN.
    EXPECT_TRUE(AllFinite(x));
  }
}

}  // namespace
