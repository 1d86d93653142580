// Line scanning: blanks and keyword prefixes.
#include "engine/line_scan.h"

#include <cstring>

void SkipSpaces(const char** text) {
  while (**text == ' ') (*text)++;
}

int firstpart(const char* text, const char* prefix) {
  if (!text || !prefix) return 0;
  // A shorter text differs from the prefix at its terminating NUL.
  while (*prefix)
    if (*text++ != *prefix++) return 0;
  return 1;
}
