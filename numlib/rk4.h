// The classical fourth-order Runge-Kutta method with a fixed step.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/run_control.h"
#include "engine/run_state.h"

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
// slopes and step are called as SlopeFunction and StepFunction are; any
// callable will do, and a lambda is inlined into the loop. The buffers are
// made once, before the first step.
template <class Slopes, class Step>
bool RungeKutta4(Slopes&& slopes, Step&& step, double a, double h, long n,
                 std::vector<double>& y) {
  const std::size_t count = y.size();
  std::vector<double> k1(count), k2(count), k3(count), k4(count), stage(count);
  const double half = h / 2, sixth = h / 6;
  double t = a;
  for (long s = 0; s < n; s++) {
    if (PollRun()) return false;
    slopes(t, false, static_cast<const std::vector<double>&>(y), k1);
    for (std::size_t i = 0; i < count; i++) stage[i] = y[i] + k1[i] * half;
    const double middle = t + half;
    slopes(middle, false, static_cast<const std::vector<double>&>(stage), k2);
    for (std::size_t i = 0; i < count; i++) stage[i] = y[i] + k2[i] * half;
    slopes(middle, true, static_cast<const std::vector<double>&>(stage), k3);
    for (std::size_t i = 0; i < count; i++) stage[i] = y[i] + k3[i] * h;
    slopes(t + h, false, static_cast<const std::vector<double>&>(stage), k4);
    // A stop that a stage saw: the step is not made.
    if (dostop) return false;
    t = t + h;
    for (std::size_t i = 0; i < count; i++)
      y[i] = y[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) * sixth;
    step(t, static_cast<const std::vector<double>&>(y));
  }
  return true;
}
