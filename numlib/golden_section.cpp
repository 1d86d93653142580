// Golden-section search: one new function value per step, the bracket shrinking by 0.618.
#include "numlib/golden_section.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/run_control.h"
#include "numlib/search_limits.h"

namespace {

// Whether the bracket is as narrow as doubles near its ends allow.
bool atDoubleSpacing(double a, double b) {
  return std::fabs(b - a) <= 4 * DBL_EPSILON * std::max(std::fabs(a), std::fabs(b));
}

// a + r (b - a) for 0 < r < 1. When the width overflows (ends of opposite
// signs near the largest double) it is taken in halves, so the point still
// lies between a and b.
double innerPoint(double a, double b, double r) {
  double h = b - a;
  if (std::isfinite(h) || !std::isfinite(a) || !std::isfinite(b)) return a + r * h;
  double half = r * (b / 2 - a / 2);
  return (a + half) + half;
}

}  // namespace

GoldenSectionResult GoldenSectionSearch(const std::function<double(double)>& f, double a,
                                        double b, double tol, bool minimum) {
  const double ro = (std::sqrt(5.0) - 1) / 2;
  const double rt = ro * ro;
  double ya = f(a);
  double yb = f(b);
  double u = innerPoint(a, b, rt);
  double yu = f(u);
  double v = innerPoint(a, b, ro);
  double yv = f(v);
  GoldenSectionResult result;
  for (;;) {
    if (PollRun()) {
      result.stopped = true;
      return result;
    }
    // For a maximum the two cases change places: the bracket keeps the larger inner value.
    bool keepLeft = minimum ? yu < yv : !(yu < yv);
    if (keepLeft) {
      b = v;
      yb = yv;
      v = u;
      yv = yu;
      u = innerPoint(a, b, rt);
      yu = f(u);
    } else {
      a = u;
      ya = yu;
      u = v;
      yu = yv;
      v = innerPoint(a, b, ro);
      yv = f(v);
    }
    result.steps++;
    if (dostop) {
      result.stopped = true;
      return result;
    }
    if (std::fabs(b - a) <= tol) {
      result.reachedTolerance = true;
      break;
    }
    if (atDoubleSpacing(a, b) || result.steps >= kMaxGoldenSteps) break;
  }
  bool takeB = minimum ? yb < ya : yb > ya;
  result.point = takeB ? b : a;
  result.value = takeB ? yb : ya;
  return result;
}
