// The element-entry dialogs "COLM", "COLP" and "COLV" and their shared procedure
// COLDLGPROC. Their texts are resources (resources/dialogs.txt).
#pragma once

#include <string>
#include <string_view>

enum class EntryDialog { Matrix, Polynomial, Vector };

inline constexpr int kMaxEntryTextLength = 399;  // dtext is 400 bytes with its terminator
inline constexpr int kEntryFieldId = 101;

// The dialog resource of each kind: "COLM", "COLP", "COLV".
const char* EntryDialogName(EntryDialog which);

// COLDLGPROC on OK: the text handed back through dtext, at most 399 characters.
std::string ColOk(std::string_view fieldText);
