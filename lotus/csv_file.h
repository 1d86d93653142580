// CSV worksheets (RFC 4180 text) as readcsv reads them: cells separated by
// commas, records ended by CR LF or LF, cells optionally in double quotes
// (with "" for a quote inside, and commas and line ends taken as text).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "lotus/lotus_file.h"

// Bytes read from one CSV file are limited as a worksheet's are, so a device
// or an endless stream given as a file name cannot hold the statement.
inline constexpr std::size_t kMaxCsvBytes = kMaxWorksheetBytes;

// Longer cell texts are never numbers (no digit of them is looked at).
inline constexpr std::size_t kMaxCsvNumberText = 1024;

// One cell, 0-based: row 0 is the file's first record, column 0 its first cell.
// `value` is NaN and `number` false when the cell holds no number (it is
// empty or holds text).
struct CsvCell {
  std::size_t row;
  std::size_t column;
  double value;
  bool number;
};

enum class CsvProblem {
  None,
  OpenQuote,       // a quoted cell is not closed before the end of the file
  TextAfterQuote,  // something other than a comma or a line end follows a closing quote
  RaggedRow,       // a record has another number of cells than the first
  TooLong,         // the byte limit of a file was reached
};

// How a read ended. Lines count from 1, as an editor shows the file.
struct CsvResult {
  CsvProblem problem = CsvProblem::None;
  unsigned long line = 0;       // where the problem is: the quote, or the ragged record's start
  std::size_t cells = 0;        // RaggedRow: the cells of that record
  unsigned long firstLine = 0;  // RaggedRow: where the first record starts
  std::size_t columns = 0;      // the cells of each record (of the first record)
  std::size_t rows = 0;         // records read (all of them when the read succeeded)
  bool ok() const { return problem == CsvProblem::None; }
};

// The whole text is a number: optional blanks (spaces, tabs), an optional
// sign, digits with an optional point and exponent, or inf, infinity or nan
// in any case, and optional blanks. Numbers beyond the double range read as
// infinity, those below it as zero, with their sign.
bool ParseCsvNumber(std::string_view text, double& value);

// Reads the records of `in` and hands each cell to `cell`, in file order,
// until the end of the data or the first problem (a caller drops what it was
// handed when the read fails). Empty lines at the end of the file are no
// records (the final line end is optional); an empty line before another
// record is a record of one empty cell. Blanks after a closing quote are
// passed over, and so is a UTF-8 byte order mark at the start. A quote
// inside a cell that does not start with one is text.
CsvResult ReadCsvCells(WorksheetInput& in, const std::function<void(const CsvCell&)>& cell);
