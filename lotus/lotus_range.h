// Worksheet ranges as readlotus takes them: two opposite corners such as a7..d9.
#pragma once

// A rectangle of cells, 0-based (column A and row 1 are 0), first <= last.
struct LotusRange {
  long firstColumn;
  long firstRow;
  long lastColumn;
  long lastRow;
};

// Column letters and row digits beyond this index are read as this index. No
// cell lies that far out (cell coordinates are signed 16-bit), and such a range
// is refused by its size anyway; the cap only keeps the arithmetic in range.
inline constexpr long kMaxRangeIndex = 1000000000L;

// Range -> Reference { ' ' } '.' { '.' } { ' ' } Reference   text after it is ignored
// Reference -> Letter { Letter } { ' ' } Digit { Digit }     letters of either case
// Columns are base-26 numbers with A = 1 ... Z = 26, less 1 (AA is 26); the row
// index is the row number less 1. The corners may be given in any order: the
// result is ordered. False when a reference lacks letters or digits, or no dot
// stands between the references.
bool ParseLotusRange(const char* text, LotusRange& range);
