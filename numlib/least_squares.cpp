// Normal equations of a polynomial fit, their solution, and straight-line fits.
#include "numlib/least_squares.h"

#include <cassert>
#include <cmath>
#include <utility>

// PolyFitNormalEquations fills the augmented block that SolveNormalEquations reduces in place with
// n = d + 1, giving the coefficients from the constant term up; the two line fits use closed
// formulas instead. Span sizes are checked by assert alone, so callers must size them correctly.
// The functions that return bool return false before writing their results, though a failed solve
// may already have changed aug.
void PolyFitNormalEquations(std::span<const double> x, std::span<const double> y, int d,
                            std::span<double> sums, std::span<double> aug) {
  assert(d >= 0 && x.size() == y.size());
  // Degree 2 needs 3 rows of 4 columns and the power sums 0 to 4, so aug has 12 values and sums
  // has 5.
  std::size_t rows = static_cast<std::size_t>(d) + 1, cols = rows + 1;
  std::size_t top = 2 * static_cast<std::size_t>(d);
  assert(sums.size() == top + 1 && aug.size() == rows * cols);
  auto at = [&](std::size_t l, std::size_t j) -> double& { return aug[(l - 1) * cols + (j - 1)]; };
  // Right-hand side: sum of y x^(l-1), point by point.
  for (std::size_t l = 1; l <= rows; l++) at(l, cols) = 0;
  for (std::size_t k = 0; k < x.size(); k++) {
    double t = 1;
    for (std::size_t l = 1; l <= rows; l++) {
      at(l, cols) = at(l, cols) + y[k] * t;
      t = t * x[k];
    }
  }
  // Power sums S(m) at place m + 1.
  for (std::size_t m = 2; m <= top + 1; m++) sums[m - 1] = 0;
  // The sum of zeroth powers is the point count; the loop below starts at the first power.
  sums[0] = static_cast<double>(x.size());
  for (std::size_t k = 0; k < x.size(); k++) {
    double t = x[k];
    for (std::size_t m = 1; m <= top; m++) {
      sums[m] = sums[m] + t;
      t = t * x[k];
    }
  }
  // Entry (l, j) is the sum of x^(l+j-2). For d = 1 and x = 1, 2 the sums 2, 3, 5 give rows (2, 3)
  // and (3, 5).
  for (std::size_t l = 1; l <= rows; l++)
    for (std::size_t j = 1; j <= rows; j++) at(l, j) = sums[l + j - 2];
}

bool SolveNormalEquations(std::span<double> aug, std::size_t n, std::span<double> solution) {
  assert(n >= 1 && aug.size() == n * (n + 1) && solution.size() >= n);
  std::size_t cols = n + 1;
  auto at = [&](std::size_t r, std::size_t c) -> double& { return aug[(r - 1) * cols + (c - 1)]; };
  for (std::size_t k = 1; k + 1 <= n; k++) {
    std::size_t j = k;
    while (at(j, k) == 0 && j < n) j++;
    if (at(j, k) == 0) return false;
    for (std::size_t c = 1; c <= cols; c++) std::swap(at(j, c), at(k, c));
    for (std::size_t r = k + 1; r <= n; r++) {
      double m = at(r, k) / at(k, k);
      for (std::size_t c = k; c <= cols; c++) at(r, c) = at(r, c) - at(k, c) * m;
    }
  }
  if (at(n, n) == 0) return false;
  solution[n - 1] = at(n, cols) / at(n, n);
  // i is unsigned, so the loop ends at 1 and the index is shifted by one inside; n = 1 makes no
  // pass.
  for (std::size_t i = n - 1; i >= 1; i--) {
    double sum = 0;
    for (std::size_t c = i + 1; c <= n; c++) sum = sum + at(i, c) * solution[c - 1];
    solution[i - 1] = (1 / at(i, i)) * (at(i, cols) - sum);
  }
  return true;
}

bool FitLine(std::span<const double> x, std::span<const double> y, LineFitResult& fit) {
  assert(x.size() == y.size());
  std::size_t count = x.size();
  if (count == 0) return false;
  bool allEqual = true;
  // Equality is tested on the values themselves because rounding can leave sxx slightly off 0 for
  // equal x.
  for (double v : x) allEqual = allEqual && v == x[0];
  if (allEqual) return false;
  double n = static_cast<double>(count);
  double xm = 0, ym = 0;
  for (std::size_t k = 0; k < count; k++) xm = xm + x[k];
  for (std::size_t k = 0; k < count; k++) ym = ym + y[k];
  xm = xm / n;
  ym = ym / n;
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  for (std::size_t k = 0; k < count; k++) {
    sx = sx + x[k];
    sy = sy + y[k];
    sxx = sxx + std::pow(x[k], 2);
    syy = syy + std::pow(y[k], 2);
    sxy = sxy + x[k] * y[k];
  }
  // Turns the raw sum into the sum of squared deviations from the mean: x = 1, 2, 3 gives 14 - 36
  // / 3 = 2.
  sxx = sxx - std::pow(sx, 2) / n;
  syy = syy - std::pow(sy, 2) / n;
  sxy = sxy - sx * sy / n;
  // Values of x that differ very little can still cancel to 0 here.
  if (sxx == 0) return false;
  fit.a = sxy / sxx;
  fit.b = ym - fit.a * xm;
  fit.r = sxy / std::sqrt(sxx * syy);
  return true;
}

bool FitLineThroughOrigin(std::span<const double> x, std::span<const double> y, double& a) {
  assert(x.size() == y.size());
  double sxy = 0, sxx = 0;
  for (std::size_t k = 0; k < x.size(); k++) sxy = sxy + x[k] * y[k];
  for (std::size_t k = 0; k < x.size(); k++) sxx = sxx + std::pow(x[k], 2);
  // No points, or x values that are all 0, leave the slope undetermined.
  if (sxx == 0) return false;
  a = sxy / sxx;
  return true;
}
