// readcsv and writecsv through the runner: files of real spreadsheet
// programs bit for bit, the range forms, the exact text written, round trips,
// and the errors, after which nothing is lost.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "lotus/csv_file.h"
#include "platform/headless/batch_host.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(QUORVA_TEST_DATA_DIR) / "csv";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::uint64_t bitsOf(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

double fromBits(std::uint64_t bits) {
  double v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// An expected matrix: one line per row, cells separated by blanks.
std::vector<std::vector<double>> readExpected(const fs::path& p) {
  std::vector<std::vector<double>> rows;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    std::string cell;
    rows.emplace_back();
    while (cells >> cell) rows.back().push_back(std::strtod(cell.c_str(), nullptr));
  }
  return rows;
}

const VarStruct* var(const char* name) { return LookupVar(name); }

// The variable holds exactly these values (NaN as the quiet NaN readcsv gives).
void expectMatrix(const VarStruct* v, const std::vector<std::vector<double>>& rows) {
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->rsize, rows.size());
  for (unsigned i = 0; i < v->rsize; i++) {
    ASSERT_EQ(v->csize, rows[i].size());
    for (unsigned j = 0; j < v->csize; j++)
      EXPECT_EQ(bitsOf(v->val[i * v->csize + j]), bitsOf(rows[i][j]))
          << "row " << i + 1 << " column " << j + 1 << ": " << v->val[i * v->csize + j]
          << " vs " << rows[i][j];
  }
}

const double N = std::nan("");

// Each test runs in a fresh directory of its own, made current.
class CsvStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    home = fs::current_path();
    dir = fs::temp_directory_path() /
          ("quorva-csv-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
  }
  void TearDown() override {
    SetHost(nullptr);
    fs::current_path(home);
    fs::remove_all(dir);
  }
  std::vector<std::string> run(const std::string& program) { return RunProgram(program); }
  fs::path home, dir;
};

// The files Gnumeric and LibreOffice wrote from one worksheet (header, text,
// empty cells, an empty row) read as their expected matrices, bit for bit.
TEST_F(CsvStatements, SpreadsheetFilesReadBitForBit) {
  for (const char* name : {"gnumeric", "libreoffice"}) {
    SCOPED_TRACE(name);
    ResetEngine();
    fs::copy_file(kData / (std::string(name) + ".csv"), std::string(name) + ".csv",
                  fs::copy_options::overwrite_existing);
    std::vector<std::string> out = run(std::string("readcsv m,") + name + ".csv");
    ASSERT_EQ(errnum, 7u);
    EXPECT_EQ(out, (std::vector<std::string>{"", "Importing a range from a CSV file.",
                                             "Loaded matrix from a CSV file - OK.", "",
                                             "Program completed without error.", ""}));
    std::vector<std::vector<double>> expected = readExpected(kData / (std::string(name) + ".expected"));
    ASSERT_EQ(expected.size(), 6u);
    expectMatrix(var("m"), expected);

    // A range counts the rows as a spreadsheet shows them: the header is row 1.
    ResetEngine();
    run(std::string("readcsv r,") + name + ".csv,d3..b2");
    ASSERT_EQ(errnum, 7u);
    expectMatrix(var("r"), {{expected[0][1], expected[0][2], expected[0][3]},
                            {expected[1][1], expected[1][2], expected[1][3]}});
    ResetEngine();
    run(std::string("readcsv r,") + name + ".csv,a1..e8");
    ASSERT_EQ(errnum, 7u);
    std::vector<std::vector<double>> whole(8, std::vector<double>(5, N));
    for (std::size_t i = 0; i < 6; i++)
      for (std::size_t j = 0; j < 4; j++) whole[i + 1][j] = expected[i][j];
    expectMatrix(var("r"), whole);
  }
}

// The header is skipped only when it holds no number; a range takes the rows
// as they are; corners in any order, either case, with blanks and dots.
TEST_F(CsvStatements, HeaderAndRanges) {
  writeFile("h.csv", "a,b,c\r\n1,2,3\r\n4,,x\r\n");
  writeFile("n.csv", "a,2,c\n1,2,3\n");
  struct Case {
    const char* program;
    std::vector<std::vector<double>> rows;
  };
  const Case cases[] = {
      {"readcsv m,h.csv", {{1, 2, 3}, {4, N, N}}},
      {"readcsv m,n.csv", {{N, 2, N}, {1, 2, 3}}},
      {"readcsv m,h.csv,a1..c1", {{N, N, N}}},
      {"readcsv m,h.csv,C3..b2", {{2, 3}, {N, N}}},
      {"readcsv m,h.csv, b2 . c2", {{2, 3}}},
      {"readcsv m,h.csv,a4..b5", {{N, N}, {N, N}}},   // beyond the file
      {"readcsv m,h.csv,", {{1, 2, 3}, {4, N, N}}},    // an empty range is none
      {"readcsv m,h.csv a1..a1", {{1, 2, 3}, {4, N, N}}},  // no comma: no range
      {"readcsv m, h.csv:x,a2..a2", {{1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ResetEngine();
    run(c.program);
    ASSERT_EQ(errnum, 7u);
    expectMatrix(var("m"), c.rows);
  }
}

// writecsv writes the shortest text of each double, CR LF after each row; a
// vector or polynomial is one column, a real one cell.
TEST_F(CsvStatements, WrittenText) {
  run("defmat w\n:rows 2\n:cols 3\n:1;2.5;-3\n:0.1;1e10;-0.5\n"
      "writecsv w,m.csv\n"
      "defvect v\n:size 3\n:1/3\n:-0\n:1e-300\nwritecsv v,v.csv\n"
      "defpoly p\n:degree 1\n:7\n:8\nwritecsv p,p.csv\n"
      "defvect big\n:size 6\n:100\n:0.001\n:1e16\n:1e-7\n:123456789012345678\n:-2^70\n"
      "writecsv big,big.csv\n"
      "r = 1/7\nwritecsv r, r file.csv");
  ASSERT_EQ(errnum, 7u);
  EXPECT_EQ(readFile("m.csv"), "1,2.5,-3\r\n0.1,1e+10,-0.5\r\n");
  EXPECT_EQ(readFile("v.csv"), "0.3333333333333333\r\n-0\r\n1e-300\r\n");
  EXPECT_EQ(readFile("p.csv"), std::string("7\r\n8\r\n"));
  EXPECT_EQ(readFile("big.csv"),
            "100\r\n0.001\r\n1e+16\r\n1e-07\r\n123456789012345680\r\n1180591620717411300000\r\n");
  EXPECT_EQ(readFile("r file.csv"), "0.14285714285714285\r\n");
}

// Write then read: every double comes back bit for bit, also subnormals,
// infinities and both zeros; NaN comes back as NaN of the same sign.
TEST_F(CsvStatements, RoundTripsEveryDouble) {
  std::mt19937_64 random(20240611);
  const int rows = 64, cols = 16;
  VarStruct* w = CreateMatrix("w", rows, cols);
  ASSERT_NE(w, nullptr);
  const double special[] = {0.0, -0.0, HUGE_VAL, -HUGE_VAL, 5e-324, -5e-324, 2.2250738585072014e-308,
                            1.7976931348623157e308, 0.1, 1.0 / 3, 123456789012345680.0, N, -N};
  for (int i = 0; i < rows * cols; i++)
    w->val[static_cast<std::size_t>(i)] =
        i < static_cast<int>(std::size(special)) ? special[i] : fromBits(random());
  std::vector<double> written(w->val.begin(), w->val.end());
  run("writecsv w,w.csv\nreadcsv back,w.csv");
  ASSERT_EQ(errnum, 7u);
  const VarStruct* back = var("back");
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->rsize, static_cast<unsigned>(rows));
  ASSERT_EQ(back->csize, static_cast<unsigned>(cols));
  for (std::size_t i = 0; i < written.size(); i++) {
    SCOPED_TRACE(i);
    if (std::isnan(written[i])) {
      EXPECT_TRUE(std::isnan(back->val[i]));
      EXPECT_EQ(std::signbit(back->val[i]), std::signbit(written[i]));
    } else {
      EXPECT_EQ(bitsOf(back->val[i]), bitsOf(written[i])) << written[i];
    }
  }
  // No number has more than 17 significant digits.
  std::string text = readFile("w.csv");
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ',';
  std::istringstream cells(text);
  std::string cell;
  while (std::getline(cells, cell, ',')) {
    if (cell.empty() || cell.find("nan") != std::string::npos || cell.find("inf") != std::string::npos)
      continue;
    std::string digits;
    for (char c : cell.substr(0, cell.find('e')))
      if (c >= '0' && c <= '9') digits += c;
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    EXPECT_LE(digits.size(), 17u) << cell;
  }
}

struct ErrorCase {
  const char* statement;
  unsigned error;
  unsigned errpos;  // as stored (printed one higher)
  const char* detail;  // the output line before the report, when there is one
};

const ErrorCase kErrorCases[] = {
    {"readcsv m,in.csv,a1b2", 27, 0, nullptr},
    {"readcsv m,in.csv,a1..", 27, 0, nullptr},
    {"readcsv m,nothere.csv,a1..iv8192", 31, 0, nullptr},  // too big: no file is opened
    {"readcsv m,nothere.csv", 28, 0, nullptr},
    {"readcsv m,.", 28, 0, nullptr},  // a directory cannot be read
    {"readcsv m,", 28, 0, nullptr},   // no file name
    {"readcsv", 28, 0, nullptr},
    {"readcsv m,/dev/zero", 28, 0, nullptr},  // not a file: an endless device
    {"readcsv m,pipe.csv", 28, 0, nullptr},   // not a file: opening would wait
    {"readcsv m,quote.csv", 61, 0, "Line 2 of the CSV file: the quote opened there is not closed."},
    {"readcsv m,after.csv,a1..a1", 61, 0, "Line 3 of the CSV file: text follows a closing quote."},
    {"readcsv m,ragged.csv", 62, 0, "Line 4 of the CSV file has 1 cell, line 1 has 2."},
    {"readcsv m,long.csv", 62, 0, "Line 2 of the CSV file has 3 cells, line 1 has 2."},
    {"readcsv m,empty.csv", 31, 0, "The CSV file holds no row of cells."},
    {"readcsv m,header.csv", 31, 0, "The CSV file holds no row of cells."},
    {"readcsv m,wide.csv", 31, 0, "The CSV file holds 2 x 8192 cells; a matrix holds at most 8191."},
    {"readcsv m,big.csv", 68, 0, nullptr},  // beyond the byte limit, sparse
    {"writecsv nothere,out.csv", 6, 0, nullptr},
    {"writecsv", 6, 0, nullptr},
    {"writecsv pi,", 28, 12, nullptr},  // no file name
    {"writecsv pi, nodir/out.csv", 28, 13, nullptr},
    {"writecsv pi,adir", 28, 12, nullptr},   // a directory is not replaced
    {"writecsv pi,pipe.csv", 28, 12, nullptr},  // nor a pipe
    {"  writecsv pi,  adir", 28, 16, nullptr},  // the position counts the whole line
};

// Every error leaves the variable and the files as they were.
TEST_F(CsvStatements, ErrorsLoseNothing) {
  const std::pair<const char*, std::string> files[] = {
      {"quote.csv", "1,2\n3,\"4\n5,6\n"},
      {"after.csv", "1,2\n3,4\n\"5\"x,6\n"},
      {"ragged.csv", "a,b\r\n1,2\r\n3,4\r\n5\r\n6,7\r\n"},
      {"long.csv", "1,2\n3,4,5\n"},
      {"empty.csv", ""},
      {"header.csv", "x,y,z\n"},
  };
  for (const auto& [name, text] : files) writeFile(name, text);
  {
    std::string row;
    for (int i = 0; i < 8192; i++) row += i ? ",1" : "1";
    writeFile("wide.csv", row + "\n" + row + "\n");
  }
  writeFile("big.csv", "1,2\n");
  fs::resize_file("big.csv", kMaxCsvBytes + 1);
  fs::create_directory("adir");
  ASSERT_EQ(mkfifo("pipe.csv", 0600), 0);
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.statement);
    ResetEngine();
    std::vector<std::string> out = run(std::string("defmat m\n:rows 1\n:cols 2\n:7;8\n") + c.statement);
    EXPECT_EQ(errnum, c.error);
    EXPECT_EQ(errline, 5u);
    EXPECT_EQ(errpos, c.errpos);
    const VarStruct* m = var("m");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->val, (std::vector<double>{7, 8}));
    std::size_t report = std::find(out.begin(), out.end(), "Program ended with the following message:") - out.begin();
    ASSERT_LT(report, out.size());
    if (c.detail) {
      ASSERT_GE(report, 2u);
      EXPECT_EQ(out[report - 1], c.detail);
      EXPECT_EQ(out[report - 2], "Importing a range from a CSV file.");
    } else if (report > 0) {
      EXPECT_NE(out[report - 1].rfind("Line ", 0), 0u);
    }
    for (const std::string& line : out) EXPECT_NE(line, "Loaded matrix from a CSV file - OK.");
  }
  for (const auto& [name, text] : files) EXPECT_EQ(readFile(name), text) << name;
  EXPECT_EQ(fs::file_size("big.csv"), kMaxCsvBytes + 1);
  EXPECT_TRUE(fs::is_directory("adir"));
  EXPECT_TRUE(fs::is_fifo("pipe.csv"));
  for (const auto& entry : fs::directory_iterator("."))  // no scratch file is left behind
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// A write that fails (nothing can be written, as on a full disk) leaves the
// old file, names it to the host, and ends the program with error 28; a
// replaced file keeps its permissions and a symbolic link stays a link.
TEST_F(CsvStatements, ReplacingAFile) {
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  BatchHost batch(nullptr, err);
  SetHost(&batch);
  writeFile("keep.csv", "keep me");
  run("makemat big\n:rows 100\n:cols 80");
  {
    FileSizeLimit full(4096);  // the file needs 16000 bytes, the report fewer
    run("writecsv big,keep.csv");
  }
  EXPECT_EQ(errnum, 28u);
  EXPECT_EQ(errpos, 13u);
  EXPECT_EQ(readFile("keep.csv"), "keep me");
  EXPECT_TRUE(batch.writeFailures());
  std::rewind(err);
  char text[256] = {};
  std::size_t n = std::fread(text, 1, sizeof text - 1, err);
  EXPECT_EQ(std::string(text, n),
            "quorva: cannot write keep.csv: cannot write the new file: File too large\n");
  std::fclose(err);
  SetHost(nullptr);
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();

  fs::permissions("keep.csv", fs::perms::owner_read | fs::perms::owner_write);
  ResetEngine();
  run("writecsv pi,keep.csv");
  ASSERT_EQ(errnum, 7u);
  EXPECT_EQ(readFile("keep.csv"), "3.141592653589793\r\n");
  EXPECT_EQ(fs::status("keep.csv").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  fs::create_directory("sub");
  writeFile("sub/real.csv", "old");
  fs::create_symlink("sub/real.csv", "link.csv");
  ResetEngine();
  run("writecsv e,link.csv");
  ASSERT_EQ(errnum, 7u);
  EXPECT_TRUE(fs::is_symlink("link.csv"));
  EXPECT_EQ(readFile("sub/real.csv"), "2.718281828459045\r\n");
}

}  // namespace
