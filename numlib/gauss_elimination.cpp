// Gaussian elimination on row-major blocks: determinant, augmented solve and
// inverse substitution for eigenvectors.
#include "numlib/gauss_elimination.h"

#include <cmath>
#include <utility>

#include "engine/run_control.h"

namespace {

// The three public routines share one forward pass that overwrites the caller's block: pivotRow
// picks a row for the column, exchangeRows brings it to the diagonal and eliminateBelow clears the
// entries under it. They differ in the row width they pass and in what follows, a signed product
// of the diagonal or a substitution from the last row up. eliminateBelow divides by the pivot
// unchecked, so its callers test for 0 first.
void exchangeRows(double* a, long cols, long r1, long r2) {
  if (r1 == r2) return;
  for (long c = 0; c < cols; c++) std::swap(a[r1 * cols + c], a[r2 * cols + c]);
}

// First row k >= j with a(k, j) != 0, else the last row.
long pivotRow(const double* a, long n, long cols, long j) {
  long k = j;
  while (a[k * cols + j] == 0 && k < n - 1) k++;
  return k;
}

// Subtracts multiples of row j from the rows below it, columns j .. lastCol;
// each multiplier a(r, j) / a(j, j) is computed once per row.
void eliminateBelow(double* a, long n, long cols, long j, long lastCol) {
  for (long r = j + 1; r < n; r++) {
    // m must be taken before the inner loop, whose first pass (c = j) overwrites a(r, j). Rows (2,
    // 1) and (4, 5) give m = 2 and leave (0, 3).
    double m = a[r * cols + j] / a[j * cols + j];
    for (long c = j; c <= lastCol; c++) a[r * cols + c] = a[r * cols + c] - a[j * cols + c] * m;
  }
}

}  // namespace

double EliminateForDeterminant(double* a, long n) {
  bool zeroColumn = false;
  double sign = 1.0;
  for (long j = 0; j < n - 1; j++) {
    if (PollRun()) return NAN;
    long k = pivotRow(a, n, n, j);
    if (a[k * n + j] == 0) {
      zeroColumn = true;
      continue;
    }
    if (k != j) {
      exchangeRows(a, n, k, j);
      sign = -sign;
    }
    eliminateBelow(a, n, n, j, n - 1);
  }
  if (zeroColumn) return 0.0;
  double det = 1.0;
  // For rows (0, 2) and (3, 4) the exchange leaves the diagonal 3, 2 and sign -1, so the result is
  // -6.
  for (long i = 0; i < n; i++) det = det * a[i * n + i];
  return det * sign;
}

EliminationStatus GaussSolve(double* a, long n, double* x) {
  const long cols = n + 1;
  for (long k = 0; k < n - 1; k++) {
    if (PollRun()) return EliminationStatus::Stopped;
    long j = pivotRow(a, n, cols, k);
    if (a[j * cols + k] == 0) return EliminationStatus::Singular;
    exchangeRows(a, cols, j, k);
    eliminateBelow(a, n, cols, k, n);
  }
  // The loop ends before the last column, so its pivot is tested here, before x is written.
  if (a[(n - 1) * cols + (n - 1)] == 0) return EliminationStatus::Singular;
  x[n - 1] = a[(n - 1) * cols + n] / a[(n - 1) * cols + (n - 1)];
  for (long i = n - 2; i >= 0; i--) {
    double sum = 0;
    for (long c = i + 1; c < n; c++) sum += a[i * cols + c] * x[c];
    x[i] = (1 / a[i * cols + i]) * (a[i * cols + n] - sum);
  }
  return EliminationStatus::Ok;
}

EliminationStatus EigenvectorBySubstitution(double* w, long n, double* c) {
  for (long k = 0; k < n - 1; k++) {
    if (PollRun()) return EliminationStatus::Stopped;
    long j = pivotRow(w, n, n, k);
    if (w[j * n + k] == 0) return EliminationStatus::Singular;
    exchangeRows(w, n, j, k);
    eliminateBelow(w, n, n, k, n - 1);
  }
  // The last row is not used: for an eigenvalue its diagonal is about 0 after elimination, which
  // leaves this element free.
  c[n - 1] = 1;
  for (long m = n - 2; m >= 0; m--) {
    double sum = 0;
    for (long col = m + 1; col < n; col++) sum += w[m * n + col] * c[col];
    c[m] = -sum / w[m * n + m];
    if (!std::isfinite(c[m])) return EliminationStatus::Singular;
  }
  return EliminationStatus::Ok;
}
