// The element-entry dialogs "COLM", "COLP" and "COLV" and their shared procedure COLDLGPROC.
#pragma once

#include <array>
#include <string>
#include <string_view>

enum class EntryDialog { Matrix, Polynomial, Vector };

inline constexpr int kMaxEntryTextLength = 399;  // dtext is 400 bytes with its terminator
inline constexpr int kEntryFieldId = 101;

struct EntryDialogResource {
  const char* name;
  const char* caption;
  std::array<const char*, 10> lines;  // the explanatory texts, unused slots null
};

const EntryDialogResource& EntryDialogFor(EntryDialog which);

// COLDLGPROC on OK: the text handed back through dtext, at most 399 characters.
std::string ColOk(std::string_view fieldText);
