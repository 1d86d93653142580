// Text buffers: line insertion, appending, deletion and the number format.
#include <gtest/gtest.h>

#include "engine/limits.h"
#include "engine/text_buffer.h"
#include "tests/support/run_program.h"

namespace {

// Follows nextline from firstline and expects linenum to run 1, 2, 3 and the count to equal
// numlines, so each test that calls this also checks the links and the numbering.
std::vector<std::string> linesOf(const WStatus& b) {
  std::vector<std::string> out;
  unsigned n = 0;
  for (TextStruct* l = b.firstline; l; l = l->nextline) {
    EXPECT_EQ(l->linenum, ++n);
    out.push_back(l->text);
  }
  EXPECT_EQ(b.numlines, n);
  return out;
}

TEST(TextBuffer, AppLineAndMoreto) {
  ResetEngine();
  AppLine(OutStatus, "a");
  AppLine(OutStatus, "b");
  Moreto(OutStatus, "c");
  // Moreto adds to the line holding "b", not to the empty line after it. That empty line stays
  // last and is the current one, hence 3 for both numbers.
  EXPECT_EQ(linesOf(OutStatus), (std::vector<std::string>{"a", "bc", ""}));
  EXPECT_EQ(OutStatus.numlines, 3u);
  EXPECT_EQ(OutStatus.ncurline, 3u);
}

TEST(TextBuffer, DiscardedOutputChangesNothing) {
  ResetEngine();
  AppLine(OutStatus, "a");
  keepoutput = 0;
  AppLine(OutStatus, "b");
  Moreto(OutStatus, "c");
  AppNum(OutStatus, 1);
  MoreNum(OutStatus, 2);
  keepoutput = 1;
  EXPECT_EQ(linesOf(OutStatus), (std::vector<std::string>{"a", ""}));
}

TEST(TextBuffer, InsertLineIgnoresDiscardedOutput) {
  ResetEngine();
  ClearWin(InStatus, 0);
  keepoutput = 0;
  InsertLine(InStatus, "a");
  AppLine(InStatus, "b");
  MakeInText(InStatus);
  EXPECT_EQ(keepoutput, 0);
  keepoutput = 1;
  // "b" is missing because AppLine obeys keepoutput. InsertLine and MakeInText write even while it
  // is 0, and MakeInText must leave it at 0.
  EXPECT_EQ(linesOf(InStatus), (std::vector<std::string>{"a", "// Problem definition", "", "start",
                                                         "", "stop", ""}));
}

TEST(TextBuffer, NumberFormat) {
  char buf[kNumberBufferSize];
  pnum(buf, 3);
  // The field is 28 characters wide, right-aligned: 27 spaces and one digit here, 25 and three
  // below.
  EXPECT_EQ(std::string(buf), std::string(27, ' ') + "3");
  pnum(buf, 0.5);
  EXPECT_EQ(std::string(buf), std::string(25, ' ') + "0.5");
  pnum(buf, 1e30);
  EXPECT_EQ(std::string(buf), "   1.0000000000000000199e+30");  // 20 significant digits
  pnum(buf, -1.2345678901234567e-300);
  EXPECT_EQ(std::string(buf), " -1.2345678901234567567e-300");
}

TEST(TextBuffer, DelLine) {
  ResetEngine();
  DelLine(OutStatus);
  // Deleting from a freshly reset buffer still leaves one empty line.
  EXPECT_EQ(linesOf(OutStatus), (std::vector<std::string>{""}));
  AppLine(OutStatus, "one");
  AppLine(OutStatus, "two");
  // curline and ncurline name the same line, so they are moved together.
  OutStatus.curline = OutStatus.firstline;
  OutStatus.ncurline = 1;
  DelLine(OutStatus);
  EXPECT_EQ(linesOf(OutStatus), (std::vector<std::string>{"two", ""}));
  EXPECT_EQ(OutStatus.firstline->text, "two");
}

TEST(TextBuffer, MaxlenIsNotLowered) {
  ResetEngine();
  AppLine(OutStatus, std::string(40, 'x'));
  AppLine(OutStatus, std::string(10, 'y'));
  // The later line of 10 characters leaves the 40 in place.
  EXPECT_EQ(OutStatus.maxlen, 40u);
}

TEST(TextBuffer, NewInputTemplate) {
  ResetEngine();
  ClearWin(InStatus, 1);
  EXPECT_EQ(linesOf(InStatus),
            (std::vector<std::string>{"// Problem definition", "", "start", "", "stop", ""}));
  // The cursor waits on the empty line between "start" and "stop".
  EXPECT_EQ(InStatus.ncurline, 4u);
  EXPECT_EQ(InStatus.curline->linenum, 4u);
}

}  // namespace
