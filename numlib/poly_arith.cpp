// Polynomial arithmetic on coefficient blocks: sums, products, derivative, division, Euclid.
#include "numlib/poly_arith.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/run_control.h"

// Adds, multiplies, differentiates and divides polynomials held as coefficient blocks, and builds
// Euclid's algorithm on the division. ActiveLength decides how much of a block takes part: 3, 0,
// 1e-7 has length 1, but a tiny coefficient below a larger one still counts. Callers supply the
// output blocks, whose sizes are checked only by asserts.
std::size_t ActiveLength(std::span<const double> p) {
  std::size_t big = 1;
  for (std::size_t i = 1; i <= p.size(); i++)
    if (std::fabs(p[i - 1]) > kActiveCoefficient) big = i;
  return big;
}

bool IsZeroPolynomial(std::span<const double> p) {
  return ActiveLength(p) == 1 && (p.empty() || p[0] == 0.0);
}

void PolyAddBlocks(std::span<const double> a, std::span<const double> b, int sign,
                   std::span<double> c) {
  std::size_t la = ActiveLength(a), lb = ActiveLength(b);
  // P is the operand with the larger active length; s keeps the result a +/- b.
  bool aFirst = la >= lb;
  std::span<const double> big = aFirst ? a : b, small = aFirst ? b : a;
  std::size_t lbig = aFirst ? la : lb, lsmall = aFirst ? lb : la;
  // s is -1 only when b is the longer operand of a subtraction. For 1 minus (0, 2), c starts as 0,
  // -2 and adding 1 back gives 1, -2.
  double s = (aFirst || sign > 0) ? 1.0 : -1.0;
  assert(c.size() >= lbig);
  if (sign > 0) {
    for (std::size_t i = 0; i < lbig; i++) c[i] = big[i];
    for (std::size_t i = 0; i < lsmall; i++) c[i] = c[i] + small[i];
  } else {
    for (std::size_t i = 0; i < lbig; i++) c[i] = s * big[i];
    for (std::size_t i = 0; i < lsmall; i++) c[i] = c[i] - s * small[i];
  }
}

void PolyMultBlocks(std::span<const double> a, std::span<const double> b, std::span<double> c) {
  std::size_t la = ActiveLength(a), lb = ActiveLength(b);
  assert(c.size() >= la + lb - 1);
  std::fill(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(la + lb - 1), 0.0);
  for (std::size_t i = 0; i < la; i++)
    for (std::size_t j = 0; j < lb; j++) c[i + j] = a[i] * b[j] + c[i + j];
}

void PolyDifBlock(std::span<double> a) {
  std::size_t l = ActiveLength(a);
  if (a.empty()) return;
  // Ascending order reads each coefficient before it is overwritten: 5, 3, 2 becomes 3, 4, 0 once
  // the top place is cleared.
  for (std::size_t i = 1; i < l; i++) a[i - 1] = a[i] * static_cast<double>(i);
  a[l - 1] = 0.0;
}

bool pdivide(std::span<const double> n, std::span<const double> v, std::span<double> q,
             std::span<double> r) {
  std::fill(q.begin(), q.end(), 0.0);
  std::fill(r.begin(), r.end(), 0.0);
  std::size_t ln = ActiveLength(n), k = ActiveLength(v);
  assert(r.size() >= ln && n.size() >= ln);
  for (std::size_t i = 0; i < ln; i++) r[i] = n[i];
  if (ln < k) return false;
  assert(q.size() >= ln - k + 1);
  double t = v[k - 1];
  std::size_t j = ActiveLength(r.first(ln));
  for (;;) {
    double f = r[j - 1] / t;
    for (std::size_t i = k; i >= 1; i--) r[j - k + i - 1] = r[j - k + i - 1] - v[i - 1] * f;
    q[j - k] = f;
    if (j == k) break;
    // j steps down one place without remeasuring r, so zero quotient coefficients keep their
    // places. Dividing -1, 0, 1 by -1, 1 gives q = 1, 1.
    j--;
  }
  return true;
}

CommonFactorResult EuclidCommonFactor(std::span<double> a, std::span<double> b, std::size_t s,
                                      std::span<double> q, std::span<double> r,
                                      int maxDivisions) {
  CommonFactorResult result;
  assert(a.size() >= s && b.size() == s && q.size() == s && r.size() == s);
  for (int division = 0; division < maxDivisions; division++) {
    if (PollRun()) {
      result.stopped = true;
      break;
    }
    // When a is the shorter, r holds a, so the copies below swap the two and the next division can
    // proceed.
    if (!pdivide(a, b, q, r)) result.skippedDivisions++;
    for (std::size_t j = 0; j < s; j++) {
      a[j] = b[j];
      b[j] = r[j];
    }
    // At this point a holds the last divisor and b the constant remainder; a remainder near 0
    // means that a divides both inputs.
    if (ActiveLength(r) == 1) {
      result.reduced = true;
      break;
    }
  }
  return result;
}
