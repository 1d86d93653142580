// The Programming Assistant: the instruction list PROG and the operand dialog INS.
// Everything it knows comes from the template table; this code only interprets
// the table's line codes. The window shows the dialogs; what each of their
// events does is here, so it runs and is tested without a display.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assistant/entry_dialogs.h"

inline constexpr int kMaxCaptionLength = 99;   // instr is a 100-byte text
inline constexpr int kMaxDialogLines = 30;     // statics 101 to 130 of INS
inline constexpr int kMaxPrompts = 9;          // edit fields 201 to 209 of INS
inline constexpr int kMaxFieldTextLength = 198;
// An entry loop inserts one line per entry; a variable holds no more values than this.
inline constexpr int kMaxEntryLoopLines = 8191;

inline constexpr int kListBoxId = 101;
inline constexpr int kFirstStaticId = 101;
inline constexpr int kFirstFieldId = 201;
inline constexpr int kHelpButtonId = 998;

extern std::string instr;  // the caption chosen in the list
extern int snum;           // id of the next template line to read

extern const char* const kProgCaption;      // "Programming Assistant"
extern const char* const kProgPrompt;       // "Please select the instruction to add:"
extern const char* const kInsCaption;       // "Adding Instruction"
extern const char* const kProgHelpCaption;  // "Help"
extern const char* const kProgHelpText;

// A control's place in dialog units.
struct DialogRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const DialogRect&) const = default;
};

struct InsStatic {
  DialogRect place;
  std::string text;
  bool prompt = false;  // an entry field follows the text
};

// The operand dialog as laid out for one template: statics take ids 101, 102, ...
// in order, edit fields 201, 202, ...; the rest are destroyed.
struct InsLayout {
  std::vector<InsStatic> statics;
  std::vector<DialogRect> fields;
  DialogRect ok, cancel, help;
  int width = 0, height = 0;  // of the dialog, dialog units
};

// What the assistant asks of the window. The window implements it with real
// dialogs; tests script it.
class AssistantDialogs {
 public:
  virtual ~AssistantDialogs() = default;
  // Runs INS modally until it closes. Its events are InsInit, InsHelp and InsOk.
  virtual void runOperandDialog() = 0;
  // Runs an element-entry dialog modally, owned by INS; the text its OK hands
  // back (ColOk), or empty when it was closed otherwise.
  virtual std::string runEntryDialog(EntryDialog which) = 0;
  // Opens the help with a keyword search.
  virtual void showHelpKeyword(const std::string& keyword) = 0;
  // A message box with an information icon.
  virtual void showInformation(const std::string& caption, const std::string& text) = 0;
  // Lines went into the input buffer: the window shows them now, while the
  // dialogs stay open.
  virtual void linesInserted() {}
};

// The order of a sorted list box: letters compared without regard to case.
bool ListBoxLess(const std::string& a, const std::string& b);

// PROGDLGPROC. Initialisation: the captions of all templates, in list order.
std::vector<std::string> ProgInit();
// A double click on a list entry: the caption becomes instr and INS runs.
// The list stays open.
void ProgDoubleClick(const std::string& caption, AssistantDialogs& ui);
// OK: the selected entry, if any, as a double click; the list then closes.
void ProgOk(const std::optional<std::string>& selected, AssistantDialogs& ui);
void ProgHelp(AssistantDialogs& ui);

// Runs INS as a modal dialog owned by `owner`.
void ProgIn(AssistantDialogs& owner);

// INSDLGPROC. Initialisation: finds the template of instr and lays the dialog
// out from its dialog lines; afterwards snum is the first line after W.
InsLayout InsInit();
// The statement keyword of the template's first output line, for the Help
// button; reads without moving snum.
std::string InsHelpKeyword();
void InsHelp(AssistantDialogs& ui);
// OK: inserts the output lines into the input buffer before its current line,
// with fields[0] as entry A, fields[1] as B, ...; runs the entry loops.
void InsOk(const std::vector<std::string>& fields, AssistantDialogs& ui);

// Dialog units to pixels for a dialog font whose average character is baseX
// pixels wide and baseY pixels high.
DialogRect DialogUnitsToPixels(const DialogRect& units, int baseX, int baseY);
// Top-left corner that centres a width x height window on the desktop,
// never above the desktop's top edge.
struct ScreenPoint {
  int x, y;
};
ScreenPoint CentreOnDesktop(int width, int height, int desktopWidth, int desktopHeight);
