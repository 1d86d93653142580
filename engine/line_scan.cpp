// Line scanning: blanks and keyword prefixes.
#include "engine/line_scan.h"

#include <cstring>

void SkipSpaces(const char** text) {
  while (**text == ' ') (*text)++;
}

int firstpart(const char* text, const char* prefix) {
  if (!text || !prefix) return 0;
  std::size_t n = std::strlen(prefix);
  return std::strncmp(text, prefix, n) == 0 ? 1 : 0;
}
