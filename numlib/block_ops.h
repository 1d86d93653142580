// Arithmetic on row-major blocks of doubles: products, sums, transposes and
// the vector geometry of one-column blocks. Element (i, j) of an r x c block
// is at i * c + j, counting from 0.
#pragma once

// c (rows x cols) = a (rows x inner) times b (inner x cols); each element is
// summed in increasing k from 0.
void MultiplyBlocks(const double* a, const double* b, double* c, long rows, long inner,
                    long cols);
// c = a + sign * b element by element, for sign 1 (sum) or -1 (difference).
void AddBlocks(const double* a, const double* b, double* c, long count, int sign);
// b (cols x rows) = the transpose of a (rows x cols).
void TransposeBlock(const double* a, double* b, long rows, long cols);
// 1 where the row equals the column, 0 elsewhere; the shape need not be square.
void SetIdentity(double* a, long rows, long cols);
void ScaleBlock(double* a, long count, double factor);

// Square root of the sum of pow(a(k), 2.0), summed in increasing k.
double VectorLength(const double* a, long count);
// Sum of a(k) * b(k) in increasing k.
double DotProduct(const double* a, const double* b, long count);
// Square root of the sum of pow(a(k) - b(k), 2.0) in increasing k.
double VectorDistance(const double* a, const double* b, long count);
// c = a x b for three-element vectors; c may not share storage with a or b.
void CrossProduct(const double* a, const double* b, double* c);
