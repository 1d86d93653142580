// The built-in function library: table order and definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "engine/functions.h"
#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "tests/support/run_program.h"

namespace {

// Only later names are tested against earlier ones, because the order matters in one direction:
// "sin" at 18 may follow "sinh" at 15, but the reverse order would let "sin" match the first three
// letters of "sinh".
TEST(Functions, TableOrderLetsLongerNamesWin) {
  // Every name that begins with an earlier one would never be found.
  for (int i = 0; i < kFunctionCount; i++)
    for (int j = i + 1; j < kFunctionCount; j++) {
      const char* a = Standardfunctionnames[i];
      const char* b = Standardfunctionnames[j];
      // The comparison stops at the length of a, so it yields 0 exactly when b starts with a. A
      // duplicate name is caught the same way.
      EXPECT_NE(std::strncmp(b, a, std::strlen(a)), 0) << b << " is hidden by " << a;
    }
  // These three pin the first row, a middle row and the last one, so a name inserted or removed
  // anywhere shifts at least one of them. "log" comes last, well behind "log10" at 32.
  EXPECT_STREQ(Standardfunctionnames[0], "abs");
  EXPECT_STREQ(Standardfunctionnames[30], "h");
  EXPECT_STREQ(Standardfunctionnames[50], "log");
}

// Ties four things together for each function: its kFn constant, its row in kFunctions, its entry
// in the name table and the answer of IsTwoArgumentFunction. Adding a function to just one of them
// fails here.
TEST(Functions, EachIndexNamesItsRow) {
  const struct {
    int index;
    const char* name;
    int arity;
  } rows[] = {
      {kFnAbs, "abs", 1},       {kFnPow, "pow", 2},         {kFnFabs, "fabs", 1},
      {kFnBessj0, "bessj0", 1}, {kFnBessj1, "bessj1", 1},   {kFnBessy0, "bessy0", 1},
      {kFnBessy1, "bessy1", 1}, {kFnGammln, "gammln", 1},   {kFnGammp, "gammp", 2},
      {kFnGammq, "gammq", 2},   {kFnSqrt, "sqrt", 1},       {kFnSqr, "sqr", 1},
      {kFnSec, "sec", 1},       {kFnCosec, "cosec", 1},     {kFnCot, "cot", 1},
      {kFnSinh, "sinh", 1},     {kFnCosh, "cosh", 1},       {kFnTanh, "tanh", 1},
      {kFnSin, "sin", 1},       {kFnCos, "cos", 1},         {kFnAsinh, "asinh", 1},
      {kFnAcosh, "acosh", 1},   {kFnTan, "tan", 1},         {kFnAtanh, "atanh", 1},
      {kFnAtan, "atan", 1},     {kFnAsin, "asin", 1},       {kFnAcosec, "acosec", 1},
      {kFnAcos, "acos", 1},     {kFnAsec, "asec", 1},       {kFnAcot, "acot", 1},
      {kFnH, "h", 1},           {kFnLn, "ln", 1},           {kFnLog10, "log10", 1},
      {kFnExp, "exp", 1},       {kFnFact, "fact", 1},       {kFnRandom, "random", 1},
      {kFnDegtorad, "degtorad", 1}, {kFnRadtodeg, "radtodeg", 1}, {kFnCube, "cube", 1},
      {kFnTen, "ten", 1},       {kFnErfc, "erfc", 1},       {kFnErf, "erf", 1},
      {kFnGamma, "gamma", 1},   {kFnNdist, "ndist", 1},     {kFnBeta, "beta", 2},
      {kFnPerm, "perm", 2},     {kFnComb, "comb", 2},       {kFnBinom, "binom", 2},
      {kFnPdist, "pdist", 2},   {kFnInt, "int", 1},         {kFnLog, "log", 1},
  };
  // Checked first and fatally: the loop visits just the rows listed above, so a function missing
  // from the list would otherwise go unnoticed.
  ASSERT_EQ(std::size(rows), static_cast<std::size_t>(kFunctionCount));
  for (std::size_t i = 0; i < std::size(rows); i++) {
    SCOPED_TRACE(rows[i].name);
    // With the size check this makes the constants run from 0 to kFunctionCount - 1 without gaps
    // or duplicates.
    EXPECT_EQ(rows[i].index, static_cast<int>(i));
    EXPECT_STREQ(kFunctions[rows[i].index].name, rows[i].name);
    EXPECT_STREQ(Standardfunctionnames[static_cast<std::size_t>(rows[i].index)], rows[i].name);
    EXPECT_EQ(kFunctions[rows[i].index].arity, rows[i].arity);
    EXPECT_EQ(IsTwoArgumentFunction(rows[i].index), rows[i].arity == 2);
  }
}

// Both flags are compared with a condition on the index, so the test fails when a flag is missing
// where it belongs and also when it is set on a function that should not have it.
TEST(Functions, OnlyRandomIsNotRepeatableAndOnlyTheIncompleteGammasRaise) {
  for (int i = 0; i < kFunctionCount; i++) {
    SCOPED_TRACE(kFunctions[i].name);
    EXPECT_EQ((kFunctions[i].flags & Repeatable) != 0, i != kFnRandom);
    EXPECT_EQ((kFunctions[i].flags & MayRaise) != 0, i == kFnGammp || i == kFnGammq);
  }
}

// One expression in the program's own syntax with its expected value. The tolerance is absolute,
// and 0 demands the exact double.
struct FunctionCase {
  const char* text;
  double value;
  double tolerance;
};

// Several rows fix how arguments are rounded. int goes down, so int(-2.7) is -3; fact(3.9) is 3! =
// 6; pdist(2, 1.9) counts the terms for 0 and 1 only, exp(-2) * (1 + 2) = 0.406. The wider
// tolerances belong to functions computed by approximation: 1e-6 on gamma(5) = 24 is a relative
// error of about 4e-8.
const FunctionCase kValues[] = {
    {"h(0)", 0, 0},
    {"h(0.001)", 1, 0},
    {"int(2.7)", 2, 0},
    {"int(-2.7)", -3, 0},
    {"fact(3.9)", 6, 0},
    {"fact(-1)", 1, 0},
    {"comb(5, 2)", 10, 1e-12},
    {"binom(5, 2)", 10, 1e-12},
    {"perm(5, 2)", 20, 1e-12},
    {"ten(2)", 100, 1e-12},
    {"log10(1000)", 3, 1e-14},
    {"log(e)", 1, 1e-15},
    {"ln(e)", 1, 1e-15},
    {"asinh(1)", 0.88137358701954302, 1e-15},   // natural logarithm
    {"acosh(2)", 1.3169578969248166, 1e-15},
    {"atanh(0.5)", 0.54930614433405489, 1e-15},
    {"acosec(2)", 0.52359877559829887, 1e-15},  // asin(1/2)
    {"acosec(-2)", -0.52359877559829887, 1e-15},
    {"asec(2)", 1.0471975511965979, 1e-15},     // acos(1/2)
    {"asec(-2)", 2.0943951023931957, 1e-15},
    {"acot(1)", 0.78539816339744828, 1e-15},
    {"cot(1)", 0.64209261593433076, 1e-15},
    {"sec(0)", 1, 0},
    {"cube(3)", 27, 0},
    {"degtorad(180)", 3.141592653589793, 1e-15},
    {"radtodeg(pi)", 180, 1e-12},
    {"ndist(0)", 0.5, 0},
    {"ndist(1)", 0.8413447460685429, 1e-12},
    {"ndist(-1)", 0.15865525393145707, 1e-12},
    {"ndist(10)", 1, 1e-12},
    {"gamma(5)", 24, 1e-6},
    {"gamma(-0.5)", -3.5449077018110318, 1e-6},
    {"bessj0(0)", 1, 1e-8},
    {"bessy0(10)", 0.055671167283599395, 1e-7},
    {"bessj1(1)", 0.44005058574493355, 1e-7},
    {"bessy1(1)", -0.78121282130028868, 1e-7},
    {"erf(0.5)", 0.52049987781304654, 2e-7},
    {"erfc(0.5)", 0.47950012218695346, 2e-7},
    {"erf(-0.5)", -0.52049987781304654, 2e-7},
    {"gammp(2, 1)", 0.26424111765711533, 1e-7},
    {"gammq(2, 1)", 0.73575888234288467, 1e-7},
    {"gammp(1, 5)", 0.99326205300091452, 1e-7},
    {"pdist(2, 0)", 0.1353352832366127, 1e-15},
    {"pdist(2, 1.9)", 0.40600584970983811, 1e-15},
    {"beta(2, 3)", 1.0 / 12, 1e-8},
};

TEST(Functions, Values) {
  for (const FunctionCase& c : kValues) {
    SCOPED_TRACE(c.text);
    // A fresh engine for each row keeps an error number or variable left by one expression from
    // deciding the next.
    ResetEngine();
    double v = Eval(c.text);
    // A correct value is not enough: the expression must also finish without raising an error.
    EXPECT_EQ(errnum, 0u);
    EXPECT_NEAR(v, c.value, c.tolerance);
  }
}

// Reference values (50-digit arithmetic at the double nearest the argument,
// rounded to double) near 0, at ordinary arguments and in the tails, where a
// difference of exponentials, 1 minus a value near 1, or the logarithm of a
// number near 1 would cancel.
struct ReferenceCase {
  const char* text;
  double value;
};

// Many rows defeat the textbook formula. 1 - erf(10) would be 0 instead of 2e-45. exp(710.4)
// overflows although half of it, 1.67e308, still fits. For tanh(1000) the quotient of exponentials
// would be infinity over infinity. For asinh(-1e8), x + sqrt(x * x + 1) rounds to 0, and for
// asinh(1e200) the square overflows.
const ReferenceCase kWithoutCancellation[] = {
    {"erf(1e-300)", 1.1283791670955126e-300},
    {"erf(1e-10)", 1.1283791670955126e-10},
    {"erf(0.001)", 0.0011283787909692365},
    {"erf(0.5)", 0.5204998778130465},
    {"erf(1)", 0.8427007929497149},
    {"erf(-1)", -0.8427007929497149},
    {"erf(2)", 0.9953222650189527},
    {"erf(3.5)", 0.9999992569016276},
    {"erf(-3.5)", -0.9999992569016276},
    {"erf(6)", 1.0},
    {"erfc(1e-10)", 0.999999999887162},
    {"erfc(0.5)", 0.4795001221869535},
    {"erfc(1)", 0.15729920705028513},
    {"erfc(-1)", 1.8427007929497148},
    {"erfc(3)", 2.209049699858544e-05},
    {"erfc(7)", 4.183825607779414e-23},
    {"erfc(10)", 2.088487583762545e-45},
    {"erfc(26)", 5.663192408856143e-296},
    {"erfc(-5)", 1.9999999999984626},
    {"sinh(1e-300)", 1e-300},
    {"sinh(1e-10)", 1e-10},
    {"sinh(1e-5)", 1.0000000000166668e-05},
    {"sinh(0.5)", 0.5210953054937474},
    {"sinh(1)", 1.1752011936438014},
    {"sinh(-1)", -1.1752011936438014},
    {"sinh(10)", 11013.232874703393},
    {"sinh(700)", 5.0711602736750225e+303},
    {"sinh(-710.4)", -1.6663642832806496e+308},
    {"tanh(1e-300)", 1e-300},
    {"tanh(1e-10)", 1e-10},
    {"tanh(1e-5)", 9.999999999666668e-06},
    {"tanh(0.5)", 0.46211715726000974},
    {"tanh(-0.5)", -0.46211715726000974},
    {"tanh(1)", 0.7615941559557649},
    {"tanh(20)", 1.0},
    {"tanh(1000)", 1.0},
    {"tanh(-1000)", -1.0},
    {"asinh(1e-300)", 1e-300},
    {"asinh(1e-10)", 1e-10},
    {"asinh(0.001)", 0.0009999998333334083},
    {"asinh(0.3)", 0.29567304756342244},
    {"asinh(0.5)", 0.48121182505960347},
    {"asinh(1)", 0.881373587019543},
    {"asinh(-1)", -0.881373587019543},
    {"asinh(10)", 2.99822295029797},
    {"asinh(-10)", -2.99822295029797},
    {"asinh(-100000)", -12.206072645555174},
    {"asinh(-1e8)", -19.11382792451231},
    {"asinh(1e200)", 461.2101657793691},
    {"asinh(-1e200)", -461.2101657793691},
};

// The bound is relative, unlike that of the Values test: an absolute 1e-15 would accept 0 for
// erfc(26) or sinh(1e-300).
TEST(Functions, ValuesWithoutCancellation) {
  for (const ReferenceCase& c : kWithoutCancellation) {
    SCOPED_TRACE(c.text);
    ResetEngine();
    double v = Eval(c.text);
    EXPECT_EQ(errnum, 0u);
    // A few units in the last place.
    EXPECT_NEAR(v, c.value, 1e-15 * std::fabs(c.value));
  }
}

// Demands the very same double as the logarithm formula, not a close one, so a change of method
// for arguments from 0.5 on shows up here even if it is more accurate.
TEST(Functions, AsinhKeepsTheLogarithmFromOneHalfOn) {
  ResetEngine();
  // The list ends at 1e100 because the expected formula squares x: 1e200 is finite, but squaring
  // 1e200 would overflow.
  for (double x : {0.5, 1.0, 2.0, 7.25, 1e6, 1e100}) {
    SCOPED_TRACE(x);
    // Passing x through a variable hands over the exact double, with no decimal text in between.
    SetSimpleVar("x", x);
    EXPECT_EQ(Eval("asinh(x)"), std::log(x + std::sqrt(x * x + 1)));
    // Negative arguments must mirror the positive ones exactly, which the plain formula would not
    // do for large x.
    EXPECT_EQ(Eval("asinh(-x)"), -Eval("asinh(x)"));
  }
}

// The Values test lets ndist(10) miss 1 by 1e-12 on either side; here the tails may not leave the
// range 0 to 1 by even one rounding step.
TEST(Functions, NdistStaysAProbability) {
  ResetEngine();
  EXPECT_EQ(Eval("ndist(20)"), Eval("ndist(10)"));
  EXPECT_GE(Eval("ndist(-10)"), 0);
  EXPECT_LE(Eval("ndist(10)"), 1);
}

// Since n! = gamma(n + 1), exact equality holds when both expressions go through the same
// computation.
TEST(Functions, FactorialAbove31UsesGamma) {
  ResetEngine();
  EXPECT_EQ(Eval("fact(32)"), Eval("gamma(33)"));
}

// Despite the error each function returns a definite value, and the pair 0 and 1 still adds up to
// 1.
TEST(Functions, PartialGammaNegativeArgument) {
  ResetEngine();
  EXPECT_EQ(Eval("gammp(2, -1)"), 0);
  EXPECT_EQ(errnum, 2u);
  EXPECT_EQ(Eval("gammq(2, -1)"), 1);
  EXPECT_EQ(errnum, 2u);
}

// NaN and infinite arguments give NaN at once (the series and the fraction
// would otherwise run their whole bound); a negative x where the series is
// used still raises error 2. At a = 0 the series begins with an infinite term
// and stops there; at a pole of the gamma function the fraction is not needed.
TEST(Functions, PartialGammaOfNonFiniteArguments) {
  struct Case {
    const char* text;
    double value;  // NaN: the value is NaN
    unsigned error;
  };
  // In these expressions 0/0 supplies NaN and 1/0 infinity without raising an error themselves, so
  // the error column shows what the gamma functions do. A negative x raises error 2 even when a is
  // infinite.
  const Case kCases[] = {
      {"gammp(0/0, 1)", NAN, 0},       {"gammq(0/0, 1)", NAN, 0},
      {"gammp(1, 0/0)", NAN, 0},       {"gammq(1, 0/0)", NAN, 0},
      {"gammp(1, 1/0)", NAN, 0},       {"gammq(1, 1/0)", NAN, 0},
      {"gammp(1/0, 1)", NAN, 0},       {"gammq(1/0, 1)", NAN, 0},
      {"gammp(-1/0, 1)", NAN, 0},      {"gammq(1/0, 1/0)", NAN, 0},
      {"gammp(2, -1/0)", 0, 2},        {"gammq(2, -1/0)", 1, 2},
      {"gammp(1/0, -1)", 0, 2},        {"gammq(1/0, 0)", 1, 0},
      {"gammp(0, 1e-12)", NAN, 0},     {"gammq(0, 1e-12)", NAN, 0},
      {"gammq(-2, 1e-12)", 0, 0},      {"gammp(-2, 1e-12)", 1, 0},
      {"gammq(-1, 1e-12)", NAN, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    ResetEngine();
    double v = Eval(c.text);
    EXPECT_EQ(errnum, c.error);
    // NaN compares unequal to itself, so EXPECT_EQ could never accept it.
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(v)) << v;
    else
      EXPECT_EQ(v, c.value);
  }
}

TEST(Functions, RandomIsRepeatableAndInRange) {
  ResetEngine();
  // Must be the first draw after the reset, since the last check compares it with the first draw
  // after ResetRandom.
  double first = Eval("random(100)");
  for (int i = 0; i < 1000; i++) {
    double r = Eval("random(10)");
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 9);
    // Equal to its own floor means a whole number, so random(10) yields integers from 0 to 9.
    EXPECT_EQ(r, std::floor(r));
  }
  // The thousand draws above have moved the generator on; restarting must bring back the same
  // sequence as ResetEngine did.
  ResetRandom();
  EXPECT_EQ(Eval("random(100)"), first);
}

TEST(Functions, ExtremeArgumentsEnd) {
  ResetEngine();
  // Each of these must return (no endless loop), whatever the value.
  Eval("gamma(-1e300)");
  // The gamma function has a pole here.
  Eval("gamma(-3)");
  // A loop counting to 1e300 in a double would never arrive: from 2^53 on, adding 1 no longer
  // changes the counter.
  Eval("pdist(5, 1e300)");
  Eval("fact(1e300)");
  // With x close to a, successive terms of the series are nearly equal at first, so it converges
  // slowly.
  Eval("gammp(1e6, 1e6)");
  Eval("gammq(0.5, 1e300)");
  // The argument is far beyond the range of the built-in integer types.
  Eval("random(1e300)");
  SUCCEED();
}

}  // namespace
