// Fuzz target: a whole program run from arbitrary bytes, with the runner's
// line budget so every input ends.
#include <cstdint>
#include <string>

#include "engine/input_files.h"
#include "engine/runner.h"
#include "engine/text_buffer.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  if (size > 65536) return 0;
  FuzzResetEngine(true);
  LoadLines(InStatus, std::string(reinterpret_cast<const char*>(data), size));
  RunGo();
  return 0;
}
