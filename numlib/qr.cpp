// Classical Gram-Schmidt QR, with the option of keeping Q orthogonal.
#include "numlib/qr.h"

#include <cmath>

#include "numlib/block_ops.h"

namespace {

// Sum of pow(q(c, l), 2.0) over the rows, in increasing order.
double columnSquares(const double* q, long n, long l) {
  double s = 0;
  for (long c = 0; c < n; c++) s += std::pow(q[c * n + l], 2.0);
  return s;
}

// Subtracts from column l of q its components along columns 0 .. l - 1.
void projectOut(double* q, long n, long l) {
  for (long m = 0; m < l; m++) {
    double t = 0;
    for (long c = 0; c < n; c++) t += q[c * n + m] * q[c * n + l];
    for (long c = 0; c < n; c++) q[c * n + l] -= t * q[c * n + m];
  }
}

// Column l becomes the standard basis vector least covered by columns
// 0 .. l - 1, orthogonalised against them twice. Returns its sum of squares.
double completeColumn(double* q, long n, long l) {
  long best = 0;
  double bestRest = -1;
  for (long k = 0; k < n; k++) {
    double rest = 1;
    for (long m = 0; m < l; m++) rest -= q[k * n + m] * q[k * n + m];
    if (rest > bestRest) {
      bestRest = rest;
      best = k;
    }
  }
  for (long c = 0; c < n; c++) q[c * n + l] = c == best ? 1.0 : 0.0;
  projectOut(q, n, l);
  projectOut(q, n, l);
  return columnSquares(q, n, l);
}

// Sum of squares of column l of q after the second projection or the
// completion that the KeepOrthogonal variant makes when the first projection
// left less than a tenth of the column's length (squared length `before`).
// One projection that keeps a tenth leaves q(l) orthogonal to about ten
// rounding units; a second one that keeps 1/sqrt(2) of what it was given
// leaves it orthogonal to working precision ("twice is enough").
double keepOrthogonal(double* q, long n, long l, double s, double before) {
  if (s > 0 && 100 * s >= before) return s;
  projectOut(q, n, l);
  double again = columnSquares(q, n, l);
  if (again > 0 && 2 * again >= s) return again;
  return completeColumn(q, n, l);
}

}  // namespace

void GramSchmidtQR(const double* a, long n, double* q, double* r, GramSchmidt variant) {
  SetIdentity(q, n, n);
  SetIdentity(r, n, n);
  for (long l = 0; l < n; l++) {
    for (long c = 0; c < n; c++) q[c * n + l] = a[c * n + l];
    for (long m = 0; m < l; m++)
      for (long c = 0; c < n; c++) q[c * n + l] = q[c * n + l] - r[m * n + l] * q[c * n + m];
    double s = columnSquares(q, n, l);
    if (variant == GramSchmidt::KeepOrthogonal) {
      double before = 0;
      for (long c = 0; c < n; c++) before += a[c * n + l] * a[c * n + l];
      s = keepOrthogonal(q, n, l, s, before);
    }
    double d = std::sqrt(s);
    if (d != 0)
      for (long c = 0; c < n; c++) q[c * n + l] = q[c * n + l] / d;
    for (long m = l; m < n; m++) {
      r[l * n + m] = 0;
      for (long c = 0; c < n; c++) r[l * n + m] += q[c * n + l] * a[c * n + m];
    }
  }
}
