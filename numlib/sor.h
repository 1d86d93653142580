// Successive over-relaxation for an n x (n + 1) augmented row-major block.
#pragma once

inline constexpr int kMaxSorSweeps = 10000;

struct SorOutcome {
  bool converged;  // the last sweep sum fell below the tolerance within kMaxSorSweeps - 1 sweeps
  int sweeps;      // sweeps made
  bool stopped = false;  // a stop request came before the next sweep
};

// Gauss-Seidel sweeps with relaxation factor `factor`, starting from the
// estimate in x (n values), until the sum of the absolute residuals of one
// sweep is below tol or kMaxSorSweeps sweeps are made. x keeps the last
// iterate. A zero diagonal element fails before any sweep; a sweep whose sum
// or values are no longer finite (divergence) fails and x keeps the iterate
// from before that sweep. The run is polled before every sweep; after a stop
// request x keeps the iterate of the last sweep made.
SorOutcome SorSolve(const double* a, long n, double* x, double tol, double factor);
