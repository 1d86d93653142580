// The evaluation of a kept expression at a trial value, for the numerical
// statements that read their expression from a parameter line
// (engine/param_block.h).
#pragma once

#include "engine/prepared.h"

// Stores x in the variable and returns the value of the expression.
// The error state is not tested: an error raised here stays set. Each call
// is a step of the run (PollRun): after a stop request nothing is stored or
// evaluated and the value is NaN; the caller looks at dostop.
double ff(StoredVariable& variable, KeptExpression& expression, double x);
