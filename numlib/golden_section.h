// Golden-section search for an extremum of a function of one variable.
#pragma once

#include <functional>

struct GoldenSectionResult {
  double point = 0;             // the end of the final bracket with the better value
  double value = 0;             // the function there
  bool reachedTolerance = false;  // false: the bracket stopped narrowing before tol
  int steps = 0;
  bool stopped = false;  // a stop request ended the search; point and value are then unspecified
};

// Searches [a, b] (either order) for a minimum (minimum true) or a maximum.
// f is called with a, b, the two inner points, and then once per step; the
// steps go on while |b - a| > tol, at least one. The search also ends when
// the bracket is down to the spacing of doubles near its ends (so a tol of 0
// or below still ends) and after kMaxGoldenSteps steps. The run is polled
// before every step, and a stop request that f saw (dostop) ends the search
// after that call of f.
GoldenSectionResult GoldenSectionSearch(const std::function<double(double)>& f, double a,
                                        double b, double tol, bool minimum);
