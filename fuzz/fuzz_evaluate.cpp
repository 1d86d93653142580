// Fuzz target: Evaluate and IEvaluate on arbitrary text, through both the fast
// and the reference path, which must agree.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/evaluator.h"
#include "engine/evaluator_internal.h"
#include "engine/run_state.h"
#include "engine/test_hooks.h"
#include "fuzz/fuzz_common.h"

namespace {

struct Outcome {
  double value;
  unsigned num, line, pos;
};

Outcome evaluate(const std::string& text, bool fast, bool leading) {
  FuzzResetEngine(true);
  SetFastPaths(fast);
  double v = 0;
  for (int k = 0; k < 2; k++) {
    errnum = errline = errpos = 0;
    if (leading)
      IEvaluate(text.c_str(), v);
    else
      Evaluate(text.c_str(), v);
  }
  SetFastPaths(true);
  return {v, errnum, errline, errpos};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  if (size > 4096) return 0;
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();  // the evaluator sees text up to its first NUL
  bool leading = size > 0 && (data[0] & 1);
  Outcome ref = evaluate(text, false, leading);
  Outcome fast = evaluate(text, true, leading);
  bool same = (std::memcmp(&ref.value, &fast.value, sizeof(double)) == 0 ||
               (ref.value != ref.value && fast.value != fast.value)) &&
              ref.num == fast.num && ref.line == fast.line && ref.pos == fast.pos;
  if (!same) std::abort();
  return 0;
}
