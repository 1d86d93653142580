// The character scanner shared by the evaluator and the expression compiler.
#include "engine/expression_scanner.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/functions.h"
#include "engine/limits.h"

namespace {

// Candidate functions by first letter, each list in table order.
struct FunctionIndex {
  // Each row is a list ended by -1, so it has one slot more than there are functions.
  signed char first[26][kFunctionCount + 1];
  FunctionIndex() {
    for (auto& row : first) row[0] = -1;
    int count[26] = {};
    for (int i = 0; i < kFunctionCount; i++) {
      // Each table name must begin with a to z, since its first letter picks the row.
      int c = Standardfunctionnames[i][0] - 'a';
      first[c][count[c]++] = static_cast<signed char>(i);
      first[c][count[c]] = -1;
    }
  }
};
const FunctionIndex functionIndex;

// Decimal conversion of a scanned number text: the longest valid prefix counts.
double convertNumber(const char* buf, int n) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(buf, buf + n, v);
  if (ec == std::errc::result_out_of_range) {
    // On an out-of-range result from_chars leaves v alone, so the exponent's sign decides: 1e-999
    // gives 0, 1e999 gives HUGE_VAL. strstr needs the NUL that ScanNumber puts at buf[n].
    bool negExp = std::strstr(buf, "e-") || std::strstr(buf, "E-");
    return negExp ? 0.0 : HUGE_VAL;
  }
  if (ec != std::errc()) return 0;
  return v;
}

}  // namespace

Scanner StartScan(const char* text, int len) {
  Scanner s{text, len, -1, '\0', 0, false};
  // NextCh steps before it reads, so starting at 0 instead of -1 makes index 1 the first character
  // looked at.
  if (text[0] == '+') s.pos = 0;  // a leading plus sign is skipped
  NextCh(s);
  return s;
}

void NextCh(Scanner& s) {
  do {
    // The position stops at len + 1, so further calls at the end keep giving NUL.
    if (s.pos <= s.len) s.pos++;
    s.ch = s.pos > s.len ? '\0' : s.text[s.pos];
  } while (s.ch == ' ');
}

int matchFunction(const Scanner& s) {
  if (s.ch < 'a' || s.ch > 'z') return -1;
  for (const signed char* i = functionIndex.first[s.ch - 'a']; *i >= 0; i++) {
    const char* name = Standardfunctionnames[static_cast<int>(*i)];
    // The raw text is compared, so a blank inside a name prevents a match. Where one name begins
    // another, the earlier table entry wins.
    if (std::strncmp(s.text + s.pos, name, std::strlen(name)) == 0) return *i;
  }
  return -1;
}

double ScanNumber(Scanner& s) {
  char buf[kMaxNumberText + 1];
  int n = 0;
  int p = s.pos;
  auto take = [&](char c) {
    if (n < kMaxNumberText) {
      buf[n++] = c;
      return true;
    }
    return false;
  };
  take(s.text[p++]);
  while (isnum(s.text[p]) && take(s.text[p])) p++;
  // Once the buffer is full take refuses, and the scan ends at the first character not taken.
  if (s.text[p] == '.' && take('.')) {
    p++;
    while (isnum(s.text[p]) && take(s.text[p])) p++;
  }
  if ((s.text[p] == 'E' || s.text[p] == 'e') && take(s.text[p])) {
    p++;
    while (s.text[p] == ' ') p++;
    // The character after the exponent mark is taken unchecked (normally the sign).
    if (s.text[p] != '\0' && take(s.text[p])) p++;
    while (isnum(s.text[p]) && take(s.text[p])) p++;
  }
  buf[n] = '\0';
  // p is the first character not taken; stepping back lets NextCh land on it or skip blanks. For
  // "12 +" p is 2, and the scan ends on "+" at 3.
  s.pos = p - 1;
  NextCh(s);
  return convertNumber(buf, n);
}

std::string operandName(Scanner& s) {
  std::string name;
  if (s.ch != '\0') {
    name.push_back(s.ch);
    NextCh(s);
  }
  while (isNameChar(s.ch)) {
    // Characters beyond the limit are consumed but dropped, so long names that differ only there
    // are the same name.
    if (static_cast<int>(name.size()) < kMaxNameLength) name.push_back(s.ch);
    NextCh(s);
  }
  return name;
}

std::string variableName(Scanner& s) {
  std::string name;
  while (isNameChar(s.ch)) {
    if (static_cast<int>(name.size()) < kMaxNameLength) name.push_back(s.ch);
    NextCh(s);
  }
  return name;
}
