// The CSV statements readcsv and writecsv: the twins of readlotus and
// writelotus for comma-separated text, which every spreadsheet program reads
// and writes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <memory>
#include <string>
#include <vector>

#include "engine/file_replace.h"
#include "engine/host.h"
#include "engine/limits.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "lotus/csv_file.h"
#include "lotus/lotus_range.h"
#include "lotus/statement_operands.h"
#include "lotus/statements.h"

namespace {

// Cells kept from a file read whole: a matrix and a header row at most.
inline constexpr std::size_t kMaxKeptCells = 2 * static_cast<std::size_t>(kMaxBlockValues);

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A matrix of rows x columns can be made (the bounds of CreateMatrix).
bool matrixFits(long rows, long columns) {
  return rows >= 1 && columns >= 1 && rows <= kMaxBlockValues && columns <= kMaxBlockValues &&
         rows * columns <= kMaxBlockValues;
}

std::string cellsText(std::size_t n) { return std::to_string(n) + (n == 1 ? " cell" : " cells"); }

// The output line that says where a malformed file went wrong.
void reportProblem(const CsvResult& r) {
  std::string where = "Line " + std::to_string(r.line) + " of the CSV file";
  switch (r.problem) {
    case CsvProblem::OpenQuote:
      AppLine(OutStatus, where + ": the quote opened there is not closed.");
      break;
    case CsvProblem::TextAfterQuote:
      AppLine(OutStatus, where + ": text follows a closing quote.");
      break;
    case CsvProblem::RaggedRow:
      AppLine(OutStatus, where + " has " + cellsText(r.cells) + ", line " +
                             std::to_string(r.firstLine) + " has " + std::to_string(r.columns) +
                             ".");
      break;
    case CsvProblem::None:
    case CsvProblem::TooLong:
      break;
  }
}

unsigned errorOf(CsvProblem p) {
  switch (p) {
    case CsvProblem::OpenQuote:
    case CsvProblem::TextAfterQuote:
      return kErrCsvQuotes;
    case CsvProblem::RaggedRow:
      return kErrCsvRagged;
    case CsvProblem::TooLong:
      return kErrCsvTooLong;
    case CsvProblem::None:
      break;
  }
  return 0;
}

// The shortest text that reads back as the same double: its shortest
// digits (17 at most), plainly when that is no longer than the exponent form
// ("100", "0.001", "2.5"), otherwise in the exponent form ("1e+10", "1e-07").
// Infinities and NaN are "inf", "-inf", "nan" and "-nan".
std::string numberText(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The fewest digits that read back as the value, in the exponent form
  // d.ddde+XX (a printf conversion: not every C++ library converts doubles
  // with to_chars).
  char buffer[40];
  for (int precision = 0; precision <= 16; precision++) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    for (char* c = buffer; *c; c++)
      if (*c == ',') *c = '.';  // a decimal comma of the C library's locale
    double back = 0;
    const char* end = buffer + std::strlen(buffer);
    auto [ptr, ec] = std::from_chars(buffer, end, back);
    if (ec == std::errc() && ptr == end && back == value) break;
  }
  std::string scientific(buffer);
  const std::size_t e = scientific.find('e');
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; i++)
    if (scientific[i] != '.') digits += scientific[i];
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  const int n = static_cast<int>(digits.size());
  std::string plain = negative ? "-" : "";
  if (exponent < 0) {
    plain += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (n <= exponent + 1) {
    plain += digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
  } else {
    plain += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
             digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  return plain.size() <= scientific.size() ? plain : scientific;
}

// One row of the file: the elements separated by commas, ended by CR LF.
void appendRow(std::string& out, const VarStruct* v, unsigned row) {
  for (unsigned j = 1; j <= v->csize; j++) {
    if (j > 1) out += ',';
    out += numberText(GetMat(v, row, j));
  }
  out += "\r\n";
}

}  // namespace

// readcsv M,F[,R]: the cells of CSV file F into a new matrix M: all of them
// less a first row that holds no number (a header), or the cells of range R,
// counted as a spreadsheet shows the file (its first line is row 1). Cells
// that hold no number read as NaN, as do cells of R beyond the file. M is
// made only once the whole file has been read; after any error it is as it was.
void readcsv() {
  done = 1;
  const char* text = AfterKeyword(etext, 7);
  std::string matrixName = GetName(text);
  const char* fileText = PastComma(text);
  std::string fileName = GetName(fileText);
  const char* rangeText = PastComma(fileText);
  const bool ranged = *rangeText != '\0';
  LotusRange range{};
  if (ranged && !ParseLotusRange(rangeText, range)) {
    RaiseError(kErrLotusRange);
    return;
  }
  const long rangeRows = range.lastRow - range.firstRow + 1;
  const long rangeColumns = range.lastColumn - range.firstColumn + 1;
  if (ranged && !matrixFits(rangeRows, rangeColumns)) {
    RaiseError(kErrMatrixSize);
    return;
  }
  long long size = 0;
  std::unique_ptr<std::FILE, FileCloser> file(OpenForReading(fileName, size));
  if (!file) {
    RaiseError(kErrFileOpen);
    return;
  }
  if (size > static_cast<long long>(kMaxCsvBytes)) {
    RaiseError(kErrCsvTooLong);
    return;
  }
  AppLine(OutStatus, "");
  AppLine(OutStatus, "Importing a range from a CSV file.");

  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> values;
  bool firstRowHasNumber = false;
  bool tooMany = false;
  if (ranged) values.assign(static_cast<std::size_t>(rangeRows * rangeColumns), nan);
  WorksheetInput in(file.get(), kMaxCsvBytes);
  CsvResult result = ReadCsvCells(in, [&](const CsvCell& c) {
    if (ranged) {
      long row = static_cast<long>(c.row), column = static_cast<long>(c.column);
      if (row >= range.firstRow && row <= range.lastRow && column >= range.firstColumn &&
          column <= range.lastColumn)
        values[static_cast<std::size_t>((row - range.firstRow) * rangeColumns +
                                        (column - range.firstColumn))] = c.value;
      return;
    }
    if (c.row == 0 && c.number) firstRowHasNumber = true;
    if (values.size() < kMaxKeptCells)
      values.push_back(c.value);
    else
      tooMany = true;
  });
  file.reset();
  if (!result.ok()) {
    reportProblem(result);
    RaiseError(errorOf(result.problem));
    return;
  }

  VarStruct* m = nullptr;
  if (ranged) {
    m = CreateMatrix(matrixName, rangeRows, rangeColumns);
    if (!m) return;
    std::copy(values.begin(), values.end(), m->val.begin());
  } else {
    // A first row without a number is a header.
    const std::size_t skipped = result.rows > 0 && !firstRowHasNumber ? 1 : 0;
    const std::size_t rows = result.rows - skipped;
    const std::size_t columns = result.columns;
    if (rows == 0) {
      AppLine(OutStatus, "The CSV file holds no row of cells.");
      RaiseError(kErrMatrixSize);
      return;
    }
    const std::size_t most = static_cast<std::size_t>(kMaxBlockValues);
    if (tooMany || rows > most || columns > most || rows * columns > most) {
      AppLine(OutStatus, "The CSV file holds " + std::to_string(rows) + " x " +
                             std::to_string(columns) + " cells; a matrix holds at most " +
                             std::to_string(kMaxBlockValues) + ".");
      RaiseError(kErrMatrixSize);
      return;
    }
    m = CreateMatrix(matrixName, static_cast<long>(rows), static_cast<long>(columns));
    if (!m) return;
    std::copy(values.begin() + static_cast<std::ptrdiff_t>(skipped * columns), values.end(),
              m->val.begin());
  }
  AppLine(OutStatus, "Loaded matrix from a CSV file - OK.");
}

// writecsv M,F: variable M as a new CSV file F, one record per row and one
// cell per element; a vector or a polynomial is one column, a real one cell.
// F is the rest of the line after the comma, spaces and all. The file is
// written beside F and renamed over it once complete (engine/file_replace.h),
// so a failed write leaves an existing F as it was.
void writecsv() {
  done = 1;
  std::string replaced;
  if (!WriteMatrixFile(8,
                       [](FileReplacement& file, const VarStruct& v) {
                         std::string row;
                         for (unsigned i = 1; i <= v.rsize; i++) {
                           row.clear();
                           appendRow(row, &v, i);
                           if (!file.write(row)) break;
                         }
                       },
                       replaced))
    return;
  AppLine(OutStatus, "Saved matrix to a CSV file - OK.");
}
