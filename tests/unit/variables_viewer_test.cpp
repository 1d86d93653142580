// The active variables viewer: the list, the selection fields and the clipboard text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/variables_viewer.h"
#include "engine/errors.h"
#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "tests/support/run_program.h"

namespace {

// Stands in for the real dialogs and keeps what the viewer hands over. With clipboardAvailable
// false, setClipboardText refuses before storing, so clipboard holds only the texts that were
// accepted.
class RecordingDialogs final : public VariablesDialogs {
 public:
  std::vector<std::string> clipboard;
  std::vector<std::string> information;
  bool clipboardAvailable = true;
  bool setClipboardText(const std::string& text) override {
    if (!clipboardAvailable) return false;
    clipboard.push_back(text);
    return true;
  }
  void showInformation(const std::string& caption, const std::string& text) override {
    information.push_back(caption + "|" + text);
  }
};

}  // namespace

TEST(VariablesViewer, AtStartOnlyEAndPi) {
  ResetEngine();
  EXPECT_EQ(VarsInit(), (std::vector<std::string>{"e", "pi"}));
}

TEST(VariablesViewer, InternalNamesAreNotListed) {
  ResetEngine();
  RunProgram("b=1\nAlpha=2\nzeta=3\n");
  CreateMatrix("$1", 2, 2);
  // The store itself runs newest first, with zeta ahead of Alpha and b. The viewer returns the
  // names in alphabetical order and leaves out "$1", though that matrix exists.
  EXPECT_EQ(VarsInit(), (std::vector<std::string>{"Alpha", "b", "e", "pi", "zeta"}));
}

TEST(VariablesViewer, SelectionShowsSizeAndFirstElement) {
  struct Case {
    const char* program;
    const char* name;
    const char* rows;
    const char* columns;
    const char* element;
  };
  // The element field is 23 characters wide and shows up to 18 significant digits, which is why
  // 0.1 appears with a trailing 6. For a vector or matrix it is the first element, such as -1.5
  // for v.
  const Case kCases[] = {
      {"x=2\n", "x", "1", "1", "                      2"},
      {"makemat m\n:rows 2\n:cols 3\nm[1][1]=0.1\n", "m", "2", "3", "   0.100000000000000006"},
      {"defvect v\n:size 4\n:-1.5\n:2\n:3\n:4\n", "v", "4", "1", "                   -1.5"},
      {"", "pi", "1", "1", "    3.14159265358979312"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetEngine();
    RunProgram(c.program);
    auto s = VarsSelect(c.name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rows, c.rows);
    EXPECT_EQ(s->columns, c.columns);
    EXPECT_EQ(s->element, c.element);
    EXPECT_EQ(s->element.size(), 23u);
  }
}

TEST(VariablesViewer, SelectingAMissingNameLeavesTheErrorState) {
  ResetEngine();
  // An error left by a program must survive a failed selection. Code 6 is also what a failed
  // FindVect sets, so the second half starts from 0 to show that the selection does not raise it
  // itself.
  errnum = kErrUnknownVariable;
  errline = 4;
  EXPECT_FALSE(VarsSelect("gone"));
  EXPECT_EQ(errnum, 6u);
  EXPECT_EQ(errline, 4u);
  errnum = 0;
  EXPECT_FALSE(VarsSelect("gone"));
  EXPECT_EQ(errnum, 0u);
}

TEST(VariablesViewer, ClipboardTextOfARealAVectorAndAMatrix) {
  ResetEngine();
  RunProgram(
      "r=2\n"
      "defvect v\n:size 3\n:1\n:-2.5\n:1e-300\n"
      "defmat m\n:rows 2\n:cols 3\n:1;2;3\n:4;5;6\n");
  RecordingDialogs ui;
  VarsCopy(std::string("r"), ui);
  VarsCopy(std::string("v"), ui);
  VarsCopy(std::string("m"), ui);
  ASSERT_EQ(ui.clipboard.size(), 3u);
  // Copied numbers use the 28-character field of pnum, not the 23 characters of the selection.
  // Each vector element gets its own line.
  EXPECT_EQ(ui.clipboard[0], std::string(27, ' ') + "2\n");
  EXPECT_EQ(ui.clipboard[1], std::string(27, ' ') + "1\n" + std::string(24, ' ') + "-2.5\n" +
                                 "  1.0000000000000000251e-300\n");
  auto field = [](const char* digit) { return std::string(27, ' ') + digit; };
  // A matrix row becomes one line, its fields joined by a single space, and the last row ends with
  // a newline too.
  EXPECT_EQ(ui.clipboard[2], field("1") + " " + field("2") + " " + field("3") + "\n" + field("4") +
                                 " " + field("5") + " " + field("6") + "\n");
  EXPECT_EQ(ui.clipboard[2].find('\r'), std::string::npos);
}

TEST(VariablesViewer, ClipboardKeepsTwentyDigits) {
  ResetEngine();
  RunProgram("t=1/3\n");
  RecordingDialogs ui;
  VarsCopy(std::string("t"), ui);
  ASSERT_EQ(ui.clipboard.size(), 1u);
  // Twenty digits after the point, two more characters for "0." and six spaces fill the 28.
  EXPECT_EQ(ui.clipboard[0], "      0.33333333333333331483\n");
}

TEST(VariablesViewer, CopyNeedsASelectedVariable) {
  ResetEngine();
  RecordingDialogs ui;
  // No selection and a name that is not in the store are both ignored quietly.
  VarsCopy(std::nullopt, ui);
  VarsCopy(std::string("gone"), ui);
  EXPECT_TRUE(ui.clipboard.empty());
  ui.clipboardAvailable = false;
  VarsCopy(std::string("pi"), ui);  // nothing is copied and nothing is reported
  EXPECT_TRUE(ui.information.empty());
}

TEST(VariablesViewer, HelpExplainsCopying) {
  RecordingDialogs ui;
  VarsHelp(ui);
  ASSERT_EQ(ui.information.size(), 1u);
  // rfind with start position 0 can match only at the very beginning, so this is a prefix test and
  // the rest of the help text may change.
  EXPECT_EQ(ui.information[0].rfind("Help|Select the variable you want to copy", 0), 0u);
}
