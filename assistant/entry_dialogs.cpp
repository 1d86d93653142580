// Texts of the element-entry dialogs and the OK rule they share.
#include "assistant/entry_dialogs.h"

namespace {

const EntryDialogResource kColm = {
    "COLM",
    "Enter Matrix Rows",
    {"Please enter the rows of the matrix one at a time.", "Separate elements using a semicolon.",
     "For the matrix", "1    2   3", "4 (x+2) 6", "You would enter", "1;2;3", "and then",
     "4;x+2;6", "Simply press Enter when there are no more rows."}};

const EntryDialogResource kColp = {
    "COLP",
    "Enter Polynomial Coefficients",
    {"Please enter the coefficients of the polynomial one at a time.",
     "Start with the constant term. For", "2x*x-3", "You would enter", "-3", "0", "2",
     "Simply press Enter when there are no more coefficients.", nullptr, nullptr}};

const EntryDialogResource kColv = {
    "COLV",
    "Enter Vector Elements",
    {"Please enter the elements of the vector one at a time.",
     "Simply press Enter when there are no more elements.", nullptr, nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr}};

}  // namespace

const EntryDialogResource& EntryDialogFor(EntryDialog which) {
  switch (which) {
    case EntryDialog::Matrix: return kColm;
    case EntryDialog::Polynomial: return kColp;
    case EntryDialog::Vector: break;
  }
  return kColv;
}

std::string ColOk(std::string_view fieldText) {
  return std::string(fieldText.substr(0, kMaxEntryTextLength));
}
