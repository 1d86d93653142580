// The fast paths against the plain ones on generated expressions and
// programs, valid and broken: values, error numbers, lines, positions and
// printed output must be identical. For expressions that is the compiled
// program against the reference evaluator; for programs also the line plans,
// with the labels, loop heads and assignment targets they keep, against the
// runner's plain table loop.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/evaluator.h"
#include "engine/evaluator_internal.h"
#include "engine/functions.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/test_hooks.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "tests/support/run_program.h"

namespace {

// A few variables of each shape, with names that trap the prefix rules.
void defineVariables() {
  // Starts from an empty engine, so nothing a previous text created or resized can reach the next
  // one.
  ResetEngine();
  SetSimpleVar("x", 1.5);
  SetSimpleVar("y", -2);
  SetSimpleVar("xy", 7);
  SetSimpleVar("n_1", 3);
  SetSimpleVar("t", 0.25);
  // Column vectors and one 2 x 3 matrix, so that one index and two can both be right or wrong. The
  // generator also uses q, zz and the polynomial Q, which are not set here and lead to the error
  // paths.
  CreateMatrix("v", 3, 1)->val = {10, 20, 30};
  CreateMatrix("m", 2, 3)->val = {1, 2, 3, 4, 5, 6};
  CreateMatrix("P", 3, 1)->val = {1, -2, 3};
  CreateMatrix("p", 4, 1)->val = {0.5, 0, 1, 2};
  CreateMatrix("i", 2, 1)->val = {2, 9};
}

// Writes random expression text by recursive descent: an expression is a chain of operands, and an
// operand may hold expressions again. Broken text is made on purpose, by dropped brackets,
// malformed numbers and stray characters. The seed is fixed by the caller, so a failing text comes
// back on the next run of the same build.
class ExpressionGenerator {
 public:
  explicit ExpressionGenerator(unsigned seed) : m_rng(seed) {}

  // One operand and up to three more behind operators, then a comparison in one of six texts and a
  // stray piece in one of ten.
  std::string expression(int depth = 0) {
    std::string s = operand(depth);
    int n = pick(4);
    for (int k = 0; k < n; k++) s += binary() + operand(depth);
    if (pick(6) == 0) s += comparison() + operand(depth);
    if (pick(10) == 0) s += junk();
    return s;
  }

 private:
  int pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

  std::string blanks() { return pick(4) == 0 ? " " : ""; }

  std::string number() {
    // Beside plain values there are an exponent without digits, two points in a row, and 1e400 and
    // 1e-400, which lie outside the range of a double.
    static const char* kNumbers[] = {"0", "1", "2", "3.5", ".5", "1e3", "2.5e-2", "1e 2", "1e",
                                     "7.", "0.001", "123456789012345678901234567890123456789",
                                     "1e400", "1e-400", "3..2", "4e+1"};
    return kNumbers[pick(static_cast<int>(std::size(kNumbers)))];
  }

  std::string name() {
    static const char* kNames[] = {"x", "y", "xy", "x y", "n_1", "t", "v", "m", "P", "p",
                                   "i", "e", "pi", "q", "cost", "height", "total", "A", "zz"};
    return kNames[pick(static_cast<int>(std::size(kNames)))];
  }

  std::string operand(int depth) {
    // Below depth 4 only numbers and names are left. This ends the recursion, as every nested call
    // goes one level deeper.
    if (depth > 4) return pick(2) ? number() : name();
    switch (pick(12)) {
      case 0: case 1: return number();
      case 2: case 3: return name();
      case 4: return "(" + blanks() + expression(depth + 1) + (pick(8) ? ")" : "");
      case 5: {
        const char* f = Standardfunctionnames[pick(kFunctionCount)];
        // Finds the first entry with this name, so the number of arguments is judged by the same
        // entry that a search from the front would find.
        int idx = 0;
        while (std::strcmp(Standardfunctionnames[idx], f) != 0) idx++;
        if (IsTwoArgumentFunction(idx))
          return std::string(f) + "(" + expression(depth + 1) + (pick(2) ? "," : ";") +
                 expression(depth + 1) + ")";
        return std::string(f) + (pick(3) ? "(" + expression(depth + 1) + ")" : " " + operand(depth + 1));
      }
      case 6: return "-" + blanks() + operand(depth + 1);
      case 7: {
        // The first three can be indexed, q is not set and x is a simple variable, so the last two
        // test indexing of the wrong kind.
        static const char* kIndexed[] = {"v", "m", "i", "q", "x"};
        std::string s = std::string(kIndexed[pick(5)]) + blanks() + "[" + expression(depth + 1);
        if (pick(6)) s += "]";
        if (pick(2)) s += "[" + expression(depth + 1) + (pick(6) ? "]" : "");
        return s;
      }
      case 8: return std::string(pick(2) ? "poly(" : "dpoly(") + (pick(4) ? "P" : "Q") + ", " +
                     expression(depth + 1) + ")";
      case 9: return "+" + operand(depth + 1);
      // The result depends on the state of the random numbers, which is why evaluateWith resets
      // them before each evaluation.
      case 10: return "random(" + number() + ")";
      default: return operand(depth + 1) + "^" + operand(depth + 1);
    }
  }

  std::string binary() {
    // The last entry puts a sign directly behind an operator.
    static const char* kOps[] = {"+", "-", "*", "/", "^", " and ", " or ", "&&", "||", " + ", "*-"};
    return kOps[pick(static_cast<int>(std::size(kOps)))];
  }

  std::string comparison() {
    static const char* kOps[] = {"<", ">", "=", "==", "!=", "<>", "<=", ">=", "=>", "!", ">>"};
    return kOps[pick(static_cast<int>(std::size(kOps)))];
  }

  std::string junk() {
    static const char* kJunk[] = {")", "]", ",", "$", "  ", "to", ";3", "A", "\t"};
    return kJunk[pick(static_cast<int>(std::size(kJunk)))];
  }

  std::mt19937 m_rng;
};

struct Outcome {
  double value;
  unsigned num, line, pos;
};

// Evaluates one text on the chosen path and returns the value and error state. The two calls for
// the same text differ in the path alone.
Outcome evaluateWith(bool fast, const std::string& text, unsigned priorError, bool iev) {
  defineVariables();
  execline = 12;
  SetFastPaths(fast);
  double v = -1;
  // Twice: the first fast evaluation compiles, the second runs from the cache.
  for (int k = 0; k < 2; k++) {
    ResetRandom();
    errnum = priorError;
    errline = priorError ? 3 : 0;
    errpos = 0;
    // A start value that both paths share: if an error leaves the result untouched, both must
    // leave this one.
    v = -1;
    if (iev)
      IEvaluate(text.c_str(), v);
    else
      Evaluate(text.c_str(), v);
  }
  // The switch is global, so the fast setting is put back for whatever runs next.
  SetFastPaths(true);
  return {v, errnum, errline, errpos};
}

// Compares bits, so 0 and -0 count as different, while two NaN values count as equal whatever
// their bits.
bool sameValue(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
}

TEST(EvaluatorDifferential, GeneratedExpressions) {
  ExpressionGenerator gen(20261222);
  int fastUsed = 0;
  for (int n = 0; n < 30000; n++) {
    std::string text = gen.expression();
    // Every seventh text starts with an error set and every fifth goes through IEvaluate;
    // multiples of 35 do both.
    unsigned prior = (n % 7 == 0) ? 6 : 0;
    bool iev = n % 5 == 0;
    Outcome ref = evaluateWith(false, text, prior, iev);
    Outcome fast = evaluateWith(true, text, prior, iev);
    SCOPED_TRACE("text: " + text);
    ASSERT_TRUE(sameValue(ref.value, fast.value)) << ref.value << " vs " << fast.value;
    ASSERT_EQ(ref.num, fast.num);
    ASSERT_EQ(ref.line, fast.line);
    ASSERT_EQ(ref.pos, fast.pos);
    // Counts the texts that raised no new error, that is, whose error number is still the one set
    // before.
    if (ref.num == prior) fastUsed++;
  }
  EXPECT_GT(fastUsed, 3000);  // the corpus also holds plenty of valid expressions
}

TEST(EvaluatorDifferential, ChangingVariablesBetweenEvaluations) {
  // A cached program must see variables created, reshaped and cleared since.
  const char* text = "a + b[2] + poly(Q, 2)";
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "reference");
    SetFastPaths(fast);
    ResetEngine();
    double v = 0;
    errnum = 0;
    Evaluate(text, v);
    // None of the variables exists yet. The failed evaluation must not leave anything behind that
    // hides them once they are created.
    EXPECT_EQ(errnum, 1u);
    SetSimpleVar("a", 1);
    CreateMatrix("b", 2, 1)->val = {0, 5};
    CreateMatrix("Q", 2, 1)->val = {1, 1};
    errnum = 0;
    Evaluate(text, v);
    EXPECT_EQ(errnum, 0u);
    // 1 for a, 5 for b[2], and 1 + 1 * 2 = 3 for the polynomial.
    EXPECT_EQ(v, 9);
    CreateMatrix("b", 1, 1);
    Evaluate(text, v);
    // The new b has one element, so the index 2 is now out of range although the text has not
    // changed.
    EXPECT_EQ(errnum, 13u);
    ClearVars();
    errnum = 0;
    SetSimpleVar("a", 2);
    CreateMatrix("b", 2, 1)->val = {0, 1};
    CreateMatrix("Q", 1, 1)->val = {4};
    Evaluate(text, v);
    EXPECT_EQ(errnum, 0u);
    // After clearing, a is 2, b[2] is 1 and the polynomial is the constant 4.
    EXPECT_EQ(v, 7);
  }
  SetFastPaths(true);
}

// Random programs: assignments, prints, loops, subroutines called from
// statements and from expressions, conditions, jumps and definitions, with
// subroutines that clear, re-create and resize the variables the calling
// lines keep.
class ProgramGenerator {
 public:
  explicit ProgramGenerator(unsigned seed) : m_rng(seed), m_expr(seed + 1) {}

  std::string program() {
    // Sets the variables that most lines use, so that the random part has a fair chance of
    // running. The vector v is created by runTwice.
    std::string p = "c set-up\nstart\nx=1\ny=2\nk=0\nj=1\nr=1\n";
    int lines = 3 + pick(12);
    for (int i = 0; i < lines; i++) p += line() + "\n";
    // The stop keeps the main part from running into the subroutines. s calls itself until k
    // reaches 3, w clears all variables and sets some again, and z turns x into a vector.
    p += "stop\nlabel s\nk=k+1\nr=x*k\nif k<3 then r=call(s, r)+1\nreturn\nlabel u\n?k\nreturn\n"
         "label w\nclear\nx=3\ny=2\nk=0\nr=1\nreturn\nlabel z\nmakevect x\n:size 2\nreturn\n";
    return p;
  }

 private:
  int pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

  // Mostly an expression that evaluates, sometimes any generated text.
  std::string expr(int depth = 0) {
    // Arbitrary text comes in at the outer level only, once in forty times; more of it would end
    // most programs at an early error.
    if (depth == 0 && pick(40) == 0) return m_expr.expression();
    static const char* kOperands[] = {"x", "y", "k", "j", "2", "0.5", "3", "v[2]", "v[j]", "r", "pi"};
    static const char* kOps[] = {"+", "-", "*", "/", "^", "+", "*"};
    // Nesting ends at depth 2, which keeps the text short and the recursion finite.
    std::string s = depth < 2 && pick(4) == 0 ? "sqr(" + expr(depth + 1) + ")"
                                              : kOperands[pick(static_cast<int>(std::size(kOperands)))];
    for (int n = pick(3); n > 0; n--)
      s += std::string(kOps[pick(static_cast<int>(std::size(kOps)))]) +
           (depth < 2 && pick(3) == 0 ? "(" + expr(depth + 1) + ")"
                                      : kOperands[pick(static_cast<int>(std::size(kOperands)))]);
    return s;
  }

  // One random piece of program, which may span several lines when it needs a loop, a label or a
  // definition.
  std::string line() {
    switch (pick(16)) {
      case 0: return "x=" + expr();
      case 1: return "?" + expr() + ";" + expr();
      case 2: return "if " + expr() + " then y=" + expr();
      case 3: return "for j=1 to 3\ny=y+" + expr() + "\nnext j";
      case 4: return "?call(s, r);k";
      case 5: return "call u";
      case 6: return "defvect w\n:size 2\n:" + expr() + "\n:" + expr() +
                     "\nshowvect w";
      case 7: return "k=0\nrepeat\nk=k+1\nuntil k>" + expr();
      // The limit is random and the body may repeat for a long time; the line budget of the test
      // ends such programs.
      case 8: return "if " + expr() + " goto done" + std::to_string(pick(2)) +
                     "\n?1\nlabel done0";
      // The subroutine clears or reshapes x while both loops are running, so anything a line keeps
      // about its variables goes stale in the middle of a loop.
      case 9: return "for j=1 to 2\nfor q=1 to 2\nx=x+q*j\nif x>" + expr() +
                     " then call " + (pick(2) ? "w" : "z") + "\nnext q\n?x\nnext j";
      case 10: return "v[" + expr() + "]=" + expr();
      case 11: return pick(2) ? "c a comment\n\n// another" : "label l" + std::to_string(pick(3));
      case 12: return "if " + expr() + " then ?" + expr();
      // The assignment follows a call that has removed or resized its target.
      case 13: return "call " + std::string(pick(2) ? "w" : "z") + "\nx=" + expr() + "\n?x";
      case 14: return "n=0\nlabel back\nn=n+1\nif n<" + expr() + " goto back\n?n";
      default: return "y=" + expr() + "\n?y";
    }
  }

  std::mt19937 m_rng;
  ExpressionGenerator m_expr;
};

struct RunOutcome {
  std::string output;
  unsigned num, line, pos;
};

// Reads the global output and error state, so it must be called after a run and before the next
// one.
RunOutcome outcome() { return {OutputText(), errnum, errline, errpos}; }

// The program run twice on one path, with one line changed in place before
// the second run: the line plans of the first run serve the second, except
// on the changed line.
std::vector<RunOutcome> runTwice(const std::string& program, bool fast, unsigned changed) {
  SetFastPaths(fast);
  ResetEngine();
  CreateMatrix("v", 3, 1)->val = {10, 20, 30};
  std::vector<RunOutcome> runs;
  RunProgram(program);
  runs.push_back(outcome());
  // The remainder brings any number into the range 1 to numlines.
  if (TextStruct* line = LineAt(InStatus, 1 + changed % InStatus.numlines)) {
    std::string text = line->text;
    std::size_t eq = text.find('=');
    // "x=1" becomes "x=2*1", and a line without an equals sign, such as "stop", becomes "?stop".
    // The node stays the same, so a plan kept with it has to notice that its text has changed.
    line->text = eq == std::string::npos ? "?" + text : text.substr(0, eq + 1) + "2*" + text.substr(eq + 1);
  }
  // Runs the text already in the buffer. Loading the program again would undo the changed line.
  RunGo();
  runs.push_back(outcome());
  SetFastPaths(true);
  return runs;
}

TEST(EvaluatorDifferential, PlainPathsKeepNoLinePlan) {
  const std::string program = "for j=1 to 3\nx=j\ncall s\nnext j\nif x>1 goto e\nlabel e\nstop\n"
                              "label s\nreturn\n";
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "plain");
    SetFastPaths(fast);
    ResetEngine();
    RunProgram(program);
    // The number left by a program that reaches its stop; the last test counts normal ends by it
    // too.
    EXPECT_EQ(errnum, 7u);
    int planned = 0;
    for (TextStruct* line = InStatus.firstline; line; line = line->nextline)
      planned += line->plan != nullptr;
    // Some lines must carry a plan on the fast path and none on the plain one. Otherwise the
    // comparison of programs would set the fast path against itself.
    EXPECT_EQ(planned > 0, fast);
  }
  SetFastPaths(true);
}

TEST(EvaluatorDifferential, GeneratedPrograms) {
  ProgramGenerator gen(7);
  SetLineBudget(5000);  // generated loops need not end
  int normalEnds = 0;
  for (unsigned n = 0; n < 3000; n++) {
    std::string program = gen.program();
    SCOPED_TRACE(program);
    // Both paths get the same line number to change, so their second runs are of the same program.
    const std::vector<RunOutcome> plain = runTwice(program, false, n * 7);
    const std::vector<RunOutcome> fast = runTwice(program, true, n * 7);
    normalEnds += plain[0].num == 7;
    for (std::size_t k = 0; k < plain.size(); k++) {
      SCOPED_TRACE("run " + std::to_string(k + 1));
      ASSERT_EQ(plain[k].output, fast[k].output);
      ASSERT_EQ(plain[k].num, fast[k].num);
      ASSERT_EQ(plain[k].line, fast[k].line);
      ASSERT_EQ(plain[k].pos, fast[k].pos);
    }
  }
  // The budget is global and would otherwise cut off later programs.
  SetLineBudget(0);
  // Guards the test itself: if nearly every program failed early, equal results would say little
  // about loops and calls.
  EXPECT_GT(normalEnds, 300);  // most programs run far, many to their end
}

// The sums of squares of csimplex and cgradient run compiled (with steps made
// for the points: a vector's row at the point read unchecked, joined to the
// operator after it) against the reference path: residuals whose index runs
// past a vector's end, a vector shorter than the points, a matrix for a
// vector, the index read directly, a vector as the index, infinite and NaN
// data, a function that raises at some points; every printed digit, error
// number, line and position the same. No sum meets NaNs of both signs: which
// one a sum of the two keeps depends on how the compiler orders the operands
// of the addition, on either path.
TEST(EvaluatorDifferential, SumsOverPoints) {
  const std::string data =
      "makevect x\n:size 8\nmakevect y\n:size 8\nmakevect s\n:size 5\nmakemat m\n:rows 9\n:cols 3\n"
      "for k=1 to 8\nx[k]=0.25*k\ny[k]=2*exp(-0.5*x[k])+0.05*sin(37*k)\nnext k\n"
      "for k=1 to 5\ns[k]=k/3\nnext k\n"
      "for k=1 to 9\nfor c=1 to 3\nm[k][c]=k+c/8\nnext c\nnext k\n"
      "makevect z\n:size 8\nmakevect w\n:size 8\nfor k=1 to 8\nz[k]=x[k]\nw[k]=x[k]\nnext k\n"
      "z[3]=1e400\nz[5]=z[3]-z[3]\nw[2]=-z[3]\nw[6]=-z[5]\n"
      "k=3\na=0.5\nb=0.25\ncit=6\n";
  const char* residuals[] = {
      "y[i]-a*exp(-b*x[i])", "a+x[i]", "a-x[i]", "a*x[i]-b", "a/x[i]-b", "x[i]+a", "x[i]-a*y[i]",
      "-x[i]*a+b", "y[i]-a*i-b", "i*x[i]-a", "x[i]*i-a*b", "m[i]-a*i", "m[i]*a-m[i][2]*b",
      "s[i]-a", "y[i+1]-a", "y[i]-x[9-i]*a", "y[k]-a*x[i]",
      "y[i]-gammp(a+2, x[i]-1)", "x[i]^a-y[i]*b", "(x[i]>1)*y[i]-a", "y[i]-b-a*x[i]",
      "(a-x[i])*x[i]+b", "(b/x[i]-a)*y[i]", "a*x[i]+b*y[i]", "(a+x[i])*(b-y[i])",
      "(x[i]-a)/(b+y[i])", "y[i]-(b-a)"};
  // Infinite and NaN data, for csimplex alone: cgradient's steps make the
  // varied variables NaN, and then a residual adds two NaNs.
  const char* nanResiduals[] = {"z[i]-a*x[i]", "-z[i]+a", "z[i]/a-b", "w[i]*a-b", "-w[i]-a"};
  std::vector<std::string> programs;
  for (const char* statement : {"csimplex", "cgradient"}) {
    std::vector<const char*> all(std::begin(residuals), std::end(residuals));
    if (std::strcmp(statement, "csimplex") == 0)
      all.insert(all.end(), std::begin(nanResiduals), std::end(nanResiduals));
    for (const char* residual : all)
      for (const char* points : {"8", "6", "5", "1"})
        programs.push_back(data + statement + "\n:eq " + residual + "\n:points " + points +
                           "\n:vary a\n:vary b\n?a;b;i\n");
    // The index variable made a vector: i[i] reads the point while the rows cover it.
    for (const char* points : {"1", "3", "8"})
      programs.push_back("makevect i\n:size 3\ni[2]=5\ni[3]=-1\nmakevect x\n:size 8\n"
                         "for k=1 to 8\nx[k]=k*k\nnext k\na=1\nb=2\ncit=6\n" +
                         std::string(statement) + "\n:eq i[i]-a*x[i]+b\n:points " + points +
                         "\n:vary a\n:vary b\n?a;b;i;i[2]\n");
  }
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    RunOutcome runs[2];
    for (bool fast : {false, true}) {
      SetFastPaths(fast);
      ResetEngine();
      RunProgram(program);
      runs[fast] = outcome();
    }
    SetFastPaths(true);
    ASSERT_EQ(runs[0].output, runs[1].output);
    ASSERT_EQ(runs[0].num, runs[1].num);
    ASSERT_EQ(runs[0].line, runs[1].line);
    ASSERT_EQ(runs[0].pos, runs[1].pos);
  }
}

}  // namespace
