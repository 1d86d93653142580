// Richardson extrapolation of central difference quotients.
#include "numlib/derivatives.h"

#include <cmath>
#include <vector>

#include "engine/run_control.h"
#include "numlib/analysis_limits.h"

namespace {

// Central quotients at steps h, h/2, h/4 and so on fill column 0 of a triangular table. Each later
// column combines the entry to its left with the one above that to cancel another error term, and
// the diagonal carries the estimate. A small enough change, the halving cap or a stop request ends
// the loop.
double differenceQuotient(const std::function<double(double)>& f, double x0, double h,
                          DerivativeOrder order) {
  double ahead = f(x0 + h);
  if (order == DerivativeOrder::First) {
    double behind = f(x0 - h);
    return (ahead - behind) * 0.5 / h;
  }
  double middle = f(x0);
  double behind = f(x0 - h);
  return (ahead - 2 * middle + behind) / std::pow(h, 2);
}

}  // namespace

DerivativeEstimate RichardsonDerivative(const std::function<double(double)>& f, double x0,
                                        double h0, double tol, DerivativeOrder order) {
  constexpr int kSize = kMaxHalvings + 1;
  std::vector<double> table(static_cast<std::size_t>(kSize * kSize), 0.0);
  auto t = [&table](int row, int col) -> double& {
    return table[static_cast<std::size_t>(row * kSize + col)];
  };

  DerivativeEstimate estimate;
  double h = h0;
  t(0, 0) = differenceQuotient(f, x0, h, order);
  int k = 1;
  for (;;) {
    if (PollRun()) {
      estimate.stopped = true;
      return estimate;
    }
    h = h / 2;
    t(k, 0) = differenceQuotient(f, x0, h, order);
    // A stop seen inside f can leave a meaningless quotient, so this test comes before
    // extrapolation.
    if (dostop) {
      estimate.stopped = true;
      return estimate;
    }
    // The factors 4, 16, 64, ... serve both orders: the error of either
    // central quotient has only even powers of h.
    double q = 1;
    for (int j = 1; j <= k; j++) {
      q = 4 * q;
      // For x^3 at 1 with h0 = 0.1, column 0 holds 3.01 and 3.0025, and 3.0025 + (3.0025 - 3.01) /
      // 3 gives 3.
      t(k, j) = t(k, j - 1) + (t(k, j - 1) - t(k - 1, j - 1)) / (q - 1);
    }
    estimate.err = std::fabs(t(k, k) - t(k - 1, k - 1));
    k = k + 1;
    if (k > kMaxHalvings) {
      estimate.limitReached = true;
      break;
    }
    // A NaN change never compares below tol, so the loop then runs to the cap.
    if (estimate.err < tol) break;
  }
  estimate.halvings = k - 1;
  estimate.value = t(k - 1, k - 1);
  return estimate;
}
