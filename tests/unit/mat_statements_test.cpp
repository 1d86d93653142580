// The matrix statements through the runner: the eigenvalue search's step
// limit and the variables a statement leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/variable_store.h"
#include "numlib/qr_iteration.h"
#include "tests/support/run_program.h"

namespace {

// Every matrix here has a complex pair of eigenvalues: 0 ± i for the first, 1 ± 2i beside the real
// 3 for the second. The error term therefore does not fall to the tolerance, and the search runs
// into its step limit.
const char* const kNoRealEigenvalues[] = {
    "defmat a\n:rows 2\n:cols 2\n:0;-1\n:1;0\nmateigen a\n",
    "defmat a\n:rows 3\n:cols 3\n:1;-2;0\n:2;1;0\n:0;0;3\nmateigen a\n",
};

TEST(MatEigen, StepLimitEndsTheSearchWithALine) {
  for (const char* program : kNoRealEigenvalues) {
    SCOPED_TRACE(program);
    ResetEngine();
    std::vector<std::string> lines = RunProgram(program);
    auto head = std::find(lines.begin(), lines.end(), "Eigenvalue search error term: ");
    auto values = std::find(lines.begin(), lines.end(), "The eigenvalues are:");
    ASSERT_NE(head, lines.end());
    ASSERT_NE(values, lines.end());
    // With the heading at index h, N error terms fill h+1 to h+N, the stop message stands at h+N+1
    // and the values heading at h+N+2, so subtracting 2 leaves N.
    EXPECT_EQ(values - head - 2, kMaxEigenSteps) << "one error term per step";
    // The step count is spelled out in this text, so a change of kMaxEigenSteps needs a change
    // here too.
    EXPECT_EQ(*(values - 1),
              "Eigenvalue search stopped after 10000 steps: the error term did not fall to etol.");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Program completed without error."), lines.end());
  }
}

TEST(MatEigen, ConvergedSearchHasNoStepLimitLine) {
  ResetEngine();
  // A symmetric matrix with distinct real eigenvalues, about 1.38 and 3.62, so the search
  // converges.
  std::vector<std::string> lines = RunProgram("defmat a\n:rows 2\n:cols 2\n:2;1\n:1;3\nmateigen a\n");
  for (const std::string& line : lines) EXPECT_EQ(line.find("stopped"), std::string::npos);
}

TEST(MatStatements, WorkVariablesFollowTheResult) {
  // matinvert creates B, then "$1": the newest variable stands first.
  ResetEngine();
  // The determinant is 4*6 - 7*2 = 10, so the inverse exists and the statement runs to its end.
  RunProgram("defmat a\n:rows 2\n:cols 2\n:4;7\n:2;6\nmatinvert a,b\n");
  std::vector<std::string> names;
  for (VarStruct* v = firstvar; v; v = v->nextvar) names.push_back(v->name);
  // At least "$1", b and a must be in the list; the check also guards the indexing below.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "$1");
  EXPECT_EQ(names[1], "b");
  VarStruct* work = LookupVar("$1");
  ASSERT_NE(work, nullptr);
  // The work variable stays in the store after the run as 1 x 1, although the matrix inverted is 2
  // x 2.
  EXPECT_EQ(work->rsize, 1u);
  EXPECT_EQ(work->csize, 1u);
}

}  // namespace
