// Test matrices and norms for the matrix algorithm tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

using Matrix = std::vector<double>;  // row-major, n x n unless stated

// Deterministic values in [-0.5, 0.5).
class TestRandom {
 public:
  // Equal seeds give equal sequences, so a failing test can be repeated exactly.
  explicit TestRandom(std::uint32_t seed) : m_state(seed) {}
  double next() {
    // Unsigned 32-bit arithmetic wraps, which makes this a linear congruential step modulo 2^32.
    m_state = m_state * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 lie in [0, 1) and are exact in a double; the largest
    // result is 0.5 - 2^-24. The dropped low bits have the shortest periods.
    return static_cast<double>(m_state >> 8) / 16777216.0 - 0.5;
  }

 private:
  std::uint32_t m_state;
};

// Values are drawn in row-major order, so 2 x 3 and 3 x 2 matrices from one seed hold the same
// sequence.
inline Matrix RandomMatrix(int rows, int cols, std::uint32_t seed) {
  TestRandom random(seed);
  Matrix a(static_cast<std::size_t>(rows * cols));
  for (double& x : a) x = random.next();
  return a;
}

inline Matrix RandomSymmetric(int n, std::uint32_t seed) {
  // The full square is drawn, then the lower triangle overwrites the upper. For n = 3, a[3] (row
  // 1, column 0) is copied to a[1].
  Matrix a = RandomMatrix(n, n, seed);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < i; j++) a[static_cast<std::size_t>(j * n + i)] = a[static_cast<std::size_t>(i * n + j)];
  return a;
}

// diag(1 .. n) plus scale times the Hilbert matrix 1 / (i + j - 1).
inline Matrix DiagonalPlusHilbert(int n, double scale) {
  Matrix a(static_cast<std::size_t>(n * n));
  // Indices are 0-based, so the Hilbert divisor becomes i + j + 1. For n = 2 and scale 1 the rows
  // are 2, 1/2 and 1/2, 7/3.
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) a[static_cast<std::size_t>(i * n + j)] = scale / (i + j + 1) + (i == j ? i + 1 : 0);
  return a;
}

// Adds `amount` to the diagonal of an n x cols block.
inline Matrix WithDiagonal(Matrix a, int n, int cols, double amount) {
  // The step from one diagonal element to the next is cols + 1, so right-hand columns may follow
  // the square part; cols must be at least n. The matrix is taken by value, and the caller's stays
  // unchanged.
  for (int i = 0; i < n; i++) a[static_cast<std::size_t>(i * cols + i)] += amount;
  return a;
}

inline Matrix MatrixProduct(const Matrix& a, const Matrix& b, int n) {
  // The elements start at 0, which the sums below rely on.
  Matrix c(static_cast<std::size_t>(n * n));
  for (int i = 0; i < n; i++)
    for (int k = 0; k < n; k++)
      for (int j = 0; j < n; j++) c[static_cast<std::size_t>(i * n + j)] += a[static_cast<std::size_t>(i * n + k)] * b[static_cast<std::size_t>(k * n + j)];
  return c;
}

inline Matrix Transpose(const Matrix& a, int n) {
  Matrix t(a.size());
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) t[static_cast<std::size_t>(j * n + i)] = a[static_cast<std::size_t>(i * n + j)];
  return t;
}

inline Matrix Identity(int n) {
  Matrix a(static_cast<std::size_t>(n * n));
  for (int i = 0; i < n; i++) a[static_cast<std::size_t>(i * n + i)] = 1;
  return a;
}

// b needs at least as many elements as a. std::fmax passes over a NaN operand, so a NaN difference
// does not show in the result; AllFinite is the check that finds one.
inline double MaxAbsDifference(const Matrix& a, const Matrix& b) {
  double d = 0;
  for (std::size_t k = 0; k < a.size(); k++) d = std::fmax(d, std::fabs(a[k] - b[k]));
  return d;
}

inline double MaxAbs(const Matrix& a) {
  double d = 0;
  for (double x : a) d = std::fmax(d, std::fabs(x));
  return d;
}

// Infinities and NaN both give false; an empty matrix gives true.
inline bool AllFinite(const Matrix& a) {
  for (double x : a)
    if (!std::isfinite(x)) return false;
  return true;
}
