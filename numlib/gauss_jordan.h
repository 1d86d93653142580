// Inverse of a square row-major block by Gauss-Jordan elimination without row
// exchanges: forward elimination, scaling of each row, back elimination. There
// is no pivoting on purpose: the inverse follows the published algorithm step
// by step, to the last digit, which any exchange of rows would change.
#pragma once

#include "numlib/gauss_elimination.h"

// w holds a copy of the n x n matrix and is reduced to the identity; b
// receives the inverse. Singular when a pivot w(p, p) is 0 at the point where
// the method divides by it (no exchange is tried); b is then unspecified, as
// after a stop request (polled once per row of each of the three passes).
EliminationStatus GaussJordanInvert(double* w, double* b, long n);
