// Newton, Bairstow and Weierstrass searches for polynomial roots, and the deflations.
#include "numlib/poly_roots.h"

#include <cassert>
#include <cmath>

#include "engine/run_control.h"

namespace {

bool isFinite(double v) { return std::isfinite(v); }

enum class Sweep { Unchanged, Changed, BrokeDown };

// One Gauss-Seidel sweep of the Weierstrass corrections over z(1) .. z(n):
// whether some real or imaginary part of a correction exceeded tol, or a
// correction was no longer finite (z(k) then keeps its value and the sweep
// ends there). Kept apart from the sweep loop, which polls the run, so that
// its arithmetic is compiled on its own.
[[gnu::noinline]] Sweep weierstrassSweep(const double* ar, const double* ai, double* zr,
                                         double* zi, std::size_t n, double tol) {
  bool changed = false;
  for (std::size_t k = 1; k <= n; k++) {
    double xr = zr[k], xi = zi[k];
    double pr = ar[n], pi = ai[n];
    for (std::size_t j = n; j-- > 0;) {
      double nr = pr * xr - pi * xi + ar[j];
      double ni = pr * xi + pi * xr + ai[j];
      pr = nr;
      pi = ni;
    }
    // p / (x - z(j)) for j = 1 .. n other than k, in that order.
    auto divide = [&](std::size_t j) {
      double c = xr - zr[j], d = xi - zi[j];
      double den = c * c + d * d;
      double nr = (pr * c + pi * d) / den;
      double ni = (pi * c - pr * d) / den;
      pr = nr;
      pi = ni;
    };
    for (std::size_t j = 1; j < k; j++) divide(j);
    for (std::size_t j = k + 1; j <= n; j++) divide(j);
    double c = ar[n], d = ai[n];
    double den = c * c + d * d;
    double nr = (pr * c + pi * d) / den;
    double ni = (pi * c - pr * d) / den;
    pr = nr;
    pi = ni;
    if (!isFinite(pr) || !isFinite(pi)) return Sweep::BrokeDown;
    if (std::fabs(pr) > tol || std::fabs(pi) > tol) changed = true;
    zr[k] = xr - pr;
    zi[k] = xi - pi;
  }
  return changed ? Sweep::Changed : Sweep::Unchanged;
}

}  // namespace

NewtonResult NewtonSearch(std::span<const double> a, double x, double tol) {
  NewtonResult result;
  std::size_t n = a.size();
  double p = 0;
  for (;;) {
    if (PollRun()) {
      result.x = x;
      result.stopped = true;
      return result;
    }
    p = 0;
    for (std::size_t j = n; j >= 1; j--) p = a[j - 1] + p * x;
    double d = 0;
    for (std::size_t j = n; j >= 2; j--) d = a[j - 1] * static_cast<double>(j - 1) + d * x;
    if (std::fabs(d) < 1e-30) d = 1;
    double next = x - p / d;
    if (!isFinite(p) || !isFinite(d) || !isFinite(next)) {
      result.x = x;
      result.found = false;
      return result;
    }
    x = next;
    result.iterations++;
    if (result.iterations >= kMaxRootIterations || std::fabs(p) < tol) break;
  }
  result.x = x;
  result.found = std::fabs(p) < tol;
  return result;
}

void DeflateReal(std::span<double> a, double x) {
  std::size_t n = a.size();
  if (n == 0) return;
  for (std::size_t j = n - 1; j >= 2; j--) a[j - 1] = a[j - 1] + a[j] * x;
  for (std::size_t j = 1; j <= n - 1; j++) a[j - 1] = a[j];
  a[n - 1] = 0;
}

BairstowResult BairstowSearch(std::span<const double> a, std::size_t l, double r, double s,
                              double tol) {
  assert(l >= 3 && l <= a.size());
  BairstowResult result;
  // b and c counted from 1 as in the recurrences; places beyond l (and c(4) of a
  // quadratic) are 0.
  std::vector<double> b(l + 4, 0.0), c(l + 4, 0.0);
  double dr = 0, ds = 0;
  for (;;) {
    if (PollRun()) {
      result.r = r;
      result.s = s;
      result.stopped = true;
      return result;
    }
    for (std::size_t k = l; k >= 1; k--) {
      b[k] = a[k - 1] + r * b[k + 1] + s * b[k + 2];
      c[k] = r * c[k + 1] + b[k] + s * c[k + 2];
    }
    double det = c[4] * c[2] - c[3] * c[3];
    double detR = c[3] * b[2] - c[4] * b[1];
    double detS = c[3] * b[1] - c[2] * b[2];
    if (det != 0) {
      dr = detR / det;
      ds = detS / det;
    } else {
      dr = 0.05 * r;
      ds = 0.05 * s;
    }
    if (!isFinite(det) || !isFinite(dr) || !isFinite(ds) || !isFinite(r + dr) || !isFinite(s + ds)) {
      result.r = r;
      result.s = s;
      result.found = false;
      return result;
    }
    r = r + dr;
    s = s + ds;
    result.iterations++;
    if (result.iterations >= kMaxRootIterations || std::fabs(dr) + std::fabs(ds) < tol) break;
  }
  result.r = r;
  result.s = s;
  result.found = std::fabs(dr) + std::fabs(ds) < tol;
  return result;
}

void DeflateQuadratic(std::span<double> a, std::size_t l, double r, double s) {
  assert(l >= 3 && l <= a.size());
  // b(k) overwrites a(k) at once; b is 0 beyond l whatever a holds there.
  for (std::size_t k = l; k >= 1; k--) {
    double b1 = k + 1 <= l ? a[k] : 0.0;
    double b2 = k + 2 <= l ? a[k + 1] : 0.0;
    a[k - 1] = a[k - 1] + r * b1 + s * b2;
  }
  for (std::size_t k = 1; k <= l - 2; k++) a[k - 1] = a[k + 1];
  for (std::size_t k = l - 1; k <= a.size(); k++) a[k - 1] = 0;
}

WeierResult WeierstrassRoots(std::span<const double> coef, double tol) {
  assert(coef.size() >= 2);
  std::size_t n = coef.size() - 1;
  WeierResult result;
  // The coefficients as complex numbers with imaginary part 0; the arithmetic
  // below is the complex arithmetic written out, operation for operation.
  std::vector<double> ar(coef.begin(), coef.end()), ai(n + 1, 0.0);
  double big = -10000.0;
  for (std::size_t k = 0; k <= n; k++) {
    double m = std::fabs(ar[k]);
    if (m > big) big = m;
  }
  std::vector<double>& zr = result.re;
  std::vector<double>& zi = result.im;
  zr.assign(n + 1, 0.0);
  zi.assign(n + 1, 0.0);
  for (std::size_t k = 1; k <= n; k++) {
    double angle = 6.283185307179586 * static_cast<double>(k) / static_cast<double>(n);
    zr[k] = (big + 1) * std::cos(angle);
    zi[k] = (big + 1) * std::sin(angle);
  }
  for (;;) {
    if (result.sweeps >= kMaxWeierSweeps) {
      result.outcome = WeierOutcome::SweepLimit;
      break;
    }
    if (PollRun()) {
      result.outcome = WeierOutcome::Stopped;
      break;
    }
    result.sweeps++;
    Sweep sweep = weierstrassSweep(ar.data(), ai.data(), zr.data(), zi.data(), n, tol);
    if (sweep == Sweep::BrokeDown) result.outcome = WeierOutcome::BrokeDown;
    if (sweep != Sweep::Changed) break;
  }
  zr.erase(zr.begin());
  zi.erase(zi.begin());
  return result;
}
