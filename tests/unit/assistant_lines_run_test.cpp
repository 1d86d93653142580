// Every template, filled with sensible entries, inserts lines that run in the engine.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "assistant/programming_assistant.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "tests/support/run_program.h"

namespace {

// Checks that what the programming assistant inserts is a program the engine accepts. A table
// gives, for each caption, the answers to its dialogs and the lines needed around the result. A
// scripted dialog object feeds those answers to the assistant, the inserted lines are copied out
// of InStatus, and they are then run between a common prelude and the row's own lines. Both halves
// use the same global engine state, so it is reset before the insertion and again before the run.
// The verdict is the final errnum.
class FilledDialogs final : public AssistantDialogs {
 public:
  // Handed to InsOk whole, so the order must be that of the operand dialog's fields.
  std::vector<std::string> fields;
  // Answers for the entry dialog, used up from the front, one per call: {"1;2", "3;4"} gives the
  // first matrix row, then the second.
  std::deque<std::string> entries;
  // Stands in for the user filling the dialog and pressing OK: InsInit prepares it, then InsOk
  // takes the fields. Passing this object on lets follow-up entry dialogs be answered from the
  // same script.
  void runOperandDialog() override {
    InsInit();
    InsOk(fields, *this);
  }
  std::string runEntryDialog(EntryDialog) override {
    // Once the answers run out the reply is an empty string. The test must come first, because
    // front() and pop_front() on an empty deque are undefined.
    if (entries.empty()) return {};
    std::string e = entries.front();
    entries.pop_front();
    return e;
  }
  // Help and information requests are swallowed, so a template that only shows a message still
  // returns at once.
  void showHelpKeyword(const std::string&) override {}
  void showInformation(const std::string&, const std::string&) override {}
};

// Data every case may use: vectors xx, yy (a near-straight line), u, w; the
// 2 x 2 matrix m and the augmented system aug; the polynomials p = (x-1)(x-2),
// q = x-1 and c3 = (x-1)(x*x+1); start values x, y, a, b, r.
const char kPrelude[] =
    "defvect xx\n:size 5\n:1\n:2\n:3\n:4\n:5\n"
    "defvect yy\n:size 5\n:2.1\n:3.9\n:6.2\n:7.8\n:10.1\n"
    "defvect u\n:size 3\n:1\n:2\n:3\n"
    "defvect w\n:size 3\n:4\n:5\n:6\n"
    "defmat m\n:rows 2\n:cols 2\n:2;1\n:1;3\n"
    "defmat aug\n:rows 2\n:cols 3\n:4;1;5\n:1;3;4\n"
    "defpoly p\n:degree 2\n:2\n:-3\n:1\n"
    "defpoly q\n:degree 1\n:-1\n:1\n"
    "defpoly c3\n:degree 3\n:-1\n:1\n:-1\n:1\n"
    "x=1\ny=1\na=1\nb=1\nr=0\n";

// Rows are filled by position, so the order of the members matters. The defaults let a row end
// after its fields; one that needs only a later member writes {} for those it skips, as the loop
// start does to reach after.
struct RunCase {
  // Must equal a string from ProgInit character for character, since it is both looked up there
  // and passed to ProgDoubleClick.
  const char* caption;
  std::vector<std::string> fields;
  std::vector<std::string> entries = {};
  std::string before = {};          // lines between the prelude and the inserted lines
  std::string after = "stop\n";     // lines after them
  // Compared with errnum after the run. Two rows replace the default: the value read from the user
  // expects 32 and the nonlin outline expects 14.
  unsigned error = 7;               // the run's report
};

// The name is appended without a separator, which relies on TempDir() ending in one.
std::string TempPath(const char* name) { return testing::TempDir() + name; }

// Builds the table anew on each call, because some rows contain paths known only at run time. A
// new template in ProgInit needs a row here, or the coverage test fails.
std::vector<RunCase> Cases() {
  // Worksheet names are read as names of at most 19 characters: the run
  // happens in the temporary folder.
  const std::string sheet = "assistant_m.wk1";
  // Each row has to work alone, so before and after complete what a template leaves open. The end
  // of a loop gets "for k=1 to 3" in front, and the start gets "next k" behind. Rows that read a
  // file first write it themselves. Start values are chosen to fit the data: the deflation of a
  // real root sets one=1, a root of p because 1-3+2 = 0.
  return {
      {"Assign a value to a variable.", {"z", "2+sin(1)"}},
      {"Comment: Copy to the output window.", {" Result:"}},
      {"Comment: Pure comment only.", {"a note"}},
      {"Curve fitting: Least squares polynomial.", {"xx", "yy", "fit", "1"}},
      {"Curve fitting: Simple straight line.", {"xx", "yy", "fitted", "slope", "icept"}},
      {"Curve fitting: Straight line through origin.", {"xx", "yy", "fitted", "slope"}},
      {"Curve fitting: Set maximum number of iterations:", {"500"}},
      {"Curve fitting: Least squares, any equation.", {"yy[i]-a*xx[i]-b", "5", "a", "b"}},
      {"Curve fitting: Set the tolerance.", {"1e-8"}},
      {"Curve fitting: Gradient method, any equation.", {"yy[i]-a*xx[i]-b", "5", "a", "b"}},
      {"Derivative: Reset the tolerance to default.", {}},
      {"Derivative: Specify tolerance.", {"1e-6"}},
      {"Derivatives: Specify initial h size.", {"0.05"}},
      {"Derivative: Estimate a derivative numerically.", {"x*x", "x", "dd"}},
      {"Second derivative: Specify initial h size.", {"0.05"}},
      {"Second derivative: Estimate numerically.", {"x*x*x", "x", "d2"}},
      {"Evaluate: Print out the value of an expression", {"2*pi"}},
      {"Evaluate: Print out a table.", {"x;x*x;sqrt(x)"}},
      {"For loop: Start a for loop.", {"k", "1", "3"}, {}, {}, "?k\nnext k\nstop\n"},
      {"For loop: End a for loop.", {"k"}, {}, "for k=1 to 3\n"},
      {"Graphics: 2D Graph.", {"Parabola", "x", "y", "x", "0", "2", "0", "4", "x*x"}},
      {"Graphics: 3D Graph of a function.", {"x*y", "0", "1", "0", "1", "0", "1", "x", "y"}},
      {"Graphics: 3D Graph of a matrix.", {"m", "0", "3"}},
      {"If .. goto: Conditionally execute a jump.", {"x>0", "done"}, {}, {}, "stop\nlabel done\n"},
      {"If .. then: Conditionally execute a statement.", {"x>0", "z=1"}},
      {"Integration: Reset tolerance to default value.", {}},
      {"Integration: Specify tolerance.", {"1e-9"}},
      {"Integration: Simple.", {"x*x", "x", "0", "1", "area"}},
      {"Initial value problem: Runge Kutta 4, one equation.", {"10", "t", "0", "1", "y", "1", "y"}},
      {"Interpolation: Natural cubic splines.", {"2.5", "ci", "xx", "yy"}},
      {"Interpolation: Lagrange (polynomial).", {"2.5", "li", "xx", "yy"}},
      {"Label: Execute a call to a label.", {"sub"}, {}, {}, "stop\nlabel sub\n?1\nreturn\n"},
      {"Label: Jump to a label.", {"there"}, {}, {}, "stop\nlabel there\n"},
      {"Label: Mark the current position with a label.", {"here"}},
      {"Label: Return from a call.", {}, {}, "call sub\nstop\nlabel sub\n", ""},
      {"Lotus 123: Write a matrix to a lotus file.", {"m", sheet}},
      {"Lotus 123: Read a matrix from a lotus file.", {"mm", sheet, "a1..b2"}, {},
       "writelotus m," + sheet + "\n"},
      {"Matrix: Define one without providing elements.", {"mz", "2", "2"}},
      {"Matrix: Define one and provide its elements.", {"md", "2", "2"}, {"1;2", "3;4"}},
      {"Matrix: Add two matrices.", {"m", "m", "ms"}},
      {"Matrix: Copy a matrix.", {"m", "mc"}},
      {"Matrix: Determinant & Upper triangular form.", {"m", "dt"}},
      {"Matrix: Return the number of columns.", {"m", "nc"}},
      {"Matrix: Return the number of rows.", {"m", "nr"}},
      {"Matrix: Eigenvalues, reset the tolerance.", {}},
      {"Matrix: Eigenvalues, specify tolerance.", {"1e-10"}},
      {"Matrix: Eigenvalues.", {"m"}},
      {"Matrix: Eigenvectors from eigenvalues.", {"m", "ev", "vecs"}, {}, "matcopy m,ev\nmateigen ev\n"},
      {"Matrix: Gauss Elimination.", {"aug", "sol"}},
      {"Matrix: Invert a matrix.", {"m", "mi"}},
      {"Matrix: Turn one into an identity matrix.", {"m"}},
      {"Matrix: Multiply two matrices.", {"m", "m", "mp"}},
      {"Matrix: Scalar multiplication.", {"m", "2"}},
      {"Matrix: Reset the tolerance for SOR to default.", {}},
      {"Matrix: Specify the tolerance for SOR.", {"1e-10"}},
      {"Matrix: Specify the overrelaxation factor, SOR.", {"1.2"}},
      {"Matrix: SOR solution.", {"aug", "sol"}},
      {"Matrix: QR factorization.", {"m", "qq", "rr"}},
      {"Matrix: Subtract matrices.", {"m", "m", "mdiff"}},
      {"Matrix: Show one.", {"m"}},
      {"Matrix: Transpose a matrix.", {"m", "mt"}},
      {"Maximum and minimum: Reset the tolerance.", {}},
      {"Maximum and minimum: Specify tolerance.", {"1e-8"}},
      {"Maximum: Local maximum with one variable.", {"3-(x-1)*(x-1)", "x", "0", "3"}},
      {"Minimum: Local minimum with one variable.", {"(x-1)*(x-1)", "x", "0", "3"}},
      {"Minimum: Local minimum with multiple variables.", {"(x-1)*(x-1)+(y-2)*(y-2)", "x", "y"}},
      {"Output: Discard output from this point onwards.", {}},
      {"Output: Keep all output from this point onwards.", {}},
      {"Pause execution until the user presses a key.", {}},
      {"Polynomial: Define one and provide coefficients.", {"pd", "2"}, {"-3", "0", "2"}},
      {"Polynomial: Define without its coefficients.", {"pz", "3"}},
      {"Polynomial: Copy a polynomial.", {"p", "pc"}},
      {"Polynomial: Print out the value for x given.", {"p", "3"}},
      {"Polynomial: Print out the derivative for x given.", {"p", "3"}},
      {"Polynomial: Show the coefficients of one.", {"p"}},
      {"Polynomial: Reset the tolerance roots.", {}},
      {"Polynomial: Specify tolerance for roots.", {"1e-12"}},
      {"Polynomial roots: Find one real root.", {"p", "r"}},
      {"Polynomial roots: Deflate a real root.", {"p", "one"}, {}, "one=1\n"},
      {"Polynomial roots: Find and deflate all roots.", {"c3"}},
      {"Polynomial roots: Find complex ones.", {"c3"}},
      {"Polynomial roots: Find a quadratic root.", {"p", "rq", "sq"}, {}, "rq=2\nsq=-1\n"},
      {"Polynomial roots: Deflate a quadratic root.", {"p", "rq", "sq"}, {}, "rq=3\nsq=-2\n"},
      {"Polynomial roots: Find and deflate all quadratic roots.", {"c3"}},
      {"Polynomial: Replace with its derivative poly.", {"p"}},
      {"Polynomial: Return the highest degree.", {"p", "dg"}},
      {"Polynomial: Scalar multiplication.", {"p", "2"}},
      {"Polynomial: Add two together.", {"p", "q", "ps"}},
      {"Polynomial: Multiply two together.", {"p", "q", "pm"}},
      {"Polynomial: Divide one by another.", {"p", "q", "pq", "pr"}},
      {"Polynomial: Subtract one from another.", {"p", "q", "pdiff"}},
      {"Polynomial: Biggest common factor of two.", {"p", "q"}},
      {"Print: see 'Evaluate' earlier on.", {}},
      // The silent host of the tests cancels the value dialog.
      {"Read in a value for from the user.", {"z"}, {}, {}, "stop\n", 32},
      {"Repeat until: Insert a 'repeat'.", {}, {}, {}, "x=x+1\nuntil x>3\nstop\n"},
      {"Repeat until: Insert the 'until' section.", {"x>3"}, {}, "repeat\nx=x+1\n"},
      {"Roots: Specify the tolerance for nonlin.", {"1e-8"}},
      {"Roots: Nonlin difference step size.", {"0.0001"}},
      // An outline to complete: its keys still lack their blank and expression.
      {"Roots: System of non linear equations (nonlin).", {}, {}, {}, "stop\n", 14},
      {"Roots: Specify the tolerance for single real.", {"1e-12"}},
      {"Roots: Step for difference formula for newtonr.", {"0.0001"}},
      {"Roots: (Best) Single real root (newtonr).", {"x*x-2", "x"}},
      {"Roots: Single real root, bisection method.", {"x*x-2", "x", "0", "2"}},
      {"Roots: Single real root, Regula Falsi method.", {"x*x-2", "x", "0", "2"}},
      {"Roots: Single real root, secant method.", {"x*x-2", "x", "1", "2"}},
      {"Sorting: Quicksort one or more vectors.", {"yy,xx"}},
      {"Statistics: Simple statistics on a vector.", {"yy", "mean", "sd"}},
      {"Stop the program at this point.", {}, {}, {}, ""},
      {"Vector: Define one with its elements.", {"vd", "3"}, {"1", "2", "3"}},
      {"Vector: Define one without its elements.", {"vz", "3"}},
      {"Vector: Dot product.", {"u", "w", "dot"}},
      {"Vector: Cross product.", {"u", "w", "cr"}},
      {"Vector: Distance between two vectors.", {"u", "w", "dist"}},
      {"Vector: Scalar multiplication.", {"u", "2"}},
      {"Vector: Show the contents of one.", {"u"}},
      {"Vector: Calculate the size of one.", {"u", "len"}},
      {"Clear variables.", {}},
      {"Read in a value, set text for.", {"Width of the beam:"}},
      {"Beep!", {}},
      {"Message to the user.", {"Hello"}},
      {"Show output.", {}},
      {"Save the input.", {}},
      {"Save the input as.", {TempPath("assistant_saved_as.qvi")}},
      {"CSV: Write a matrix to a CSV file.", {"m", TempPath("assistant_written.csv")}},
      // A file name of readcsv is a name, not a path: the run is in the temporary folder.
      {"CSV: Read a matrix from a CSV file.", {"mm", "assistantread.csv", ""}, {},
       "writecsv m,assistantread.csv\n"},
  };
}

// Returns the lines a template puts into an empty input buffer, without running them. It leaves
// the engine holding that text, so a caller that wants to run something must reset again.
std::vector<std::string> Inserted(const RunCase& c) {
  ResetEngine();
  // A new object for each call keeps unused entries of one row from answering the dialogs of the
  // next.
  FilledDialogs ui;
  ui.fields = c.fields;
  ui.entries.assign(c.entries.begin(), c.entries.end());
  ProgDoubleClick(c.caption, ui);
  std::vector<std::string> lines;
  // The loop ends before the last line, the empty one that closes the buffer: a buffer of "a", "b"
  // and "" gives "a" and "b". The check of l itself covers a buffer with no lines.
  for (TextStruct* l = InStatus.firstline; l && l->nextline; l = l->nextline)
    lines.push_back(l->text);
  return lines;
}

}  // namespace

// Equal sizes together with every caption being found mean that each template has its row, as long
// as no caption stands twice in the table.
TEST(AssistantLines, EveryTemplateIsCovered) {
  std::vector<RunCase> cases = Cases();
  std::vector<std::string> captions = ProgInit();
  // A difference in number ends the test here, before the captions are compared one by one.
  ASSERT_EQ(cases.size(), captions.size());
  for (const RunCase& c : cases)
    EXPECT_NE(std::find(captions.begin(), captions.end(), c.caption), captions.end()) << c.caption;
}

TEST(AssistantLines, InsertedLinesRunInTheEngine) {
  // The working directory belongs to the whole process, so it is remembered for the tests that
  // follow.
  std::filesystem::path home = std::filesystem::current_path();
  // Names without a path, such as assistant_m.wk1 and assistantread.csv, now resolve inside the
  // temporary folder.
  std::filesystem::current_path(testing::TempDir());
  for (const RunCase& c : Cases()) {
    SCOPED_TRACE(c.caption);
    // The prelude takes 54 lines, so in a row without before lines the inserted text begins at the
    // 55th line of the program. That helps in finding the line a failure reports.
    std::string program = std::string(kPrelude) + c.before;
    // Inserted resets the engine and overwrites InStatus, so its result is gathered as plain text
    // here, before the program is loaded. Buffer lines carry no line end, hence the added "\n".
    for (const std::string& line : Inserted(c)) program += line + "\n";
    program += c.after;
    // RunProgram does not call ResetEngine, so this call is what gives the run its fresh state
    // after the insertion.
    ResetEngine();
    // Set after the reset and again for each row, so that "Save the input.", which has no field
    // for a name, has a file in the temporary folder to write to.
    saveiname = TempPath("assistant_saved.qvi");
    // The returned lines are not needed: the result is judged by errnum, and a failure message
    // fetches the output through OutputText.
    RunProgram(program);
    // No row expects 8, so a run that ends with it fails the next check too. This one is separate
    // in order to print the whole program, while the next prints the line and the output.
    EXPECT_NE(errnum, 8u) << program;
    EXPECT_EQ(errnum, c.error) << "line " << errline << "\n" << OutputText();
  }
  // EXPECT failures do not leave the function, so the directory is restored even when some rows
  // have failed.
  std::filesystem::current_path(home);
}
