// Fuzz target: a whole program run from arbitrary bytes, with the runner's
// line budget so every input ends, once on the plain paths (the runner's
// table loop, the reference evaluator) and once on the fast ones (line plans,
// compiled expressions): output, error number, line and position must agree.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/test_hooks.h"
#include "engine/text_buffer.h"
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_host.h"

namespace {

struct Outcome {
  std::vector<std::string> output;
  unsigned num = 0, line = 0, pos = 0;
};

Outcome run(const std::string& program, bool fast) {
  // The files one run wrote must not be there for the other (the working
  // directory is the target's own scratch directory; programs write only
  // files there).
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(".", ec))
    if (entry.is_regular_file(ec)) std::filesystem::remove(entry.path(), ec);
  FuzzResetEngine(true);
  // Both runs get the same answers: the host's cycle of "1+x", "1+x" and an
  // empty answer, from its start.
  static const std::vector<std::string> answers = [] {
    std::vector<std::string> a;
    for (int k = 0; k < 600; k++) a.push_back(k % 3 == 2 ? "" : "1+x");
    return a;
  }();
  TheFuzzHost().setAnswers(answers);
  SetFastPaths(fast);
  LoadLines(InStatus, program);
  RunGo();
  SetFastPaths(true);
  Outcome out;
  for (TextStruct* l = OutStatus.firstline; l; l = l->nextline) {
    // The sign of a NaN is not compared: for + and * of two NaNs the compiled
    // program may give the other operand's.
    std::string text = l->text;
    for (std::size_t p = text.find("-nan"); p != std::string::npos; p = text.find("-nan", p)) text[p] = ' ';
    out.output.push_back(std::move(text));
  }
  out.num = errnum;
  out.line = errline;
  out.pos = errpos;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  if (size > 65536) return 0;
  const std::string program(reinterpret_cast<const char*>(data), size);
  const Outcome plain = run(program, false);
  const Outcome fast = run(program, true);
  if (plain.output != fast.output || plain.num != fast.num || plain.line != fast.line ||
      plain.pos != fast.pos)
    std::abort();
  return 0;
}
