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

// The values at which a stage evaluates the slopes: y[i] + k[i] * factor,
// or y[i] itself for the first stage (k null).
struct Rk4Stage {
  const double* y;
  const double* k;
  double factor;

  double operator[](std::size_t i) const { return k ? y[i] + k[i] * factor : y[i]; }
};

// Makes n steps of size h from t = a, advancing y in place. The abscissa is
// accumulated by addition (t = t + h), so the last one may differ from
// a + n h in its last bits. The stages are evaluated at t, t + h/2 (twice) and
// t + h, from y + k1 (h/2), y + k2 (h/2) and y + k3 h. The run is polled
// before every step, and a stop request that the slopes saw (dostop) ends the
// work before the step is made: y keeps the last step made, which was handed
// to step. (Once the run is to stop, the slopes are expected to return at
// once.) Returns false when a stop ended it.
// slopes is called as
//   slopes(double t, bool sameAbscissa, const Rk4Stage& stage, std::vector<double>& slope)
// and takes the stage's values from stage itself, so that it can put them
// straight where it wants them; step is called as StepFunction is. Any
// callable will do, and a lambda is inlined into the loop. The buffers are
// made once, before the first step. kCount, when not 0, is y.size() known
// ahead, so that the loops over the values can be unrolled.
template <std::size_t kCount = 0, class StageSlopes, class Step>
bool RungeKutta4Stages(StageSlopes&& slopes, Step&& step, double a, double h, long n,
                       std::vector<double>& y) {
  const std::size_t count = kCount ? kCount : y.size();
  std::vector<double> k1(count), k2(count), k3(count), k4(count);
  const double half = h / 2, sixth = h / 6;
  double t = a;
  for (long s = 0; s < n; s++) {
    if (PollRun()) return false;
    slopes(t, false, Rk4Stage{y.data(), nullptr, 0}, k1);
    const double middle = t + half;
    slopes(middle, false, Rk4Stage{y.data(), k1.data(), half}, k2);
    slopes(middle, true, Rk4Stage{y.data(), k2.data(), half}, k3);
    slopes(t + h, false, Rk4Stage{y.data(), k3.data(), h}, k4);
    // A stop that a stage saw: the step is not made.
    if (dostop) return false;
    t = t + h;
    for (std::size_t i = 0; i < count; i++)
      y[i] = y[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) * sixth;
    step(t, static_cast<const std::vector<double>&>(y));
  }
  return true;
}

// RungeKutta4Stages with slopes and step called as SlopeFunction and
// StepFunction are: the first stage reads y itself, the others one buffer
// that holds the stage's values.
template <class Slopes, class Step>
bool RungeKutta4(Slopes&& slopes, Step&& step, double a, double h, long n,
                 std::vector<double>& y) {
  const std::vector<double>& start = y;
  std::vector<double> values(y.size());
  auto stageSlopes = [&slopes, &start, &values](double t, bool sameAbscissa,
                                                const Rk4Stage& stage,
                                                std::vector<double>& slope) {
    if (!stage.k) {
      slopes(t, sameAbscissa, start, slope);
      return;
    }
    for (std::size_t i = 0; i < values.size(); i++) values[i] = stage[i];
    slopes(t, sameAbscissa, static_cast<const std::vector<double>&>(values), slope);
  };
  return RungeKutta4Stages(stageSlopes, step, a, h, n, y);
}
