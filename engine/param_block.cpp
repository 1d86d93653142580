// Statement parameter blocks: the line cursor over the lines after a statement
// and the readers of one parameter line.
#include "engine/param_block.h"

#include <cstring>

#include "engine/errors.h"
#include "engine/evaluator.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

bool MoveOn() {
  if (etextstruct && etextstruct->nextline) {
    etextstruct = etextstruct->nextline;
    etext = etextstruct->text.c_str();
    execline = etextstruct->linenum;
    return true;
  }
  // At the last line nothing moves; the empty text fails every key test.
  if (etext) etext += std::strlen(etext);
  return false;
}

bool MoveBack() {
  if (etextstruct && etextstruct->prevline) {
    etextstruct = etextstruct->prevline;
    etext = etextstruct->text.c_str();
    execline = etextstruct->linenum;
    return true;
  }
  return false;
}

int hasfirst(const char* text, const char* key) {
  if (firstpart(text, key)) return 1;
  RaiseError(kErrParameterLine);
  return 0;
}

namespace {

// Makes the next line current and returns its text after key; null, with
// kErrParameterLine raised, when the line does not begin with key.
const char* nextLineAfterKey(const char* key) {
  MoveOn();
  return hasfirst(etext, key) ? etext + std::strlen(key) : nullptr;
}

}  // namespace

bool ReadKeyText(const char* key, std::string& text) {
  const char* p = nextLineAfterKey(key);
  if (p) text.assign(p);
  return p != nullptr;
}

bool ReadKeyName(const char* key, std::string& name) {
  const char* p = nextLineAfterKey(key);
  if (p) name = GetName(p);
  return p != nullptr;
}

bool ReadKeyValue(const char* key, double& value) {
  const char* p = nextLineAfterKey(key);
  if (p) Evaluate(p, value);
  return p != nullptr && errnum == 0;
}

bool NextLineHasKey(const char* key) {
  return etextstruct && etextstruct->nextline &&
         firstpart(etextstruct->nextline->text.c_str(), key);
}

double GetSetting(const char* name, double defaultValue) {
  ErrorState before = SaveErrorState();
  double value = 0;
  if (GetSimpleVar(name, value)) return value;
  RestoreErrorState(before);
  return defaultValue;
}
