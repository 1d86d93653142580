// The element-entry dialogs by kind, and the OK rule they share.
#include "assistant/entry_dialogs.h"

const char* EntryDialogName(EntryDialog which) {
  switch (which) {
    case EntryDialog::Matrix: return "COLM";
    case EntryDialog::Polynomial: return "COLP";
    case EntryDialog::Vector: break;
  }
  return "COLV";
}

std::string ColOk(std::string_view fieldText) {
  return std::string(fieldText.substr(0, kMaxEntryTextLength));
}
