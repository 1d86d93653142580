// Eigenvalues of a square row-major block by the shifted QR iteration.
#pragma once

#include <functional>

inline constexpr int kMaxEigenSteps = 10000;
// A step that leaves the matrix unchanged, or this many steps in a row without
// a smaller error term, is followed by one step with an exceptional shift.
inline constexpr int kEigenStallSteps = 10;

struct EigenOutcome {
  bool converged;  // the error term fell to the tolerance within kMaxEigenSteps steps
  int steps;
  bool stopped = false;  // a stop request ended the iteration; a is then unspecified
};

// Repeats the step on the n x n block a in place while the error term exceeds
// tol, at most kMaxEigenSteps times: the shift lambda = a(n, n) is subtracted
// from the diagonal, the shifted matrix is factored A = Q R (Gram-Schmidt that
// keeps Q orthogonal, so each step is a similarity), A becomes R Q, lambda is
// added back, and the error term (sum of pow(a(i, j), 2.0) over j < i, row by
// row) is passed to stepDone. There is no deflation. After a stall the next
// step shifts by a(n, n) + sqrt(error term) instead, which breaks the cycle
// of matrices that the plain step reproduces, such as [[2, 1], [1, 2]].
// The diagonal then holds the eigenvalue estimates; the rest is left as the
// last step made it. The factorisation polls the run once per column: a stop
// request ends the iteration within the step it is in.
EigenOutcome ShiftedQrIteration(double* a, long n, double tol,
                                const std::function<void(double)>& stepDone);
