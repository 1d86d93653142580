// Mean and sample standard deviation, summed in increasing order.
#include "numlib/vector_stats.h"

#include <cassert>
#include <cmath>

// Takes two passes, since the squared deviations need the finished mean: 2, 4, 6 give mean 4 and
// deviation sqrt(8 / 2) = 2.
VectorStats MeanAndDeviation(std::span<const double> values) {
  assert(values.size() >= 2);
  VectorStats stats;
  double n = static_cast<double>(values.size());
  double sum = 0;
  for (double v : values) sum = sum + v;
  stats.mean = sum / n;
  double q = 0;
  for (double v : values) q = q + std::pow(v - stats.mean, 2.0);
  stats.deviation = std::sqrt(q / (n - 1));
  return stats;
}
