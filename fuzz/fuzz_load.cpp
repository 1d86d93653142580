// Fuzz target: the program-file loader and saver. Every byte loads, and what
// is saved back reads in as the same lines (a buffer of one empty line is
// saved as one empty line, which reads back followed by the trailing line).
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input_files.h"
#include "engine/text_buffer.h"
#include "fuzz/fuzz_common.h"

namespace {

std::vector<std::string> inputLines() {
  std::vector<std::string> lines;
  for (TextStruct* l = InStatus.firstline; l; l = l->nextline) lines.push_back(l->text);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  FuzzResetEngine(false);
  {
    std::ofstream out("load.qvi", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  if (!ReadInput("load.qvi")) std::abort();
  std::vector<std::string> first = inputLines();
  if (!SaveInput("save.qvi")) std::abort();
  if (!ReadInput("save.qvi")) std::abort();
  if (first.size() == 1) first.push_back("");
  if (inputLines() != first) std::abort();
  return 0;
}
