// Gram-Schmidt QR, the shifted QR iteration and inverse substitution for
// eigenvectors: A = Q R, orthogonality, the eigen-equation, and agreement
// with LAPACK on tables of cases, singular and at-limit ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "numlib/gauss_elimination.h"
#include "numlib/qr.h"
#include "numlib/qr_iteration.h"
#include "tests/unit/lapack_reference.h"
#include "tests/unit/matrix_test_util.h"

namespace {

// Checks QR factorisation, the eigenvalue iteration built on shifted QR steps, and the recovery of
// eigenvectors from A - lambda I. The factorisation is tested first on regular and singular
// matrices by multiplying the factors back. The iteration overwrites its matrix, so the tests run
// it on copies and read the eigenvalues from the diagonal. Those and the eigenvectors are compared
// with reference values or put into the eigen-equation. Matrices are stored row by row, with
// element (i, j) at i * n + j.
struct QrCase {
  const char* name;
  int n;
  Matrix a;
};

// Shifted by an exact eigenvalue, or otherwise numerically singular: the
// inputs on which plain Gram-Schmidt loses orthogonality.
std::vector<QrCase> SingularMatrices() {
  Matrix hilbert = DiagonalPlusHilbert(12, 1);
  // Index 11 is the last of twelve values in ascending order, so this is the largest eigenvalue.
  // Subtracting it from the diagonal makes the matrix singular up to rounding.
  double shift = ReferenceSymmetricEigenvalues(hilbert, 12)[11];
  return {
      {"diagonal shifted by its last element", 3, {-2, 0, 0, 0, -1, 0, 0, 0, 0}},
      {"lower triangular shifted", 2, {-2, 0, 2, 0}},
      {"zero 1 x 1", 1, {0}},
      {"zero matrix", 3, Matrix(9, 0.0)},
      {"rank one", 3, {1, 2, 3, 2, 4, 6, 3, 6, 9}},
      {"Hilbert plus diagonal less its largest eigenvalue", 12, WithDiagonal(hilbert, 12, 12, -shift)},
  };
}

std::vector<QrCase> RegularMatrices() {
  return {
      {"published", 2, {3, 0, 4, 5}},
      {"identity", 4, Identity(4)},
      {"random 10", 10, RandomMatrix(10, 10, 3)},
      {"random 90", 90, RandomMatrix(90, 90, 4)},
  };
}

void expectFactorisation(const QrCase& c, const Matrix& q, const Matrix& r, double tolerance) {
  EXPECT_TRUE(AllFinite(q));
  EXPECT_TRUE(AllFinite(r));
  // Relative for large matrices and absolute for small ones. For the zero matrix a purely relative
  // bound would be 0, which a strict comparison can never meet.
  double scale = std::max(1.0, MaxAbs(c.a));
  EXPECT_LT(MaxAbsDifference(MatrixProduct(q, r, c.n), c.a), tolerance * scale) << "A = Q R";
  // Below the diagonal exact zeros are required, not small remainders of the arithmetic.
  for (int i = 1; i < c.n; i++)
    for (int j = 0; j < i; j++) EXPECT_EQ(r[static_cast<std::size_t>(i * c.n + j)], 0) << "R upper triangular";
}

TEST(GramSchmidtQR, ClassicalFactorsRegularMatrices) {
  for (const QrCase& c : RegularMatrices()) {
    SCOPED_TRACE(c.name);
    Matrix q(c.a.size()), r(c.a.size());
    GramSchmidtQR(c.a.data(), c.n, q.data(), r.data(), GramSchmidt::Classical);
    expectFactorisation(c, q, r, 1e-13);
    // The classical form is held to orthogonal columns on the regular matrices alone; on nearly
    // dependent columns it loses them even when Q R still equals A.
    EXPECT_LT(MaxAbsDifference(MatrixProduct(Transpose(q, c.n), q, c.n), Identity(c.n)), 1e-12);
  }
}

TEST(GramSchmidtQR, ClassicalPublishedValue) {
  Matrix a = {3, 0, 4, 5}, q(4), r(4);
  GramSchmidtQR(a.data(), 2, q.data(), r.data(), GramSchmidt::Classical);
  // The first column (3, 4) has length 5, so Q starts with 3/5 and 4/5. Index 2 is the second row
  // of the first column.
  EXPECT_EQ(q[0], 0.6);
  EXPECT_EQ(q[2], 0.8);
  EXPECT_EQ(r[0], 5);
}

// A column that depends on the earlier ones has nothing left after projection, and dividing by its
// length would give NaN. Here the column of Q and the diagonal element of R are expected to be 0.
// The product still gives A, but Q is not orthogonal, so that is not checked.
TEST(GramSchmidtQR, ClassicalLeavesAVanishingColumnZero) {
  struct Case {
    const char* name;
    int n;
    Matrix a;
    // Counts from 0. In the second case the columns are (1, 0) and (2, 0), so column 1 vanishes.
    int zeroColumn;
  };
  const Case kCases[] = {
      {"zero first column", 2, {0, 1, 0, 2}, 0},
      {"second column a multiple of the first", 2, {1, 2, 0, 0}, 1},
      {"zero 1 x 1", 1, {0}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Matrix q(c.a.size()), r(c.a.size());
    GramSchmidtQR(c.a.data(), c.n, q.data(), r.data(), GramSchmidt::Classical);
    expectFactorisation({c.name, c.n, c.a}, q, r, 1e-15);
    for (int i = 0; i < c.n; i++) EXPECT_EQ(q[static_cast<std::size_t>(i * c.n + c.zeroColumn)], 0);
    EXPECT_EQ(r[static_cast<std::size_t>(c.zeroColumn * c.n + c.zeroColumn)], 0);
  }
}

TEST(GramSchmidtQR, KeepOrthogonalStaysOrthogonal) {
  std::vector<QrCase> cases = SingularMatrices();
  for (const QrCase& c : RegularMatrices()) cases.push_back(c);
  for (const QrCase& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix q(c.a.size()), r(c.a.size());
    GramSchmidtQR(c.a.data(), c.n, q.data(), r.data(), GramSchmidt::KeepOrthogonal);
    expectFactorisation(c, q, r, 1e-13);
    // This variant must fill in for vanishing columns as well, since even the zero matrix has to
    // give a full orthogonal Q. The bound grows with the size, up to 9e-13 for n = 90.
    EXPECT_LT(MaxAbsDifference(MatrixProduct(Transpose(q, c.n), q, c.n), Identity(c.n)), 1e-14 * c.n);
  }
}

// The iteration's diagonal, sorted, after it has run on a copy of a.
std::vector<double> eigenvaluesOf(Matrix a, int n, EigenOutcome* outcome, int* lines,
                                  double tol = 1e-12) {
  int count = 0;
  // The matrix came in by value, so the iteration may overwrite it without touching the caller's
  // table. The callback receives an error term, and here only its calls are counted.
  EigenOutcome o = ShiftedQrIteration(a.data(), n, tol, [&count](double) { count++; });
  if (outcome) *outcome = o;
  if (lines) *lines = count;
  std::vector<double> d;
  for (int i = 0; i < n; i++) d.push_back(a[static_cast<std::size_t>(i * n + i)]);
  // The iteration may leave the eigenvalues in any order on the diagonal; sorting lines them up
  // with the ascending reference.
  std::sort(d.begin(), d.end());
  return d;
}

TEST(ShiftedQrIteration, AgreesWithReferenceOnSymmetricMatrices) {
  struct Case {
    const char* name;
    int n;
    Matrix a;
    double tolerance;
  };
  const Case kCases[] = {
      {"published 2 x 2", 2, {2, 1, 1, 3}, 1e-14},
      {"diag(1..40) plus Hilbert", 40, DiagonalPlusHilbert(40, 1), 1e-11},
      {"diag(1..12) plus Hilbert", 12, DiagonalPlusHilbert(12, 1), 1e-11},
      {"diag(1..40) plus 1e-6 Hilbert", 40, DiagonalPlusHilbert(40, 1e-6), 1e-11},
      {"diag(1..90) plus 1e-6 Hilbert, the largest block", 90, DiagonalPlusHilbert(90, 1e-6), 1e-10},
      {"random 5", 5, RandomSymmetric(5, 7), 1e-10},
      {"random 8", 8, RandomSymmetric(8, 8), 1e-10},
      {"repeated eigenvalue", 3, {2, 0, 0, 0, 2, 1, 0, 1, 2}, 1e-12},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EigenOutcome outcome{};
    int lines = 0;
    std::vector<double> got = eigenvaluesOf(c.a, c.n, &outcome, &lines);
    std::vector<double> ref = ReferenceSymmetricEigenvalues(c.a, c.n);
    ASSERT_EQ(ref.size(), got.size());
    EXPECT_TRUE(outcome.converged);
    // One report per step, so the count of calls must equal the steps in the outcome.
    EXPECT_EQ(lines, outcome.steps);
    for (int i = 0; i < c.n; i++) EXPECT_NEAR(got[static_cast<std::size_t>(i)], ref[static_cast<std::size_t>(i)], c.tolerance);
  }
}

// Below the diagonal the error term bounds squares, so a nonsymmetric matrix
// needs a smaller tolerance for the same accuracy of its eigenvalues.
TEST(ShiftedQrIteration, AgreesWithReferenceOnRealSpectra) {
  struct Case {
    const char* name;
    int n;
    Matrix a;
  };
  const Case kCases[] = {
      {"nonsymmetric 3 x 3", 3, {4, 1, 2, 0.5, 3, 1, 0.1, 0.2, 1}},
      {"upper triangular plus noise", 4, {1, 2, 3, 4, 1e-3, 5, 6, 7, 0, 1e-3, 9, 8, 1e-3, 0, 1e-3, 13}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::complex<double>> ref = ReferenceEigenvalues(c.a, c.n);
    std::vector<double> real;
    for (auto z : ref) {
      // The reference returns complex numbers. A case with a complex pair would have no real
      // diagonal to compare with, so it ends the test.
      ASSERT_EQ(z.imag(), 0);
      real.push_back(z.real());
    }
    std::sort(real.begin(), real.end());
    EigenOutcome outcome{};
    // As the term bounds squares, 1e-28 leaves elements of about 1e-14, while the default 1e-12
    // would allow 1e-6, too coarse for the comparison below.
    std::vector<double> got = eigenvaluesOf(c.a, c.n, &outcome, nullptr, 1e-28);
    EXPECT_TRUE(outcome.converged);
    for (int i = 0; i < c.n; i++) EXPECT_NEAR(got[static_cast<std::size_t>(i)], real[static_cast<std::size_t>(i)], 1e-10);
  }
}

// Most of these have an eigenvalue as last diagonal element, so shifting by it makes the matrix
// singular. In the last case a shift by 2 leaves {0, 1, 1, 0}, whose plain QR step returns the
// same matrix, and the iteration must still get away from it to 1 and 3.
TEST(ShiftedQrIteration, ExactShiftsGiveTheDiagonal) {
  struct Case {
    const char* name;
    int n;
    Matrix a;
    std::vector<double> eigenvalues;  // sorted
  };
  const Case kCases[] = {
      {"1 x 1", 1, {5}, {5}},
      {"diagonal", 3, {3, 0, 0, 0, 1, 0, 0, 0, 2}, {1, 2, 3}},
      {"upper triangular", 2, {1, 2, 0, 3}, {1, 3}},
      {"lower triangular", 2, {1, 0, 2, 3}, {1, 3}},
      {"zero", 2, {0, 0, 0, 0}, {0, 0}},
      {"reproduced by the plain step", 2, {2, 1, 1, 2}, {1, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Matrix a = c.a;
    EigenOutcome outcome = ShiftedQrIteration(a.data(), c.n, 1e-12, [](double) {});
    EXPECT_TRUE(outcome.converged);
    EXPECT_TRUE(AllFinite(a));
    std::vector<double> got;
    for (int i = 0; i < c.n; i++) got.push_back(a[static_cast<std::size_t>(i * c.n + i)]);
    std::sort(got.begin(), got.end());
    for (int i = 0; i < c.n; i++) EXPECT_NEAR(got[static_cast<std::size_t>(i)], c.eigenvalues[static_cast<std::size_t>(i)], 1e-14);
  }
}

// A real iteration cannot bring a pair such as i and -i, or 1 + 2i and 1 - 2i, onto the diagonal.
// It must give up at the limit, say so and leave finite numbers.
TEST(ShiftedQrIteration, ComplexEigenvaluesEndAtTheStepLimit) {
  const Matrix kCases[] = {
      {0, -1, 1, 0},
      {1, -2, 0, 2, 1, 0, 0, 0, 3},
  };
  for (const Matrix& c : kCases) {
    Matrix a = c;
    int n = c.size() == 4 ? 2 : 3;
    int lines = 0;
    EigenOutcome outcome = ShiftedQrIteration(a.data(), n, 1e-12, [&lines](double) { lines++; });
    EXPECT_FALSE(outcome.converged);
    EXPECT_EQ(outcome.steps, kMaxEigenSteps);
    EXPECT_EQ(lines, kMaxEigenSteps);
    EXPECT_TRUE(AllFinite(a));
  }
}

TEST(ShiftedQrIteration, PublishedFirstErrorTerm) {
  Matrix a = {2, 1, 1, 3};
  std::vector<double> terms;
  ShiftedQrIteration(a.data(), 2, 1e-12, [&terms](double err) { terms.push_back(err); });
  ASSERT_FALSE(terms.empty());
  // One step shifted by the last element 3 leaves 0.5 below the diagonal, and its square is 0.25.
  EXPECT_NEAR(terms[0], 0.25, 1e-15);
  // The roots of x^2 - 5x + 5. They are compared without sorting, so the order on the diagonal is
  // fixed here too.
  EXPECT_NEAR(a[0], (5 - std::sqrt(5.0)) / 2, 1e-15);
  EXPECT_NEAR(a[3], (5 + std::sqrt(5.0)) / 2, 1e-15);
}

TEST(EigenvectorBySubstitution, SatisfiesTheEigenEquation) {
  struct Case {
    const char* name;
    int n;
    Matrix a;
  };
  const Case kCases[] = {
      {"published", 2, {2, 1, 1, 2}},
      {"random symmetric 6", 6, RandomSymmetric(6, 9)},
      {"diag(1..12) plus Hilbert", 12, DiagonalPlusHilbert(12, 1)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<double> lambdas = ReferenceSymmetricEigenvalues(c.a, c.n);
    for (double lambda : lambdas) {
      // Built anew for each eigenvalue and handed over as working storage; the residual below uses
      // the untouched matrix of the case.
      Matrix w = WithDiagonal(c.a, c.n, c.n, -lambda);
      std::vector<double> v(static_cast<std::size_t>(c.n));
      ASSERT_EQ(EigenvectorBySubstitution(w.data(), c.n, v.data()), EliminationStatus::Ok);
      // The vector is scaled by setting its last element to 1 and solving for the others.
      EXPECT_EQ(v[static_cast<std::size_t>(c.n - 1)], 1);
      double size = 0, worst = 0;
      for (double x : v) size = std::fmax(size, std::fabs(x));
      for (int i = 0; i < c.n; i++) {
        // Row i of A v - lambda v, started with the lambda term and then summed over the row.
        double r = -lambda * v[static_cast<std::size_t>(i)];
        for (int j = 0; j < c.n; j++) r += c.a[static_cast<std::size_t>(i * c.n + j)] * v[static_cast<std::size_t>(j)];
        worst = std::fmax(worst, std::fabs(r));
      }
      // Relative to the largest element, because fixing the last one at 1 can make the others
      // large.
      EXPECT_LT(worst, 1e-9 * size) << "lambda " << lambda;
    }
  }
}

TEST(EigenvectorBySubstitution, ZeroPivotsAreSingularNotInfinite) {
  struct Case {
    const char* name;
    int n;
    Matrix w;  // A - lambda I
  };
  const Case kCases[] = {
      {"eigenvector e1 of diag(1, 2)", 2, {0, 0, 0, 1}},
      {"repeated eigenvalue of 2 I", 2, {0, 0, 0, 0}},
      {"eigenvector with last element 0", 3, {0, 1, 0, 0, 1, 0, 0, 0, 2}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Matrix w = c.w;
    std::vector<double> v(static_cast<std::size_t>(c.n));
    EXPECT_EQ(EigenvectorBySubstitution(w.data(), c.n, v.data()), EliminationStatus::Singular);
    EXPECT_TRUE(AllFinite(w));
  }
}

}  // namespace
