// Arithmetic on row-major blocks of doubles.
#include "numlib/block_ops.h"

#include <cassert>
#include <cmath>

// Plain loops over caller-owned arrays do the matrix and vector arithmetic, with no allocation and
// no size checks, so callers must pass extents that match their storage. Sums run in a fixed order
// because rounding depends on it. The product chooses its loop order by whether the output shares
// storage with an input.
void MultiplyBlocks(const double* a, const double* b, double* c, long rows, long inner,
                    long cols) {
  auto overlaps = [&](const double* p, long count) { return c < p + count && p < c + rows * cols; };
  if (overlaps(a, rows * inner) || overlaps(b, inner * cols)) {
    for (long i = 0; i < rows; i++)
      for (long j = 0; j < cols; j++) {
        double sum = 0;
        for (long k = 0; k < inner; k++) sum += a[i * inner + k] * b[k * cols + j];
        c[i * cols + j] = sum;
      }
    return;
  }
  // Row by row of b, so the inner loop runs over contiguous values; every
  // element still receives its products in increasing k, starting from 0.
  for (long i = 0; i < rows; i++) {
    // Clearing a row of c first would wipe operand values in shared storage, so overlapping blocks
    // are handled before this loop.
    double* ci = c + i * cols;
    for (long j = 0; j < cols; j++) ci[j] = 0;
    for (long k = 0; k < inner; k++) {
      const double aik = a[i * inner + k];
      const double* bk = b + k * cols;
      for (long j = 0; j < cols; j++) ci[j] += aik * bk[j];
    }
  }
}

void AddBlocks(const double* a, const double* b, double* c, long count, int sign) {
  assert(sign == 1 || sign == -1);
  if (sign > 0)
    for (long k = 0; k < count; k++) c[k] = a[k] + b[k];
  else
    for (long k = 0; k < count; k++) c[k] = a[k] - b[k];
}

void TransposeBlock(const double* a, double* b, long rows, long cols) {
  // In a 2 x 3 block, a[3] (row 1, column 0) goes to b[1]. Writing into a itself would overwrite
  // elements not yet read.
  for (long i = 0; i < rows; i++)
    for (long j = 0; j < cols; j++) b[j * rows + i] = a[i * cols + j];
}

void SetIdentity(double* a, long rows, long cols) {
  for (long i = 0; i < rows; i++)
    for (long j = 0; j < cols; j++) a[i * cols + j] = i == j ? 1.0 : 0.0;
}

void ScaleBlock(double* a, long count, double factor) {
  for (long k = 0; k < count; k++) a[k] = a[k] * factor;
}

double VectorLength(const double* a, long count) {
  double s = 0;
  // Squares are not scaled, so an element of 1e200 makes the length infinite; a count of 0 gives
  // 0.
  for (long k = 0; k < count; k++) s = std::pow(a[k], 2.0) + s;
  return std::sqrt(s);
}

double DotProduct(const double* a, const double* b, long count) {
  double s = 0;
  for (long k = 0; k < count; k++) s = a[k] * b[k] + s;
  return s;
}

double VectorDistance(const double* a, const double* b, long count) {
  double s = 0;
  for (long k = 0; k < count; k++) s = std::pow(a[k] - b[k], 2.0) + s;
  return std::sqrt(s);
}

void CrossProduct(const double* a, const double* b, double* c) {
  assert(c != a && c != b);
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}
