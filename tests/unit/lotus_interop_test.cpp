// Worksheets written by writelotus, opened by a real spreadsheet program:
// Gnumeric's ssconvert turns them into CSV and every cell must come back exact.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

std::uint64_t bitsOf(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// The rows of a CSV file of numbers.
std::vector<std::vector<double>> readCsv(const fs::path& p) {
  std::vector<std::vector<double>> rows;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<double> row;
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) row.push_back(std::strtod(field.c_str(), nullptr));
    rows.push_back(row);
  }
  return rows;
}

bool haveSsconvert() { return std::system("command -v ssconvert >/dev/null 2>&1") == 0; }

class LotusInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveSsconvert()) {
      // The test set-up installs it; only a machine without it skips.
      if (std::getenv("CI")) FAIL() << "ssconvert (Debian package gnumeric) is not installed";
      GTEST_SKIP() << "ssconvert (Debian package gnumeric) is not installed";
    }
    ResetEngine();
    home = fs::current_path();
    dir = fs::temp_directory_path() /
          ("quorva-interop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
  }
  void TearDown() override {
    if (dir.empty()) return;
    fs::current_path(home);
    fs::remove_all(dir);
  }
  fs::path home, dir;
};

// The cells of the CSV are exactly the elements of the variable.
void expectSameCells(const VarStruct* v, const std::vector<std::vector<double>>& rows) {
  ASSERT_EQ(rows.size(), v->rsize);
  for (unsigned i = 0; i < v->rsize; i++) {
    SCOPED_TRACE(i);
    ASSERT_EQ(rows[i].size(), v->csize);
    for (unsigned j = 0; j < v->csize; j++)
      EXPECT_EQ(bitsOf(rows[i][j]), bitsOf(v->val[i * v->csize + j]))
          << "cell " << i << "," << j << ": " << rows[i][j] << " vs " << v->val[i * v->csize + j];
  }
}

TEST_F(LotusInterop, GnumericReadsEveryCellExactly) {
  // Whole numbers, fractions, negatives, the extremes of the double range and
  // subnormals, in a matrix of several rows and columns, a vector and a real.
  RunProgram(
      "makemat m\n:rows 7\n:cols 5\n"
      "for i=1 to 7\nfor j=1 to 5\n"
      "m[i][j] = (-1)^(i+j) * (i/j/7) * 10^(60*(j-3)+i-4)\n"
      "next j\nnext i\n"
      "m[1][1] = 1e308*1.7976931348623157\nm[1][2] = 2.2250738585072014e-308\n"
      "m[1][3] = 4.9406564584124654e-324\nm[1][4] = 0.1+0.2\nm[1][5] = -123456789012345678\n"
      "writelotus m,m.wk1\n"
      "defvect v\n:size 4\n:1/3\n:-2/3\n:1e-5\n:65536\n"
      "writelotus v,v.wk1\n"
      "x = -pi\nwritelotus x,x.wk1\n");
  ASSERT_EQ(errnum, 7u);
  for (const char* name : {"m", "v", "x"}) {
    SCOPED_TRACE(name);
    const std::string wk1 = std::string(name) + ".wk1";
    const char* const imports[] = {"--import-type=Gnumeric_lotus:lotus ", ""};  // forced, detected
    for (const char* import : imports) {
      SCOPED_TRACE(import);
      fs::remove("out.csv");
      std::string command = std::string("ssconvert ") + import + wk1 + " out.csv >/dev/null 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
      expectSameCells(LookupVar(name), readCsv("out.csv"));
    }
  }
}

}  // namespace
