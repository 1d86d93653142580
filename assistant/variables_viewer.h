// The active variables viewer VARS: the list, the selected variable's size and
// first element, and its elements as clipboard text.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct VarStruct;

inline constexpr int kVarsListId = 101;
inline constexpr int kVarsRowsId = 102;
inline constexpr int kVarsColumnsId = 103;
inline constexpr int kVarsElementId = 104;
inline constexpr int kVarsCopyId = 105;
inline constexpr int kVarsHelpId = 998;
// Room the clipboard block gives each element: 28 characters, a separator and spare.
inline constexpr unsigned long long kClipboardBytesPerElement = 34;

extern const char* const kVarsCaption;      // "Active Variables"
extern const char* const kVarsHelpCaption;  // "Help"
extern const char* const kVarsHelpText;
extern const char* const kVarsNoValue;      // "-", the fields before a selection

// What VARS asks of the window.
class VariablesDialogs {
 public:
  virtual ~VariablesDialogs() = default;
  // Puts plain text on the clipboard; false when the clipboard cannot be had.
  virtual bool setClipboardText(const std::string& text) = 0;
  virtual void showInformation(const std::string& caption, const std::string& text) = 0;
};

struct VariableSummary {
  std::string rows;     // "%d"
  std::string columns;  // "%d"
  std::string element;  // element [1][1], "%23.18g"
};

// VARSDLGPROC. Initialisation: every variable whose name does not begin with
// "$", in list order.
std::vector<std::string> VarsInit();
// Selection changed or double click; nothing when the name is no longer a
// variable. Reads the store without touching the error state.
std::optional<VariableSummary> VarsSelect(const std::string& name);
// Copy to Clipboard; nothing without a selection or when the variable is gone.
void VarsCopy(const std::optional<std::string>& selected, VariablesDialogs& ui);
void VarsHelp(VariablesDialogs& ui);

// The plain text of a variable: per row its elements in "%28.20g", separated
// by one blank, the row ended by a line feed.
std::string ClipboardText(const VarStruct& v);
