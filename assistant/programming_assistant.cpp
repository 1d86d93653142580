// The instruction list, the operand dialog and the interpreter of the template codes.
#include "assistant/programming_assistant.h"

#include <algorithm>
#include <cctype>

#include "assistant/template_table.h"
#include "engine/text_buffer.h"

// Lists the instruction templates, lays out a dialog for the operands of the chosen one and writes
// the resulting program lines into the input buffer. The first character of a template line is its
// code and the rest its text. The chosen caption travels in instr; InsInit looks it up and leaves
// snum on the first program line, after the W line. InsInit must therefore run before
// InsHelpKeyword, which reads that line, and before InsOk, which moves snum on to the end of the
// template.
std::string instr;
int snum = kFirstTemplateId;

const char* const kProgCaption = "Programming Assistant";
const char* const kProgPrompt = "Please select the instruction to add:";
const char* const kInsCaption = "Adding Instruction";
const char* const kProgHelpCaption = "Help";
const char* const kProgHelpText =
    "Use this dialog box to easily write simple program instructions.\n\nThere are four ways to "
    "get help on a specific command:\n\n- Select Help from the main menu,\n- Load the example "
    "file named after the command,\n- Press the Help button in die dialog box for the "
    "command,\n- Move to the line in the input editor containing the command en press Ctrl F1.";

namespace {

// Layout of INS, dialog units.
constexpr int kStaticX = 5, kStaticWidth = 188, kStaticHeight = 8;
constexpr int kFieldX = 11, kFieldWidth = 177, kFieldHeight = 12;
constexpr int kButtonWidth = 50, kButtonHeight = 14;
constexpr int kOkX = 11, kCancelX = 74, kHelpX = 137;
constexpr int kDialogWidth = 199, kDialogExtraHeight = 36;

char code(const std::string& line) { return line.empty() ? '\0' : line[0]; }
std::string text(const std::string& line) { return line.empty() ? line : line.substr(1); }

// The id is tested first, so TemplateLine is not asked for a line past the end of the table.
bool isTableEnd(int id) { return id >= TemplateTableEnd() || TemplateLine(id) == kTableEndLine; }

// The element-entry dialog chosen by the second character of a ":" line.
EntryDialog entryDialogOf(const std::string& line) {
  std::string t = text(line);
  if (!t.empty() && t[0] == 'm') return EntryDialog::Matrix;
  if (!t.empty() && t[0] == 'v') return EntryDialog::Vector;
  return EntryDialog::Polynomial;
}

// A template line with each field letter A .. I replaced by that field's text.
void processLine(const std::string& line, const std::vector<std::string>& fields) {
  std::string statement;
  for (char c : text(line)) {
    if (c >= 'A' && c <= 'I') {
      std::size_t field = static_cast<std::size_t>(c - 'A');
      if (field < fields.size())
        statement += std::string_view(fields[field]).substr(0, kMaxFieldTextLength);
    } else {
      statement += c;
    }
  }
  InsertLine(InStatus, statement);
}

void entryLoop(EntryDialog which, AssistantDialogs& ui) {
  std::string dtext;
  int lines = 0;
  do {
    // An empty answer ends the loop and inserts nothing. Otherwise at most kMaxEntryLoopLines
    // lines are written, each with ":" in front.
    dtext = ColOk(ui.runEntryDialog(which));
    if (!dtext.empty()) {
      InsertLine(InStatus, ":" + dtext);
      ui.linesInserted();
    }
  } while (!dtext.empty() && ++lines < kMaxEntryLoopLines);
}

}  // namespace

// Compares without regard to case, then puts the shorter text first, then compares the bytes. The
// last step gives texts that differ only in case a fixed order: "Abs" comes before "abs".
bool ListBoxLess(const std::string& a, const std::string& b) {
  auto lower = [](unsigned char c) { return std::tolower(c); };
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; i++) {
    int ca = lower(static_cast<unsigned char>(a[i]));
    int cb = lower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Only the captions are returned, not their ids, so InsInit has to find the template again by its
// text. Of two equal captions it takes the first in the table.
std::vector<std::string> ProgInit() {
  std::vector<std::string> captions;
  for (int id = kFirstTemplateId; !isTableEnd(id); id++) {
    std::string line = TemplateLine(id);
    if (code(line) == 'T') captions.push_back(text(line));
  }
  std::stable_sort(captions.begin(), captions.end(), ListBoxLess);
  return captions;
}

void ProgDoubleClick(const std::string& caption, AssistantDialogs& ui) {
  instr = caption.substr(0, kMaxCaptionLength);
  ProgIn(ui);
}

void ProgOk(const std::optional<std::string>& selected, AssistantDialogs& ui) {
  if (selected) ProgDoubleClick(*selected, ui);
}

void ProgHelp(AssistantDialogs& ui) { ui.showInformation(kProgHelpCaption, kProgHelpText); }

void ProgIn(AssistantDialogs& owner) { owner.runOperandDialog(); }

InsLayout InsInit() {
  snum = kFirstTemplateId;
  while (!isTableEnd(snum)) {
    // The increment leaves snum on the line after the caption. If no caption matches, snum ends at
    // the table end and the layout holds only the buttons.
    std::string line = TemplateLine(snum++);
    if (code(line) == 'T' && text(line) == instr) break;
  }
  InsLayout layout;
  int y = 1;
  for (; !isTableEnd(snum); snum++) {
    std::string line = TemplateLine(snum);
    char c = code(line);
    if (c == 'W') {
      snum++;
      break;
    }
    if (c == 'X' || c == 'T') break;  // a template without W: nothing to lay out
    // Lines over the limit are skipped rather than ending the loop, because snum still has to
    // reach the W line.
    if (static_cast<int>(layout.statics.size()) == kMaxDialogLines) continue;
    bool prompt = c != 'S';
    if (prompt && static_cast<int>(layout.fields.size()) == kMaxPrompts) continue;
    layout.statics.push_back({{kStaticX, y, kStaticWidth, kStaticHeight}, text(line), prompt});
    y += kStaticHeight;
    // A first prompt has its text at y 1 and its field at 1 + 8 + 1 = 10, so the next line starts
    // at 23. If that was all, the buttons stand at 25 and the height is 61.
    if (prompt) {
      y += 1;
      layout.fields.push_back({kFieldX, y, kFieldWidth, kFieldHeight});
      y += kFieldHeight + 1;
    }
  }
  y += 2;
  layout.ok = {kOkX, y, kButtonWidth, kButtonHeight};
  layout.cancel = {kCancelX, y, kButtonWidth, kButtonHeight};
  layout.help = {kHelpX, y, kButtonWidth, kButtonHeight};
  layout.width = kDialogWidth;
  layout.height = y + kDialogExtraHeight;
  return layout;
}

std::string InsHelpKeyword() {
  std::string keyword = text(TemplateLine(snum));
  keyword = keyword.substr(0, keyword.find(' '));
  if (!keyword.empty() && keyword[0] == '/') keyword = keyword.substr(0, 2);
  else if (!keyword.empty() && keyword[0] == '?') keyword = "?";
  else if (!keyword.empty() && keyword[0] == ';') keyword = "//";
  // The first word "A=B" leads to "assign", as its second character is "=". A longer name before
  // the sign, as in "AB=C", falls through to "tolerances", so this test must come first.
  if (keyword.size() > 1 && keyword[1] == '=') return "assign";
  if (keyword.find('=') != std::string::npos) return "tolerances";
  return keyword;
}

void InsHelp(AssistantDialogs& ui) { ui.showHelpKeyword(InsHelpKeyword()); }

// The input buffer takes the lines (InsertLine) whatever keepoutput a run left.
void InsOk(const std::vector<std::string>& fields, AssistantDialogs& ui) {
  for (; !isTableEnd(snum); snum++) {
    std::string line = TemplateLine(snum);
    char c = code(line);
    if (c == 'X' || c == 'T') break;
    if (c == 'I') InsertLine(InStatus, text(line));
    else if (c == 'P') processLine(line, fields);
    else if (c == ':') entryLoop(entryDialogOf(line), ui);
  }
  ui.linesInserted();
}

// Multiplying before dividing keeps the precision: a width of 199 with baseX 7 gives 1393 / 4 =
// 348, while dividing first would give 343.
DialogRect DialogUnitsToPixels(const DialogRect& u, int baseX, int baseY) {
  return {u.x * baseX / 4, u.y * baseY / 8, u.width * baseX / 4, u.height * baseY / 8};
}

ScreenPoint CentreOnDesktop(int width, int height, int desktopWidth, int desktopHeight) {
  // A window taller than the desktop starts at 0, so its top edge stays visible: height 900 on 768
  // would otherwise give -66.
  return {(desktopWidth - width) / 2, std::max(0, (desktopHeight - height) / 2)};
}
