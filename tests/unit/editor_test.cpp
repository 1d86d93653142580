// The editor's key, character, mouse and scroll handlers as a table of cases,
// and the painting geometry, over a fake window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/buffer_lines.h"
#include "app/editor.h"
#include "app/frame.h"
#include "app/line_text.h"
#include "engine/input_files.h"
#include "engine/text_buffer.h"
#include "fake_window.h"

namespace {

// Replaces the shown buffer by exactly these lines.
void setBuffer(WStatus& b, const std::vector<std::string>& lines, unsigned cur, unsigned npos,
               unsigned top, int indent) {
  // The code below relies on ClearWin leaving one line in the list, which takes the first text;
  // further lines are linked on behind it.
  ClearWin(b, 0);
  // An empty list still gives one empty line, because the buffer has a first line even when it
  // holds no text.
  b.firstline->text = lines.empty() ? "" : lines[0];
  TextStruct* last = b.firstline;
  for (std::size_t i = 1; i < lines.size(); i++) {
    auto* line = new TextStruct;
    line->text = lines[i];
    // Both directions are linked by hand. A missing back link would not show in linesOf, which
    // walks forward, but it would mislead code that goes to the previous line.
    line->prevline = last;
    last->nextline = line;
    last = line;
  }
  // Runs once the list is complete, so that numlines and the linenum of each node match what the
  // table test compares later.
  Renumber(b);
  // The widest line is measured in bytes and limits scrolling to the right: with the single line
  // "abc" the offset stops at 3.
  for (const std::string& l : lines) b.maxlen = std::max<unsigned>(b.maxlen, l.size());
  // The current line is held twice, as a pointer and as a number counted from 1. Both must be set
  // together, since the tests expect them to agree after every case.
  b.curline = LineAt(b, cur);
  b.ncurline = cur;
  // A byte offset into the current line, not a column: behind "x" and a three-byte character it is
  // 4, although the caret stands in column 2.
  b.npos = npos;
  b.ntopline = top;
  b.nindent = indent;
}

// Walks the nodes themselves and ignores numlines, so the result can serve as an independent check
// on that counter.
std::vector<std::string> linesOf(const WStatus& b) {
  std::vector<std::string> out;
  for (TextStruct* l = b.firstline; l; l = l->nextline) out.push_back(l->text);
  return out;
}

std::vector<std::string> numbered(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; i++) out.push_back("line " + std::to_string(i));
  return out;
}

enum class Act { Key, Char, Click, VScroll, HScroll };
// One input event. Which fields count depends on act, and the defaults let the helpers below name
// just the ones their handler reads.
struct Action {
  Act act;
  VKey key = VKey::None;
  int value = 0;  // character, x, or thumb position
  int y = 0;
  ScrollCode code = ScrollCode::EndScroll;
};
Action key(VKey k) { return {Act::Key, k}; }
// Takes a code point, not a byte, so 0x1D70B is a single action that inserts four bytes of UTF-8.
Action typed(int c) { return {Act::Char, VKey::None, c}; }
// Pixels of the client area. The line numbers take 7 columns of 8 pixels, so x = 75 is 19 pixels
// into the text and means column 2; with the view shifted by 20, x = 80 means column 23.
Action click(int x, int y) { return {Act::Click, VKey::None, x, y}; }
// The position matters for the thumb codes; the cases for single lines and pages leave it at 0.
Action vscroll(ScrollCode c, int pos = 0) { return {Act::VScroll, VKey::None, pos, 0, c}; }
Action hscroll(ScrollCode c, int pos = 0) { return {Act::HScroll, VKey::None, pos, 0, c}; }

struct EditCase {
  const char* name;
  std::vector<std::string> lines;
  unsigned cur, npos, top;
  int indent;
  std::vector<Action> actions;
  std::vector<std::string> expected;  // empty: the lines are unchanged
  unsigned expCur, expNpos, expTop;
  int expIndent;
  int expChanged;  // haschanged afterwards
};

// One typed character takes the caret from 91 to 92, where the view is expected to shift by 10.
const std::string k91(91, 'a');
// Long enough to move the caret at either edge of the view. From an indent of 5 a shift back by 10
// must stop at 0 and not go negative.
const std::string k100(100, 'b');
// Wider than the window, so End has to scroll: an offset of 30 leaves the caret at 120 in column
// 90 of the view.
const std::string k120(120, 'c');

// The window has 25 rows and 100 columns (800 x 400 pixels, 8 x 16 cells).
const EditCase kCases[] = {
    {"backspace joins the line to the previous one", {"ab", "cde"}, 2, 0, 1, 0,
     {key(VKey::Back)}, {"abcde"}, 1, 2, 1, 0, 1},
    {"backspace at the start of the first line does nothing", {"abc"}, 1, 0, 1, 0,
     {key(VKey::Back)}, {}, 1, 0, 1, 0, 0},
    {"backspace deletes the character before the caret", {"abc"}, 1, 2, 1, 0,
     {key(VKey::Back)}, {"ac"}, 1, 1, 1, 0, 1},
    {"delete at the end changes nothing but marks the input", {"abc"}, 1, 3, 1, 0,
     {key(VKey::Delete)}, {}, 1, 3, 1, 0, 1},
    {"delete removes the character at the caret", {"abc"}, 1, 1, 1, 0,
     {key(VKey::Delete)}, {"ac"}, 1, 1, 1, 0, 1},
    {"enter on the last line leaves it whole", {"abcdef"}, 1, 3, 1, 0,
     {key(VKey::Return)}, {"abcdef", ""}, 2, 0, 1, 0, 1},
    {"enter splits a line that has a successor", {"abcdef", "x"}, 1, 3, 1, 0,
     {key(VKey::Return)}, {"abc", "def", "x"}, 2, 0, 1, 0, 1},
    {"enter at position 0 inserts an empty line above", {"abc"}, 1, 0, 1, 0,
     {key(VKey::Return)}, {"", "abc"}, 2, 0, 1, 0, 1},
    {"down onto a shorter line goes to its start", {"0123456789ab", "xyz"}, 1, 10, 1, 0,
     {key(VKey::Down)}, {}, 2, 0, 1, 0, 0},
    {"up onto a shorter line goes to its end", {"xyz", "0123456789ab"}, 2, 10, 1, 0,
     {key(VKey::Up)}, {}, 1, 3, 1, 0, 0},
    {"up above the top row scrolls", numbered(5), 3, 0, 3, 0, {key(VKey::Up)}, {}, 2, 0, 2, 0, 0},
    {"down past the last full row scrolls", numbered(30), 24, 0, 1, 0, {key(VKey::Down)}, {}, 25,
     0, 2, 0, 0},
    {"typing past the right edge shifts the view by 10", {k91}, 1, 91, 1, 0, {typed('x')},
     {k91 + "x"}, 1, 92, 1, 10, 1},
    {"left past the left edge shifts back by 10", {k100}, 1, 10, 1, 10, {key(VKey::Left)}, {}, 1,
     9, 1, 0, 0},
    {"left past the left edge does not go below 0", {k100}, 1, 5, 1, 5, {key(VKey::Left)}, {}, 1,
     4, 1, 0, 0},
    {"right past the right edge shifts by 10", {k100}, 1, 93, 1, 0, {key(VKey::Right)}, {}, 1, 94,
     1, 10, 0},
    {"right at the end of the line does nothing", {"ab"}, 1, 2, 1, 0, {key(VKey::Right)}, {}, 1, 2,
     1, 0, 0},
    {"home goes to position 0", {"abc"}, 1, 2, 1, 0, {key(VKey::Home)}, {}, 1, 0, 1, 0, 0},
    {"home scrolls back to the first column", {k120}, 1, 50, 1, 30, {key(VKey::Home)}, {}, 1, 0, 1,
     0, 0},
    {"end goes to the end and shows it", {k120}, 1, 0, 1, 0, {key(VKey::End)}, {}, 1, 120, 1, 30,
     0},
    {"page down near the end stops at the last line in the first row", numbered(30), 20, 3, 18, 0,
     {key(VKey::PageDown)}, {}, 30, 0, 30, 0, 0},
    {"page up moves back a window's rows", numbered(30), 30, 2, 10, 0, {key(VKey::PageUp)}, {}, 5,
     0, 5, 0, 0},
    {"characters below 32 are ignored but mark the input", {"ab"}, 1, 1, 1, 0, {typed('\t')}, {},
     1, 1, 1, 0, 1},
    {"the delete character is ignored but marks the input", {"ab"}, 1, 1, 1, 0, {typed(127)}, {},
     1, 1, 1, 0, 1},
    {"a character is inserted at the caret", {"ac"}, 1, 1, 1, 0, {typed('b')}, {"abc"}, 1, 2, 1, 0,
     1},
    // Lines are UTF-8: the caret steps and deletes whole characters, and a
    // byte that is not UTF-8 counts as one character of its own.
    {"a typed e acute goes in as UTF-8", {"ab"}, 1, 1, 1, 0, {typed(0xE9)}, {"a\xC3\xA9" "b"}, 1, 3, 1,
     0, 1},
    {"a character beyond the basic plane", {""}, 1, 0, 1, 0, {typed(0x1D70B)}, {"\xF0\x9D\x9C\x8B"},
     1, 4, 1, 0, 1},
    {"a control code of the upper range is ignored", {"ab"}, 1, 1, 1, 0, {typed(0x85)}, {}, 1, 1, 1,
     0, 1},
    {"left steps over a whole character", {"x\xE2\x82\xACy"}, 1, 4, 1, 0, {key(VKey::Left)}, {}, 1, 1,
     1, 0, 0},
    {"right steps over a whole character", {"x\xE2\x82\xACy"}, 1, 1, 1, 0, {key(VKey::Right)}, {}, 1,
     4, 1, 0, 0},
    {"delete removes a whole character", {"x\xE2\x82\xACy"}, 1, 1, 1, 0, {key(VKey::Delete)},
     {"xy"}, 1, 1, 1, 0, 1},
    {"backspace removes the whole character before the caret", {"x\xE2\x82\xACy"}, 1, 4, 1, 0,
     {key(VKey::Back)}, {"xy"}, 1, 1, 1, 0, 1},
    {"a byte that is not UTF-8 is one character", {"a\xFF\xFE" "b"}, 1, 1, 1, 0,
     {key(VKey::Delete), key(VKey::Right)}, {"a\xFE" "b"}, 1, 2, 1, 0, 1},
    {"down keeps the column, not the byte position", {"\xC3\xA9\xC3\xA9x", "abcd"}, 1, 4, 1, 0,
     {key(VKey::Down)}, {}, 2, 2, 1, 0, 0},
    {"up keeps the column too", {"\xC3\xA9\xC3\xA9xy", "abc"}, 2, 3, 1, 0, {key(VKey::Up)}, {}, 1,
     5, 1, 0, 0},
    {"a click on the line numbers puts the caret at 0", numbered(10), 1, 0, 1, 0,
     {click(10, 2 * 16 + 5)}, {}, 3, 0, 1, 0, 0},
    {"a click below the last line selects the last line", numbered(3), 1, 0, 1, 0,
     {click(7 * 8 + 2 * 8 + 3, 300)}, {}, 3, 2, 1, 0, 0},
    {"a click in the text is limited to the line's length", {"abcdef", "xy"}, 1, 0, 1, 0,
     {click(7 * 8 + 5 * 8 + 1, 16 + 1)}, {}, 2, 2, 1, 0, 0},
    {"a click counts the horizontal offset", {k120}, 1, 0, 1, 20, {click(7 * 8 + 3 * 8, 4)}, {}, 1,
     23, 1, 20, 0},
    {"line up stops at line 1", numbered(5), 2, 0, 1, 0, {vscroll(ScrollCode::LineUp)}, {}, 2, 0,
     1, 0, 0},
    {"line up leaves the current line", numbered(5), 3, 0, 3, 0, {vscroll(ScrollCode::LineUp)}, {},
     3, 0, 2, 0, 0},
    {"line down takes the current line along", {"abcdef", "xy", "z"}, 1, 5, 1, 0,
     {vscroll(ScrollCode::LineDown)}, {}, 2, 2, 2, 0, 0},
    {"line down stops at the last line", numbered(3), 3, 0, 3, 0, {vscroll(ScrollCode::LineDown)},
     {}, 3, 0, 3, 0, 0},
    {"the thumb moves the top and the current line", numbered(30), 1, 4, 1, 0,
     {vscroll(ScrollCode::ThumbTrack, 12)}, {}, 12, 4, 12, 0, 0},
    {"page codes of the scroll bar only repaint", numbered(30), 1, 0, 1, 0,
     {vscroll(ScrollCode::PageDown)}, {}, 1, 0, 1, 0, 0},
    {"line right stops at the widest line", {"abc"}, 1, 0, 1, 3, {hscroll(ScrollCode::LineDown)},
     {}, 1, 0, 1, 3, 0},
    {"line left stops at 0", {"abc"}, 1, 0, 1, 0, {hscroll(ScrollCode::LineUp)}, {}, 1, 0, 1, 0,
     0},
    {"the horizontal thumb sets the offset", {k120}, 1, 0, 1, 0,
     {hscroll(ScrollCode::ThumbPosition, 7)}, {}, 1, 0, 1, 7, 0},
};

// Gives every test a new fake window and starts the frame on it. The buffers, WorkStatus and
// haschanged are globals that outlive a test, so a test has to set those it depends on.
class EditorTest : public ::testing::Test {
 protected:
  // Must run before any handler is called: the key, mouse and scroll handlers take no window
  // argument and work on the one passed here.
  void SetUp() override { StartFrame(window); }
  FakeWindow window;
};

TEST_F(EditorTest, KeyMouseAndScrollTable) {
  for (const EditCase& c : kCases) {
    SCOPED_TRACE(c.name);
    setBuffer(InStatus, c.lines, c.cur, c.npos, c.top, c.indent);
    // The handlers edit whichever buffer WorkStatus points to, so the input pane is chosen again
    // for each row.
    WorkStatus = &InStatus;
    // The flag is global and the handlers set it; without the reset a row that expects 0 would see
    // the mark of an earlier row.
    haschanged = 0;
    // The actions run in order on the same buffer, and the checks look at the state after the last
    // one. The case with a stray byte uses this: delete takes away FF, then right steps over FE.
    for (const Action& a : c.actions) {
      switch (a.act) {
        case Act::Key: QVA_OnKey(a.key); break;
        case Act::Char: QVA_OnChar(a.value); break;
        case Act::Click: QVA_OnLButtonDown(a.value, a.y); break;
        case Act::VScroll: QVA_OnVScroll(a.code, a.value); break;
        case Act::HScroll: QVA_OnHScroll(a.code, a.value); break;
      }
    }
    EXPECT_EQ(linesOf(InStatus), c.expected.empty() ? c.lines : c.expected);
    EXPECT_EQ(InStatus.ncurline, c.expCur);
    // An assertion and not an expectation, because the next line reads through the pointer.
    ASSERT_NE(InStatus.curline, nullptr);
    // An edit that splits, joins or moves lines has to update the pointer, the number and the
    // numbering of the nodes together.
    EXPECT_EQ(InStatus.curline->linenum, InStatus.ncurline);
    EXPECT_EQ(InStatus.npos, c.expNpos);
    EXPECT_EQ(InStatus.ntopline, c.expTop);
    EXPECT_EQ(InStatus.nindent, c.expIndent);
    EXPECT_EQ(haschanged, c.expChanged);
    // Compares the kept counter with the nodes counted one by one, which catches an edit that
    // links or removes a line without renumbering.
    EXPECT_EQ(InStatus.numlines, linesOf(InStatus).size());
  }
}

TEST_F(EditorTest, TypingIntoTheOutputPaneEditsTheOutput) {
  setBuffer(OutStatus, {"result"}, 1, 6, 1, 0);
  WorkStatus = &OutStatus;
  QVA_OnChar('!');
  EXPECT_EQ(OutStatus.firstline->text, "result!");
  // The input buffer is not filled in this test, so the expected text is what the frame start
  // leaves there. It shows that the character went to one pane only.
  EXPECT_EQ(InStatus.firstline->text, "// Problem definition");
}

TEST_F(EditorTest, PaintDrawsNumbersTextAndComments) {
  // The second line has a blank before its slashes and is expected in the plain text colour: the
  // comment colour needs them at the very start of the line.
  setBuffer(InStatus, {"// comment", " //not", "x=1"}, 3, 1, 1, 0);
  WorkStatus = &InStatus;
  // The fake surface collects its texts in a list, so earlier drawing is dropped to make the count
  // below that of this one paint.
  window.surface.texts.clear();
  QVA_OnPaint(window.surface);
  const auto& t = window.surface.texts;
  // Two texts per line, the number and the line itself. The loop below uses the size of t to index
  // six expected entries, so another size must end the test here.
  ASSERT_EQ(t.size(), 6u);
  struct Expect {
    int x, y;
    const char* text;
    Rgb colour;
  };
  // Text starts one pixel inside its cell: x is 7 * 8 + 1 = 57 behind the line numbers, and y
  // grows by 16 from 1 to 17 and 33.
  const Expect kExpected[] = {
      {1, 1, "    1:", kTextColour},      {57, 1, "// comment", kCommentColour},
      {1, 17, "    2:", kTextColour},     {57, 17, " //not", kTextColour},
      {1, 33, "    3:", kTextColour},     {57, 33, "x=1", kTextColour},
  };
  for (std::size_t i = 0; i < t.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[i].x, kExpected[i].x);
    EXPECT_EQ(t[i].y, kExpected[i].y);
    EXPECT_EQ(t[i].text, kExpected[i].text);
    EXPECT_EQ(t[i].colour, kExpected[i].colour);
  }
  // The caret: 2 pixels wide, a row high, before column npos of row 3.
  EXPECT_EQ(window.caretWidth, 2);
  EXPECT_EQ(window.caretHeight, 16);
  // One column for npos and 7 for the line numbers make 64 pixels.
  EXPECT_EQ(window.caretX, (1 + 7) * 8);
  EXPECT_EQ(window.caretY, 2 * 16 + 1);
  EXPECT_TRUE(window.caretVisible);
  // Scroll ranges follow the buffer.
  EXPECT_EQ(window.vMin, 1);
  EXPECT_EQ(window.vMax, 3);
  // The widest line is "// comment" with 10 characters.
  EXPECT_EQ(window.hMax, 10);
  // Below the text the client area is filled white from row 3 on.
  const auto& last = window.surface.fills.back();
  EXPECT_EQ(last.top, 3 * 16 + 1);
  // The fill reaches one column past the 100 that are visible, to pixel 808.
  EXPECT_EQ(last.right, 101 * 8);
}

TEST_F(EditorTest, PaintScrolledHorizontallyHidesACaretLeftOfTheView) {
  setBuffer(InStatus, {"abcdefghij"}, 1, 2, 1, 4);
  window.surface.texts.clear();
  QVA_OnPaint(window.surface);
  ASSERT_EQ(window.surface.texts.size(), 2u);
  // Entry 0 is the line number. With an indent of 4 the text starts at its fifth character, and
  // the caret at position 2 lies left of that, so it must be hidden.
  EXPECT_EQ(window.surface.texts[1].text, "efghij");
  EXPECT_FALSE(window.caretVisible);
}

TEST_F(EditorTest, PaintShowsAtMostOneRowMoreThanFits) {
  setBuffer(InStatus, numbered(40), 1, 0, 1, 0);
  window.surface.texts.clear();
  QVA_OnPaint(window.surface);
  EXPECT_EQ(window.surface.texts.size(), 2u * 26);  // 25 rows and the cut one
  EXPECT_EQ(window.surface.texts.back().text, "line 26");
}

// How the bytes of a line split into characters and what each shows as.
TEST(LineText, CharactersAndTheirMarks) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> shown;
  };
  // A byte that cannot be shown as text gets a code point of its own. An overlong form, half a
  // surrogate pair or a sequence cut short is therefore split into one mark per byte. U+10FF00
  // lies among the marks and is split too, as it could not be told from a mark on the way back.
  auto mark = [](unsigned char b) { return kByteMarkBase + b; };
  const Case kTexts[] = {
      {"ASCII", "ab", {'a', 'b'}},
      {"a tab is itself", "\t", {'\t'}},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
      {"a byte that starts nothing", "\x80x", {mark(0x80), 'x'}},
      {"a sequence cut short", "\xE2\x82", {mark(0xE2), mark(0x82)}},
      {"an overlong form", "\xC0\xAF", {mark(0xC0), mark(0xAF)}},
      {"a surrogate", "\xED\xA0\x80", {mark(0xED), mark(0xA0), mark(0x80)}},
      {"beyond the last code point", "\xF4\x90\x80\x80", {mark(0xF4), mark(0x90), mark(0x80), mark(0x80)}},
      {"a carriage return in a line", "a\rb", {'a', mark('\r'), 'b'}},
      {"DEL and a control code of the upper range", "\x7F\xC2\x85", {mark(0x7F), mark(0xC2), mark(0x85)}},
      {"the line separator", "\xE2\x80\xA8", {mark(0xE2), mark(0x80), mark(0xA8)}},
      {"a code point among the marks", "\xF4\x8F\xBC\x80", {mark(0xF4), mark(0x8F), mark(0xBC), mark(0x80)}},
  };
  for (const Case& c : kTexts) {
    SCOPED_TRACE(c.name);
    std::vector<char32_t> shown;
    std::string again;
    // NextCharacter has to move on by at least one byte even at a broken sequence, or this loop
    // would not end.
    for (std::size_t at = 0; at < c.text.size(); at = NextCharacter(c.text, at)) {
      shown.push_back(CharacterAt(c.text, at).shown);
      AppendShown(again, CharacterAt(c.text, at).shown);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(again, c.text);  // every byte comes back
    EXPECT_EQ(CharacterCount(c.text), c.shown.size());
    // The offset after the last character is the end of the text, the same place a caret at the
    // end of the line has.
    EXPECT_EQ(CharacterOffset(c.text, c.shown.size()), c.text.size());
    // Stepping back from the end must find the same start of the last character as counting
    // forward. No text in the table is empty, so the subtraction cannot wrap.
    EXPECT_EQ(PreviousCharacter(c.text, c.text.size()),
              CharacterOffset(c.text, c.shown.size() - 1));
  }
}

TEST(BufferLines, TheSmallestChangeBetweenTwoLists) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    Lines before, after;
    // The number of leading lines that stay, then how many old lines go and how many new ones take
    // their place. For equal lists first is the full length. Three equal lines against two give 2,
    // 1, 0: the common end must not count lines again that already belong to the common start.
    std::size_t first, oldCount, newCount;
  };
  const Case kChanges[] = {
      {"the same", {"a", "b"}, {"a", "b"}, 2, 0, 0},
      {"one line changed", {"a", "b", "c"}, {"a", "x", "c"}, 1, 1, 1},
      {"a line inserted", {"a", "c"}, {"a", "b", "c"}, 1, 0, 1},
      {"a line deleted", {"a", "b", "c"}, {"a", "c"}, 1, 1, 0},
      {"lines appended", {"a"}, {"a", "b", "c"}, 1, 0, 2},
      {"all new", {"a"}, {"x", "y"}, 0, 1, 2},
      {"repeated lines", {"a", "a", "a"}, {"a", "a"}, 2, 1, 0},
  };
  for (const Case& c : kChanges) {
    SCOPED_TRACE(c.name);
    LineChange d = DiffLines(c.before, c.after);
    EXPECT_EQ(d.first, c.first);
    EXPECT_EQ(d.oldCount, c.oldCount);
    EXPECT_EQ(d.newCount, c.newCount);
    // The buffer takes the change and keeps the lines that stayed.
    ClearWin(OutStatus, 0);
    // Builds the old list node by node. Every case has at least one line before the change, so
    // element 0 exists.
    OutStatus.firstline->text = c.before[0];
    for (std::size_t i = 1; i < c.before.size(); i++) {
      OutStatus.curline = nullptr;
      auto* line = new TextStruct;
      line->text = c.before[i];
      TextStruct* last = OutStatus.firstline;
      while (last->nextline) last = last->nextline;
      last->nextline = line;
      line->prevline = last;
    }
    OutStatus.curline = OutStatus.firstline;
    Renumber(OutStatus);
    // Remembers the node and not its text, so that the check at the end can tell a kept line from
    // an equal copy.
    const TextStruct* kept = OutStatus.firstline;
    LineChange e = DiffLines(OutStatus, c.after);
    EXPECT_EQ(e.first, c.first);
    EXPECT_EQ(e.oldCount, c.oldCount);
    ReplaceLines(OutStatus, e, c.after);
    EXPECT_EQ(BufferLines(OutStatus), c.after);
    EXPECT_EQ(OutStatus.numlines, c.after.size());
    // The current line is the first one, which the case "all new" replaces. The buffer must then
    // point to a line that is still in the list, with its number to match.
    ASSERT_NE(OutStatus.curline, nullptr);
    EXPECT_EQ(OutStatus.curline->linenum, OutStatus.ncurline);
    if (c.first > 0) {
      EXPECT_EQ(OutStatus.firstline, kept);
    }
  }
}

}  // namespace
