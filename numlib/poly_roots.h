// Polynomial root searches and deflations on blocks of coefficients, constant term first.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

// Iterations of one Newton or Bairstow search: kMaxRootIterations.
#include "numlib/analysis_limits.h"

// Sweeps of the Weierstrass iteration. Near multiple roots its changes can stay
// above the tolerance for ever, so the sweeps are counted.
inline constexpr int kMaxWeierSweeps = 10000;
// Roots polyweier works on at once.
inline constexpr std::size_t kMaxWeierRoots = 300;

struct NewtonResult {
  double x = 0;        // the last iterate (the last finite one after a breakdown)
  bool found = false;  // the last |p| was below the tolerance
  int iterations = 0;
  bool stopped = false;  // a stop request ended the search (found is then false)
};

// Newton-Raphson on all places of a from x: p and its derivative by Horner's
// rule (a derivative below 1e-30 in magnitude counts as 1), x = x - p / d,
// until |p| (taken before the update) < tol or kMaxRootIterations. A value that
// is no longer finite ends the search as a failure and leaves x at the last
// finite iterate. The run is polled before every iteration, here and in the
// other searches below.
NewtonResult NewtonSearch(std::span<const double> a, double x, double tol);

// Divides a by (t - x) in place over all its places: the quotient moves down
// one place, the top place becomes 0 and the remainder is discarded.
void DeflateReal(std::span<double> a, double x);

struct BairstowResult {
  double r = 0, s = 0;  // the factor t*t - r*t - s (the last finite values after a breakdown)
  bool found = false;   // the last |dr| + |ds| was below the tolerance
  int iterations = 0;
  bool stopped = false;  // a stop request ended the search (found is then false)
};

// Bairstow's method for a factor t*t - r*t - s of the first l places of a
// (l >= 3), from r and s. A determinant of exactly 0 makes the corrections
// 0.05 r and 0.05 s. Stops when |dr| + |ds| < tol or after kMaxRootIterations;
// a value that is no longer finite ends the search as a failure.
BairstowResult BairstowSearch(std::span<const double> a, std::size_t l, double r, double s,
                              double tol);

// Divides the first l places of a by t*t - r*t - s in place: the quotient moves
// down two places, every place from l - 1 on becomes 0 and the remainder is
// discarded.
void DeflateQuadratic(std::span<double> a, std::size_t l, double r, double s);

enum class WeierOutcome {
  Converged,  // a sweep changed no estimate by more than the tolerance
  SweepLimit, // kMaxWeierSweeps sweeps ended the iteration
  BrokeDown,  // a correction was no longer finite (overflow or coincident estimates)
  Stopped,    // a stop request came before the next sweep
};

struct WeierResult {
  std::vector<double> re, im;  // estimates z(1) .. z(n)
  WeierOutcome outcome = WeierOutcome::Converged;
  int sweeps = 0;
};

// All roots of a(0) + a(1) t + ... + a(n) t^n (n = a.size() - 1 >= 1, a(n) != 0)
// at once by the Weierstrass iteration: start points (R + 1) e^(2 pi i k / n),
// R the largest |a(k)|; sweeps in Gauss-Seidel order until no real or
// imaginary part of a change exceeds tol.
WeierResult WeierstrassRoots(std::span<const double> a, double tol);
