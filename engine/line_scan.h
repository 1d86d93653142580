// Line scanning used by the runner and every statement.
#pragma once

// Advances *text over blanks. A blank is the space character only; a tab is not skipped.
inline void SkipSpaces(const char** text) {
  while (**text == ' ') (*text)++;
}

// 1 when text begins with prefix (exact, case-sensitive), else 0.
inline int firstpart(const char* text, const char* prefix) {
  if (!text || !prefix) return 0;
  // A shorter text differs from the prefix at its terminating NUL.
  while (*prefix)
    if (*text++ != *prefix++) return 0;
  return 1;
}
