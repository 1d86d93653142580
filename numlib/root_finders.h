// Roots of one equation f(x) = 0: secant, Newton-Raphson, bisection and regula falsi.
#pragma once

#include <functional>

struct RootResult {
  double root = 0;       // the last point formed (and evaluated)
  double value = 0;      // f there
  int counter = 1;       // 1 + iterations made; above kMaxRootIterations when they ran out
  bool stalled = false;  // the next point could not be formed (a zero or non-finite divisor)
  bool stopped = false;  // a stop request ended the search; root and value are then unspecified
};

// Each method iterates until |f| < tol at the new point, kMaxRootIterations
// iterations have been made, or it stalls. The starting values are computed
// by the caller, which can then stop on an evaluation error first. The run is
// polled before every iteration, and a stop request that f saw (dostop) ends
// the search after that call of f.

// From p0, p1 with f(p0) = y0, f(p1) = y1. A zero slope steps by -0.1.
RootResult SecantMethod(const std::function<double(double)>& f, double p0, double y0, double p1,
                        double y1, double tol);

// From x with f(x) = y, the slope by a forward difference of step h.
RootResult NewtonRaphson(const std::function<double(double)>& f, double x, double y, double h,
                         double tol);

enum class BracketMethod { Bisection, RegulaFalsi };

// On [a, b] with f(a) = ya and f(b) = yb of opposite signs (or one of them 0).
RootResult BracketRoot(const std::function<double(double)>& f, BracketMethod method, double a,
                       double ya, double b, double yb, double tol);
