// Parameter lines of the numerical statements and the trial evaluation ff.
#include "numlib/block_keys.h"

#include <cmath>
#include <cstring>

#include "engine/evaluator.h"
#include "engine/line_scan.h"
#include "engine/param_block.h"
#include "engine/run_control.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

bool ReadKeyText(const char* key, std::string& text) {
  MoveOn();
  if (!hasfirst(etext, key)) return false;
  text.assign(etext + std::strlen(key));
  return true;
}

bool ReadKeyName(const char* key, std::string& name) {
  MoveOn();
  if (!hasfirst(etext, key)) return false;
  name = GetName(etext + std::strlen(key));
  return true;
}

bool ReadKeyValue(const char* key, double& value) {
  MoveOn();
  if (!hasfirst(etext, key)) return false;
  Evaluate(etext + std::strlen(key), value);
  return errnum == 0;
}

double ff(const std::string& name, const std::string& expression, double x) {
  if (PollRun()) return NAN;
  SetSimpleVar(name, x);
  double value = 0;
  Evaluate(expression.c_str(), value);
  return value;
}

bool NextLineHasKey(const char* key) {
  return etextstruct && etextstruct->nextline &&
         firstpart(etextstruct->nextline->text.c_str(), key);
}
