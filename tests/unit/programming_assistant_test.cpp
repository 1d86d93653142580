// The Programming Assistant driven through every template with a scripted window.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "assistant/help_topics.h"
#include "assistant/programming_assistant.h"
#include "assistant/template_table.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "tests/support/run_program.h"

namespace {

// The window as a script: what the user types into INS, which buttons are
// pressed, and the answers of the element-entry dialogs.
class ScriptedDialogs final : public AssistantDialogs {
 public:
  // Texts for the entry fields in prompt order, A first. They reach the assistant only through
  // InsOk, so a cancelled dialog drops them.
  std::vector<std::string> fields;
  // Help and Cancel can both be set: Help is pressed first, and then the dialog closes without OK.
  bool pressHelp = false;
  bool cancel = false;
  std::deque<std::string> entries;  // an exhausted script answers with an empty entry

  // From here on, what the assistant asked for. The counter and the lists keep growing while the
  // same object is used, but layout holds only the latest dialog.
  int operandDialogs = 0;
  InsLayout layout;
  std::vector<EntryDialog> entryDialogs;
  std::vector<std::string> helpKeywords;
  std::vector<std::string> information;

  // Called back from within ProgDoubleClick or ProgOk, in the order of a real window: InsInit lays
  // out the chosen template, Help may be pressed while the dialog is open, and OK comes last.
  // InsOk is handed this object because a template with an entry loop calls runEntryDialog from
  // inside it.
  void runOperandDialog() override {
    operandDialogs++;
    layout = InsInit();
    if (pressHelp) InsHelp(*this);
    if (!cancel) InsOk(fields, *this);
  }
  std::string runEntryDialog(EntryDialog which) override {
    // Recorded before the script is looked at, so the dialog that gets the empty answer and ends a
    // loop is counted too.
    entryDialogs.push_back(which);
    if (entries.empty()) return {};
    std::string e = entries.front();
    entries.pop_front();
    return e;
  }
  void showHelpKeyword(const std::string& keyword) override { helpKeywords.push_back(keyword); }
  void showInformation(const std::string& caption, const std::string& text) override {
    // Caption and text are joined into one string, so a test can check the caption as a prefix,
    // such as "Help|".
    information.push_back(caption + "|" + text);
  }
};

// Reads the input buffer itself by following the line links from the first line. It does not go
// through WorkStatus, so the result is the same whichever buffer is shown.
std::vector<std::string> InputLines() {
  std::vector<std::string> lines;
  for (TextStruct* l = InStatus.firstline; l; l = l->nextline) lines.push_back(l->text);
  return lines;
}

// Chooses the caption in a fresh input buffer (one empty line) and returns
// the lines inserted before it.
std::vector<std::string> Insert(const std::string& caption, ScriptedDialogs& ui) {
  // Each call starts from an empty program, so one dialogs object can serve several templates;
  // only its own records carry over.
  ResetEngine();
  ProgDoubleClick(caption, ui);
  std::vector<std::string> lines = InputLines();
  EXPECT_EQ(lines.back(), "");  // the caret line keeps its text and moves down
  // Drops the caret line checked above, so the result holds inserted lines only and is empty when
  // nothing was inserted.
  lines.pop_back();
  return lines;
}

// Captions, prompt letters and inserted lines of every template, in table
// order; "@m", "@p" and "@v" stand for the matrix-row, coefficient and
// vector-element entry loops.
struct TemplateCase {
  // Must match the table's caption letter for letter, since the template is chosen by it.
  const char* caption;
  // One letter for each entry field. Only the length of the string is used: "ABC" means three
  // fields.
  const char* prompts;
  std::vector<std::string> lines;
};

// Written out by hand, apart from the template table, so that a change to a template has to be
// made in both places. A new template also needs the three counts of 125 in the tests below
// raised.
const TemplateCase kTemplates[] = {
    {"Assign a value to a variable.", "AB", {"A=B"}},
    {"Comment: Copy to the output window.", "A", {";A"}},
    {"Comment: Pure comment only.", "A", {"// A"}},
    {"Curve fitting: Least squares polynomial.", "ABCD", {"polyfit A,B,C,D"}},
    {"Curve fitting: Simple straight line.", "ABCDE", {"linefit A,B,C,D,E"}},
    // linezfit takes four operands: the template asks for four.
    {"Curve fitting: Straight line through origin.", "ABCD", {"linezfit A,B,C,D"}},
    {"Curve fitting: Set maximum number of iterations:", "A", {"cit=A"}},
    {"Curve fitting: Least squares, any equation.", "ABCD", {"csimplex", ":eq A", ":points B", ":vary C", ":vary D"}},
    {"Curve fitting: Set the tolerance.", "A", {"gtol=A"}},
    {"Curve fitting: Gradient method, any equation.", "ABCD", {"cgradient", ":eq A", ":points B", ":vary C", ":vary D"}},
    {"Derivative: Reset the tolerance to default.", "", {"itol=1e-7"}},
    {"Derivative: Specify tolerance.", "A", {"itol=A"}},
    {"Derivatives: Specify initial h size.", "A", {"hinit=A"}},
    {"Derivative: Estimate a derivative numerically.", "ABC", {"numdif", ":eq A", ":vary B", ":to C"}},
    {"Second derivative: Specify initial h size.", "A", {"h2init=A"}},
    {"Second derivative: Estimate numerically.", "ABC", {"numdif2", ":eq A", ":vary B", ":to C"}},
    {"Evaluate: Print out the value of an expression", "A", {"?A"}},
    {"Evaluate: Print out a table.", "A", {"?A"}},
    {"For loop: Start a for loop.", "ABC", {"for A=B to C"}},
    {"For loop: End a for loop.", "A", {"next A"}},
    {"Graphics: 2D Graph.", "ABCDEFGHI", {"graphxy", ":title A", ":xtitle B", ":ytitle C", ":vary D", ":xl E", ":xr F", ":yl G", ":yh H", ":detail", ":eq I"}},
    {"Graphics: 3D Graph of a function.", "ABCDEFGHI", {"graph3d", ":eq A", ":nohide", ":x1 B", ":x2 C", ":y1 D", ":y2 E", ":z1 F", ":z2 G", ":x H", ":y I", ":ax pi/3", ":ay -pi/12", ":az pi/2"}},
    {"Graphics: 3D Graph of a matrix.", "ABC", {"graph3d", ":matrix A", ":nohide", ":z1 B", ":z2 C", ":ax pi/3", ":ay -pi/12", ":az pi/2"}},
    {"If .. goto: Conditionally execute a jump.", "AB", {"if A goto B"}},
    {"If .. then: Conditionally execute a statement.", "AB", {"if A then B"}},
    {"Integration: Reset tolerance to default value.", "", {"intol=1e-8"}},
    {"Integration: Specify tolerance.", "A", {"intol=A"}},
    {"Integration: Simple.", "ABCDE", {"integrate", ":eq A", ":vary B", ":from C", ":to D", ":answer E"}},
    {"Initial value problem: Runge Kutta 4, one equation.", "ABCDEFG", {"rk4", ":steps A", ":vary B", ":from C", ":to D", ":d E", ":initial F", ":eq G"}},
    {"Interpolation: Natural cubic splines.", "ABCD", {"cubeinter", ":x A", ":to B", ":xdata C", ":ydata D"}},
    {"Interpolation: Lagrange (polynomial).", "ABCD", {"laginter", ":x A", ":to B", ":xdata C", ":ydata D"}},
    {"Label: Execute a call to a label.", "A", {"call A"}},
    {"Label: Jump to a label.", "A", {"goto A"}},
    {"Label: Mark the current position with a label.", "A", {"label A"}},
    {"Label: Return from a call.", "", {"return"}},
    {"Lotus 123: Write a matrix to a lotus file.", "AB", {"writelotus A,B"}},
    {"Lotus 123: Read a matrix from a lotus file.", "ABC", {"readlotus A,B,C"}},
    {"Matrix: Define one without providing elements.", "ABC", {"makemat A", ":rows B", ":cols C"}},  // makemat reads ":cols "
    {"Matrix: Define one and provide its elements.", "ABC", {"defmat A", ":rows B", ":cols C", "@m"}},
    {"Matrix: Add two matrices.", "ABC", {"matadd A,B,C"}},
    {"Matrix: Copy a matrix.", "AB", {"matcopy A,B"}},
    {"Matrix: Determinant & Upper triangular form.", "AB", {"matdet A,B"}},
    {"Matrix: Return the number of columns.", "AB", {"matgetcolumns A,B"}},
    {"Matrix: Return the number of rows.", "AB", {"matgetrows A,B"}},
    {"Matrix: Eigenvalues, reset the tolerance.", "", {"etol=1e-12"}},
    {"Matrix: Eigenvalues, specify tolerance.", "A", {"etol=A"}},
    {"Matrix: Eigenvalues.", "A", {"mateigen A"}},
    {"Matrix: Eigenvectors from eigenvalues.", "ABC", {"mateigenvec A,B,C"}},
    {"Matrix: Gauss Elimination.", "AB", {"matgauss A,B"}},
    {"Matrix: Invert a matrix.", "AB", {"matinvert A,B"}},
    {"Matrix: Turn one into an identity matrix.", "A", {"matidentity A,B"}},
    {"Matrix: Multiply two matrices.", "ABC", {"matmult A,B,C"}},
    {"Matrix: Scalar multiplication.", "AB", {"matsmult A,B"}},
    {"Matrix: Reset the tolerance for SOR to default.", "", {"mtol=1e-12"}},
    {"Matrix: Specify the tolerance for SOR.", "A", {"mtol=A"}},
    {"Matrix: Specify the overrelaxation factor, SOR.", "A", {"sorfact=A"}},
    {"Matrix: SOR solution.", "AB", {"matsor A,B"}},
    {"Matrix: QR factorization.", "ABC", {"matqr A,B,C"}},
    {"Matrix: Subtract matrices.", "ABC", {"matsub A,B,C"}},
    {"Matrix: Show one.", "A", {"showmat A"}},
    {"Matrix: Transpose a matrix.", "AB", {"mattrans A,B"}},
    {"Maximum and minimum: Reset the tolerance.", "", {"mitol=1e-10"}},
    {"Maximum and minimum: Specify tolerance.", "A", {"mitol=A"}},
    {"Maximum: Local maximum with one variable.", "ABCD", {"gmax", ":eq A", ":vary B", ":left C", ":right D"}},
    {"Minimum: Local minimum with one variable.", "ABCD", {"gmin", ":eq A", ":vary B", ":left C", ":right D"}},
    {"Minimum: Local minimum with multiple variables.", "ABC", {"gradminimum", ":eq A", ":vary B", ":vary C"}},
    {"Output: Discard output from this point onwards.", "", {"discard output"}},
    {"Output: Keep all output from this point onwards.", "", {"keep output"}},
    {"Pause execution until the user presses a key.", "", {"pause"}},
    {"Polynomial: Define one and provide coefficients.", "AB", {"defpoly A", ":degree B", "@p"}},
    {"Polynomial: Define without its coefficients.", "AB", {"makepoly A", ":degree B"}},
    {"Polynomial: Copy a polynomial.", "AB", {"polycopy A,B"}},
    {"Polynomial: Print out the value for x given.", "AB", {"?poly(A,B)"}},
    {"Polynomial: Print out the derivative for x given.", "AB", {"?dpoly(A,B)"}},
    {"Polynomial: Show the coefficients of one.", "A", {"showpoly A"}},
    {"Polynomial: Reset the tolerance roots.", "", {"ptol=1e-10"}},
    {"Polynomial: Specify tolerance for roots.", "A", {"ptol=A"}},
    {"Polynomial roots: Find one real root.", "AB", {"polyroot A,B"}},
    {"Polynomial roots: Deflate a real root.", "AB", {"polydef A,B"}},
    {"Polynomial roots: Find and deflate all roots.", "A", {"polyrroots A", "polyqroots A"}},
    {"Polynomial roots: Find complex ones.", "A", {"polyweier A"}},
    {"Polynomial roots: Find a quadratic root.", "ABC", {"polyqfact A,B,C"}},
    {"Polynomial roots: Deflate a quadratic root.", "ABC", {"polyqdef A,B,C"}},
    {"Polynomial roots: Find and deflate all quadratic roots.", "A", {"polyqroots A"}},
    {"Polynomial: Replace with its derivative poly.", "A", {"polydif A"}},
    {"Polynomial: Return the highest degree.", "AB", {"polygetdeg A,B"}},
    {"Polynomial: Scalar multiplication.", "AB", {"polysmult A,B"}},
    {"Polynomial: Add two together.", "ABC", {"polyadd A,B,C"}},
    {"Polynomial: Multiply two together.", "ABC", {"polymult A,B,C"}},
    {"Polynomial: Divide one by another.", "ABCD", {"polydiv A,B,C,D"}},
    {"Polynomial: Subtract one from another.", "ABC", {"polysub A,B,C"}},
    {"Polynomial: Biggest common factor of two.", "AB", {"polybcf A,B"}},
    {"Print: see 'Evaluate' earlier on.", "", {}},
    {"Read in a value for from the user.", "A", {"readvalue A"}},
    {"Repeat until: Insert a 'repeat'.", "", {"repeat"}},
    {"Repeat until: Insert the 'until' section.", "A", {"until A"}},
    {"Roots: Specify the tolerance for nonlin.", "A", {"ntol=A"}},
    {"Roots: Nonlin difference step size.", "A", {"newh=A"}},
    {"Roots: System of non linear equations (nonlin).", "", {"nonlin", ":eq", ":vary"}},
    {"Roots: Specify the tolerance for single real.", "A", {"rtol=A"}},
    {"Roots: Step for difference formula for newtonr.", "A", {"newh=A"}},
    {"Roots: (Best) Single real root (newtonr).", "AB", {"newtonr", ":eq A", ":vary B"}},
    {"Roots: Single real root, bisection method.", "ABCD", {"bisection", ":eq A", ":vary B", ":left C", ":right D"}},
    {"Roots: Single real root, Regula Falsi method.", "ABCD", {"regula", ":eq A", ":vary B", ":left C", ":right D"}},
    {"Roots: Single real root, secant method.", "ABCD", {"secant", ":eq A", ":vary B", ":guess C", ":guess D"}},
    {"Sorting: Quicksort one or more vectors.", "A", {"qsort A"}},
    {"Statistics: Simple statistics on a vector.", "ABC", {"vectstat A,B,C"}},
    {"Stop the program at this point.", "", {"stop"}},
    {"Vector: Define one with its elements.", "AB", {"defvect A", ":size B", "@v"}},
    {"Vector: Define one without its elements.", "AB", {"makevect A", ":size B"}},
    {"Vector: Dot product.", "ABC", {"vectdot A,B,C"}},
    {"Vector: Cross product.", "ABC", {"vectcross A,B,C"}},
    {"Vector: Distance between two vectors.", "ABC", {"vectdist A,B,C"}},
    {"Vector: Scalar multiplication.", "AB", {"vectsmult A,B"}},
    {"Vector: Show the contents of one.", "A", {"showvect A"}},
    {"Vector: Calculate the size of one.", "AB", {"vectsize A,B"}},
    {"Clear variables.", "", {"clear"}},
    {"Read in a value, set text for.", "A", {"readtext A"}},
    {"Beep!", "", {"beep"}},
    {"Message to the user.", "A", {"message A"}},
    {"Show output.", "", {"showoutput"}},
    {"Save the input.", "", {"saveinput"}},
    {"Save the input as.", "A", {"saveinputas A"}},
    {"CSV: Write a matrix to a CSV file.", "AB", {"writecsv A,B"}},
    {"CSV: Read a matrix from a CSV file.", "ABC", {"readcsv A,B,C"}},
};

// Gives "fa" for 0 up to "fi" for 8. The tokens are distinct, so swapped fields show, and lower
// case, so they cannot be taken for the capital placeholders.
std::string FieldToken(int index) { return std::string("f") + static_cast<char>('a' + index); }

}  // namespace

TEST(ProgrammingAssistant, TableHoldsEveryTemplateOnce) {
  std::vector<std::string> captions = ProgInit();
  ASSERT_EQ(captions.size(), 125u);
  ASSERT_EQ(std::size(kTemplates), 125u);
  // With equal sizes and distinct rows, one hit for each row also means that the list holds no
  // caption that is missing here.
  for (const TemplateCase& c : kTemplates)
    EXPECT_EQ(std::count(captions.begin(), captions.end(), c.caption), 1) << c.caption;
}

TEST(ProgrammingAssistant, ListIsSortedAlphabetically) {
  std::vector<std::string> captions = ProgInit();
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.front(), "Assign a value to a variable.");
  EXPECT_EQ(captions.back(), "Vector: Show the contents of one.");
  EXPECT_TRUE(std::is_sorted(captions.begin(), captions.end(), ListBoxLess));
  // Case does not count: "Scalar" stands before "SOR".
  auto at = [&](const char* c) { return std::find(captions.begin(), captions.end(), c); };
  // By plain character codes "SOR" would come first, because 'O' is 79 and 'c' is 99. Without
  // case, c comes before o.
  EXPECT_LT(at("Matrix: Scalar multiplication."), at("Matrix: SOR solution."));
}

// Each template's own shape: dialog lines, prompt order, line lengths, and
// which entries its output lines use.
TEST(ProgrammingAssistant, TemplatesAreWellFormed) {
  // One index runs through the whole table. The inner loops advance it too: the first stops on the
  // W line, the second on the X line, and the outer step then moves past X to the next template.
  int id = kFirstTemplateId;
  int templates = 0;
  for (; id < TemplateTableEnd() && TemplateLine(id) != kTableEndLine; id++) {
    std::string line = TemplateLine(id);
    // Blank entries are allowed between templates only; inside one they fail the checks below.
    if (line.empty()) continue;
    ASSERT_EQ(line[0], 'T') << "entry " << id << " outside a template: " << line;
    std::string caption = line.substr(1);
    SCOPED_TRACE(caption);
    templates++;
    int dialogLines = 0, prompts = 0;
    // A template without its W line would send the loop on into the next one; the check for an
    // empty entry stops it first.
    for (id++; TemplateLine(id) != "W"; id++) {
      std::string d = TemplateLine(id);
      ASSERT_FALSE(d.empty()) << "no W line";
      dialogLines++;
      EXPECT_LE(d.size(), 53u) << "too wide for the dialog: " << d;
      // An S line takes up a dialog line but has no field, so it counts for the height and not for
      // the prompts.
      if (d[0] == 'S') continue;
      // The prompt's first character is its letter: after two prompts the next line must begin
      // with 'A' + 2, which is C. The output lines refer to fields by these letters, so a gap or a
      // swap would put texts in the wrong places.
      EXPECT_EQ(d[0], 'A' + prompts) << "prompts go in letter order: " << d;
      prompts++;
    }
    EXPECT_LE(dialogLines, kMaxDialogLines);
    EXPECT_LE(prompts, kMaxPrompts);
    for (id++; TemplateLine(id) != "X"; id++) {
      std::string o = TemplateLine(id);
      ASSERT_FALSE(o.empty()) << "no X line";
      ASSERT_TRUE(o[0] == 'I' || o[0] == 'P' || o[0] == ':') << o;
      // Only P lines have fields put into them, so only they are searched for letters.
      if (o[0] != 'P') continue;
      bool usesLetter = false;
      for (char c : o.substr(1))
        if (c >= 'A' && c <= 'I') {
          usesLetter = true;
          // Only the identity template names an entry it does not ask for.
          if (c - 'A' >= prompts) {
            EXPECT_EQ(o, "Pmatidentity A,B");
          }
        }
      EXPECT_TRUE(usesLetter) << "a P line without an entry should be an I line: " << o;
    }
  }
  // The outer loop can also end by reaching the end of the table; this makes sure that the end
  // line is what stopped it.
  EXPECT_EQ(TemplateLine(id), kTableEndLine);
  EXPECT_EQ(templates, 125);
  // The notes in front of the templates each begin with ';' and run up to one blank entry just
  // before the first template.
  for (int i = kTemplateNotesId; i < kFirstTemplateId - 1; i++) EXPECT_EQ(TemplateLine(i)[0], ';');
  EXPECT_EQ(TemplateLine(kFirstTemplateId - 1), "");
  for (int i = kTemplateNotesId; i < TemplateTableEnd(); i++)
    EXPECT_LE(TemplateLine(i).size(), static_cast<std::size_t>(kMaxTemplateLineLength));
}

TEST(ProgrammingAssistant, EveryTemplateInsertsItsLines) {
  for (const TemplateCase& c : kTemplates) {
    SCOPED_TRACE(c.caption);
    ScriptedDialogs ui;
    int prompts = static_cast<int>(std::string(c.prompts).size());
    // Exactly as many texts as the template has fields, so a letter beyond them has nothing to
    // stand for.
    for (int i = 0; i < prompts; i++) ui.fields.push_back(FieldToken(i));
    // The answers are set for every template, but only those with an entry loop take them. The
    // third request finds the script empty, and that ends the loop.
    ui.entries = {"1;2", "3;4"};
    std::vector<std::string> lines = Insert(c.caption, ui);
    EXPECT_EQ(static_cast<int>(ui.layout.fields.size()), prompts);
    std::vector<std::string> expected;
    std::vector<EntryDialog> dialogs;
    for (const std::string& l : c.lines) {
      // An entry loop adds one line for each answer, with a colon in front: "1;2" becomes ":1;2".
      // The letter after '@' says which kind of dialog must have been shown.
      if (l[0] == '@') {
        dialogs.push_back(l[1] == 'm' ? EntryDialog::Matrix
                          : l[1] == 'v' ? EntryDialog::Vector
                                        : EntryDialog::Polynomial);
        expected.insert(expected.end(), {":1;2", ":3;4"});
        continue;
      }
      std::string e;
      for (char ch : l) {
        if (ch >= 'A' && ch <= 'I') {
          // A letter without a field leaves nothing behind: "matidentity A,B" has one field, so
          // the line becomes "matidentity fa," with the comma kept.
          if (ch - 'A' < prompts) e += FieldToken(ch - 'A');
        } else {
          e += ch;
        }
      }
      expected.push_back(e);
    }
    EXPECT_EQ(lines, expected);
    // Each loop shows its dialog until an empty entry: twice with an answer, once empty.
    std::vector<EntryDialog> shown;
    // Three requests for each loop: two answered and the empty one that ends it.
    for (EntryDialog d : dialogs) shown.insert(shown.end(), {d, d, d});
    EXPECT_EQ(ui.entryDialogs, shown);
    EXPECT_EQ(ui.operandDialogs, 1);
  }
}

TEST(ProgrammingAssistant, LinesGoBeforeTheCaretLineInTemplateOrder) {
  ResetEngine();
  LoadProgram("first\nsecond\nthird");
  // The caret is kept twice, as a pointer to the line and as its number counted from 1. Both must
  // be set together, or the insertion would work from two different places.
  InStatus.curline = LineAt(InStatus, 2);
  InStatus.ncurline = 2;
  // With the output buffer shown, the lines must still go into the program text.
  WorkStatus = &OutStatus;  // whichever buffer is shown
  ScriptedDialogs ui;
  ui.fields = {"i", "1", "10"};
  ProgDoubleClick("For loop: Start a for loop.", ui);
  // WorkStatus is global, so it is set back for the tests that follow.
  WorkStatus = &InStatus;
  EXPECT_EQ(InputLines(),
            (std::vector<std::string>{"first", "for i=1 to 10", "second", "third", ""}));
  EXPECT_EQ(InStatus.curline->text, "second");
  // One line went in above the caret, so "second" stays the caret line and its number grows from 2
  // to 3.
  EXPECT_EQ(InStatus.ncurline, 3u);
}

TEST(ProgrammingAssistant, MatrixRowsAreInsertedAsTyped) {
  ScriptedDialogs ui;
  ui.fields = {"m", "2", "3"};
  // The empty answer ends the loop, not the number of rows typed above. The entry after it must
  // stay in the script, which is why one is left over at the end. "x+2" is inserted as text and
  // not worked out.
  ui.entries = {"1;2;3", "4;x+2;6", "", "never asked"};
  EXPECT_EQ(Insert("Matrix: Define one and provide its elements.", ui),
            (std::vector<std::string>{"defmat m", ":rows 2", ":cols 3", ":1;2;3", ":4;x+2;6"}));
  EXPECT_EQ(ui.entries.size(), 1u);
}

TEST(ProgrammingAssistant, AnEmptyFirstEntryEndsTheLoopAtOnce) {
  // No entries are scripted, so the first dialog already answers with an empty text. The two lines
  // made from the fields are inserted all the same.
  ScriptedDialogs ui;
  ui.fields = {"v", "3"};
  EXPECT_EQ(Insert("Vector: Define one with its elements.", ui),
            (std::vector<std::string>{"defvect v", ":size 3"}));
  EXPECT_EQ(ui.entryDialogs, std::vector<EntryDialog>{EntryDialog::Vector});
}

TEST(ProgrammingAssistant, EntryLoopIsBounded) {
  ScriptedDialogs ui;
  ui.fields = {"p", "9000"};
  // Ten answers more than the loop may take, none of them empty, so only the limit can end it. The
  // expected count adds the two lines in front, defpoly and :degree.
  ui.entries.assign(kMaxEntryLoopLines + 10, "1");
  std::vector<std::string> lines = Insert("Polynomial: Define one and provide coefficients.", ui);
  EXPECT_EQ(lines.size(), 2u + kMaxEntryLoopLines);
}

TEST(ProgrammingAssistant, EntriesAreCut) {
  ScriptedDialogs ui;
  ui.fields = {std::string(300, 'x'), "1"};
  ui.entries = {std::string(500, '7')};
  std::vector<std::string> lines = Insert("Vector: Define one with its elements.", ui);
  ASSERT_EQ(lines.size(), 3u);
  // The limit applies to the field's text alone; the "defvect " before it does not count.
  EXPECT_EQ(lines[0], "defvect " + std::string(kMaxFieldTextLength, 'x'));
  // The colon is added after the cut, so the inserted line is one character longer than the entry
  // limit.
  EXPECT_EQ(lines[2], ":" + std::string(kMaxEntryTextLength, '7'));
  // ColOk is called directly here with 450 characters, of which it keeps 399.
  EXPECT_EQ(ColOk(std::string(450, 'a')).size(), 399u);
}

TEST(ProgrammingAssistant, EmptyFieldsInsertNothingInTheirPlace) {
  ScriptedDialogs ui;
  // The first three texts, title and axis titles, are left empty; the other six are filled so that
  // only the gaps differ from a normal graph.
  ui.fields = {"", "", "", "x", "0", "1", "0", "1", "x"};
  std::vector<std::string> lines = Insert("Graphics: 2D Graph.", ui);
  ASSERT_GE(lines.size(), 2u);
  // The line is kept even though its field is empty, with the blank after the keyword still in
  // place.
  EXPECT_EQ(lines[1], ":title ");
}

TEST(ProgrammingAssistant, CancelInsertsNothing) {
  ScriptedDialogs ui;
  // Leaving without OK means InsOk is not called, so the texts set below go nowhere and no element
  // dialog may open either.
  ui.cancel = true;
  ui.fields = {"m", "2", "2"};
  EXPECT_TRUE(Insert("Matrix: Define one and provide its elements.", ui).empty());
  EXPECT_TRUE(ui.entryDialogs.empty());
}

TEST(ProgrammingAssistant, ListStaysOpenForTheNextInstruction) {
  ResetEngine();
  ScriptedDialogs ui;
  ProgDoubleClick("Beep!", ui);
  // The buffer is not reset between the two choices. "stop" lands below "beep" because the caret
  // line moved down with the first insertion.
  ProgDoubleClick("Stop the program at this point.", ui);
  EXPECT_EQ(ui.operandDialogs, 2);
  EXPECT_EQ(InputLines(), (std::vector<std::string>{"beep", "stop", ""}));
  // instr keeps the caption chosen last.
  EXPECT_EQ(instr, "Stop the program at this point.");
}

TEST(ProgrammingAssistant, OkWithoutSelectionOpensNothing) {
  ResetEngine();
  ScriptedDialogs ui;
  // Having no selection is a value of its own and must not open a dialog; the second call shows
  // that the same button works once something is selected.
  ProgOk(std::nullopt, ui);
  EXPECT_EQ(ui.operandDialogs, 0);
  ProgOk(std::string("Beep!"), ui);
  EXPECT_EQ(ui.operandDialogs, 1);
  EXPECT_EQ(InputLines(), (std::vector<std::string>{"beep", ""}));
}

TEST(ProgrammingAssistant, ListHelpExplainsTheAssistant) {
  ScriptedDialogs ui;
  ProgHelp(ui);
  ASSERT_EQ(ui.information.size(), 1u);
  EXPECT_EQ(ui.information[0].substr(0, 5), "Help|");
  EXPECT_NE(ui.information[0].find("in die dialog box"), std::string::npos);
}

TEST(ProgrammingAssistant, HelpKeywordOfTheFirstOutputLine) {
  struct Case {
    const char* caption;
    const char* keyword;
  };
  // The keyword comes from the template's first output line, without its leading kind letter and
  // as a rule up to a blank or "=". Some lines map to a shared word instead: a tolerance setting
  // gives "tolerances", another assignment "assign", both comment forms "//", and anything printed
  // "?", so "P?poly(A,B)" does not give "?poly".
  const Case kCases[] = {
      {"Assign a value to a variable.", "assign"},              // PA=B
      {"Curve fitting: Set the tolerance.", "tolerances"},      // Pgtol=A
      {"Derivative: Reset the tolerance to default.", "tolerances"},
      {"Comment: Copy to the output window.", "//"},            // P;A
      {"Comment: Pure comment only.", "//"},                    // P// A
      {"Evaluate: Print out a table.", "?"},                    // P?A
      {"Polynomial: Print out the value for x given.", "?"},    // P?poly(A,B)
      {"For loop: Start a for loop.", "for"},                   // Pfor A=B to C
      {"Graphics: 2D Graph.", "graphxy"},                       // Igraphxy
      {"Output: Discard output from this point onwards.", "discard"},
      {"If .. goto: Conditionally execute a jump.", "if"},
      {"Print: see 'Evaluate' earlier on.", ""},                // no output lines
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.caption);
    ScriptedDialogs ui;
    ui.pressHelp = true;
    // Help is the only thing under test, so the dialog is cancelled and the lines that Insert
    // returns are not used.
    ui.cancel = true;
    Insert(c.caption, ui);
    // Exactly one call is expected each time, also for the template without output lines, which
    // asks for the empty keyword.
    EXPECT_EQ(ui.helpKeywords, std::vector<std::string>{c.keyword});
  }
}

TEST(ProgrammingAssistant, HelpDoesNotConsumeTheLine) {
  ScriptedDialogs ui;
  ui.pressHelp = true;
  ui.fields = {"k", "1", "5"};
  // Looking up the keyword reads the same output lines that OK inserts, so pressing Help first
  // must leave the first line in place.
  EXPECT_EQ(Insert("For loop: Start a for loop.", ui), std::vector<std::string>{"for k=1 to 5"});
  EXPECT_EQ(ui.helpKeywords, std::vector<std::string>{"for"});
}

namespace {
// The keyword that Ctrl F1 takes from an inserted line: its first character
// and what follows up to a blank or "=".
std::string LineKeyword(const std::string& line) {
  // The search begins at the second character, so the first one is always taken. "for fa=fb to fc"
  // gives "for" and "cit=fa" gives "cit"; without a blank or "=" the whole line is the keyword, as
  // with "beep".
  std::size_t end = line.find_first_of(" =", 1);
  return line.substr(0, end);
}
}  // namespace

TEST(ProgrammingAssistant, EveryHelpKeywordHasATopic) {
  for (const std::string& caption : ProgInit()) {
    SCOPED_TRACE(caption);
    ScriptedDialogs ui;
    ui.pressHelp = true;
    // Nine texts are enough for the largest template; those beyond a template's own fields are not
    // used.
    ui.fields = {"fa", "fb", "fc", "fd", "fe", "ff", "fg", "fh", "fi"};
    std::vector<std::string> lines = Insert(caption, ui);
    ASSERT_EQ(ui.helpKeywords.size(), 1u);
    const std::string& keyword = ui.helpKeywords[0];
    const HelpTopic& topic = HelpTopicForKeyword(keyword);
    EXPECT_FALSE(topic.text.empty());
    // Only a template without output lines leads here: the empty keyword opens the contents page,
    // which has no key to look for.
    if (keyword.empty()) {
      EXPECT_EQ(topic.name, kContentsTopic);
      continue;
    }
    // The Help button always names a topic key, never a word left to the fallback.
    bool named = std::count(topic.keys.begin(), topic.keys.end(), keyword) > 0;
    // A topic can also be named by the start of a word. rfind with position 0 looks at the
    // beginning only, so it serves as a starts-with test.
    for (const std::string& p : topic.prefixes) named = named || keyword.rfind(p, 0) == 0;
    EXPECT_TRUE(named) << keyword;
    // The inserted lines are held to less than the button: their keyword only has to reach some
    // topic with a text.
    for (const std::string& line : lines)
      EXPECT_FALSE(HelpTopicForKeyword(LineKeyword(line)).text.empty()) << line;
  }
}

TEST(ProgrammingAssistant, LayoutIsComputedFromTheTemplate) {
  struct Case {
    const char* caption;
    std::size_t statics, fields;
    int lastFieldY, buttonsY, height;
  };
  // With E explanations and P prompts the rows follow from 8 units for each explanation and 22 for
  // each prompt. The buttons stand at 1 + 8E + 22P + 2 and the height is 36 more. For E = 12 and P
  // = 2 that is 1 + 96 + 44 + 2 = 143 and 179. The last field lies 13 above its prompt's end, at
  // 143 - 15 = 128.
  const Case kCases[] = {
      // 12 explanations (y 1 .. 97), then two prompts of 22 units each.
      {"Assign a value to a variable.", 14, 2, 128, 143, 179},
      // One explanation only: the buttons follow at once.
      {"Beep!", 1, 0, 0, 11, 47},
      // 7 explanations and all nine prompts.
      {"Graphics: 2D Graph.", 16, 9, 242, 257, 293},
      // The spanning prompt of "If .. goto": 5 explanations, 2 prompts.
      {"If .. goto: Conditionally execute a jump.", 7, 2, 72, 87, 123},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.caption);
    ScriptedDialogs ui;
    ui.cancel = true;
    Insert(c.caption, ui);
    const InsLayout& l = ui.layout;
    // Explanations and prompt texts share one list, so its size is E + P: 12 + 2 = 14 for the
    // first row.
    EXPECT_EQ(l.statics.size(), c.statics);
    EXPECT_EQ(l.fields.size(), c.fields);
    EXPECT_EQ(l.statics[0].place, (DialogRect{5, 1, 188, 8}));
    std::size_t prompts = 0;
    for (const InsStatic& st : l.statics) prompts += st.prompt ? 1 : 0;
    EXPECT_EQ(prompts, c.fields);
    // "Beep!" has no fields, and back() must not be called on an empty vector.
    if (c.fields) {
      EXPECT_EQ(l.fields.back(), (DialogRect{11, c.lastFieldY, 177, 12}));
    }
    // The three buttons share one line and are 63 units apart: 50 for the width and 13 for the
    // gap, from 11 to 74 to 137.
    EXPECT_EQ(l.ok, (DialogRect{11, c.buttonsY, 50, 14}));
    EXPECT_EQ(l.cancel, (DialogRect{74, c.buttonsY, 50, 14}));
    EXPECT_EQ(l.help, (DialogRect{137, c.buttonsY, 50, 14}));
    EXPECT_EQ(l.width, 199);
    EXPECT_EQ(l.height, c.height);
  }
}

TEST(ProgrammingAssistant, QuotedTemplateTexts) {
  ScriptedDialogs ui;
  ui.cancel = true;
  Insert("If .. goto: Conditionally execute a jump.", ui);
  // Stops the test here if the list is shorter, as the lines below use fixed places in it.
  ASSERT_EQ(ui.layout.statics.size(), 7u);
  // A prompt too long for one line is split: its first part is the last explanation, at place 4,
  // and only the second part, at place 5, belongs to the field.
  EXPECT_EQ(ui.layout.statics[4].text, "Please enter the condition which must be true");
  EXPECT_EQ(ui.layout.statics[5].text, "for a jump (eg a>2):");
  Insert("Assign a value to a variable.", ui);
  // The twelve explanations take places 0 to 11, so the first prompt is at 12.
  EXPECT_EQ(ui.layout.statics[12].text, "Please enter the name of the variable (or element):");
  EXPECT_EQ(ui.layout.statics[13].text, "and now its value (or an expression):");
}

TEST(ProgrammingAssistant, DialogUnitsAndCentring) {
  // Across, a dialog unit is a quarter of the base width, and down an eighth of the base height: 5
  // * 8 / 4 = 10, 1 * 16 / 8 = 2, 188 * 8 / 4 = 376 and 8 * 16 / 8 = 16.
  EXPECT_EQ(DialogUnitsToPixels({5, 1, 188, 8}, 8, 16), (DialogRect{10, 2, 376, 16}));
  // Half of what is left over goes on each side: (1000 - 400) / 2 = 300 across and (800 - 300) / 2
  // = 250 down.
  EXPECT_EQ(CentreOnDesktop(400, 300, 1000, 800).x, 300);
  EXPECT_EQ(CentreOnDesktop(400, 300, 1000, 800).y, 250);
  // Centring alone would give (800 - 900) / 2 = -50 and hide the title bar, so the position is
  // held at 0.
  EXPECT_EQ(CentreOnDesktop(400, 900, 1000, 800).y, 0);  // never above the top edge
}
