// The runner through a scripted host: dialogs, stop requests and reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/dispatch.h"
#include "engine/errors.h"
#include "engine/host.h"
#include "engine/limits.h"
#include "engine/run_state.h"
#include "engine/statements.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "tests/support/run_program.h"

namespace {

// Plays the user for the runner. A test fills answers and pauses before RunProgram, the overrides
// take entries from the front as the program asks for them, and what the program showed is
// recorded for the checks afterwards.
class ScriptedHost final : public Host {
 public:
  std::deque<std::string> answers;  // a missing answer means Cancel
  std::deque<bool> pauses;          // true = continue
  std::vector<std::string> prompts, messages;
  int beeps = 0, shows = 0;

  bool readValue(const std::string& prompt, std::string& answer) override {
    prompts.push_back(prompt);
    // The prompt is recorded before this return, so a cancelled dialog still counts in prompts,
    // and answer stays untouched.
    if (answers.empty()) return false;
    answer = answers.front();
    answers.pop_front();
    return true;
  }
  bool pauseProgram() override {
    // An empty script means continue, so only tests about stopping have to fill pauses.
    bool go = pauses.empty() || pauses.front();
    if (!pauses.empty()) pauses.pop_front();
    return go;
  }
  void messageBox(const std::string& caption, const std::string& text, MessageIcon) override {
    messages.push_back(caption + "|" + text);
  }
  void beep() override { beeps++; }
  void showOutput() override { shows++; }
  void bufferChanged(bool) override {}
  Canvas& beginGraph() override { return host().beginGraph(); }
  void graphWait() override {}
};

// Gives each test a freshly reset engine and its own scripted host, whose records start empty.
class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    SetHost(&fake);
  }
  // The engine was given the address of fake, a member of this fixture, so it has to be detached
  // before the fixture is destroyed.
  void TearDown() override { SetHost(nullptr); }
  ScriptedHost fake;
};

TEST_F(Runner, PauseCancelStopsWithTheLineOfThePause) {
  fake.pauses = {true, false};
  auto out = RunProgram("?1\npause\n?2\nx=1\naskstop\n?3\n");
  EXPECT_EQ(errnum, 11u);
  EXPECT_EQ(errline, 5u);
  EXPECT_EQ(OutputText(), std::string(27, ' ') + "1\n" + std::string(27, ' ') +
                              "2\nProgram ended with the following message:\n"
                              "User terminated program execution.\nThe line number was:\n     5\n\n");
}

TEST_F(Runner, PauseInsideSubroutineReportsThePauseLine) {
  fake.pauses = {false};
  RunProgram("call s\nstop\nlabel s\npause\nreturn\n");
  EXPECT_EQ(errnum, 11u);
  EXPECT_EQ(errline, 4u);
}

TEST_F(Runner, ReadvaluePromptsAndCancel) {
  // One answer serves two readvalue statements: the first evaluates the text 2*pi as an
  // expression, the second finds the queue empty and is cancelled with error 32. The text set by
  // readtext serves one read only, so the second prompt is the default one.
  fake.answers = {"2*pi"};
  RunProgram("readtext Width:\nreadvalue r\nreadvalue q\n");
  EXPECT_EQ(fake.prompts, (std::vector<std::string>{"Width:", "Please enter a value:"}));
  EXPECT_EQ(errnum, 32u);
  double r = 0;
  ASSERT_TRUE(GetSimpleVar("r", r));
  EXPECT_EQ(r, 6.283185307179586);
}

TEST_F(Runner, PromptIsResetAtEveryRun) {
  fake.answers = {"1"};
  // No readvalue uses this prompt up, so it would show in the second run if it were kept between
  // runs.
  RunProgram("readtext Old prompt\n");
  RunProgram("readvalue x\n");
  EXPECT_EQ(fake.prompts, (std::vector<std::string>{"Please enter a value:"}));
}

TEST_F(Runner, PromptIsCutTo99Characters) {
  fake.answers = {"1"};
  RunProgram("readtext " + std::string(150, 'p') + "\nreadvalue x\n");
  ASSERT_EQ(fake.prompts.size(), 1u);
  EXPECT_EQ(fake.prompts[0], std::string(99, 'p'));
}

TEST_F(Runner, MessageBeepShowoutput) {
  RunProgram("message Hello, world\nbeep\nshowoutput\n");
  // The comma belongs to the text and does not split it into two arguments.
  EXPECT_EQ(fake.messages, (std::vector<std::string>{"Message:|Hello, world"}));
  EXPECT_EQ(fake.beeps, 1);
  EXPECT_EQ(fake.shows, 1);
  EXPECT_EQ(WorkStatus, &OutStatus);
  // showoutput left this global on the output buffer. It outlives the test, so it is set back to
  // the input buffer for the tests that follow.
  WorkStatus = &InStatus;
}

TEST_F(Runner, OutputIsShownFromTheTop) {
  RunProgram("?1\n?2\n");
  // Printing moves down the buffer, so these checks show that the view and the current line go
  // back to the first line after the run.
  EXPECT_EQ(OutStatus.ntopline, 1u);
  EXPECT_EQ(OutStatus.ncurline, 1u);
  EXPECT_EQ(OutStatus.curline, OutStatus.firstline);
}

TEST_F(Runner, VariablesOutliveRuns) {
  RunProgram("a=5\n");
  RunProgram("?a\n");
  // Code 7 is what the tests expect of a run that reached its end. There is no reset between the
  // two runs, so a must still be defined for the second.
  EXPECT_EQ(errnum, 7u);
}

TEST_F(Runner, SaveinputWithoutNameShowsTheMessage) {
  RunProgram("saveinput\n;The program was saved.\n");
  EXPECT_EQ(errnum, kErrNotSaved);  // the line after it is not reached
  // The report is the very first output line, which shows that nothing was printed before the
  // failure.
  EXPECT_EQ(OutStatus.firstline->text, "Program ended with the following message:");
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0],
            "No file name!|File could not be saved!\n\nUse (File, Save input as) to providea name "
            "first!");
}

TEST_F(Runner, OverlongLineIsReportedNotRun) {
  RunProgram("?1\nx=" + std::string(1048577, '1') + "\n?2\n");
  EXPECT_EQ(errnum, 41u);
  EXPECT_EQ(errline, 2u);
  EXPECT_EQ(OutputText(), std::string(27, ' ') +
                              "1\nProgram ended with the following message:\n"
                              "Program line too long (more than 1048576 characters).\n"
                              "The line number was:\n     2\n\n");
}

TEST_F(Runner, HugeProgramsAndLinesEnd) {
  std::string longLine(100000, '(');
  RunProgram("?" + longLine + "\n");
  // 100000 open brackets must end in an error of their own rather than in nesting without bound.
  EXPECT_EQ(errnum, 40u);
  std::string garbage;
  for (int i = 0; i < 3000; i++) garbage += "[]:=;?,()'\"{}" + std::to_string(i) + "\n";
  RunProgram(garbage);
  // Which error the garbage gives is left open; the run only has to end and report one. The number
  // at the end makes each of the 3000 lines different.
  EXPECT_NE(errnum, 0u);
}

// A row's step says what its handler does: the line plans run the step in
// place of the handler.
TEST(StatementTable, EachStepBelongsToItsHandler) {
  // A step maps to a list because several statements can share one, as the four handlers under
  // NoOp do.
  struct Expected {
    LineStep step;
    std::vector<void (*)()> handlers;
  };
  const Expected expected[] = {
      {LineStep::NoOp, {DoComment, DoLabel, DoStart, DoRepeat}},
      {LineStep::Assign, {DoAssignment}},
      {LineStep::Call, {DoCallStatement}},
      {LineStep::Next, {DoNext}},
  };
  for (int i = 0; i < kStatementCount; i++) {
    const StatementEntry& row = kStatementTable[i];
    SCOPED_TRACE(std::string("row ") + std::to_string(i) + " \"" + row.prefix + "\"");
    for (const Expected& e : expected) {
      bool handles = std::find(e.handlers.begin(), e.handlers.end(), row.handler) != e.handlers.end();
      // Works in both directions: a row with a listed handler must carry the step, and a row
      // carrying the step must have a listed handler. Rows with other steps compare false with
      // false, so a new step is checked only once it is added to expected.
      EXPECT_EQ(row.step == e.step, handles);
    }
  }
}

}  // namespace
