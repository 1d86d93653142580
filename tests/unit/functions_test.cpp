// The built-in function library: table order and definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/functions.h"
#include "engine/run_state.h"
#include "tests/support/run_program.h"

namespace {

TEST(Functions, TableOrderLetsLongerNamesWin) {
  // Every name that begins with an earlier one would never be found.
  for (int i = 0; i < kFunctionCount; i++)
    for (int j = i + 1; j < kFunctionCount; j++) {
      const char* a = Standardfunctionnames[i];
      const char* b = Standardfunctionnames[j];
      EXPECT_NE(std::strncmp(b, a, std::strlen(a)), 0) << b << " is hidden by " << a;
    }
  EXPECT_STREQ(Standardfunctionnames[0], "abs");
  EXPECT_STREQ(Standardfunctionnames[30], "h");
  EXPECT_STREQ(Standardfunctionnames[50], "log");
}

struct FunctionCase {
  const char* text;
  double value;
  double tolerance;
};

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
    ResetEngine();
    double v = Eval(c.text);
    EXPECT_EQ(errnum, 0u);
    EXPECT_NEAR(v, c.value, c.tolerance);
  }
}

TEST(Functions, NdistStaysAProbability) {
  ResetEngine();
  EXPECT_EQ(Eval("ndist(20)"), Eval("ndist(10)"));
  EXPECT_GE(Eval("ndist(-10)"), 0);
  EXPECT_LE(Eval("ndist(10)"), 1);
}

TEST(Functions, FactorialAbove31UsesGamma) {
  ResetEngine();
  EXPECT_EQ(Eval("fact(32)"), Eval("gamma(33)"));
}

TEST(Functions, PartialGammaNegativeArgument) {
  ResetEngine();
  EXPECT_EQ(Eval("gammp(2, -1)"), 0);
  EXPECT_EQ(errnum, 2u);
  EXPECT_EQ(Eval("gammq(2, -1)"), 1);
  EXPECT_EQ(errnum, 2u);
}

TEST(Functions, RandomIsRepeatableAndInRange) {
  ResetEngine();
  double first = Eval("random(100)");
  for (int i = 0; i < 1000; i++) {
    double r = Eval("random(10)");
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 9);
    EXPECT_EQ(r, std::floor(r));
  }
  ResetRandom();
  EXPECT_EQ(Eval("random(100)"), first);
}

TEST(Functions, ExtremeArgumentsEnd) {
  ResetEngine();
  // Each of these must return (no endless loop), whatever the value.
  Eval("gamma(-1e300)");
  Eval("gamma(-3)");
  Eval("pdist(5, 1e300)");
  Eval("fact(1e300)");
  Eval("gammp(1e6, 1e6)");
  Eval("gammq(0.5, 1e300)");
  Eval("random(1e300)");
  SUCCEED();
}

}  // namespace
