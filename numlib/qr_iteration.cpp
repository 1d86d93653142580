// The shifted QR iteration for eigenvalues.
#include "numlib/qr_iteration.h"

#include <cmath>
#include <vector>

#include "numlib/block_ops.h"
#include "numlib/qr.h"

namespace {

double belowDiagonalSquares(const double* a, long n) {
  double err = 0;
  for (long i = 1; i < n; i++)
    for (long j = 0; j < i; j++) err += std::pow(a[i * n + j], 2.0);
  return err;
}

}  // namespace

EigenOutcome ShiftedQrIteration(double* a, long n, double tol,
                                const std::function<void(double)>& stepDone) {
  const auto size = static_cast<std::size_t>(n * n);
  std::vector<double> q(size), r(size), before(size);
  double previous = belowDiagonalSquares(a, n);
  int stalled = 0;
  bool exceptional = false;
  int steps = 0;
  double err = 0;
  // The test comes last, so even a matrix that is already triangular takes one step and reports it
  // through stepDone.
  do {
    before.assign(a, a + size);
    double lambda = a[size - 1];
    // For [[2, 1], [1, 2]] the plain shift 2 gives the same matrix back; previous is then 1, so
    // this shift is 2 + 1 = 3, an eigenvalue.
    if (exceptional) lambda += std::sqrt(previous);
    for (long i = 0; i < n; i++) a[i * n + i] = a[i * n + i] - lambda;
    if (!GramSchmidtQR(a, n, q.data(), r.data(), GramSchmidt::KeepOrthogonal))
      return {false, steps, true};
    // With Q orthogonal, R Q equals Q^T (A - lambda I) Q, so adding the same lambda back keeps the
    // eigenvalues.
    MultiplyBlocks(r.data(), q.data(), a, n, n, n);
    for (long i = 0; i < n; i++) a[i * n + i] = a[i * n + i] + lambda;
    err = belowDiagonalSquares(a, n);
    steps++;
    stepDone(err);

    bool unchanged = true;
    for (std::size_t k = 0; k < size && unchanged; k++) unchanged = a[k] == before[k];
    stalled = err < previous ? 0 : stalled + 1;
    exceptional = err > tol && (unchanged || stalled >= kEigenStallSteps);
    // Restarting the count gives the plain shift kEigenStallSteps more steps before stalling alone
    // can call for another exceptional one.
    if (exceptional) stalled = 0;
    previous = err;
  } while (err > tol && steps < kMaxEigenSteps);
  return {!(err > tol), steps};
}
