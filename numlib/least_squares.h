// Least-squares fits on data blocks: polynomial normal equations and straight lines.
#pragma once

#include <cstddef>
#include <span>

// Builds the normal equations of a degree-d fit to the points (x(k), y(k)):
// sums receives the power sums S(m) = sum of x^m for m = 0 .. 2d (2d + 1
// places), aug the (d + 1) x (d + 2) row-major augmented system whose element
// (l, j) is S(l + j - 2) and whose last column is sum of y x^(l - 1).
void PolyFitNormalEquations(std::span<const double> x, std::span<const double> y, int d,
                            std::span<double> sums, std::span<double> aug);

// Solves the n x (n + 1) row-major augmented system aug by Gauss elimination
// with a row exchange only where a pivot is exactly 0 (the first row below with
// a nonzero entry), then back substitution into solution (n places). Returns
// false, leaving solution untouched, when a pivot column has no nonzero entry
// or the last diagonal element is 0; aug keeps its eliminated form.
bool SolveNormalEquations(std::span<double> aug, std::size_t n, std::span<double> solution);

// y = a x + b by least squares, with the correlation coefficient.
struct LineFitResult {
  double a = 0, b = 0, r = 0;
};
// Needs at least one point and x values that are not all equal (Sxx > 0);
// returns false otherwise.
bool FitLine(std::span<const double> x, std::span<const double> y, LineFitResult& fit);
// y = a x through the origin; false when every x is 0 (the sum of x^2 is 0).
bool FitLineThroughOrigin(std::span<const double> x, std::span<const double> y, double& a);
