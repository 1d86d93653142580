// Fuzz target: the CSV reader over arbitrary bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_common.h"
#include "lotus/csv_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WorksheetInput in(data, size);
  std::size_t cells = 0, row = 0, column = 0;
  CsvResult r = ReadCsvCells(in, [&](const CsvCell& c) {
    // Cells come in file order, row by row, each row from column 0.
    if (c.column == 0 && cells > 0) {
      if (c.row != row + 1) std::abort();
    } else if (c.row != row || c.column != column) {
      std::abort();
    }
    if (!c.number && !std::isnan(c.value)) std::abort();
    row = c.row;
    column = c.column + 1;
    cells++;
  });
  if (r.problem == CsvProblem::TooLong) std::abort();  // memory has no byte limit
  if (r.ok()) {
    // A whole table: every record has the first one's cells.
    if (cells != r.rows * r.columns) std::abort();
  }
  // A cell takes a comma, a line end or the end of the data.
  if (cells > 2 * size + 1) std::abort();
  if (r.problem != CsvProblem::None && (r.line == 0 || r.line > size + 1)) std::abort();
  return 0;
}
