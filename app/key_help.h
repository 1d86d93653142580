// Keyword help: the help window at the topic of the current input line's keyword.
#pragma once

#include <string>

inline constexpr int kMaxKeywordLength = 100;

// The keyword of a line: its first character and those after it up to a
// blank, "=" or the end; leading blanks are not skipped.
std::string KeywordOf(const std::string& line);
void DoKeyHelp();
