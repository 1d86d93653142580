// First and second derivatives by central differences and Richardson extrapolation.
#pragma once

#include <functional>

enum class DerivativeOrder { First, Second };

struct DerivativeEstimate {
  double value = 0;           // the last diagonal entry of the extrapolation table
  double err = 0;             // |change of the diagonal| at the last halving
  int halvings = 0;           // rows of the table after the first
  bool limitReached = false;  // the halvings ran out before the change fell below tol
  bool stopped = false;       // a stop request ended the work; the rest is then unspecified
};

// Starts from the central difference with step h0 at x0 and halves the step,
// extrapolating each new row, until the diagonal changes by less than tol or
// kMaxHalvings halvings have been made. f is called in the order the
// difference quotients name their points: x0 + h, (x0,) x0 - h. The run is
// polled before every halving, and a stop request that f saw (dostop) ends
// the work after that quotient.
DerivativeEstimate RichardsonDerivative(const std::function<double(double)>& f, double x0,
                                        double h0, double tol, DerivativeOrder order);
