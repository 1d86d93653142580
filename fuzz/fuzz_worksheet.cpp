// Fuzz target: the worksheet reader over arbitrary bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_common.h"
#include "lotus/worksheet_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WorksheetInput in(data, size);
  if (!ReadBOF(in)) return 0;
  unsigned long cells = 0;
  ReadCells(in, [&](const WorksheetCell& c) {
    if (c.column < -32768 || c.column > 65535 || c.row < -32768 || c.row > 65535) std::abort();
    cells++;
  });
  // Every cell takes at least an 11-byte record.
  if (cells * 11 > size) std::abort();
  return 0;
}
