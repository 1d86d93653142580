// The variable store: lookup, creation, element access and their errors.
#include <gtest/gtest.h>

#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "tests/support/run_program.h"

namespace {

// Returns the names in list order, starting at firstvar, so the tests that use it check where a
// variable stands as well as that it exists.
std::vector<std::string> names() {
  std::vector<std::string> out;
  for (VarStruct* v = firstvar; v; v = v->nextvar) out.push_back(v->name);
  return out;
}

TEST(VariableStore, StartsWithPiAndE) {
  ResetEngine();
  double v = 0;
  ASSERT_TRUE(GetSimpleVar("pi", v));
  EXPECT_EQ(v, 3.141592653589793);
  ASSERT_TRUE(GetSimpleVar("e", v));
  EXPECT_EQ(v, 2.718281828459045);
  EXPECT_EQ(names(), (std::vector<std::string>{"e", "pi"}));
  SetSimpleVar("a", 1);
  CreateMatrix("b", 2, 2);
  ClearVars();
  // ClearVars drops a and b but the two constants are there again, in the same order.
  EXPECT_EQ(names(), (std::vector<std::string>{"e", "pi"}));
}

TEST(VariableStore, NamesAreCaseSensitiveAndNewestFirst) {
  ResetEngine();
  SetSimpleVar("A", 1);
  SetSimpleVar("a", 2);
  double v = 0;
  GetSimpleVar("A", v);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "A", "e", "pi"}));
}

TEST(VariableStore, SimpleAccessOnBlocks) {
  ResetEngine();
  VarStruct* vec = CreateMatrix("v", 4, 1);
  SetSimpleVar("v", 3);
  // Assigning a plain number to an existing block writes its first element and keeps its size.
  EXPECT_EQ(vec->rsize, 4u);
  EXPECT_EQ(vec->val[0], 3);
  VarStruct* m = CreateMatrix("m", 3, 3);
  m->val[0] = 9;
  double x = 0;
  GetSimpleVar("m", x);
  EXPECT_EQ(x, 9);
}

TEST(VariableStore, RecreationKeepsPlace) {
  ResetEngine();
  CreateMatrix("a", 2, 2);
  SetSimpleVar("b", 1);
  VarStruct* a = CreateMatrix("a", 3, 1);
  // The recreated a stays behind b, although a new variable would go to the front. Its old values
  // are gone: all elements are 0.
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "a", "e", "pi"}));
  EXPECT_EQ(a->rsize, 3u);
  EXPECT_EQ(a->csize, 1u);
  for (double d : a->val) EXPECT_EQ(d, 0);
  EXPECT_EQ(a->vtype, 2);
}

TEST(VariableStore, MatrixAndVectorViews) {
  ResetEngine();
  VarStruct* m = CreateMatrix("m", 2, 3);
  m->val = {1, 2, 3, 4, 5, 6};
  // Elements are stored row by row: with csize 3, (2, 1) is val[(2-1)*3 + 0] = val[3], which is 4.
  EXPECT_EQ(GetMat(m, 2, 1), 4);   // stored position 3
  EXPECT_EQ(GetVect(m, 2), 2);     // stored position 2, element (1, 2)
  EXPECT_EQ(errnum, 0u);
  // The bound is rsize, here 2, even though the matrix holds six values.
  EXPECT_EQ(GetVect(m, 3), 0);     // beyond rsize
  EXPECT_EQ(errnum, 13u);
}

TEST(VariableStore, Errors) {
  ResetEngine();
  EXPECT_EQ(FindVect("nothing"), nullptr);
  EXPECT_EQ(errnum, 6u);
  // errnum is cleared between calls so that each expectation speaks of the latest call alone.
  errnum = 0;
  EXPECT_EQ(GetVect(nullptr, 1), 0);
  EXPECT_EQ(GetMat(nullptr, 1, 1), 0);
  EXPECT_EQ(errnum, 0u);
  // Reading through a null pointer gives 0 silently, but writing through one raises error 6.
  SetVect(nullptr, 1, 1);
  EXPECT_EQ(errnum, 6u);
  errnum = 0;
  EXPECT_EQ(SetMatrix("nothing", 1, 1, 1), 0);
  EXPECT_EQ(errnum, 13u);
  errnum = 0;
  CreateMatrix("v", 2, 1);
  // The result tells whether the variable exists, not whether the write worked: 1 here for a bad
  // row, 0 above for a missing name, both with error 13.
  EXPECT_EQ(SetMatrix("v", 3, 1, 1), 1);
  EXPECT_EQ(errnum, 13u);
}

TEST(VariableStore, SizeLimitsLeaveVariableAsItWas) {
  ResetEngine();
  VarStruct* v = CreateMatrix("v", 2, 1);
  v->val = {5, 6};
  // 8192 is one element too many, as 8191 passes below. 91 by 91 has modest sides but makes 8281
  // elements, and the last product, 10,000,000,000, does not fit in 32 bits.
  struct { long rows, cols; } bad[] = {{8192, 1}, {0, 1}, {1, 0}, {-3, 2}, {91, 91}, {100000, 100000}};
  for (auto b : bad) {
    errnum = 0;
    EXPECT_EQ(CreateMatrix("v", b.rows, b.cols), nullptr);
    EXPECT_EQ(errnum, 31u);
    EXPECT_EQ(v->rsize, 2u);
    EXPECT_EQ(v->val, (std::vector<double>{5, 6}));
  }
  errnum = 0;
  EXPECT_NE(CreateMatrix("w", 8191, 1), nullptr);
  EXPECT_EQ(CreateMatrix("nope", 0, 0), nullptr);
  EXPECT_EQ(LookupVar("nope"), nullptr);
}

TEST(VariableStore, NamesAreHeldTo19Characters) {
  ResetEngine();
  const std::string longName = "abcdefghijklmnopqrstuvwxy";  // 25 characters
  SetSimpleVar(longName, 1);
  SetSimpleVar(longName, 2);
  CreateMatrix(longName, 2, 1);
  // All three calls reach one variable, because the name is cut to its first 19 characters both
  // when storing and when looking up.
  EXPECT_EQ(names(), (std::vector<std::string>{"abcdefghijklmnopqrs", "e", "pi"}));
  EXPECT_EQ(LookupVar("abcdefghijklmnopqrs"), LookupVar(longName));
}

TEST(VariableStore, GetVBig) {
  ResetEngine();
  VarStruct* p = CreateMatrix("p", 3, 1);
  p->val = {1, 2, 1e-7};
  // The result counts from 1: the 2 is the second element. With all elements equal, the first one
  // wins.
  EXPECT_EQ(GetVBig(p), 2u);
  p->val = {0, 0, 0};
  EXPECT_EQ(GetVBig(p), 1u);
}

TEST(VariableStore, GetNameStopsAtSeparatorsAndCutsAt19) {
  // Leading spaces are skipped. A space, comma or semicolon ends the name, but brackets belong to
  // it.
  EXPECT_EQ(GetName("  abc;def"), "abc");
  EXPECT_EQ(GetName("a[2] = 3"), "a[2]");
  EXPECT_EQ(GetName("x,y"), "x");
  EXPECT_EQ(GetName("abcdefghijklmnopqrst"), "abcdefghijklmnopqrs");
  EXPECT_EQ(GetName(""), "");
}

}  // namespace
