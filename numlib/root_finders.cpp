// Single-variable root finders. Every iteration forms one new point, evaluates
// f there and then tests |f| against the tolerance.
#include "numlib/root_finders.h"

#include <cmath>

#include "engine/run_control.h"
#include "numlib/analysis_limits.h"

namespace {

bool searchGoesOn(const RootResult& r, double tol) {
  return r.counter <= kMaxRootIterations && !(std::fabs(r.value) < tol);
}

// Polls the run before an iteration; true (and r marked) when it is to stop.
bool stopBefore(RootResult& r) {
  r.stopped = PollRun();
  return r.stopped;
}

// A stop request seen by f during the iteration.
bool stopSeen(RootResult& r) {
  r.stopped = dostop != 0;
  return r.stopped;
}

}  // namespace

RootResult SecantMethod(const std::function<double(double)>& f, double p0, double y0, double p1,
                        double y1, double tol) {
  RootResult r;
  r.root = p1;
  r.value = y1;
  do {
    if (stopBefore(r)) break;
    double run = p1 - p0;
    double s = run == 0 ? NAN : (y1 - y0) / run;
    if (!std::isfinite(s)) {
      r.stalled = true;
      break;
    }
    double p2 = s == 0 ? p1 - 0.1 : p1 - y1 / s;
    if (!std::isfinite(p2)) {
      r.stalled = true;
      break;
    }
    double y2 = f(p2);
    if (stopSeen(r)) break;
    p0 = p1;
    p1 = p2;
    y0 = y1;
    y1 = y2;
    r.root = p2;
    r.value = y2;
    r.counter++;
  } while (searchGoesOn(r, tol));
  return r;
}

RootResult NewtonRaphson(const std::function<double(double)>& f, double x, double y, double h,
                         double tol) {
  RootResult r;
  r.root = x;
  r.value = y;
  do {
    if (stopBefore(r)) break;
    double ahead = f(x + h);
    if (stopSeen(r)) break;
    double slope = h == 0 ? NAN : (ahead - y) / h;
    double next = slope == 0 || !std::isfinite(slope) ? NAN : x - y / slope;
    if (!std::isfinite(next)) {
      r.stalled = true;
      break;
    }
    x = next;
    y = f(x);
    if (stopSeen(r)) break;
    r.root = x;
    r.value = y;
    r.counter++;
  } while (searchGoesOn(r, tol));
  return r;
}

RootResult BracketRoot(const std::function<double(double)>& f, BracketMethod method, double a,
                       double ya, double b, double yb, double tol) {
  RootResult r;
  r.root = b;
  r.value = yb;
  do {
    if (stopBefore(r)) break;
    double p = 0;
    if (method == BracketMethod::Bisection) {
      p = (a + b) / 2;
    } else {
      double fall = yb - ya;
      p = fall == 0 ? NAN : b - (b - a) * yb / fall;
      if (!std::isfinite(p)) {
        r.stalled = true;
        break;
      }
    }
    double yp = f(p);
    if (stopSeen(r)) break;
    // Both strictly of one sign: p replaces b. Otherwise (opposite signs, or a 0) it replaces a.
    if ((yp < 0 && yb < 0) || (yp > 0 && yb > 0)) {
      b = p;
      yb = yp;
    } else {
      a = p;
      ya = yp;
    }
    r.root = p;
    r.value = yp;
    r.counter++;
  } while (searchGoesOn(r, tol));
  return r;
}
