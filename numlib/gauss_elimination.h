// Gaussian elimination on row-major blocks. Rows are exchanged only when a
// pivot is exactly 0, taking the first row below with a nonzero entry in the
// pivot column; there is no search for the largest pivot. That is on purpose:
// the results follow the published algorithm step by step, to the last digit,
// and other pivots would change the operations and so the printed digits.
// Each routine polls the run once per pivot column (PollRun) and returns at
// once after a stop request, its block then partly eliminated.
#pragma once

enum class EliminationStatus {
  Ok,
  Singular,  // a pivot column has no nonzero entry at or below the diagonal
  Stopped,   // a stop request ended the elimination; the results are unspecified
};

// Reduces the n x n block a in place to an upper triangular form and returns
// its determinant: the product of the diagonal from a(1,1) on, its sign
// reversed for every exchange of two different rows. A column with no nonzero
// entry at or below the diagonal is left as it is (no exchange, nothing to
// eliminate) and makes the determinant exactly 0. Stopped, it returns NaN
// (dostop tells).
double EliminateForDeterminant(double* a, long n);

// Solves the n x (n + 1) augmented block a (column n + 1 the right-hand side)
// by elimination and back substitution into x (n values). a keeps its
// eliminated rows, also when the result is Singular (no nonzero pivot in a
// column, or a(n, n) = 0 after elimination); x is then left untouched.
EliminationStatus GaussSolve(double* a, long n, double* x);

// Eigenvector of the n x n block w = A - lambda I by forward elimination and
// inverse substitution with c(n) = 1; w is eliminated in place and c receives
// n values. Singular when a pivot is 0 (repeated eigenvalues, or an
// eigenvector whose last element is 0) or a value is not finite; c is then
// unspecified.
EliminationStatus EigenvectorBySubstitution(double* w, long n, double* c);
