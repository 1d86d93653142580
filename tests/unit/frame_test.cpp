// The frame's commands, routing, graph wait, run control and the resources,
// over a fake window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/assistant_entry.h"
#include "app/editor.h"
#include "app/file_commands.h"
#include "app/find_text.h"
#include "app/font_size.h"
#include "app/frame.h"
#include "app/frame_host.h"
#include "app/key_help.h"
#include "app/resource_tables.h"
#include "assistant/programming_assistant.h"
#include "engine/host.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "fake_window.h"
#include "tests/support/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

// Walks the buffer's linked list from firstline, so the result includes the empty line the buffers
// in these tests end with. That is why an expected list usually closes with "": a program of
// "a=1\n" reads back as {"a=1", ""}.
std::vector<std::string> linesOf(const WStatus& b) {
  std::vector<std::string> out;
  for (TextStruct* l = b.firstline; l; l = l->nextline) out.push_back(l->text);
  return out;
}

// Replaces the input directly, without a file dialog or the save question. Tests that check
// haschanged set it after this call, so that the value they start from is their own.
void setProgram(const std::string& text) {
  ClearWin(InStatus, 0);
  LoadLines(InStatus, text);
}

// Binary mode keeps the CR LF pairs as they are on disk, so the tests can compare exact bytes. A
// file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

WindowMessage message(MessageKind kind) {
  WindowMessage m;
  m.kind = kind;
  return m;
}

// The frame keeps its state in globals (InStatus, OutStatus, WorkStatus, haschanged, saveiname,
// gwait and others), so a test must set the ones it depends on or rely on StartFrame in SetUp. A
// test that starts the frame again on a second window works with that window from then on, not
// with w.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start-up loads the file named in argpassed, so a name left over from another test must be
    // gone before StartFrame runs.
    argpassed.clear();
    StartFrame(w);
    // The process id keeps test processes that run side by side out of each other's files. The
    // directory is emptied first, in case an earlier process with the same id left something
    // behind.
    dir = fs::temp_directory_path() / ("quorva_frame_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    // TearDown runs before the fixture's members are destroyed, so the globals drop their pointers
    // while the window they refer to still exists.
    SetHost(nullptr);
    MainWindow = nullptr;
  }
  FakeWindow w;
  fs::path dir;
};

TEST_F(FrameTest, StartUpShowsTheTemplateWithTheMainMenu) {
  EXPECT_EQ(linesOf(InStatus),
            (std::vector<std::string>{"// Problem definition", "", "start", "", "stop", ""}));
  // Lines count from 1, so 4 is the empty line between "start" and "stop", where the user begins
  // to type.
  EXPECT_EQ(InStatus.ncurline, 4u);
  EXPECT_EQ(WorkStatus, &InStatus);
  EXPECT_EQ(w.menus.back(), "QVMENU");
  // Font size commands run from 120, and 123 is the one for size 16. The checked set must
  // therefore agree with FontSize below.
  EXPECT_EQ(w.checked, (std::set<int>{123}));
  EXPECT_EQ(FontSize, 16);
}

TEST_F(FrameTest, WelcomeWindowStaysSixSecondsBeforeTheFont) {
  FakeWindow f;
  ASSERT_TRUE(QVA_OnCreate(f, true));
  ASSERT_EQ(f.welcome.size(), 2u);
  // The welcome log holds two entries: the tick when the window opened and the bitwise complement
  // of the tick when it closed. Applying ~ again gives back the closing tick, and the unsigned
  // difference stays right even if the counter wraps between the two.
  unsigned shown = f.welcome[0], closed = ~f.welcome[1];
  EXPECT_GE(closed - shown, 6000u);
  // The upper bound leaves 200 ms for a slow machine while still catching a wait that runs much
  // too long.
  EXPECT_LT(closed - shown, 6200u);
  EXPECT_GT(f.pumps, 0);
  EXPECT_EQ(f.checked, (std::set<int>{123}));
}

// A click or a key on the welcome window closes it at once, and start-up goes on.
TEST_F(FrameTest, WelcomeWindowClosesAtOnceWhenDismissed) {
  FakeWindow f;
  f.dismissWelcomeAfterPumps = 3;
  ASSERT_TRUE(QVA_OnCreate(f, true));
  ASSERT_EQ(f.welcome.size(), 2u);
  unsigned shown = f.welcome[0], closed = ~f.welcome[1];
  EXPECT_LT(closed - shown, 1000u);
  // The wait must end in the very pump that brings the dismissal; a fourth pump would mean that
  // start-up went on waiting.
  EXPECT_EQ(f.pumps, 3);
  EXPECT_EQ(f.checked, (std::set<int>{123}));
}

TEST_F(FrameTest, StartUpLoadsTheCommandLineFileKeepingTheCaretOnTheTrailingLine) {
  fs::path p = dir / "start.qvi";
  std::ofstream(p, std::ios::binary) << "a=1\r\n?a\r\n";
  argpassed = p.string();
  FakeWindow again;
  StartFrame(again);
  EXPECT_EQ(linesOf(InStatus), (std::vector<std::string>{"a=1", "?a", ""}));
  EXPECT_EQ(InStatus.ncurline, 3u);
  EXPECT_EQ(InStatus.ntopline, 1u);
  EXPECT_EQ(saveiname, p.string());
  argpassed.clear();
}

TEST_F(FrameTest, ViewCommandsSwitchTheShownBuffer) {
  struct Case {
    int id;
    WStatus* before;
    WStatus* after;
  };
  const Case kCases[] = {
      {kCmdViewOutput, &InStatus, &OutStatus}, {kCmdViewInput, &OutStatus, &InStatus},
      {kCmdSwitch, &InStatus, &OutStatus},     {kCmdSwitch, &OutStatus, &InStatus},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    // Each row sets its own starting buffer, so no row depends on the one before. The switch
    // command needs two rows because it must work in both directions.
    WorkStatus = c.before;
    QVA_OnCommand(c.id);
    EXPECT_EQ(WorkStatus, c.after);
  }
}

TEST_F(FrameTest, DeleteLineWorksOnTheShownBuffer) {
  ClearWin(OutStatus, 0);
  AppLine(OutStatus, "first");
  AppLine(OutStatus, "second");
  // The current line is held twice, as a pointer and as a number, and both have to be set
  // together. AppLine leaves the caret elsewhere, so the test moves it to the line it wants
  // deleted.
  OutStatus.curline = OutStatus.firstline;
  OutStatus.ncurline = 1;
  WorkStatus = &OutStatus;
  QVA_OnCommand(kCmdDeleteLine);
  EXPECT_EQ(linesOf(OutStatus), (std::vector<std::string>{"second", ""}));
}

// Delete line changes the input like typing does: Exit then asks before the
// deletion is lost. On the output it leaves the input's mark alone.
TEST_F(FrameTest, DeleteLineMarksTheInputChanged) {
  setProgram("a=1\nb=2\n");
  InStatus.curline = InStatus.firstline;
  InStatus.ncurline = 1;
  WorkStatus = &InStatus;
  // Cleared after the program is set, so a 1 further down can come from nothing but the deletion.
  haschanged = 0;
  QVA_OnCommand(kCmdDeleteLine);
  EXPECT_EQ(linesOf(InStatus), (std::vector<std::string>{"b=2", ""}));
  EXPECT_EQ(haschanged, 1);
  w.messageAnswers = {MessageAnswer::Cancel};
  QVA_OnCommand(kCmdExit);
  ASSERT_EQ(w.messages.size(), 1u);
  EXPECT_EQ(w.messages[0].caption, "QV: Your input may be lost!");
  EXPECT_FALSE(w.destroyed);
  // The mark is cleared again because the cancelled Exit left it set. Deleting from the output
  // must then keep it at 0.
  haschanged = 0;
  WorkStatus = &OutStatus;
  QVA_OnCommand(kCmdDeleteLine);
  EXPECT_EQ(haschanged, 0);
}

// Which commands ask before the input is lost, and what each answer does.
TEST_F(FrameTest, SaveQuestionOfNewLoadAndExit) {
  struct Case {
    const char* name;
    int id;
    int changed;
    // Answers are used up in the order the questions appear. In "load: Yes and saved proceeds" the
    // save dialog comes before the open dialog, so its files are listed as SAVE, then LOAD.
    std::vector<MessageAnswer> answers;
    std::vector<std::string> files;  // answers of the file dialogs, "" = Cancel
    bool asks;
    bool proceeds;  // the command did its work
  };
  const Case kCases[] = {
      {"new asks also when unchanged", kCmdNew, 0, {MessageAnswer::No}, {}, true, true},
      {"new: Cancel keeps the input", kCmdNew, 1, {MessageAnswer::Cancel}, {}, true, false},
      {"new: Yes with the save cancelled keeps the input", kCmdNew, 1, {MessageAnswer::Yes}, {""},
       true, false},
      {"load does not ask when unchanged", kCmdLoadInput, 0, {}, {"LOAD"}, false, true},
      {"load: Cancel keeps the input", kCmdLoadInput, 1, {MessageAnswer::Cancel}, {}, true,
       false},
      {"load: Yes with the save cancelled keeps the input", kCmdLoadInput, 1,
       {MessageAnswer::Yes}, {""}, true, false},
      {"load: Yes and saved proceeds", kCmdLoadInput, 1, {MessageAnswer::Yes}, {"SAVE", "LOAD"},
       true, true},
      {"load: No proceeds", kCmdLoadInput, 1, {MessageAnswer::No}, {"LOAD"}, true, true},
      {"exit does not ask when unchanged", kCmdExit, 0, {}, {}, false, true},
      {"exit: Cancel keeps the window", kCmdExit, 1, {MessageAnswer::Cancel}, {}, true, false},
      {"exit: Yes with the save cancelled keeps the window", kCmdExit, 1, {MessageAnswer::Yes},
       {""}, true, false},
      {"exit: No closes", kCmdExit, 1, {MessageAnswer::No}, {}, true, true},
  };
  fs::path loadFile = dir / "load.qvi";
  std::ofstream(loadFile, std::ios::binary) << "loaded\r\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each row gets a new window, so messages and unused answers of one row cannot leak into the
    // next. StartFrame also has to bring the input back to having no file name, since rows that
    // load a file leave one behind and the detail text below expects none.
    FakeWindow f;
    StartFrame(f);
    setProgram("mine\n");
    haschanged = c.changed;
    f.messageAnswers.assign(c.answers.begin(), c.answers.end());
    // The table is built without knowing the temporary directory, so LOAD and SAVE stand for real
    // paths that are filled in here. An empty string passes through as a cancelled dialog.
    for (const std::string& file : c.files)
      f.filePaths.push_back(file == "LOAD"   ? loadFile.string()
                            : file == "SAVE" ? (dir / "saved.qvi").string()
                                             : "");
    QVA_OnCommand(c.id);
    // The message list is tested for emptiness first, so rows without a question do not read a
    // missing element. The caption is compared too, because some other message must not count as
    // the save question.
    bool asked = !f.messages.empty() && f.messages[0].caption == "QV: Your input may be lost!";
    EXPECT_EQ(asked, c.asks);
    if (asked) {
      EXPECT_EQ(f.messages[0].text, "Do you want to save it?");
      EXPECT_EQ(f.messages[0].detail, "The input has no file name yet.");
      EXPECT_EQ(f.messages[0].icon, MessageIcon::Warning);
      EXPECT_EQ(f.messages[0].buttons, MessageButtons::YesNoCancel);
    }
    // Whether the command did its work shows in a different place for each: Exit destroys the
    // window, New puts the template in the input, and Load puts in the file's first line.
    if (c.id == kCmdExit) {
      EXPECT_EQ(f.destroyed, c.proceeds);
    } else if (c.id == kCmdNew) {
      EXPECT_EQ(InStatus.firstline->text, c.proceeds ? "// Problem definition" : "mine");
    } else {
      EXPECT_EQ(InStatus.firstline->text, c.proceeds ? "loaded" : "mine");
    }
    // A refused command must leave the change mark set, or the next Exit would drop the input
    // without asking. The rows that do not proceed all start with changed = 1, so 1 is the value
    // to expect.
    if (!c.proceeds) {
      EXPECT_EQ(haschanged, 1);
    }
  }
}

TEST_F(FrameTest, SaveQuestionNamesTheInputFile) {
  // The path need not exist: the answer is Cancel, so the name is shown but no file is written.
  saveiname = "/tmp/programs/projectile.qvi";
  w.messageAnswers = {MessageAnswer::Cancel};
  QVA_OnCommand(kCmdNew);
  ASSERT_EQ(w.messages.size(), 1u);
  EXPECT_EQ(w.messages[0].caption, "QV: Your input may be lost!");
  EXPECT_EQ(w.messages[0].detail, "Input file: /tmp/programs/projectile.qvi");
  saveiname.clear();
}

TEST_F(FrameTest, CloseBoxAsksLikeExitAndCancelKeepsTheWindow) {
  haschanged = 1;
  w.messageAnswers = {MessageAnswer::Cancel};
  // A false result means the window stays. The cancelled question leaves haschanged at 1, which is
  // why the second Close asks again.
  EXPECT_FALSE(WNDPROC(message(MessageKind::Close)));
  EXPECT_FALSE(w.destroyed);
  w.messageAnswers = {MessageAnswer::No};
  EXPECT_TRUE(WNDPROC(message(MessageKind::Close)));
  EXPECT_TRUE(w.destroyed);
  EXPECT_EQ(w.messages.size(), 2u);  // asked once each time, not again on destroy
}

TEST_F(FrameTest, LoadInputResetsTheViewToLineOne) {
  fs::path p = dir / "three.qvi";
  std::ofstream(p, std::ios::binary) << "a\r\nb\r\nc\r\n";
  w.filePaths = {p.string()};
  QVA_OnCommand(kCmdLoadInput);
  EXPECT_EQ(w.fileDialogs.back(), "open QV input(*.QVI) *.qvi");
  EXPECT_EQ(linesOf(InStatus), (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_EQ(InStatus.ncurline, 1u);
  EXPECT_EQ(InStatus.ntopline, 1u);
  EXPECT_EQ(haschanged, 0);
}

TEST_F(FrameTest, SaveInputWithoutANameAsksForOneAndWritesCrLfLines) {
  setProgram("a=1\n?a\nstop\n");
  haschanged = 1;
  fs::path p = dir / "noext";  // used as typed, no extension added
  w.filePaths = {p.string()};
  QVA_OnCommand(kCmdSaveInput);
  EXPECT_EQ(w.fileDialogs.back(), "save QV input(*.QVI) *.qvi ");
  // The buffer holds four lines here, the last one empty, but the file gets three: Save input
  // leaves out the trailing empty line. Loading the file again therefore does not make the program
  // grow by a line.
  EXPECT_EQ(readFile(p), "a=1\r\n?a\r\nstop\r\n");
  EXPECT_EQ(saveiname, p.string());
  EXPECT_EQ(haschanged, 0);
  // With a name, Save input writes without asking.
  InStatus.firstline->text = "b=2";
  // The text was changed straight in the line, so the file can show "b=2" only if this second save
  // really wrote. The dialog count staying at 1 shows that the stored name was used.
  QVA_OnCommand(kCmdSaveInput);
  EXPECT_EQ(w.fileDialogs.size(), 1u);
  EXPECT_EQ(readFile(p), "b=2\r\n?a\r\nstop\r\n");
}

TEST_F(FrameTest, AFailedSaveKeepsTheChangeMarkAndTheOldFile) {
  fs::path p = dir / "keep.qvi";
  std::ofstream(p, std::ios::binary) << "old\r\n";
  setProgram("new\n");
  haschanged = 1;
  {
    // The limit is confined to this block, so it ends before the checks that follow.
    FileSizeLimit full(0);  // nothing can be written, as on a full disk
    EXPECT_FALSE(SaveInput(p.string()));
  }
  EXPECT_EQ(haschanged, 1);
  EXPECT_EQ(readFile(p), "old\r\n");
  // One entry in the directory means that just keep.qvi is there: a failed save must not leave a
  // partly written or temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  ASSERT_FALSE(w.messages.empty());
  EXPECT_EQ(w.messages.back().caption, p.string());
  EXPECT_EQ(w.messages.back().text,
            "File could not be saved!\n\nThe existing file may be read only or network access "
            "rights have been restricted.");
}

TEST_F(FrameTest, SaveInputStatementWithoutANameReportsIt) {
  saveiname.clear();
  // Called directly with an empty name, SaveInput returns false and reports the problem, whereas
  // the menu command asks for a name first.
  EXPECT_FALSE(SaveInput(saveiname));
  ASSERT_FALSE(w.messages.empty());
  EXPECT_EQ(w.messages.back().caption, "No file name!");
  EXPECT_EQ(w.messages.back().icon, MessageIcon::Warning);
}

TEST_F(FrameTest, SaveOutputWritesTheTrailingEmptyLine) {
  ClearWin(OutStatus, 0);
  AppLine(OutStatus, "x");
  fs::path p = dir / "out.qvo";
  w.filePaths = {p.string()};
  QVA_OnCommand(kCmdSaveOutput);
  EXPECT_EQ(w.fileDialogs.back(), "save QV output(*.QVO) *.qvo ");
  // The output holds "x" and an empty last line, and both are written, giving two CR LF pairs.
  // Save input would have written just "x\r\n".
  EXPECT_EQ(readFile(p), "x\r\n\r\n");
  EXPECT_EQ(saveoname, p.string());
}

TEST_F(FrameTest, EvaluateAppendsExpressionAndValue) {
  ClearWin(OutStatus, 0);
  // A dialog answer is a pair of the button's id and the text entered: 1 accepts and 2 cancels.
  w.dialogAnswers = {{1, "1+2"}};
  WorkStatus = &InStatus;
  QVA_OnCommand(kCmdEvaluate);
  EXPECT_EQ(w.dialogs.back(), "EXPR");
  // The value is padded on the left: 27 spaces and "3" make 28 columns. The final empty string is
  // the open line where later output continues.
  EXPECT_EQ(linesOf(OutStatus),
            (std::vector<std::string>{"Evaluating:", "1+2", std::string(27, ' ') + "3", ""}));
  EXPECT_EQ(WorkStatus, &OutStatus);
}

TEST_F(FrameTest, EvaluateEmptyOrCancelledChangesNothing) {
  ClearWin(OutStatus, 0);
  WorkStatus = &InStatus;
  // The two ways to enter nothing, one per command: accepted with an empty text, and cancelled
  // although a text was typed. The second shows that the button counts, not the text.
  w.dialogAnswers = {{1, ""}, {2, "1+2"}};
  QVA_OnCommand(kCmdEvaluate);
  QVA_OnCommand(kCmdEvaluate);
  EXPECT_EQ(linesOf(OutStatus), (std::vector<std::string>{""}));
  EXPECT_EQ(WorkStatus, &InStatus);
}

TEST_F(FrameTest, EvaluateErrorIsReportedAndJumpToErrorShowsGoErr) {
  ClearWin(OutStatus, 0);
  w.dialogAnswers = {{1, "1+"}};
  QVA_OnCommand(kCmdEvaluate);
  auto out = linesOf(OutStatus);
  ASSERT_GE(out.size(), 4u);
  // Index 2 follows the "Evaluating:" heading and the expression itself, so the error report comes
  // after what was evaluated.
  EXPECT_EQ(out[2], "Program ended with the following message:");
  QVA_OnCommand(kCmdJumpToError);
  // An expression typed into the dialog has no line in the program to go to, so the command
  // explains itself in a dialog instead of moving the caret.
  EXPECT_EQ(w.dialogs.back(), "GOERR");
}

TEST_F(FrameTest, RunShowsTheOutputAndJumpToErrorFindsTheLine) {
  // The first two lines are valid and the third has an unclosed parenthesis, so errline has to be
  // 3 and not just the first or last line.
  setProgram("a=1\n?a\nb=(\n?2\n");
  QVA_OnCommand(kCmdRun);
  EXPECT_EQ(WorkStatus, &OutStatus);
  ASSERT_GE(w.menus.size(), 2u);
  // The run puts up the running menu and restores the main one at its end, even when the program
  // stops with an error. Looking at the last two entries skips the menus set at start-up.
  EXPECT_EQ(w.menus[w.menus.size() - 2], "RMENU");
  EXPECT_EQ(w.menus.back(), "QVMENU");
  EXPECT_FALSE(w.waitCursor);
  EXPECT_FALSE(w.running);
  EXPECT_EQ(errline, 3u);
  QVA_OnCommand(kCmdJumpToError);
  EXPECT_EQ(WorkStatus, &InStatus);
  EXPECT_EQ(InStatus.ncurline, 3u);
  // The view scrolls so that the faulty line becomes the top line, which keeps it in sight however
  // long the program is.
  EXPECT_EQ(InStatus.ntopline, 3u);
  EXPECT_EQ(InStatus.curline->text, "b=(");
}

TEST_F(FrameTest, JumpToErrorPastTheEndOfAShortenedProgramShowsTheLastLine) {
  setProgram("a=1\nb=(\n");
  QVA_OnCommand(kCmdRun);
  setProgram("a=1\n");
  QVA_OnCommand(kCmdJumpToError);
  // Compares the stored number with the one in the line that curline points to. If the jump moved
  // one without the other, later editing would work on a different line from the one shown.
  EXPECT_EQ(InStatus.ncurline, InStatus.curline->linenum);
  EXPECT_EQ(InStatus.ntopline, InStatus.ncurline);
}

TEST_F(FrameTest, EscapeStopsAnEndlessProgram) {
  // Without the stop key this loop would never end and the test would hang, so the run has to poll
  // for it while executing. The program prints nothing, which is why the error report starts at
  // index 0.
  setProgram("start\nlabel a\ngoto a\n");
  w.stopKey = true;
  QVA_OnCommand(kCmdRun);
  auto out = linesOf(OutStatus);
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(out[0], "Program ended with the following message:");
  EXPECT_EQ(out[1], "User terminated program execution.");
  EXPECT_EQ(out[2], "The line number was:");
}

TEST_F(FrameTest, CloseDuringARunStopsItAndClosesAfterwards) {
  setProgram("start\nlabel a\ngoto a\n");
  haschanged = 0;
  FakeWindow cw;
  cw.closeWhenPolled = true;
  StartFrame(cw);
  // The program has to be set after StartFrame, because start-up fills the input with its
  // template. An unchanged input also matters: a set change mark would bring up the save question
  // when the close is carried out after the run.
  setProgram("start\nlabel a\ngoto a\n");
  QVA_OnCommand(kCmdRun);
  EXPECT_EQ(linesOf(OutStatus)[1], "User terminated program execution.");
  EXPECT_TRUE(cw.destroyed);
}

TEST_F(FrameTest, ReadValueAndPauseUseTheirDialogs) {
  setProgram("readtext Width of the beam:\nreadvalue w\npause\n?w\n");
  // The first answer goes to readvalue, which takes an expression and not just a number. The
  // second cancels the pause, so the program ends there and "?w" is not reached.
  w.dialogAnswers = {{1, "2*3"}, {2, ""}};
  QVA_OnCommand(kCmdRun);
  ASSERT_EQ(w.dialogs.size(), 2u);
  EXPECT_EQ(w.dialogs[0], "READ");
  // The text given by readtext appears in control 200 of the READ dialog that the next readvalue
  // opens.
  EXPECT_EQ(w.lastFields["READ"][200], "Width of the beam:");
  EXPECT_EQ(w.dialogs[1], "PAUSE");
  auto out = linesOf(OutStatus);
  EXPECT_EQ(out[1], "User terminated program execution.");
  EXPECT_EQ(out[3], "     3");
}

TEST_F(FrameTest, MessageStatementAndShowOutput) {
  setProgram("message Hello there\nshowoutput\n");
  QVA_OnCommand(kCmdRun);
  ASSERT_FALSE(w.messages.empty());
  EXPECT_EQ(w.messages[0].caption, "Message:");
  EXPECT_EQ(w.messages[0].text, "Hello there");
  EXPECT_EQ(w.messages[0].icon, MessageIcon::Information);
  // The showoutput statement must repaint at once, during the run, rather than wait for a later
  // paint message.
  EXPECT_EQ(w.paintsNow, 1);
}

// While a finished graph waits, paint, character, command and left-button
// messages count down gwait; key-downs do not, and nothing reaches a handler.
TEST_F(FrameTest, GraphWaitCountsOnlyItsMessages) {
  struct Case {
    const char* name;
    std::vector<MessageKind> messages;
    // The value of gwait after the messages, which starts at 2 for each row. Paint and a click
    // take it from 2 to 1 to 0, while an arrow key leaves it at 2.
    int left;
  };
  const Case kCases[] = {
      {"an arrow key does nothing", {MessageKind::KeyDown}, 2},
      {"the paint and one click end it", {MessageKind::Paint, MessageKind::LButtonDown}, 0},
      {"without a paint two clicks are needed", {MessageKind::LButtonDown}, 1},
      {"a typed character and a menu choice", {MessageKind::Char, MessageKind::Command}, 0},
      {"scrolling does not count", {MessageKind::VScroll, MessageKind::HScroll}, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WorkStatus = &InStatus;
    unsigned cur = InStatus.ncurline;
    gwait = 2;
    for (MessageKind k : c.messages) {
      WindowMessage m = message(k);
      // The message is filled in so that a handler reached by mistake would leave a trace: Up
      // would move the caret away from its line, and the command id would switch to the output.
      // The checks below look for exactly these two changes.
      m.key = VKey::Up;
      m.id = kCmdViewOutput;
      m.surface = &w.surface;
      EXPECT_FALSE(WNDPROC(m));
    }
    EXPECT_EQ(gwait, c.left);
    EXPECT_EQ(WorkStatus, &InStatus);
    EXPECT_EQ(InStatus.ncurline, cur);
  }
  // gwait is global, so a count left above zero would make the frame swallow messages in whatever
  // runs next.
  gwait = 0;
}

TEST_F(FrameTest, GraphWaitHandshake) {
  // The key-down does not count, so all three messages must be pumped before the count of 2 is
  // used up. The wait ends by itself after the click; it must not ask for a fourth message.
  w.pending = {message(MessageKind::KeyDown), message(MessageKind::Paint),
               message(MessageKind::LButtonDown)};
  w.menus.clear();
  TheFrameHost().beginGraph();
  EXPECT_FALSE(w.scrollBarsShown);
  EXPECT_FALSE(w.caretVisible);
  TheFrameHost().graphWait();
  EXPECT_EQ(gwait, 0);
  EXPECT_EQ(w.pumps, 3);
  // RMENU comes last because the program is still running once the graph has been dismissed, and
  // the wait cursor comes back for the same reason.
  EXPECT_EQ(w.menus, (std::vector<std::string>{"WMENU", "WMENU", "RMENU"}));
  EXPECT_TRUE(w.waitCursor);
  EXPECT_TRUE(w.scrollBarsShown);
  EXPECT_GT(w.erasingInvalidations, 0);
}

TEST_F(FrameTest, FindAndRepeatFind) {
  setProgram("for i=1 to 3\nx=For\nfor j=1 to 2\n");
  WorkStatus = &InStatus;
  w.dialogAnswers = {{1, "for"}};
  QVA_OnCommand(kCmdFindText);
  EXPECT_EQ(stxt, "for");
  EXPECT_EQ(InStatus.ncurline, 1u);
  QVA_OnCommand(kCmdRepeatFind);  // does not ask again
  EXPECT_EQ(w.dialogs.size(), 1u);
  EXPECT_EQ(InStatus.ncurline, 3u);
  EXPECT_EQ(InStatus.ntopline, 3u);
  QVA_OnCommand(kCmdRepeatFind);  // no wrap: nothing changes
  EXPECT_EQ(InStatus.ncurline, 3u);
  // Cancel clears the search text, so the next Repeat find asks again.
  w.dialogAnswers = {{2, "ignored"}};
  QVA_OnCommand(kCmdFindText);
  EXPECT_EQ(stxt, "");
  w.dialogAnswers = {{1, "For"}};
  QVA_OnCommand(kCmdRepeatFind);
  EXPECT_EQ(w.dialogs.size(), 3u);
  EXPECT_EQ(stxt, "For");
  EXPECT_EQ(InStatus.ncurline, 3u);  // searched after line 3 only
}

// A Find or Repeat find that finds nothing says so in the status line.
TEST_F(FrameTest, ASearchThatFindsNothingSaysSo) {
  setProgram("x=1\nfor i=1 to 3\nnext i\n");
  WorkStatus = &InStatus;
  w.dialogAnswers = {{1, "while"}};
  QVA_OnCommand(kCmdFindText);
  ASSERT_EQ(w.statusLines.size(), 1u);
  EXPECT_EQ(w.statusLines[0], "\"while\" was not found.");
  stxt = "for";
  InStatus.curline = InStatus.firstline;
  InStatus.ncurline = 1;
  QVA_OnCommand(kCmdRepeatFind);
  EXPECT_EQ(InStatus.ncurline, 2u);
  EXPECT_EQ(w.statusLines.size(), 1u);  // found: nothing said
  QVA_OnCommand(kCmdRepeatFind);
  ASSERT_EQ(w.statusLines.size(), 2u);
  EXPECT_EQ(w.statusLines[1], "\"for\" was not found after line 2.");
}

// The Editor menu's Undo, Redo, Cut, Copy, Paste and Select all go to the
// editor; the buffers take what it did at once.
TEST_F(FrameTest, TextEditorCommandsGoToTheEditor) {
  const std::pair<int, EditCommand> kCommands[] = {
      {kCmdUndo, EditCommand::Undo}, {kCmdRedo, EditCommand::Redo},
      {kCmdCut, EditCommand::Cut},   {kCmdCopy, EditCommand::Copy},
      {kCmdPaste, EditCommand::Paste}, {kCmdSelectAll, EditCommand::SelectAll},
  };
  for (const auto& [id, edit] : kCommands) {
    SCOPED_TRACE(id);
    w.editCommands.clear();
    // The window has already counted takes and shows during start-up and earlier rows, so the test
    // compares differences, not totals.
    int takes = w.takes, shows = w.shows;
    QVA_OnCommand(id);
    EXPECT_EQ(w.editCommands, std::vector<EditCommand>{edit});
    EXPECT_EQ(w.takes, takes + 2);  // before the command, and after the editor's change
    EXPECT_EQ(w.shows, shows + 1);
  }
}

TEST_F(FrameTest, SearchIsCaseSensitiveAndTakesAtMost38Characters) {
  setProgram("for\nFor\n");
  WorkStatus = &InStatus;
  stxt = "For";
  EXPECT_TRUE(DoSearch(nullptr));
  EXPECT_EQ(InStatus.ncurline, 2u);
  // Result 1 accepts the text and cuts it: 50 characters become 38. Result 2 empties the search
  // text even though one was passed in.
  FINDDLGPROC(1, std::string(50, 'a'));
  EXPECT_EQ(stxt.size(), 38u);
  FINDDLGPROC(2, "abc");
  EXPECT_EQ(stxt, "");
}

TEST_F(FrameTest, KeywordOfALine) {
  struct Case {
    const char* line;
    const char* keyword;
  };
  // The word ends at the first character that cannot belong to it, so "x=5" gives "x". A line that
  // begins with a space gives just that space; the lookup does not skip ahead to the next word.
  const Case kCases[] = {
      {"for i=1 to 3", "for"}, {"matadd a b c", "matadd"}, {"x=5", "x"},
      {"", ""},                {" //c", " "},             {"stop", "stop"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(KeywordOf(c.line), c.keyword);
  }
  EXPECT_EQ(KeywordOf(std::string(150, 'k')).size(), 100u);
}

TEST_F(FrameTest, KeywordHelpOpensTheTopicOrComplainsOnTheOutput) {
  setProgram("for i=1 to 3\n");
  InStatus.curline = InStatus.firstline;
  WorkStatus = &InStatus;
  QVA_OnCommand(kCmdKeywordHelp);
  QVA_OnCommand(kCmdHelpContents);
  // The contents command is recorded as a request with an empty topic, which tells it apart from
  // help on a keyword.
  EXPECT_EQ(w.helpRequests, (std::vector<std::string>{"for", ""}));
  WorkStatus = &OutStatus;
  QVA_OnCommand(kCmdKeywordHelp);
  ASSERT_FALSE(w.messages.empty());
  EXPECT_EQ(w.messages.back().caption, "Help on Keyword");
  EXPECT_EQ(w.messages.back().text,
            "Move to the line in the input windowwhich starts with the keyword you wanthelp on "
            "first.");
  // Still two requests: on the output the command shows the message and opens no topic.
  EXPECT_EQ(w.helpRequests.size(), 2u);
}

TEST_F(FrameTest, FontSizeCommandsMoveTheCheckMark) {
  // Indexed by id - 120. The ids do not follow the sizes: 24 and 72 come last, so 125 is 28 and
  // 127 is 24, and the size cannot be worked out from the order of the ids.
  const int kSizeOf[] = {8, 10, 12, 16, 20, 28, 36, 24, 72};
  for (int id = 120; id <= 128; id++) {
    SCOPED_TRACE(id);
    QVA_OnCommand(id);
    EXPECT_EQ(FontSize, kSizeOf[id - 120]);
    // Comparing the whole set also proves that the previous size lost its check mark.
    EXPECT_EQ(w.checked, (std::set<int>{id}));
  }
  // A paint with a bigger font fits fewer rows.
  w.surface.cellHeight = 32;
  QVA_OnPaint(w.surface);
  // The row count comes from a whole-number division, 400 / 32 = 12, so a half-visible row at the
  // bottom is not counted.
  EXPECT_EQ(winlines, 400 / 32);
}

TEST_F(FrameTest, ClearOutputRefillsNothingAndNewRefillsTheTemplate) {
  AppLine(OutStatus, "x");
  QVA_OnCommand(kCmdClearOutput);
  EXPECT_EQ(linesOf(OutStatus), (std::vector<std::string>{""}));
  saveiname = "a.qvi";
  // New asks even when the input is unchanged, so the test has to supply an answer for the command
  // to go through.
  w.messageAnswers = {MessageAnswer::No};
  QVA_OnCommand(kCmdNew);
  EXPECT_EQ(saveiname, "");
  EXPECT_EQ(InStatus.ncurline, 4u);
}

// The assistant's dialogs as a script: the list chooses two instructions one
// after the other and records how often the window was asked to repaint.
class ScriptedAssistantWindow final : public AssistantWindowDialogs {
 public:
  // The window is kept by reference and must outlive this object; the fixture's window does.
  explicit ScriptedAssistantWindow(FakeWindow& window) : m_window(window) {}
  // One count per instruction, in the order chosen, so the test can tell whether each insertion
  // asked for its own repaint.
  std::vector<int> invalidationsAfterEach;
  void runInstructionList(AssistantDialogs& ui) override {
    for (const char* caption : {"Beep!", "Stop the program at this point."}) {
      // Runs while the list is still open, as a double click in the real dialog would. A repaint
      // requested only after the list closed would come too late to appear in the recorded count.
      ProgDoubleClick(caption, ui);
      invalidationsAfterEach.push_back(m_window.invalidations);
    }
  }
  void runOperandDialog(AssistantDialogs& ui) override {
    // InsInit comes before InsOk, as when a dialog opens and is then accepted. The empty list
    // means that no operands were entered.
    InsInit();
    InsOk({}, ui);
  }
  void runVariablesDialog(VariablesDialogs&) override {}

 private:
  FakeWindow& m_window;
};

// Lines the assistant inserts show at once, while its list stays open.
TEST_F(FrameTest, AssistantInsertionsShowWhileTheListIsOpen) {
  ScriptedAssistantWindow assistant(w);
  // The global points at a local object, so it is reset right after the command and before the
  // object goes out of scope.
  AssistantWindow = &assistant;
  setProgram("x=1\n");
  int before = w.invalidations;
  QVA_OnCommand(kCmdProgram);
  AssistantWindow = nullptr;
  EXPECT_EQ(linesOf(InStatus), (std::vector<std::string>{"x=1", "beep", "stop", ""}));
  ASSERT_EQ(assistant.invalidationsAfterEach.size(), 2u);
  // Counts must rise strictly from before to the first and from the first to the second insertion;
  // equal numbers would mean that a line was inserted without being shown.
  EXPECT_GT(assistant.invalidationsAfterEach[0], before);
  EXPECT_GT(assistant.invalidationsAfterEach[1], assistant.invalidationsAfterEach[0]);
}

// The File menu's recent input files: newest first, each once, at most 8; a
// recent file loads as Load input does; one that went away leaves the list.
TEST_F(FrameTest, RecentInputFiles) {
  // The list is global and may hold names from earlier tests, so it is emptied here and again at
  // the end.
  RecentFiles.clear();
  auto recentItems = [] {
    std::vector<std::string> texts;
    // The menu is built anew on each call, so the texts reflect RecentFiles as it is at that
    // moment.
    const MenuTemplate menu = MainMenu();
    for (const auto& item : menu.items[0].items)
      if (item.kind == MenuItemTemplate::Kind::Popup && item.text == "&Recent input files")
        for (const auto& file : item.items) texts.push_back(file.text);
    return texts;
  };
  EXPECT_EQ(recentItems(), std::vector<std::string>{"(none)"});
  std::vector<std::string> names;
  for (int i = 0; i < 10; i++) {
    fs::path p = dir / ("p" + std::to_string(i) + ".qvi");
    // Each file contains its own number, so the loaded text shows which file was opened: p0.qvi
    // gives "?0".
    std::ofstream(p, std::ios::binary) << "?" << i << "\r\n";
    names.push_back(p.string());
  }
  fs::path amp = dir / "a&b.qvi";
  std::ofstream(amp, std::ios::binary) << "?1\r\n";
  w.filePaths = {names[0], names[1]};
  QVA_OnCommand(kCmdLoadInput);
  QVA_OnCommand(kCmdLoadInput);
  EXPECT_EQ(RecentFiles, (std::vector<std::string>{names[1], names[0]}));
  EXPECT_EQ(w.menus.back(), "QVMENU");
  // Saving under a new name puts it first; a name already listed moves up.
  setProgram("x=1\n");
  w.filePaths = {amp.string()};
  QVA_OnCommand(kCmdSaveInputAs);
  // An ampersand in a menu text marks the mnemonic, so the one in the file name is doubled to be
  // shown as itself. The number in front supplies the mnemonic for the entry.
  EXPECT_EQ(recentItems(), (std::vector<std::string>{"&1 " + (dir / "a&&b.qvi").string(),
                                                     "&2 " + names[1], "&3 " + names[0]}));
  // Choosing a recent file loads it.
  haschanged = 0;
  // The offset is the position in the list counted from 0, so + 2 is the entry labelled 3, which
  // is names[0]. Loading it moves it to the front.
  QVA_OnCommand(kCmdRecentFile + 2);
  EXPECT_EQ(saveiname, names[0]);
  EXPECT_EQ(linesOf(InStatus), (std::vector<std::string>{"?0", ""}));
  EXPECT_EQ(RecentFiles.front(), names[0]);
  // Ten different names go into a list of eight, each one placed first. What remains is p9 down to
  // p2; the oldest entries drop off the end.
  for (const std::string& n : names) NoteRecentFile(n);
  EXPECT_EQ(RecentFiles.size(), kMaxRecentFiles);
  EXPECT_EQ(RecentFiles.front(), names[9]);
  // A file that went away: "Unable to open this file." and off the list.
  fs::remove(names[9]);
  QVA_OnCommand(kCmdRecentFile);
  EXPECT_EQ(w.messages.back().text, "Unable to open this file.");
  // The missing file was first, so the next newest moves up. Nothing fills the free place at the
  // end, which leaves seven entries.
  EXPECT_EQ(RecentFiles.front(), names[8]);
  EXPECT_EQ(RecentFiles.size(), kMaxRecentFiles - 1);
  RecentFiles.clear();
  saveiname.clear();
}

TEST_F(FrameTest, ReadSSLoadsAtMost99Characters) {
  EXPECT_EQ(ReadSS(16), "Program completed without error.");
  EXPECT_EQ(stext, "Program completed without error.");
  // An id without a string gives an empty text rather than an error.
  EXPECT_EQ(ReadSS(99999), "");
}

TEST_F(FrameTest, MenusCarryTheirTextsAndIds) {
  const MenuTemplate& main = FindMenu("QVMENU");
  std::vector<std::string> bar;
  for (const auto& item : main.items) bar.push_back(item.text);
  EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Editor", "&Program", "&Run", "&View",
                                            "&Debug", "&Switch(F6)", "&Help"}));
  const auto& editor = main.items[1].items;
  // The text editor's commands come first; the frame's own follow in their order.
  std::vector<int> ids;
  for (const auto& item : editor) ids.push_back(item.id);
  // Items without a command of their own have id 0: the separators and, in the last place, the
  // font size submenu. This makes Delete line, with id 104, item 8 in the check below.
  EXPECT_EQ(ids, (std::vector<int>{140, 141, 0, 142, 143, 144, 145, 0, 104, 0, 105, 0, 115, 116, 0,
                                   0}));
  EXPECT_EQ(editor[8].text, "&Delete line\tCtrl Y");
  EXPECT_EQ(editor[0].text, "&Undo\tCtrl+Z");
  const auto& sizes = editor.back().items;
  ASSERT_EQ(sizes.size(), 9u);
  EXPECT_EQ(sizes[3].text, "1&6");
  // The menu's own check mark has to match the size the frame starts with, which is 16.
  EXPECT_TRUE(sizes[3].checked);
  EXPECT_EQ(sizes[5].id, 127);  // 24
  EXPECT_EQ(sizes[6].id, 125);  // 28
  EXPECT_EQ(FindMenu("RMENU").items.at(0).text, "Running program ... Please WAIT!");
  EXPECT_EQ(FindMenu("WMENU").items.at(0).text, "Waiting... Signal to continue.");
  EXPECT_EQ(FindMenu("WMENU").items.at(0).id, 100);
}

// Within a menu no two items share a mnemonic, so Alt with a letter always
// chooses one item (Alt+E F once stood for both Find text and the font sizes).
TEST_F(FrameTest, MnemonicsAreUniqueInEachMenu) {
  // Gives the letter after the first ampersand in lower case, or zero if there is none or it ends
  // the text. The cast to unsigned char is needed because tolower is undefined for negative
  // values, which a plain char can hold.
  auto mnemonic = [](const std::string& text) {
    std::size_t amp = text.find('&');
    return amp != std::string::npos && amp + 1 < text.size()
               ? static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])))
               : '\0';
  };
  // A lambda cannot name itself through auto, so it is stored in a std::function and captured by
  // reference in order to call itself for submenus. An item without children ends the recursion
  // with an empty loop.
  std::function<void(const std::vector<MenuItemTemplate>&, const std::string&)> check =
      [&](const std::vector<MenuItemTemplate>& items, const std::string& where) {
        // Created afresh for each menu level, so a submenu may reuse a letter of its parent.
        std::map<char, std::string> seen;
        for (const MenuItemTemplate& item : items) {
          if (item.kind == MenuItemTemplate::Kind::Separator) continue;
          char m = mnemonic(item.text);
          if (m) {
            // emplace leaves an existing entry alone, so on a clash the iterator still points to
            // the item that took the letter first, and the failure names both.
            auto [at, fresh] = seen.emplace(m, item.text);
            EXPECT_TRUE(fresh) << where << ": " << item.text << " and " << at->second;
          }
          check(item.items, where + " > " + item.text);
        }
      };
  for (const char* name : {"QVMENU", "RMENU", "WMENU"}) check(FindMenu(name).items, name);
}

TEST_F(FrameTest, AcceleratorTable) {
  struct Case {
    VKey key;
    // With Control held, a letter arrives as its control code, its place in the alphabet: Y is 25,
    // S is 19, O is 15 and N is 14. With Alt it arrives as the letter itself.
    int character;
    bool control, alt;
    int id;
  };
  // Rows with id 0 are combinations that must not trigger anything: F7 works only with Control, F1
  // only without it, and a plain "r" is text to be typed.
  const Case kCases[] = {
      {VKey::F7, 0, true, false, 106},   {VKey::None, 'p', false, true, 118},
      {VKey::F1, 0, false, false, 117},  {VKey::F3, 0, false, false, 116},
      {VKey::None, 'r', false, true, 109}, {VKey::None, 25, true, false, 104},
      {VKey::F6, 0, false, false, 103},  {VKey::F1, 0, true, false, 0},
      {VKey::F7, 0, false, false, 0},    {VKey::None, 'r', false, false, 0},
      // The desktop's own: Ctrl+S, Ctrl+Shift+S, Ctrl+O, Ctrl+N.
      {VKey::None, 19, true, false, 113}, {VKey::None, 15, true, false, 111},
      {VKey::None, 14, true, false, 129},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(TranslateAccelerator(c.key, c.character, c.control, c.alt), c.id);
  }
  // The last argument is Shift, which needs passing separately because Ctrl+S and Ctrl+Shift+S
  // give the same control code. It changes the command from 113 to 110.
  EXPECT_EQ(TranslateAccelerator(VKey::None, 19, true, false, true), 110);
  EXPECT_EQ(TranslateAccelerator(VKey::None, 'p', false, true, true), 118);  // Alt+Shift+P
}

TEST_F(FrameTest, DialogTemplatesCarryTheirCaptionsAndTexts) {
  struct Case {
    const char* name;
    const char* caption;
    const char* firstText;
  };
  const Case kCases[] = {
      {"ABOUT", "About QVA", "Quorva"},
      {"INTRO", "", "Welcome to the"},
      {"EXPR", "Evaluate Expression", "Please enter the expression to evaluate:"},
      {"GOERR", "Jump to Error", "This menu item jumps to the line which caused an error."},
      {"FIND", "Search for Text", "Please enter the text to search for:"},
      {"READ", "Enter a value", ""},
      {"PAUSE", "Pausing...", "QV is pausing program execution."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const DialogTemplate& d = FindDialog(c.name);
    EXPECT_EQ(d.caption, c.caption);
    const DialogControl* text = nullptr;
    // Takes the first text control in template order, and the test on the pointer keeps later ones
    // from replacing it. The assertion after the loop stops the test before a null pointer is
    // used.
    for (const auto& ctl : d.controls)
      if (ctl.kind == DialogControl::Kind::Text && !text) text = &ctl;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, c.firstText);
  }
  const auto& pause = FindDialog("PAUSE").controls;
  EXPECT_EQ(pause[1].text, "OK, continue program.");
  EXPECT_EQ(pause[2].text, "Cancel program execution,");
  // Id 2 is the result that ends the program when a pause is answered with it, so the cancel
  // button must carry this number.
  EXPECT_EQ(pause[2].id, 2);
}

}  // namespace
