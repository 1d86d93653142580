// Mean and sample standard deviation of a block of values.
#pragma once

#include <span>

struct VectorStats {
  double mean = 0;
  double deviation = 0;  // sqrt(sum of (v - mean)^2 / (n - 1))
};

// Needs at least two values (the deviation divides by n - 1).
VectorStats MeanAndDeviation(std::span<const double> values);
