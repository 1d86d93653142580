// Gauss-Jordan inverse without row exchanges.
#include "numlib/gauss_jordan.h"

#include "engine/run_control.h"
#include "numlib/block_ops.h"

// Every row operation on w is repeated on b, which starts as the identity, so b holds the inverse
// once w has been reduced to the identity. The order of the passes matters: the last one uses rows
// as they are, without dividing, because the scaling before it made their diagonals 1.
EliminationStatus GaussJordanInvert(double* w, double* b, long n) {
  SetIdentity(b, n, n);
  for (long p = 0; p < n - 1; p++) {
    if (PollRun()) return EliminationStatus::Stopped;
    if (w[p * n + p] == 0) return EliminationStatus::Singular;
    for (long r = p + 1; r < n; r++) {
      double s = w[r * n + p] / w[p * n + p];
      for (long c = 0; c < n; c++) {
        w[r * n + c] = w[r * n + c] - w[p * n + c] * s;
        b[r * n + c] = b[r * n + c] - b[p * n + c] * s;
      }
    }
  }
  for (long r = n - 1; r >= 0; r--) {
    if (PollRun()) return EliminationStatus::Stopped;
    double d = w[r * n + r];
    // The first pass stops at row n - 2, so the last pivot is first tested here.
    if (d == 0) return EliminationStatus::Singular;
    for (long c = 0; c < n; c++) {
      w[r * n + c] = w[r * n + c] / d;
      b[r * n + c] = b[r * n + c] / d;
    }
  }
  for (long d = n - 1; d >= 1; d--) {
    if (PollRun()) return EliminationStatus::Stopped;
    for (long r = d - 1; r >= 0; r--) {
      // s is a copy because the inner loop clears w(r, d) at c = d while later columns still need
      // it.
      double s = w[r * n + d];
      for (long c = 0; c < n; c++) {
        b[r * n + c] = b[r * n + c] - b[d * n + c] * s;
        w[r * n + c] = w[r * n + c] - s * w[d * n + c];
      }
    }
  }
  return EliminationStatus::Ok;
}
