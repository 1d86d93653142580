// The polynomial, fitting and sorting statements through the runner: the
// checks of each statement in their order, and what a failed check leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "tests/support/run_program.h"

namespace {

// Definitions the failure cases share: p = x*x - 1, q = x - 1, z = 0, k = 5.
const char kSetup[] =
    "defpoly p\n:degree 2\n:-1\n:0\n:1\n"
    "defpoly q\n:degree 1\n:-1\n:1\n"
    "makepoly z\n:degree 2\n"
    "k=5\n"
    "defvect x\n:size 3\n:1\n:2\n:3\n"
    "makemat m\n:rows 3\n:cols 2\n";

// One statement run after kSetup, with the value errnum must have afterwards. Rows with 7 show the
// nearest form that is accepted.
struct FailureCase {
  const char* statement;
  unsigned error;  // 7: completed without error
};

// Where a row breaks two rules, its number shows which check comes first: "polydef k,nothing"
// gives 20 for k, not the 6 that "polydef p,nothing" gives for the undefined name. Limits are
// tried from both sides: with three points, degree 2 fits and degree 3 gives 22.
const FailureCase kFailures[] = {
    {"polyadd p,q", 17},        {"polyadd p,q,c,d", 17},  // DoPoly reads five names    {"polyadd p,nothing,c", 6},
    {"polyadd nothing,q,c", 6}, {"polysub p", 17},         {"polymult p,q,c", 7},
    {"polydiv p,q,c", 17},      {"polydiv p,nothing,c,d", 6}, {"polydiv p,z,c,d", 24},
    {"polydiv z,q,c,d", 7},     {"polybcf p", 17},         {"polybcf p,z", 24},
    {"polybcf z,q", 24},        {"polydif p,q", 17},       {"polydif nothing", 6},
    {"polygetdeg p", 17},       {"polygetdeg nothing,d", 6}, {"polyroot p", 17},
    {"polyroot nothing,b", 6},  {"polyroot k,b", 20},      {"polyroot p,b", 7},
    {"polydef p,nothing", 6},   {"polydef k,nothing", 20}, {"polydef p", 17},
    {"polyrroots k", 20},       {"polyrroots p,q", 17},    {"polyqfact q,r,s", 20},
    {"polyqfact p,r", 17},      {"polyqfact p,r,s", 7},    {"polyqdef p,r,s", 6},
    {"polyqdef q,k,k", 20},     {"polyqroots q", 20},      {"polyqroots nothing", 6},
    {"polyweier z", 20},        {"polyweier k", 20},       {"polyweier p,q", 17},
    {"polyfit x,x", 17},        {"polyfit x,x,c,", 17},    {"polyfit x,x,c,-0.5", 7},
    {"polyfit x,x,c,-1", 17},   {"polyfit x,x,c,1+", 1},   {"polyfit x,nothing,c,1", 6},
    {"polyfit x,x,c,3", 22},    {"polyfit x,x,c,2", 7},    {"linefit x,x,f,a", 17},
    {"linefit x,nothing,f,a,b", 6}, {"linefit x,m,f,a,b", 7}, {"linezfit x,x,f", 17},
    {"linezfit x,x,f,a", 7},    {"qsort x,m", 18},         {"qsort x,nothing", 6},
    {"qsort m", 18},            {"qsort x,x,x,x,x", 7},    {"vectstat m,a,b", 18},
    {"vectstat x,a", 17},       {"vectstat x,,b", 17},     {"vectstat x,a,b", 7},
    {"vectstat nothing,a,b", 6},
};

TEST(PolyStatements, ChecksAndTheirErrors) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.statement);
    // Cases must not see each other's results: "polyqfact p,r,s" completes, and "polyqdef p,r,s"
    // after it expects 6 because r and s are undefined again.
    ResetEngine();
    RunProgram(std::string(kSetup) + c.statement + "\n");
    EXPECT_EQ(errnum, c.error);
  }
}

// Returns a copy of the values. An undefined name gives an empty vector, so the comparison fails
// without following a null pointer.
std::vector<double> values(const char* name) {
  VarStruct* v = LookupVar(name);
  return v ? v->val : std::vector<double>{};
}

double real(const char* name) {
  // Starts at 0 so that the result is defined even if the call stores nothing; its return value is
  // not looked at.
  double v = 0;
  GetSimpleVar(name, v);
  return v;
}

TEST(PolyStatements, FailedQsortCheckMovesNothing) {
  ResetEngine();
  RunProgram("defvect a\n:size 3\n:3\n:1\n:2\nmakemat b\n:rows 3\n:cols 2\nqsort a,b\n");
  EXPECT_EQ(errnum, 18u);
  // The vector a is valid and comes first, yet it is still unsorted: the matrix b is refused
  // before anything is moved.
  EXPECT_EQ(values("a"), (std::vector<double>{3, 1, 2}));
}

TEST(PolyStatements, FailedDivisionChangesNothing) {
  ResetEngine();
  // makepoly leaves b with zero coefficients, so the division fails. c holds 7 beforehand to show
  // an overwrite, and d is left undefined to show whether it gets created.
  RunProgram("defpoly a\n:degree 1\n:1\n:1\nmakepoly b\n:degree 2\nc=7\npolydiv a,b,c,d\n");
  EXPECT_EQ(errnum, 24u);
  EXPECT_EQ(real("c"), 7);
  EXPECT_EQ(LookupVar("d"), nullptr);
}

TEST(PolyStatements, WorkArraysEndAsOneByOne) {
  ResetEngine();
  RunProgram(
      "defpoly a\n:degree 2\n:-1\n:0\n:1\ndefpoly b\n:degree 2\n:1\n:2\n:1\npolybcf a,b\n"
      "defvect x\n:size 3\n:1\n:2\n:3\npolyfit x,x,c,1\n");
  // Must hold before the sizes mean anything: a fit that fails leaves the work arrays at other
  // sizes, as the next test shows.
  ASSERT_EQ(errnum, 7u);
  for (const char* work : {"$1", "$2"}) {
    VarStruct* v = LookupVar(work);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->rsize, 1u);
    EXPECT_EQ(v->csize, 1u);
  }
}

TEST(PolyStatements, SingularFitKeepsWorkArraysAndAZeroResult) {
  ResetEngine();
  // Three equal x values cannot fix a slope: the normal equations have the matrix 3, 6 / 6, 12
  // with determinant 36 - 36 = 0. The result still has its two places for degree 1, both 0.
  RunProgram("defvect x\n:size 3\n:2\n:2\n:2\npolyfit x,x,c,1\n");
  ASSERT_EQ(errnum, 19u);
  EXPECT_EQ(values("c"), (std::vector<double>{0, 0}));
  EXPECT_EQ(LookupVar("$1")->rsize, 3u);
  EXPECT_EQ(LookupVar("$2")->rsize, 2u);
  EXPECT_EQ(LookupVar("$2")->csize, 3u);
}

TEST(PolyStatements, FoundReportsEachSearch) {
  struct Case {
    const char* program;
    double found;
  } const kCases[] = {
      {"defpoly a\n:degree 2\n:-2\n:0\n:1\npolyroot a,b\n", 1},
      {"defpoly a\n:degree 2\n:1\n:0\n:1\npolyroot a,b\n", 0},
      {"defpoly a\n:degree 2\n:6\n:-5\n:1\npolyrroots a\n", 1},
      {"defpoly a\n:degree 2\n:1\n:0\n:1\npolyrroots a\n", 0},
      {"defpoly a\n:degree 2\n:1\n:0\n:1\npolyqfact a,r,s\n", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.program);
    ResetEngine();
    RunProgram(c.program);
    // A search that finds nothing is not an error: x*x + 1 has no real root, and the program still
    // ends with 7 while found is 0.
    ASSERT_EQ(errnum, 7u);
    EXPECT_EQ(real("found"), c.found);
  }
}

TEST(PolyStatements, PolynomialOperandsMayBeMatrices) {
  // A 2 x 2 matrix is read through its vector view: its first two values.
  ResetEngine();
  RunProgram("defmat m\n:rows 2\n:cols 2\n:1;2\n:3;4\npolygetdeg m,d\npolyadd m,m,c\n");
  ASSERT_EQ(errnum, 7u);
  // The vector view is {1, 2}, which is degree 1, and adding it to itself gives {2, 4}. The second
  // row, 3 and 4, takes no part.
  EXPECT_EQ(real("d"), 1);
  EXPECT_EQ(values("c"), (std::vector<double>{2, 4}));
}

}  // namespace
