// Reading the parameter lines of the numerical statements, and the evaluation
// of a kept expression at a trial value.
#pragma once

#include <string>

// Each Read function makes the next line current and tests its key; a missing
// key raises error 14 and the function returns false.

// The text after the key, kept for evaluation later.
bool ReadKeyText(const char* key, std::string& text);
// The variable name after the key.
bool ReadKeyName(const char* key, std::string& name);
// The value of the expression after the key; false also when it cannot be evaluated.
bool ReadKeyValue(const char* key, double& value);

// Stores x in the variable `name` and returns the value of the expression.
// The error state is not tested: an error raised here stays set. Each call
// is a step of the run (PollRun): after a stop request nothing is stored or
// evaluated and the value is NaN; the caller looks at dostop.
double ff(const std::string& name, const std::string& expression, double x);

// Whether the line after the current one begins with key. The cursor does not
// move, so a group of repeated lines ends without stepping back over its last line.
bool NextLineHasKey(const char* key);
