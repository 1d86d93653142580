// The evaluator's grammar, values and error positions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/errors.h"
#include "engine/evaluator.h"
#include "engine/evaluator_internal.h"
#include "engine/host.h"
#include "engine/prepared.h"
#include "engine/test_hooks.h"
#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "tests/support/run_program.h"

namespace {

struct EvalCase {
  const char* text;
  double value;     // checked only when error is 0
  unsigned error;   // expected errnum
  unsigned pos;     // expected errpos (0-based) when error is not 0
};

// Variables defined for every case: x = 1, xy = 7, t = 2, v = (10, 20, 30),
// m = [[1, 2, 3], [4, 5, 6]], P = 1 + 0x + 3x^2.
void defineVariables() {
  ResetEngine();
  SetSimpleVar("x", 1);
  SetSimpleVar("xy", 7);
  SetSimpleVar("t", 2);
  VarStruct* v = CreateMatrix("v", 3, 1);
  v->val = {10, 20, 30};
  VarStruct* m = CreateMatrix("m", 2, 3);
  m->val = {1, 2, 3, 4, 5, 6};
  VarStruct* p = CreateMatrix("P", 3, 1);
  p->val = {1, 0, 3};
}

const EvalCase kCases[] = {
    {"2+3*4", 14, 0, 0},
    {"2^3^2", 64, 0, 0},          // powers associate to the left
    {"-2^2", 4, 0, 0},            // unary minus binds tighter than ^
    {"2^-1", 0.5, 0, 0},
    {"7/2", 3.5, 0, 0},
    {"10-4-3", 3, 0, 0},
    {"(1 < 2) and (3 > 4)", 0, 0, 0},
    {"1 < 2 and 3 > 4", 0, 1, 6},  // a comparison ends the level: "and" is left over
    {"1 and 0 or 1", 1, 0, 0},    // a and (b or c)
    {"0 and 0 or 1", 0, 0, 0},
    {"1 or 0 and 0", 1, 0, 0},
    {"2 && 3", 1, 0, 0},
    {"0 || 0", 0, 0, 0},
    {"3 <> 4", 1, 0, 0},
    {"3 != 3", 0, 0, 0},
    {"3 ! 4", 1, 0, 0},
    {"3 == 3", 1, 0, 0},
    {"3 = 4", 0, 0, 0},
    {"3 >= 3", 1, 0, 0},
    {"3 <= 2", 0, 0, 0},
    {"3 => 3", 0, 0, 0},          // any first character followed by ">" is not-equal
    {"1.5e-3", 0.0015, 0, 0},
    {".5", 0.5, 0, 0},
    {"1e 2", 100, 0, 0},          // blanks after the exponent mark are skipped
    {"1 .5", 1, 1, 2},            // no blanks inside a number: ".5" is left over
    {"x y", 7, 0, 0},             // blanks may stand inside names
    {"+5", 5, 0, 0},              // a leading plus sign is skipped
    {"3*+5", 0, 1, 2},            // a unary plus inside an expression is an error
    {"--2", 0, 1, 1},
    {"(2+3", 5, 3, 4},
    {"v[2", 0, 4, 3},
    {"v[0]", 0, 13, 0},
    {"v[2]", 20, 0, 0},
    {"v[2.9]", 20, 0, 0},         // indices are floored
    {"m[2][1]", 4, 0, 0},
    {"m[1][3]", 3, 0, 0},
    {"m[2]", 4, 0, 0},
    {"m", 1, 0, 0},               // a bare name reads the first value
    {"q[1]", 0, 6, 4},
    {"sin(pi/2)", 1, 0, 0},
    {"sqr 3", 9, 0, 0},
    {"sqr 3^2", 81, 0, 0},        // the argument is the next factor only
    {"pow(2;3)", 8, 0, 0},        // separators of two-argument functions are not tested
    {"pow(2,3)+1", 9, 0, 0},
    {"poly(P, 2)", 13, 0, 0},
    {"dpoly(P, 2)", 12, 0, 0},
    {"poly(Q, 2)", 0, 6, 9},
    {"poly (P, 2)", 0, 1, 0},     // poly( is compared character by character: "poly" is a name
    {"", 0, 1, 0},
    {"y", 0, 1, 0},               // not a variable
    {"1+y", 0, 1, 2},
    {"A", 0, 1, 0},               // names in expressions start with a lowercase letter
    {"1)", 1, 1, 1},
    {"e", 2.718281828459045, 0, 0},
};

TEST(Evaluator, CasesTable) {
  for (const EvalCase& c : kCases) {
    SCOPED_TRACE(c.text);
    defineVariables();
    double v = Eval(c.text);
    EXPECT_EQ(errnum, c.error);
    if (c.error == 0) {
      EXPECT_DOUBLE_EQ(v, c.value);
    } else {
      EXPECT_EQ(errpos, c.pos);
    }
  }
}

TEST(Evaluator, CostIsCosOfT) {
  defineVariables();
  EXPECT_DOUBLE_EQ(Eval("cost"), std::cos(2.0));
  ResetEngine();
  Eval("cost");
  EXPECT_EQ(errnum, 1u);
}

TEST(Evaluator, EvaluateKeepsEarlierError) {
  defineVariables();
  errnum = kErrUnknownVariable;
  double v = 0;
  Evaluate("1+1", v);
  EXPECT_EQ(errnum, 6u);
  EXPECT_EQ(v, 2);
}

TEST(Evaluator, IEvaluateStopsAtKeywords) {
  defineVariables();
  struct {
    const char* text;
    double value;
    unsigned error;
  } cases[] = {
      {"1 to 10", 1, 0},
      {"2;3", 2, 0},
      {"x goto l1 then", 1, 0},
      {"total+1", 0, 1},  // stops before the "to" of total: an empty expression
      {"3 then x", 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    errnum = 0;
    double v = -1;
    IEvaluate(c.text, v);
    EXPECT_EQ(errnum, c.error);
    if (!c.error) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(Evaluator, LeadingExpressionEndsAtTheFirstKeywordInItsOrder) {
  // "goto" before "then" before "to" before ";", wherever each stands.
  struct {
    const char* text;
    std::size_t length;
  } cases[] = {
      {"x>1 then goto l1", 9},
      {"x>1 then y=2", 4},
      {"a;b to c", 4},
      {"total", 0},  // the "to" of total
      {"1;2", 1},
      {"x+1", 3},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingExpressionLength(c.text), c.length);
  }
}

TEST(Evaluator, AHeldProgramOutlivesItsPlaceInTheCache) {
  defineVariables();
  ExpressionHandle held;
  double v = 0;
  EvaluateKept("x*3+1", held, v);
  EXPECT_EQ(v, 4);
  CompiledExpression* program = held.expr;
  ExpressionHandle copy = held;
  // Far more texts than the cache keeps: the first leaves it early on.
  for (int i = 0; i < 20000; i++) {
    std::string text = "x+" + std::to_string(i);
    Evaluate(text.c_str(), v);
  }
  EXPECT_EQ(v, 20000);
  SetSimpleVar("x", 5);
  EvaluateKept("x*3+1", held, v);
  EXPECT_EQ(v, 16);
  EXPECT_EQ(held.expr, program);  // run again, not compiled again
  held = ExpressionHandle();
  EvaluateKept("x*3+1", copy, v);
  EXPECT_EQ(v, 16);
  EXPECT_EQ(copy.expr, program);
  EXPECT_EQ(errnum, 0u);
}

TEST(Evaluator, KeptExpressionsAndStoredVariablesFollowARecreatedVariable) {
  defineVariables();
  StoredVariable x("x");
  KeptExpression e("x*10+t");
  x.set(3);
  EXPECT_EQ(e.evaluate(), 32);
  // Re-created larger: its values move; the next store and evaluation find them.
  ASSERT_NE(CreateMatrix("x", 50, 1), nullptr);
  ASSERT_NE(CreateMatrix("t", 40, 1), nullptr);
  x.set(4);
  EXPECT_EQ(e.evaluate(), 40);
  double direct = 0;
  GetSimpleVar("x", direct);
  EXPECT_EQ(direct, 4);
  ClearVars();
  x.set(6);  // made anew, as SetSimpleVar makes it
  EXPECT_EQ(e.evaluate(), 60);
  EXPECT_EQ(errnum, kErrSyntax);  // t is gone: as Evaluate reports it
  EXPECT_EQ(errpos, 5u);
}

// Asks for the stop at the second poll of the run past line stopLine.
class StopPastLine final : public SilentHost {
 public:
  explicit StopPastLine(unsigned line) : m_line(line) {}
  bool pollRun(const RunProgress& progress) override {
    return progress.line >= m_line && ++m_polls >= 2;
  }
  bool canRequestStop() const override { return true; }

 private:
  unsigned m_line;
  int m_polls = 0;
};

TEST(Evaluator, AStopInsideACompiledSumOfSquaresEndsTheStatementAtOnce) {
  // No evaluation budget, so the compiled program runs the points itself.
  ResetEngine();
  StopPastLine host(10);
  SetHost(&host);
  RunProgram(
      "makevect xd\n:size 2000\nmakevect yd\n:size 2000\nfor i=1 to 2000\nxd[i]=i/2000\n"
      "yd[i]=2*exp(-xd[i])\nnext i\ncit=1000000\ncsimplex\n:eq yd[i]-a*exp(-b*xd[i])\n"
      ":points 2000\n:vary a\n:vary b\n");
  SetHost(nullptr);
  dostop = 0;
  EXPECT_EQ(errnum, 11u);
  EXPECT_EQ(errline, 10u);
  double i = 0;
  ASSERT_TRUE(GetSimpleVar("i", i));
  EXPECT_GE(i, 1);
  EXPECT_LE(i, 2000);
  EXPECT_EQ(i, std::floor(i));
  EXPECT_EQ(OutputText().find("cfit finished"), std::string::npos);
}

// The statements that keep their variables and programs, each run on the
// plain paths and the fast ones: the same output, error, line and position.
TEST(Evaluator, KeptStatementsGiveThePlainPathsResults) {
  const std::string remake =
      "stop\nlabel remake\nn=n+1\nif n<>3 goto done\nmakevect x\n:size 40\nmakevect w\n"
      ":size 30\nw[1]=2\nlabel done\nreturn\n";
  const std::string data = "defvect xd\n:size 4\n:1\n:2\n:3\n:4\ndefvect yd\n:size 4\n:3\n:5\n:7\n:9\n";
  const std::string programs[] = {
      "n=0\nw=1\nintol=1e-3\nintegrate\n:eq call(remake, x*x*w)\n:vary x\n:from 0\n:to 1\n"
      ":answer q\n?q;n;x\n" + remake,
      "n=0\nw=1\nrk4\n:steps 5\n:vary t\n:from 0\n:to 1\n:d x\n:initial 1\n"
      ":eq call(remake, -x*w)\n:d z\n:initial 0\n:eq x-z*w\n?n;t;x;z\n" + remake,
      "n=0\nw=1\nx=1\nnumdif2\n:eq call(remake, x^3*w)\n:vary x\n:to d\n?n;x;d\n" + remake,
      "n=0\nw=1\nbisection\n:eq call(remake, x*x-2)\n:vary x\n:left 0\n:right 2\n?n;x\n" + remake,
      "n=0\nw=1\nregula\n:eq x*x*w-2\n:vary x\n:left 0\n:right 2\n?x\n",
      "n=0\nw=1\nnewtonr\n:eq call(remake, x*x-2)\n:vary x\n?n;x\n" + remake,
      "n=0\nw=1\ngmax\n:eq call(remake, 1-(x-w)^2)\n:vary x\n:left 0\n:right 3\n?n;x\n" + remake,
      "n=0\nw=1\nnonlin\n:eq call(remake, a+b-3)\n:eq a*w-b\n:vary a\n:vary b\n?n;a;b\n" + remake,
      "n=0\nw=1\ngradminimum\n:eq (a-w)^2+(b-2)^2\n:vary a\n:vary b\n?a;b\n",
      data + "cit=20\ncsimplex\n:eq yd[i]-(a*xd[i]+b)\n:points 6\n:vary a\n:vary b\n?a;b;i\n",
      data + "cit=20\ncsimplex\n:eq yd[i]-(a*xd[i]+b)*gammq(2, i)\n:points 4\n:vary a\n:vary b\n?a;b\n",
      data + "n=0\nw=1\ncgradient\n:eq call(remake, yd[i]-(a*xd[i]+b))\n:points 4\n:vary a\n"
             ":vary b\n?a;b;n\n" + remake,
      data + "cgradient\n:eq yd[i]-(a*xd[i]+b)\n:points 4\n:vary a\n:vary b\n?a;b;i\n",
  };
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    std::string output[2];
    unsigned error[2][3];
    for (int fast = 0; fast < 2; fast++) {
      SetFastPaths(fast != 0);
      ResetEngine();
      RunProgram(program);
      output[fast] = OutputText();
      error[fast][0] = errnum;
      error[fast][1] = errline;
      error[fast][2] = errpos;
    }
    SetFastPaths(true);
    EXPECT_EQ(output[0], output[1]);
    EXPECT_EQ(error[0][0], error[1][0]);
    EXPECT_EQ(error[0][1], error[1][1]);
    EXPECT_EQ(error[0][2], error[1][2]);
  }
}

TEST(Evaluator, StrposFindsFirstOccurrence) {
  EXPECT_EQ(strpos("abcabc", "c"), 2);
  EXPECT_EQ(strpos("abc", "abcd"), -1);
  EXPECT_EQ(strpos("abc", "x"), -1);
}

TEST(Evaluator, DeepNestingIsAnErrorNotACrash) {
  defineVariables();
  std::string deep(100000, '(');
  Eval(deep);
  EXPECT_EQ(errnum, 40u);
  std::string chain;
  for (int i = 0; i < 20000; i++) chain += "1 and ";
  chain += "1";
  EXPECT_EQ(Eval(chain), 1);
  EXPECT_EQ(errnum, 0u);
  std::string funcs;
  for (int i = 0; i < 5000; i++) funcs += "abs ";
  Eval(funcs + "1");
  EXPECT_EQ(errnum, 40u);
}

TEST(Evaluator, LongNamesAndNumbersAreLimitedNotOverrun) {
  defineVariables();
  std::string digits(100000, '7');
  Eval(digits);
  EXPECT_EQ(errnum, 1u);      // digits past the 35th are left over
  EXPECT_EQ(errpos, 35u);
  SetSimpleVar("abcdefghijklmnopqrs", 5);  // 19 characters
  EXPECT_EQ(Eval("abcdefghijklmnopqrstuvwxyz"), 5);  // read to 19 characters
  EXPECT_EQ(errnum, 0u);
}

}  // namespace
