// The evaluation of a kept expression at a trial value, for the numerical
// statements that read their expression from a parameter line
// (engine/param_block.h).
#pragma once

#include <string>

// Stores x in the variable `name` and returns the value of the expression.
// The error state is not tested: an error raised here stays set. Each call
// is a step of the run (PollRun): after a stop request nothing is stored or
// evaluated and the value is NaN; the caller looks at dostop.
double ff(const std::string& name, const std::string& expression, double x);
