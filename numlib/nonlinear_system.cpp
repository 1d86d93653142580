// Newton's method for nonlinear systems and the elimination that solves each step.
#include "numlib/nonlinear_system.h"

#include <cmath>
#include <cstddef>

#include "engine/run_control.h"
#include "numlib/search_limits.h"

bool GaussEl(int n, std::vector<double>& table, std::vector<double>& s) {
  const std::size_t cols = static_cast<std::size_t>(n) + 1;
  auto A = [&](int row, int col) -> double& {
    return table[static_cast<std::size_t>(row - 1) * cols + static_cast<std::size_t>(col - 1)];
  };
  std::vector<int> r(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; i++) r[i] = i;
  for (int k = 1; k <= n - 1; k++) {
    // Ties keep the order: only a strictly larger magnitude takes the pivot place.
    for (int j = k + 1; j <= n; j++) {
      if (std::fabs(A(r[j], k)) > std::fabs(A(r[k], k))) std::swap(r[j], r[k]);
    }
    if (A(r[k], k) == 0) return false;
    for (int j = k + 1; j <= n; j++) {
      double factor = A(r[j], k) / A(r[k], k);
      for (int c = k + 1; c <= n + 1; c++) A(r[j], c) -= factor * A(r[k], c);
    }
  }
  if (A(r[n], n) == 0) return false;
  s.assign(static_cast<std::size_t>(n) + 1, 0.0);
  s[n] = A(r[n], n + 1) / A(r[n], n);
  for (int i = n - 1; i >= 1; i--) {
    double sum = 0;
    for (int j = i + 1; j <= n; j++) sum += A(r[i], j) * s[j];
    s[i] = (A(r[i], n + 1) - sum) / A(r[i], i);
  }
  s.erase(s.begin());
  return true;
}

NewtonResult SolveNewton(std::vector<double>& x, const NewtonFuncs& funcs, double h,
                         double ntol) {
  const int n = static_cast<int>(x.size());
  const std::size_t cols = x.size() + 1;
  std::vector<double> f0(x.size()), f1(x.size()), f2(x.size()), step;
  std::vector<double> table(x.size() * cols);
  NewtonResult result;
  // After a call of funcs: whether it failed, or a stop request came during it.
  auto failed = [&result](bool ok) {
    const bool stop = dostop != 0;
    if (stop)
      result.stop = NewtonStop::Stopped;
    else if (!ok)
      result.stop = NewtonStop::Failed;
    return stop || !ok;
  };
  do {
    if (PollRun()) {
      result.stop = NewtonStop::Stopped;
      return result;
    }
    if (result.iterations == kMaxNewtonIterations) {
      result.stop = NewtonStop::IterationLimit;
      return result;
    }
    result.iterations++;
    if (failed(funcs(x, f0))) return result;
    for (int j = 0; j < n; j++) {
      // The point moves back by the same step, so x(j) may differ from before in its last bit.
      x[j] += h;
      bool ok = funcs(x, f1);
      x[j] -= h;
      if (failed(ok) || failed(funcs(x, f2))) return result;
      for (int i = 0; i < n; i++) table[i * cols + j] = (f1[i] - f2[i]) / h;
    }
    for (int i = 0; i < n; i++) table[i * cols + n] = -f0[i];
    if (!GaussEl(n, table, step)) {
      result.stop = NewtonStop::Singular;
      return result;
    }
    result.lastSum = 0;
    for (int i = 0; i < n; i++) {
      x[i] += step[i];
      result.lastSum += std::fabs(step[i]);
    }
  } while (result.lastSum > ntol);
  result.stop = NewtonStop::Converged;
  return result;
}
