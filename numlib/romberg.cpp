// Romberg integration with one row of extrapolations updated in place.
#include "numlib/romberg.h"

#include <cmath>
#include <vector>

#include "engine/run_control.h"
#include "numlib/analysis_limits.h"

RombergResult RombergIntegral(const std::function<double(double)>& f, double a, double b,
                              double tol, int maxLevels) {
  // Entry 0 is the trapezoid value of the current level, entry j its j-th extrapolation.
  std::vector<double> row(static_cast<std::size_t>(maxLevels) + 1, 0.0);
  double h = b - a;
  RombergResult result;
  double fa = f(a);
  double fb = f(b);
  row[0] = (h / 2) * (fa + fb);
  int k = 0;
  long m = 1;  // new points of the next level
  double previous = 0;
  double err = 0;
  for (;;) {
    if (PollRun()) {
      result.stopped = true;
      return result;
    }
    previous = row[k];
    k = k + 1;
    double t = row[0];
    h = h / 2;
    double sum = 0;
    for (long p = 1; p <= m; p++) {
      sum += f(a + static_cast<double>(2 * p - 1) * h);
      if (dostop) {
        result.stopped = true;
        return result;
      }
    }
    m = 2 * m;
    row[0] = row[0] / 2 + h * sum;
    double q = 1;
    for (int j = 1; j <= k; j++) {
      q = 4 * q;
      double old = row[j];
      row[j] = row[j - 1] + (row[j - 1] - t) / (q - 1);
      t = old;
    }
    err = std::fabs(previous - row[k]);
    result.reachedTolerance = err < tol && k >= kMinRombergLevels;
    if (result.reachedTolerance || k >= maxLevels) break;
  }
  result.value = row[k];
  result.difference = previous - row[k];
  result.levels = k;
  return result;
}
