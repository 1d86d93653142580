// Fixed-step classical Runge-Kutta.
#include "numlib/rk4.h"

#include "engine/run_control.h"

bool RungeKutta4(const SlopeFunction& slopes, const StepFunction& step, double a, double h,
                 long n, std::vector<double>& y) {
  const std::size_t count = y.size();
  std::vector<double> k1(count), k2(count), k3(count), k4(count), stage(count);
  double t = a;
  for (long s = 0; s < n; s++) {
    if (PollRun()) return false;
    slopes(t, false, y, k1);
    for (std::size_t i = 0; i < count; i++) stage[i] = y[i] + k1[i] * (h / 2);
    slopes(t + h / 2, false, stage, k2);
    for (std::size_t i = 0; i < count; i++) stage[i] = y[i] + k2[i] * (h / 2);
    slopes(t + h / 2, true, stage, k3);
    for (std::size_t i = 0; i < count; i++) stage[i] = y[i] + k3[i] * h;
    slopes(t + h, false, stage, k4);
    // A stop that a stage saw: the step is not made.
    if (dostop) return false;
    t = t + h;
    for (std::size_t i = 0; i < count; i++)
      y[i] = y[i] + (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]) * (h / 6);
    step(t, y);
  }
  return true;
}
