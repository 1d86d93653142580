// Interpolation at one abscissa: the natural cubic spline and the Lagrange polynomial.
#pragma once

#include <vector>

enum class InterpolationStatus {
  Ok,
  TooFewPoints,      // the spline needs two points
  RepeatedAbscissa,  // two equal x values
  NotIncreasing,     // the spline's x values go down somewhere
  Stopped,           // a stop request ended the work; no value
};

// The natural cubic spline (second derivative 0 at both ends) through
// (x[i], y[i]), x strictly increasing, evaluated at X. Outside the data the
// end cubics are extended.
InterpolationStatus NaturalCubicSpline(const std::vector<double>& x, const std::vector<double>& y,
                                       double X, double& result);

// The Lagrange polynomial through all points (x distinct, in any order) at X.
// Its work grows with the square of the points: the run is polled once per
// point of each of its two passes. (The spline's work grows only with the
// points; it does not poll.)
InterpolationStatus LagrangeInterpolation(const std::vector<double>& x,
                                          const std::vector<double>& y, double X, double& result);
