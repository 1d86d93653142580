// Polynomial arithmetic on blocks of coefficients, constant term first.
#pragma once

#include <cstddef>
#include <span>

// Coefficients of magnitude up to this are absent when they stand above the active length.
inline constexpr double kActiveCoefficient = 1e-6;

// Active length: the largest k with |p(k)| > 1e-6, or 1 when there is none (the
// rule of GetVBig, for a block).
std::size_t ActiveLength(std::span<const double> p);
// The zero polynomial of the division tests: active length 1 and p(1) exactly 0.
bool IsZeroPolynomial(std::span<const double> p);

// c = a + b (sign +1) or a - b (sign -1) over the active lengths; c receives
// max(L(a), L(b)) values. The longer operand is copied first, then the other
// is added or subtracted, so the result always reads a +/- b.
void PolyAddBlocks(std::span<const double> a, std::span<const double> b, int sign,
                   std::span<double> c);
// c = a * b over the active lengths; c receives L(a) + L(b) - 1 values.
void PolyMultBlocks(std::span<const double> a, std::span<const double> b, std::span<double> c);
// Derivative in place over the active length; the capacity is unchanged and
// a constant becomes 0.
void PolyDifBlock(std::span<double> a);

// Divides n by v (v not the zero polynomial): q and r are cleared, then q
// receives the L(n) - L(v) + 1 quotient coefficients and r the remainder in its
// first L(v) - 1 places (the places above keep what the cancellation leaves).
// When L(n) < L(v) there is no division: q stays 0, r receives n, and the
// result is false. q and r need at least L(n) places; none may share storage
// with n or v.
bool pdivide(std::span<const double> n, std::span<const double> v, std::span<double> q,
             std::span<double> r);

// Outcome of the Euclid sequence of polybcf.
struct CommonFactorResult {
  int skippedDivisions = 0;  // divisions that found the dividend the shorter one
  bool reduced = false;      // false: the division limit ended the sequence
  bool stopped = false;      // a stop request came before the next division
};

// Euclid's algorithm in place: a has at least s places and active length at
// most s, b has s places. Repeats: divide a by b into q and r (s places each);
// a(j) = b(j) and b(j) = r(j) for j = 1 .. s; until a remainder of active
// length 1. At most maxDivisions divisions are made: with exact arithmetic
// s - 1 suffice, but large coefficients can leave cancellation residue above
// 1e-6 that keeps a remainder from shrinking. The run is polled before every
// division; after a stop request a and b are left between two divisions.
CommonFactorResult EuclidCommonFactor(std::span<double> a, std::span<double> b, std::size_t s,
                                      std::span<double> q, std::span<double> r,
                                      int maxDivisions);
