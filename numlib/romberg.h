// Romberg integration: the trapezoid rule with repeated interval halving and
// Richardson extrapolation of each level in place.
#pragma once

#include <functional>

struct RombergResult {
  double value = 0;       // the diagonal entry of the last level
  double difference = 0;  // previous diagonal minus this one (signed)
  int levels = 0;         // halvings made
  bool reachedTolerance = false;
  bool stopped = false;   // a stop request ended the work; the rest is then unspecified
};

// Integrates f from a to b (b < a gives the negated integral). f is called at
// a, at b, and then at the new points of each level in increasing order. The
// levels go on until the change of the diagonal is below tol after at least
// kMinRombergLevels levels, or until maxLevels levels have been made. The
// run is polled before every level, and a stop request that f saw (dostop)
// ends the work after that call of f.
RombergResult RombergIntegral(const std::function<double(double)>& f, double a, double b,
                              double tol, int maxLevels);
