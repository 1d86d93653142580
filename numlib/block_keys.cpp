// The trial evaluation ff of the numerical statements.
#include "numlib/block_keys.h"

#include <cmath>

#include "engine/evaluator.h"
#include "engine/run_control.h"
#include "engine/variable_store.h"

double ff(const std::string& name, const std::string& expression, double x) {
  if (PollRun()) return NAN;
  SetSimpleVar(name, x);
  double value = 0;
  Evaluate(expression.c_str(), value);
  return value;
}
