// The classical fourth-order Runge-Kutta method with a fixed step.
#pragma once

#include <functional>
#include <vector>

// Computes the slopes dy/dt of every equation at (t, y), into slope (same size
// as y). sameAbscissa is true for the third stage, whose t is that of the
// second: a caller that stores t where the slopes can see it need not store it again.
using SlopeFunction = std::function<void(double t, bool sameAbscissa, const std::vector<double>& y,
                                         std::vector<double>& slope)>;
// Called after every step with the new abscissa and values.
using StepFunction = std::function<void(double t, const std::vector<double>& y)>;

// Makes n steps of size h from t = a, advancing y in place. The abscissa is
// accumulated by addition (t = t + h), so the last one may differ from
// a + n h in its last bits. The stages are evaluated at t, t + h/2 (twice) and
// t + h, from y + k1 (h/2), y + k2 (h/2) and y + k3 h. The run is polled
// before every step, and a stop request that the slopes saw (dostop) ends the
// work before the step is made: y keeps the last step made, which was handed
// to step. (Once the run is to stop, the slopes are expected to return at
// once.) Returns false when a stop ended it.
bool RungeKutta4(const SlopeFunction& slopes, const StepFunction& step, double a, double h,
                 long n, std::vector<double>& y);
