// Capacities and error numbers of the statements that search by evaluating a
// kept expression: gmin/gmax, nonlin, csimplex, gradminimum and cgradient.
#pragma once

#include "engine/limits.h"

// nonlin: equations (and as many variables) its tables hold, with the
// right-hand side beside the Jacobian.
inline constexpr int kMaxNonlinEquations = 49;
// csimplex and cgradient: points of the residual's sum. No variable holds more
// values, so a larger count could only run on with the data repeated or missing.
inline constexpr long kMaxFitPoints = kMaxBlockValues;
// csimplex: adjusted variables; the vertex table has np + 5 columns.
inline constexpr int kMaxSimplexVariables = 25;
// gradminimum and cgradient: adjusted variables.
inline constexpr int kMaxGradientVariables = 50;

// Iteration bounds, so that no search runs on forever. A search that reaches
// its bound reports so and leaves the variables at the point it reached.
inline constexpr int kMaxGoldenSteps = 10000;       // far beyond the ~3000 any double interval needs
inline constexpr int kMaxNewtonIterations = 500;
inline constexpr long kMaxSimplexIterations = 100000;
inline constexpr int kMaxGradientIterations = 10000;

