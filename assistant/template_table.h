// The Programming Assistant's template table: numbered one-line entries, read one at a time.
#pragma once

#include <string>

inline constexpr int kTemplateNotesId = 1100;  // the notes on the codes; never processed
inline constexpr int kFirstTemplateId = 1113;  // the caption line of the first template
inline constexpr int kMaxTemplateLineLength = 99;
inline constexpr const char* kTableEndLine = "T$";

// The text of entry `id`, at most 99 characters. An id that holds no text, also
// one outside the table, reads as an empty line.
std::string TemplateLine(int id);
// One past the last entry of the table. Every walk over the table stops here,
// so a table without "T$" or without an "X" cannot run on for ever.
int TemplateTableEnd();
