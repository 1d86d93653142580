// The character scanner shared by the evaluator and the expression compiler.
#pragma once

#include <string>

#include "engine/run_state.h"

// Scanner state: the text, the position (starting at -1) and the current character.
struct Scanner {
  const char* text;
  int len;
  int pos;
  char ch;
  int depth;     // factors nested at the current point
  bool aborted;  // a nesting limit was hit: no further errors are raised

  // The raw character k places after the current position (0 past the end).
  char raw(int k) const {
    long p = static_cast<long>(pos) + k;
    return (p >= 0 && p <= len) ? text[p] : '\0';
  }
  void error(unsigned n) {
    if (aborted) return;
    errnum = n;
    errline = execline;
    errpos = static_cast<unsigned>(pos < 0 ? 0 : pos);
  }
};

// A scanner at the start of text (NUL-terminated, length len): a leading "+" is skipped.
Scanner StartScan(const char* text, int len);
// Advances one character, then over blanks.
void NextCh(Scanner& s);
inline bool isnum(char c) { return c >= '0' && c <= '9'; }
inline bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || isnum(c) || c == '_'; }
// The built-in function whose name begins the text at the position, or -1.
int matchFunction(const Scanner& s);
// Scans the number at the position (at most 35 characters) and converts it.
double ScanNumber(Scanner& s);
// Name of poly(, dpoly( and call(: the first character whatever it is, then a-z, 0-9, _.
std::string operandName(Scanner& s);
// A name of lowercase letters, digits and "_" (blanks may stand inside), cut to 19 characters.
std::string variableName(Scanner& s);
