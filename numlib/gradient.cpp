// Steepest descent: central-difference gradients, a bracketing line search and a parabola step.
#include "numlib/gradient.h"

#include <cmath>
#include <cstddef>

#include "engine/run_control.h"
#include "numlib/search_limits.h"

namespace {

// Each pass of the descent takes a gradient at p, turns it into a scaled downhill direction,
// brackets a minimum along it with three equally spaced values of f, and moves p to the vertex of
// the parabola through them. The step h outlives the pass, so the next search starts from the
// scale the last one found. Stop requests are checked after calls of f and before their values are
// used to move p.
constexpr double kGradientStep = 0.01;  // central differences over +-0.01
constexpr int kMaxBracketPasses = 30;

// G(j) = (f(p + 0.01 e_j) - f(p - 0.01 e_j)) / 0.02, for each j in order;
// false when a stop request ended it.
bool centralGradient(const std::vector<double>& p,
                     const std::function<double(const std::vector<double>&)>& f,
                     std::vector<double>& g) {
  std::vector<double> q = p;
  for (std::size_t j = 0; j < p.size(); j++) {
    q[j] = p[j] + kGradientStep;
    double up = f(q);
    q[j] = p[j] - kGradientStep;
    double down = f(q);
    if (dostop) return false;
    g[j] = (up - down) / (2 * kGradientStep);
    // Restores the coordinate so that the next difference varies one variable alone.
    q[j] = p[j];
  }
  return true;
}

// x = p + step * s
void along(const std::vector<double>& p, const std::vector<double>& s, double step,
           std::vector<double>& x) {
  for (std::size_t j = 0; j < p.size(); j++) x[j] = p[j] + step * s[j];
}

}  // namespace

GradientResult GradientDescent(std::vector<double>& p,
                               const std::function<double(const std::vector<double>&)>& f,
                               double gtol, bool continueAtTolerance) {
  const std::size_t n = p.size();
  std::vector<double> s(n), p1(n), p2(n);
  double h = 1;
  GradientResult result;
  auto stopped = [&result] {
    result.stop = GradientStop::Stopped;
    return result;
  };
  for (;;) {
    if (PollRun()) return stopped();
    if (result.iterations == kMaxGradientIterations) {
      result.stop = GradientStop::IterationLimit;
      return result;
    }
    result.iterations++;
    double y0 = f(p);
    result.value = y0;
    if (!centralGradient(p, f, s)) return stopped();
    double squares = 0;
    for (double g : s) squares += g * g;
    // A zero gradient (or one whose squares vanish) leaves no direction: p is the minimum.
    if (squares == 0) {
      result.stop = GradientStop::ZeroGradient;
      result.lastSum = 0;
      return result;
    }
    // Dividing by the squared length makes the first-order change of f along s equal to minus the
    // step. A gradient (3, 4) has squares 25 and gives s = (-0.12, -0.16).
    for (double& g : s) g = -g / squares;
    along(p, s, h, p1);
    along(p, s, 2 * h, p2);
    double y1 = f(p1);
    double y2 = f(p2);
    for (int pass = 0; pass < kMaxBracketPasses; pass++) {
      if (dostop) return stopped();
      // p1 stays at step h and p2 at 2h. Halving turns the old p1 into p2, and doubling turns the
      // old p2 into p1, so a pass needs just one new value of f.
      if (y0 <= y1) {
        h /= 2;
        p2 = p1;
        y2 = y1;
        along(p, s, h, p1);
        y1 = f(p1);
      } else if (y2 < y1) {
        h *= 2;
        p1 = p2;
        y1 = y2;
        along(p, s, 2 * h, p2);
        y2 = f(p2);
      } else {
        break;
      }
    }
    if (dostop) return stopped();
    double d = 4 * y1 - 2 * y0 - 2 * y2;
    // With finite values a completed bracket has y0 > y1 and y2 >= y1, which makes d negative; h /
    // 3 covers a search that ran out of passes. For h = 1 and values 4, 1, 2, d is -8 and hmin is
    // -10 / -8 = 1.25.
    double hmin = d < 0 ? h * (4 * y1 - 3 * y0 - y2) / d : h / 3;
    result.lastSum = 0;
    for (std::size_t j = 0; j < n; j++) {
      p[j] += hmin * s[j];
      result.lastSum += std::fabs(s[j] * hmin);
    }
    result.value = f(p);
    if (dostop) return stopped();
    bool more = continueAtTolerance ? result.lastSum >= gtol : result.lastSum > gtol;
    if (!more) {
      result.stop = GradientStop::Tolerance;
      return result;
    }
  }
}
