// Worksheet ranges as readlotus takes them: two opposite corners such as a7..d9.
#include "lotus/lotus_range.h"

#include <utility>

#include "engine/line_scan.h"

namespace {

int letterValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c >= 'a' && c <= 'z') return c - 'a' + 1;
  return 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one digit of the given base to value, holding it at kMaxRangeIndex.
long appendDigit(long value, long base, long digit) {
  if (value > (kMaxRangeIndex - digit) / base) return kMaxRangeIndex;
  return value * base + digit;
}

// Reference -> Letter { Letter } { ' ' } Digit { Digit }
bool readReference(const char** text, long& column, long& row) {
  const char* p = *text;
  long letters = 0;
  if (letterValue(*p) == 0) return false;
  for (; letterValue(*p) != 0; p++) letters = appendDigit(letters, 26, letterValue(*p));
  SkipSpaces(&p);
  if (!isDigit(*p)) return false;
  long number = 0;
  for (; isDigit(*p); p++) number = appendDigit(number, 10, *p - '0');
  column = letters - 1;
  row = number - 1;
  *text = p;
  return true;
}

}  // namespace

bool ParseLotusRange(const char* text, LotusRange& range) {
  const char* p = text;
  LotusRange r{};
  if (!readReference(&p, r.firstColumn, r.firstRow)) return false;
  SkipSpaces(&p);
  if (*p != '.') return false;
  while (*p == '.') p++;
  SkipSpaces(&p);
  if (!readReference(&p, r.lastColumn, r.lastRow)) return false;
  if (r.firstColumn > r.lastColumn) std::swap(r.firstColumn, r.lastColumn);
  if (r.firstRow > r.lastRow) std::swap(r.firstRow, r.lastRow);
  range = r;
  return true;
}
