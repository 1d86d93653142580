// gmin, gmax, nonlin, csimplex, gradminimum and cgradient run as programs:
// known extrema, roots and fitted coefficients, and the variables they leave.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "tests/support/run_program.h"

namespace {

// Twelve points t = 0.25 i with y from the polynomial whose coefficients
// (constant first) are given, then the fitting statement.
std::string polynomialData(const std::vector<double>& c) {
  // The leading 0 lets each term start with a plus sign. For {0.5, 2} the text is
  // 0+0.500000*t[i]^0+2.000000*t[i]^1. A negative coefficient gives +-, and to_string keeps six
  // decimals, so coefficients with more digits would be rounded in the data.
  std::string y = "0";
  for (std::size_t k = 0; k < c.size(); k++)
    y += "+" + std::to_string(c[k]) + "*t[i]^" + std::to_string(k);
  return "makevect t\n:size 12\nmakevect y\n:size 12\nfor i=1 to 12\nt[i]=0.25*i\ny[i]=" + y +
         "\nnext i\n";
}

// The residual of the polynomial c0 + c1 t + ... against y, and its :vary lines.
std::string polynomialBlock(std::size_t terms) {
  // For three terms the model is c0+c1*t[i]^1+c2*t[i]^2, with one :vary line for each coefficient.
  // The names c0, c1 and so on are those the tests look up after the run.
  std::string model = "c0", vary = ":vary c0\n";
  for (std::size_t k = 1; k < terms; k++) {
    model += "+c" + std::to_string(k) + "*t[i]^" + std::to_string(k);
    vary += ":vary c" + std::to_string(k) + "\n";
  }
  return ":eq y[i]-(" + model + ")\n:points 12\n" + vary;
}

std::string simplexFit(const std::vector<double>& c, int cit) {
  // cit has to be set before csimplex runs. The printed-value test below finds and cuts out the
  // text "discard output" with its newline, so the two must change together.
  return polynomialData(c) + "cit=" + std::to_string(cit) + "\ndiscard output\ncsimplex\n" +
         polynomialBlock(c.size());
}

std::string gradientFit(const std::vector<double>& c) {
  return polynomialData(c) + "cgradient\n" + polynomialBlock(c.size());
}

// One program and the variables it must leave, each within the same absolute tolerance.
struct ProgramCase {
  const char* what;
  std::string program;
  std::vector<std::pair<std::string, double>> expected;  // variable and its known value
  double tolerance;
};

const double kPi = 3.14159265358979323846;

// Near an extremum the function changes only with the square of the error in x, so about 1e-8 is
// the best a search can reach and 1e-7 is asked. The systems have several solutions and the
// starting values choose one: any order of 1, 2, 3 solves the first, and the circle also meets the
// line at (-4, -3). The tolerances of the fits widen as coefficients are added.
const ProgramCase kPrograms[] = {
    {"gmin of cos on [2, 4]", "gmin\n:eq cos(x)\n:vary x\n:left 2\n:right 4\n", {{"x", kPi}}, 1e-7},
    {"gmax of x*exp(0-x) on [0, 5]", "gmax\n:eq x*exp(0-x)\n:vary x\n:left 0\n:right 5\n",
     {{"x", 1}}, 1e-7},
    {"nonlin: sum, product and sum of squares of 1, 2, 3",
     "a=0.8\nb=2.3\nc=3.1\nnonlin\n:eq a+b+c-6\n:eq a*b*c-6\n:eq a*a+b*b+c*c-14\n:vary a\n:vary "
     "b\n:vary c\n",
     {{"a", 1}, {"b", 2}, {"c", 3}},
     1e-12},
    {"nonlin: circle and line", "x=2\ny=2\nnonlin\n:eq x^2+y^2-25\n:eq x-y+1\n:vary x\n:vary y\n",
     {{"x", 3}, {"y", 4}},
     1e-12},
    {"gradminimum of a three-variable bowl",
     "gradminimum\n:eq (p-1)^2+2*(q-2)^2+3*(r+1)^2\n:vary p\n:vary q\n:vary r\n",
     {{"p", 1}, {"q", 2}, {"r", -1}},
     1e-5},
    {"csimplex: a straight line", simplexFit({0.5, 2}, 300), {{"c0", 0.5}, {"c1", 2}}, 1e-7},
    {"csimplex: a quadratic", simplexFit({1, -2, 0.5}, 1000),
     {{"c0", 1}, {"c1", -2}, {"c2", 0.5}},
     1e-5},
    {"csimplex: a cubic", simplexFit({1, 0.5, -0.25, 0.125}, 3000),
     {{"c0", 1}, {"c1", 0.5}, {"c2", -0.25}, {"c3", 0.125}},
     1e-4},
    {"csimplex: a quartic", simplexFit({0.5, -0.5, 0.25, 0.25, -0.0625}, 6000),
     {{"c0", 0.5}, {"c1", -0.5}, {"c2", 0.25}, {"c3", 0.25}, {"c4", -0.0625}},
     1e-3},
    {"cgradient: a straight line", gradientFit({0.5, 2}), {{"c0", 0.5}, {"c1", 2}}, 1e-6},
    {"cgradient: a quadratic", gradientFit({1, -2, 0.5}), {{"c0", 1}, {"c1", -2}, {"c2", 0.5}},
     1e-4},
};

TEST(SearchStatements, ReachKnownValues) {
  for (const ProgramCase& c : kPrograms) {
    SCOPED_TRACE(c.what);
    // Variables outlive a run, so without the reset a row could start from, or pass on, values
    // left by an earlier one.
    ResetEngine();
    RunProgram(c.program);
    // A failed ASSERT leaves the whole test, so the rows after it are not run.
    ASSERT_EQ(errnum, 7u) << OutputText();
    for (const auto& [name, value] : c.expected) {
      double actual = 0;
      ASSERT_TRUE(GetSimpleVar(name, actual)) << name;
      EXPECT_NEAR(actual, value, c.tolerance) << name;
    }
  }
}

TEST(SearchStatements, CsimplexLeavesTheBestVertexWhoseValueWasPrintedLast) {
  ResetEngine();
  // The small cit of 30 ends the fit by its limit, and the check below compares the printed sum
  // with the variables, not with the true coefficients.
  std::string program = simplexFit({1, -2, 0.5}, 30);
  program.replace(program.find("discard output\n"), 15, "");
  std::vector<std::string> out = RunProgram(program);
  ASSERT_EQ(errnum, 7u);
  // Zero stands for not found. The assertion after the loop also keeps out[last - 1], the value
  // printed just before the message, inside the vector.
  std::size_t last = 0;
  for (std::size_t k = 0; k < out.size(); k++)
    if (out[k] == "cfit finished the maximum number of iterations.") last = k;
  ASSERT_GT(last, 0u);
  double c0 = 0, c1 = 0, c2 = 0;
  GetSimpleVar("c0", c0);
  GetSimpleVar("c1", c1);
  GetSimpleVar("c2", c2);
  double sum = 0;
  for (int i = 1; i <= 12; i++) {
    // Rebuilds the data of simplexFit({1, -2, 0.5}) at the same twelve points, so the sum can be
    // worked out without the engine.
    double t = 0.25 * i, y = 1 - 2 * t + 0.5 * t * t;
    double r = y - (c0 + c1 * t + c2 * t * t);
    sum += r * r;
  }
  // The factor 1 + sum makes the bound absolute for a small sum and relative for a large one.
  EXPECT_NEAR(std::stod(out[last - 1]), sum, 1e-9 * (1 + sum));
}

}  // namespace
