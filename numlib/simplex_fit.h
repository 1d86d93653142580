// Nelder-Mead simplex minimisation from a fixed regular simplex at the origin.
#pragma once

#include <functional>
#include <vector>

struct SimplexFitResult {
  std::vector<double> best;  // the best vertex of the final simplex
  double bestValue = 0;
  long iterations = 0;       // iterations counted, including the one that stopped
  bool stopped = false;      // a stop request ended the search; best is then unspecified
};

// Minimises f over np variables (np >= 1). Vertex 1 is the origin; vertex j
// has every coordinate qn except coordinate j - 1, which is pn (size 1).
// Reflection 1, contraction 0.5, expansion 2.
// Every iteration orders the vertices and hands the best value to onIteration,
// then stops when it > maxIterations (a maxIterations of 0: no limit), or,
// without a limit, after 3 * np iterations once the sums of the best values of
// two successive runs of 20 iterations are equal. No search runs past
// kMaxSimplexIterations. The run is polled before every iteration, and a stop
// request that f saw (dostop) ends the search after that call of f.
SimplexFitResult SimplexFit(int np, long maxIterations,
                            const std::function<double(const std::vector<double>&)>& f,
                            const std::function<void(double)>& onIteration);
