// Natural cubic spline by a tridiagonal solve, and the Lagrange form.
#include "numlib/interpolation.h"

#include <cstddef>

#include "engine/run_control.h"

// The spline solves for the second derivatives at the inner points and then evaluates the one
// cubic whose interval serves X; the Lagrange form sums one product per point and needs no system.
// Both take the point count from x and index y with it, so y needs at least as many values. result
// is written only when the status is Ok.
InterpolationStatus NaturalCubicSpline(const std::vector<double>& x, const std::vector<double>& y,
                                       double X, double& result) {
  const std::size_t count = x.size();
  if (count < 2) return InterpolationStatus::TooFewPoints;
  for (std::size_t i = 0; i + 1 < count; i++) {
    if (x[i + 1] == x[i]) return InterpolationStatus::RepeatedAbscissa;
    // Written as a negation so that a NaN abscissa is refused too.
    if (!(x[i + 1] > x[i])) return InterpolationStatus::NotIncreasing;
  }
  const std::size_t n = count - 1;
  // Interval widths h, divided differences d, the tridiagonal system
  // a (sub), b (diagonal), c (super) with right-hand side v, and the second
  // derivatives m.
  std::vector<double> h(count), d(count), a(count), b(count), c(count), v(count), m(count);
  h[0] = x[1] - x[0];
  d[0] = (y[1] - y[0]) / h[0];
  for (std::size_t i = 1; i + 1 <= n; i++) {
    h[i] = x[i + 1] - x[i];
    d[i] = (y[i + 1] - y[i]) / h[i];
    a[i] = h[i];
    b[i] = 2 * (h[i - 1] + h[i]);
    c[i] = h[i];
  }
  for (std::size_t i = 1; i + 1 <= n; i++) v[i] = 6 * (d[i] - d[i - 1]);
  for (std::size_t i = 2; i + 1 <= n; i++) {
    // a[i - 1] is h[i - 1], the entry that couples row i to the row before it.
    double t = a[i - 1] / b[i - 1];
    b[i] = b[i] - t * c[i - 1];
    v[i] = v[i] - t * v[i - 1];
  }
  // Two points give n = 1 and no inner equation; m stays 0 and the curve is the straight line.
  if (n >= 2) {
    m[n - 1] = v[n - 1] / b[n - 1];
    for (std::size_t i = n - 2; i >= 1; i--) m[i] = (v[i] - c[i] * m[i + 1]) / b[i];
  }
  m[0] = 0;
  m[n] = 0;

  // The interval: the last x[i] <= X, else the first interval.
  std::size_t i = n - 1;
  while (i > 0 && !(x[i] <= X)) i--;
  double w = X - x[i];
  double s0 = y[i];
  double s1 = d[i] - (2 * m[i] + m[i + 1]) * h[i] / 6;
  double s2 = m[i] / 2;
  double s3 = (m[i + 1] - m[i]) / (6 * h[i]);
  // For x = 0, 1, 2, y = 0, 1, 0 and X = 0.5, m[1] is -3, s1 = 1.5, s2 = 0 and s3 = -0.5, which
  // gives 0.6875.
  result = ((s3 * w + s2) * w + s1) * w + s0;
  return InterpolationStatus::Ok;
}

InterpolationStatus LagrangeInterpolation(const std::vector<double>& x,
                                          const std::vector<double>& y, double X, double& result) {
  const std::size_t count = x.size();
  for (std::size_t l = 0; l < count; l++) {
    if (PollRun()) return InterpolationStatus::Stopped;
    for (std::size_t k = l + 1; k < count; k++)
      if (x[l] == x[k]) return InterpolationStatus::RepeatedAbscissa;
  }
  // The pass above has ruled out equal abscissas, the divisors below. With no points the sum stays
  // 0 and the status is Ok.
  double sum = 0;
  for (std::size_t l = 0; l < count; l++) {
    if (PollRun()) return InterpolationStatus::Stopped;
    double term = y[l];
    for (std::size_t k = 0; k < count; k++) {
      if (k == l) continue;
      term = term * (X - x[k]);
      term = term / (x[l] - x[k]);
    }
    sum = sum + term;
  }
  result = sum;
  return InterpolationStatus::Ok;
}
