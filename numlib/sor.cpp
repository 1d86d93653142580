// Successive over-relaxation.
#include "numlib/sor.h"

#include <cmath>
#include <vector>

#include "engine/run_control.h"

// Solves the system in place, one row at a time, so later rows of a sweep already use the entries
// that earlier rows changed.
SorOutcome SorSolve(const double* a, long n, double* x, double tol, double factor) {
  const long cols = n + 1;
  for (long i = 0; i < n; i++)
    if (a[i * cols + i] == 0) return {false, 0};
  std::vector<double> before(static_cast<std::size_t>(n));
  int sweeps = 0;
  double sum = 0;
  do {
    if (PollRun()) return {false, sweeps, true};
    before.assign(x, x + n);
    sum = 0;
    bool finite = true;
    for (long i = 0; i < n; i++) {
      double r = a[i * cols + n];
      for (long c = 0; c < n; c++) r = r - a[i * cols + c] * x[c];
      // Each residual is taken before its own x[i] moves, so sum lags slightly behind the x it
      // leaves.
      sum = sum + std::fabs(r);
      // With diagonal 4, x[i] 1, r 2 and factor 1.5 this gives (4 + 3) / 4 = 1.75.
      x[i] = (a[i * cols + i] * x[i] + factor * r) / a[i * cols + i];
      if (!std::isfinite(x[i])) finite = false;
    }
    sweeps++;
    if (!finite || !std::isfinite(sum)) {
      for (long i = 0; i < n; i++) x[i] = before[static_cast<std::size_t>(i)];
      return {false, sweeps};
    }
  } while (sum >= tol && sweeps < kMaxSorSweeps);
  return {sum < tol && sweeps < kMaxSorSweeps, sweeps};
}
