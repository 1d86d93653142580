// The trial evaluation ff of the numerical statements.
#include "numlib/block_keys.h"

#include <cmath>

#include "engine/run_control.h"

double ff(StoredVariable& variable, KeptExpression& expression, double x) {
  if (PollRun()) return NAN;
  variable.set(x);
  return expression.evaluate();
}
