// The fast evaluation path against the reference path on generated expressions
// and programs, valid and broken: values, error numbers, lines, positions and
// printed output must be identical.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/evaluator.h"
#include "engine/evaluator_internal.h"
#include "engine/functions.h"
#include "engine/run_state.h"
#include "engine/runner_internal.h"
#include "engine/variable_store.h"
#include "tests/support/run_program.h"

namespace {

// A few variables of each shape, with names that trap the prefix rules.
void defineVariables() {
  ResetEngine();
  SetSimpleVar("x", 1.5);
  SetSimpleVar("y", -2);
  SetSimpleVar("xy", 7);
  SetSimpleVar("n_1", 3);
  SetSimpleVar("t", 0.25);
  CreateMatrix("v", 3, 1)->val = {10, 20, 30};
  CreateMatrix("m", 2, 3)->val = {1, 2, 3, 4, 5, 6};
  CreateMatrix("P", 3, 1)->val = {1, -2, 3};
  CreateMatrix("p", 4, 1)->val = {0.5, 0, 1, 2};
  CreateMatrix("i", 2, 1)->val = {2, 9};
}

class ExpressionGenerator {
 public:
  explicit ExpressionGenerator(unsigned seed) : m_rng(seed) {}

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
    if (depth > 4) return pick(2) ? number() : name();
    switch (pick(12)) {
      case 0: case 1: return number();
      case 2: case 3: return name();
      case 4: return "(" + blanks() + expression(depth + 1) + (pick(8) ? ")" : "");
      case 5: {
        const char* f = Standardfunctionnames[pick(kFunctionCount)];
        int idx = 0;
        while (std::strcmp(Standardfunctionnames[idx], f) != 0) idx++;
        if (IsTwoArgumentFunction(idx))
          return std::string(f) + "(" + expression(depth + 1) + (pick(2) ? "," : ";") +
                 expression(depth + 1) + ")";
        return std::string(f) + (pick(3) ? "(" + expression(depth + 1) + ")" : " " + operand(depth + 1));
      }
      case 6: return "-" + blanks() + operand(depth + 1);
      case 7: {
        static const char* kIndexed[] = {"v", "m", "i", "q", "x"};
        std::string s = std::string(kIndexed[pick(5)]) + blanks() + "[" + expression(depth + 1);
        if (pick(6)) s += "]";
        if (pick(2)) s += "[" + expression(depth + 1) + (pick(6) ? "]" : "");
        return s;
      }
      case 8: return std::string(pick(2) ? "poly(" : "dpoly(") + (pick(4) ? "P" : "Q") + ", " +
                     expression(depth + 1) + ")";
      case 9: return "+" + operand(depth + 1);
      case 10: return "random(" + number() + ")";
      default: return operand(depth + 1) + "^" + operand(depth + 1);
    }
  }

  std::string binary() {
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

Outcome evaluateWith(bool fast, const std::string& text, unsigned priorError, bool iev) {
  defineVariables();
  execline = 12;
  SetFastEvaluation(fast);
  double v = -1;
  // Twice: the first fast evaluation compiles, the second runs from the cache.
  for (int k = 0; k < 2; k++) {
    ResetRandom();
    errnum = priorError;
    errline = priorError ? 3 : 0;
    errpos = 0;
    v = -1;
    if (iev)
      IEvaluate(text.c_str(), v);
    else
      Evaluate(text.c_str(), v);
  }
  SetFastEvaluation(true);
  return {v, errnum, errline, errpos};
}

bool sameValue(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
}

TEST(EvaluatorDifferential, GeneratedExpressions) {
  ExpressionGenerator gen(20261222);
  int fastUsed = 0;
  for (int n = 0; n < 30000; n++) {
    std::string text = gen.expression();
    unsigned prior = (n % 7 == 0) ? 6 : 0;
    bool iev = n % 5 == 0;
    Outcome ref = evaluateWith(false, text, prior, iev);
    Outcome fast = evaluateWith(true, text, prior, iev);
    SCOPED_TRACE("text: " + text);
    ASSERT_TRUE(sameValue(ref.value, fast.value)) << ref.value << " vs " << fast.value;
    ASSERT_EQ(ref.num, fast.num);
    ASSERT_EQ(ref.line, fast.line);
    ASSERT_EQ(ref.pos, fast.pos);
    if (ref.num == prior) fastUsed++;
  }
  EXPECT_GT(fastUsed, 3000);  // the corpus also holds plenty of valid expressions
}

TEST(EvaluatorDifferential, ChangingVariablesBetweenEvaluations) {
  // A cached program must see variables created, reshaped and cleared since.
  const char* text = "a + b[2] + poly(Q, 2)";
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "reference");
    SetFastEvaluation(fast);
    ResetEngine();
    double v = 0;
    errnum = 0;
    Evaluate(text, v);
    EXPECT_EQ(errnum, 1u);
    SetSimpleVar("a", 1);
    CreateMatrix("b", 2, 1)->val = {0, 5};
    CreateMatrix("Q", 2, 1)->val = {1, 1};
    errnum = 0;
    Evaluate(text, v);
    EXPECT_EQ(errnum, 0u);
    EXPECT_EQ(v, 9);
    CreateMatrix("b", 1, 1);
    Evaluate(text, v);
    EXPECT_EQ(errnum, 13u);
    ClearVars();
    errnum = 0;
    SetSimpleVar("a", 2);
    CreateMatrix("b", 2, 1)->val = {0, 1};
    CreateMatrix("Q", 1, 1)->val = {4};
    Evaluate(text, v);
    EXPECT_EQ(errnum, 0u);
    EXPECT_EQ(v, 7);
  }
  SetFastEvaluation(true);
}

// Random programs: assignments, prints, loops, subroutines called from
// statements and from expressions, conditions and definitions.
class ProgramGenerator {
 public:
  explicit ProgramGenerator(unsigned seed) : m_rng(seed), m_expr(seed + 1) {}

  std::string program() {
    std::string p = "x=1\ny=2\nk=0\nstart\n";
    int lines = 3 + pick(12);
    for (int i = 0; i < lines; i++) p += line() + "\n";
    p += "stop\nlabel s\nk=k+1\nr=x*k\nif k<3 then r=call(s, r)+1\nreturn\nlabel u\n?k\nreturn\n";
    return p;
  }

 private:
  int pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

  std::string line() {
    switch (pick(10)) {
      case 0: return "x=" + m_expr.expression();
      case 1: return "?" + m_expr.expression() + ";" + m_expr.expression();
      case 2: return "if " + m_expr.expression() + " then y=" + m_expr.expression();
      case 3: return "for j=1 to 3\ny=y+" + m_expr.expression() + "\nnext j";
      case 4: return "?call(s, r);k";
      case 5: return "call u";
      case 6: return "defvect w\n:size 2\n:" + m_expr.expression() + "\n:" + m_expr.expression() +
                     "\nshowvect w";
      case 7: return "k=0\nrepeat\nk=k+1\nuntil k>" + m_expr.expression();
      case 8: return "if " + m_expr.expression() + " goto done" + std::to_string(pick(2)) +
                     "\n?1\nlabel done0";
      default: return "y=" + m_expr.expression() + "\n?y";
    }
  }

  std::mt19937 m_rng;
  ExpressionGenerator m_expr;
};

TEST(EvaluatorDifferential, GeneratedPrograms) {
  ProgramGenerator gen(7);
  SetLineBudget(5000);  // generated loops need not end
  for (int n = 0; n < 3000; n++) {
    std::string program = gen.program();
    SCOPED_TRACE(program);
    std::string outputs[2];
    unsigned states[2][3];
    for (int mode = 0; mode < 2; mode++) {
      SetFastEvaluation(mode == 1);
      ResetEngine();
      RunProgram(program);
      outputs[mode] = OutputText();
      states[mode][0] = errnum;
      states[mode][1] = errline;
      states[mode][2] = errpos;
    }
    SetFastEvaluation(true);
    ASSERT_EQ(outputs[0], outputs[1]);
    ASSERT_EQ(states[0][0], states[1][0]);
    ASSERT_EQ(states[0][1], states[1][1]);
    ASSERT_EQ(states[0][2], states[1][2]);
  }
  SetLineBudget(0);
}

}  // namespace
