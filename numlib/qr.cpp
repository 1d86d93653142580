// Classical Gram-Schmidt QR, with the option of keeping Q orthogonal.
#include "numlib/qr.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/run_control.h"
#include "numlib/block_ops.h"

namespace {

// The routines below work on qt, the transpose of Q, so that column l of Q is
// the contiguous row l of qt; every value still sees the same operations in
// the same order as on Q itself.

// Sum of pow(q(c, l), 2.0) over the rows, in increasing order.
double columnSquares(const double* qt, long n, long l) {
  const double* ql = qt + l * n;
  double s = 0;
  for (long c = 0; c < n; c++) s += std::pow(ql[c], 2.0);
  return s;
}

// Subtracts from column l of Q its components along columns 0 .. l - 1.
void projectOut(double* qt, long n, long l) {
  double* ql = qt + l * n;
  for (long m = 0; m < l; m++) {
    const double* qm = qt + m * n;
    double t = 0;
    for (long c = 0; c < n; c++) t += qm[c] * ql[c];
    for (long c = 0; c < n; c++) ql[c] -= t * qm[c];
  }
}

// Column l becomes the standard basis vector least covered by columns
// 0 .. l - 1, orthogonalised against them twice. Returns its sum of squares.
double completeColumn(double* qt, long n, long l) {
  long best = 0;
  double bestRest = -1;
  for (long k = 0; k < n; k++) {
    double rest = 1;
    for (long m = 0; m < l; m++) rest -= qt[m * n + k] * qt[m * n + k];
    if (rest > bestRest) {
      bestRest = rest;
      best = k;
    }
  }
  for (long c = 0; c < n; c++) qt[l * n + c] = c == best ? 1.0 : 0.0;
  projectOut(qt, n, l);
  projectOut(qt, n, l);
  return columnSquares(qt, n, l);
}

// Sum of squares of column l of Q after the second projection or the
// completion that the KeepOrthogonal variant makes when the first projection
// left less than a tenth of the column's length (squared length `before`).
// One projection that keeps a tenth leaves q(l) orthogonal to about ten
// rounding units; a second one that keeps 1/sqrt(2) of what it was given
// leaves it orthogonal to working precision ("twice is enough").
double keepOrthogonal(double* qt, long n, long l, double s, double before) {
  if (s > 0 && 100 * s >= before) return s;
  projectOut(qt, n, l);
  double again = columnSquares(qt, n, l);
  if (again > 0 && 2 * again >= s) return again;
  return completeColumn(qt, n, l);
}

}  // namespace

bool GramSchmidtQR(const double* a, long n, double* q, double* r, GramSchmidt variant) {
  const std::size_t count = static_cast<std::size_t>(n * n);
  std::vector<double> at(count), qt(count);
  TransposeBlock(a, at.data(), n, n);
  SetIdentity(r, n, n);
  for (long l = 0; l < n; l++) {
    if (PollRun()) return false;
    double* ql = qt.data() + l * n;
    const double* al = at.data() + l * n;
    for (long c = 0; c < n; c++) ql[c] = al[c];
    for (long m = 0; m < l; m++) {
      const double rml = r[m * n + l];
      const double* qm = qt.data() + m * n;
      for (long c = 0; c < n; c++) ql[c] = ql[c] - rml * qm[c];
    }
    double s = columnSquares(qt.data(), n, l);
    if (variant == GramSchmidt::KeepOrthogonal) {
      double before = 0;
      for (long c = 0; c < n; c++) before += al[c] * al[c];
      s = keepOrthogonal(qt.data(), n, l, s, before);
    }
    double d = std::sqrt(s);
    if (d != 0)
      for (long c = 0; c < n; c++) ql[c] = ql[c] / d;
    for (long m = l; m < n; m++) {
      const double* am = at.data() + m * n;
      double sum = 0;
      for (long c = 0; c < n; c++) sum += ql[c] * am[c];
      r[l * n + m] = sum;
    }
  }
  TransposeBlock(qt.data(), q, n, n);
  return true;
}
