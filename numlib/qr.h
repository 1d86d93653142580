// QR factorisation of a square row-major block by classical Gram-Schmidt.
#pragma once

enum class GramSchmidt {
  // Column l of Q is column l of A less r(m, l) q(m) for m < l, normalised; a
  // column that vanishes exactly is left zero (and row l of R is then 0).
  Classical,
  // The same arithmetic wherever the projected column keeps at least a tenth
  // of its length. A column that loses more (cancellation: the column is
  // nearly dependent on the earlier ones) is projected a second time; when
  // that keeps less than 1/sqrt(2) of it, the column is numerically dependent
  // and q(l) becomes a unit vector orthogonal to the earlier ones. Q then stays
  // orthogonal to working precision for every input, singular ones included.
  KeepOrthogonal,
};

// Sets q and r (n x n each) to the identity, then to Q and R with A = Q R:
// R is upper triangular with r(l, m) = q(l) . a(m) for m >= l. Polls the run
// once per column (PollRun); after a stop request it returns false at once,
// q and r then unspecified.
bool GramSchmidtQR(const double* a, long n, double* q, double* r, GramSchmidt variant);
