// Line scanning used by the runner and every statement.
#pragma once

// Advances *text over blanks. A blank is the space character only; a tab is not skipped.
void SkipSpaces(const char** text);
// 1 when text begins with prefix (exact, case-sensitive), else 0.
int firstpart(const char* text, const char* prefix);
