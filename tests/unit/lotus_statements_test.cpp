// readlotus and writelotus through the runner: real worksheets against the
// values an independent reader takes from them, the exact bytes written,
// round trips, and the errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "lotus/lotus_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(QUORVA_TEST_DATA_DIR) / "wk1";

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

// "AT46" as 0-based column 45 and row 45.
void cellIndex(const std::string& cell, long& column, long& row) {
  std::size_t i = 0;
  long letters = 0;
  for (; i < cell.size() && std::isalpha(static_cast<unsigned char>(cell[i])); i++)
    letters = letters * 26 + (std::toupper(static_cast<unsigned char>(cell[i])) - 'A' + 1);
  column = letters - 1;
  row = std::atol(cell.c_str() + i) - 1;
}

struct CsvCell {
  long column, row;
  double value;
};

// The reference values: one "CELL,value" line per numeric cell.
std::vector<CsvCell> readCsv(const fs::path& p) {
  std::vector<CsvCell> cells;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::size_t comma = line.find(',');
    CsvCell c{};
    cellIndex(line.substr(0, comma), c.column, c.row);
    c.value = std::strtod(line.c_str() + comma + 1, nullptr);
    cells.push_back(c);
  }
  return cells;
}

// Each test runs in a fresh directory of its own, made current.
class LotusStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    home = fs::current_path();
    dir = fs::temp_directory_path() /
          ("quorva-lotus-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(home);
    fs::remove_all(dir);
  }
  // Runs the program; returns the output lines.
  std::vector<std::string> run(const std::string& program) { return RunProgram(program); }
  fs::path home, dir;
};

const VarStruct* var(const char* name) { return LookupVar(name); }

void expectShape(const VarStruct* v, unsigned rows, unsigned cols) {
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->rsize, rows);
  EXPECT_EQ(v->csize, cols);
}

bool allZero(const VarStruct* v) {
  for (double x : v->val)
    if (bitsOf(x) != 0) return false;
  return true;
}

struct FixtureCase {
  const char* file;
  const char* range;
  std::vector<const char*> nanCells;  // text formulas: NaN, not in the reference values
  unsigned error;                     // 29: refused, the matrix stays all zeros
};

const FixtureCase kFixtureCases[] = {
    {"qpro-L2.wk1", "a1..d4", {}, 0},
    {"qpro-L1.wks", "d4..a1", {}, 0},
    {"spat-sym-us.wk1", "a1..at46", {}, 0},
    {"lotus9-crlf.wk1", "a1..b2", {"B2"}, 0},
    {"qpro9-crlf.wk1", "b32..a1", {"B2"}, 0},
    {"neg-qpro-L3.wk3", "a1..d4", {}, 29},
    {"neg-works3-crlf.wks", "a1..c3", {}, 29},
    {"written/written-2x3.wk1", "a1..c2", {}, 0},
    {"written/written-12x5.wk1", "a1..e12", {}, 0},
    {"written/written-1x1.wk1", "a1..a1", {}, 0},
    {"written/written-1x300.wk1", "a1..kn1", {}, 0},
    {"written/written-special.wk1", "a1..h1", {}, 0},
    {"written/variant-2x3-noeof.wk1", "a1..c2", {}, 0},
    {"written/variant-2x3-range.wk1", "a1..c2", {}, 0},
    {"written/variant-2x3-v0404.wk1", "a1..c2", {}, 0},
};

// Every real and written worksheet gives, over its range, exactly the reference
// values, NaN in text formulas and 0 in every other cell.
TEST_F(LotusStatements, EveryFixtureAgreesWithItsReferenceValues) {
  for (const FixtureCase& c : kFixtureCases) {
    SCOPED_TRACE(c.file);
    ResetEngine();
    fs::path source = kData / c.file;
    fs::copy_file(source, "in.wk1", fs::copy_options::overwrite_existing);
    std::vector<std::string> out = run(std::string("readlotus m,in.wk1,") + c.range);
    EXPECT_EQ(errnum, c.error == 0 ? 7u : c.error);
    long firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;
    std::string range = c.range;
    cellIndex(range.substr(0, range.find('.')), firstColumn, firstRow);
    cellIndex(range.substr(range.rfind('.') + 1), lastColumn, lastRow);
    if (firstColumn > lastColumn) std::swap(firstColumn, lastColumn);
    if (firstRow > lastRow) std::swap(firstRow, lastRow);
    const VarStruct* m = var("m");
    expectShape(m, static_cast<unsigned>(lastRow - firstRow + 1),
                static_cast<unsigned>(lastColumn - firstColumn + 1));
    if (!m) continue;
    if (c.error != 0) {
      EXPECT_TRUE(allZero(m));
      EXPECT_EQ(lf, nullptr);
      continue;
    }
    std::vector<double> expected(m->val.size(), 0.0);
    fs::path csv = source;
    for (const CsvCell& cell : readCsv(csv.replace_extension(".csv"))) {
      ASSERT_TRUE(cell.column >= firstColumn && cell.column <= lastColumn &&
                  cell.row >= firstRow && cell.row <= lastRow);
      expected[static_cast<std::size_t>((cell.row - firstRow) * m->csize + cell.column - firstColumn)] =
          cell.value;
    }
    for (const char* name : c.nanCells) {
      long col = 0, row = 0;
      cellIndex(name, col, row);
      expected[static_cast<std::size_t>((row - firstRow) * m->csize + col - firstColumn)] = std::nan("");
    }
    for (std::size_t i = 0; i < expected.size(); i++) {
      SCOPED_TRACE(i);
      if (std::isnan(expected[i]))
        EXPECT_TRUE(std::isnan(m->val[i]));
      else
        EXPECT_EQ(bitsOf(m->val[i]), bitsOf(expected[i])) << m->val[i] << " vs " << expected[i];
    }
  }
}

// The US states' neighbour matrix: symmetric, an empty diagonal, 188 ones.
TEST_F(LotusStatements, NeighbourMatrixIsSymmetric) {
  fs::copy_file(kData / "spat-sym-us.wk1", "us.wk1");
  run("readlotus w,us.wk1,at46..a1");
  ASSERT_EQ(errnum, 7u);
  const VarStruct* w = var("w");
  expectShape(w, 46, 46);
  double ones = 0;
  for (unsigned i = 1; i <= 46; i++)
    for (unsigned j = 1; j <= 46; j++) {
      EXPECT_EQ(GetMat(w, i, j), GetMat(w, j, i));
      ones += GetMat(w, i, j);
    }
  for (unsigned i = 1; i <= 46; i++) EXPECT_EQ(GetMat(w, i, i), 0);
  EXPECT_EQ(ones, 188);
}

// writelotus writes exactly the bytes of the files known to open in real
// spreadsheet programs.
TEST_F(LotusStatements, WrittenBytesMatchTheReferenceFiles) {
  const char* const files[] = {"written-2x3", "written-12x5", "written-1x1", "written-1x300",
                               "written-special"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    ResetEngine();
    std::vector<CsvCell> cells = readCsv(kData / "written" / (std::string(name) + ".csv"));
    long rows = 0, cols = 0;
    for (const CsvCell& c : cells) {
      rows = std::max(rows, c.row + 1);
      cols = std::max(cols, c.column + 1);
    }
    if (rows == 1 && cols == 1) {
      SetSimpleVar("w", cells[0].value);  // a real variable
    } else {
      VarStruct* w = CreateMatrix("w", rows, cols);
      for (const CsvCell& c : cells) SetMat(w, c.row + 1, c.column + 1, c.value);
    }
    run("writelotus w,out.wk1");
    ASSERT_EQ(errnum, 7u);
    EXPECT_EQ(readFile("out.wk1"), readFile(kData / "written" / (std::string(name) + ".wk1")));
  }
}

// Write then read: matrices, vectors, polynomials and reals come back bit for
// bit, whichever two opposite corners name the range.
TEST_F(LotusStatements, RoundTrips) {
  struct RoundTrip {
    const char* make;   // program lines that make w
    const char* range;
  };
  const RoundTrip cases[] = {
      {"makemat w\n:rows 2\n:cols 3\n", "a1..c2"},
      {"makemat w\n:rows 2\n:cols 3\n", "c2..a1"},
      {"makemat w\n:rows 9\n:cols 4\n", "d1..a9"},
      {"makemat w\n:rows 9\n:cols 4\n", "A9..D1"},
      {"makemat w\n:rows 1\n:cols 40\n", "an1 . a1"},
      {"makevect w\n:size 7\n", "a1..a7"},
      {"makepoly w\n:degree 4\n", "a5..a1"},
      {"w = 0\n", "a1..a1"},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(std::string(c.make) + c.range);
    ResetEngine();
    run(c.make);
    VarStruct* w = LookupVar("w");
    ASSERT_NE(w, nullptr);
    for (std::size_t k = 0; k < w->val.size(); k++)
      w->val[k] = std::ldexp(1.0 + static_cast<double>(k) / 3.0, static_cast<int>(k % 11) * 97 - 500) *
                  (k % 2 ? -1 : 1);
    std::vector<std::string> out = run(std::string("writelotus w,rt.wk1\nreadlotus r,rt.wk1,") + c.range);
    ASSERT_EQ(errnum, 7u);
    EXPECT_EQ(fs::file_size("rt.wk1"), 6 + 17 * w->val.size() + 4);
    const VarStruct* r = var("r");
    expectShape(r, w->rsize, w->csize);
    for (std::size_t k = 0; k < w->val.size(); k++) EXPECT_EQ(bitsOf(r->val[k]), bitsOf(w->val[k]));
    EXPECT_EQ(out, (std::vector<std::string>{"Saved matrix to a lotus file - OK.", "",
                                             "Importing a range from a lotus file.",
                                             "Loaded matrix from a lotus file - OK.", "",
                                             "Program completed without error.", ""}));
  }
}

// A sub-range takes its cells relative to its first corner; cells outside the
// sheet's stored cells read as 0; the later of two records for a cell wins.
TEST_F(LotusStatements, RangesSelectCells) {
  run("makemat w\n:rows 3\n:cols 4\nw[2][3] = 23\nw[3][4] = 34\nw[1][1] = 11\nwritelotus w,s.wk1\n"
      "readlotus a,s.wk1,c2..d3\nreadlotus b,s.wk1,d3..f5\nreadlotus c,s.wk1,a1..a1");
  ASSERT_EQ(errnum, 7u);
  const VarStruct* a = var("a");
  expectShape(a, 2, 2);
  EXPECT_EQ(a->val, (std::vector<double>{23, 0, 0, 34}));
  const VarStruct* b = var("b");
  expectShape(b, 3, 3);
  EXPECT_EQ(b->val, (std::vector<double>{34, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(var("c")->val, (std::vector<double>{11}));

  std::string twice = readFile(kData / "written" / "written-1x1.wk1");  // A1 = 3.25
  std::string second = twice.substr(6, 17);
  second[15] = 0x12;  // a different value for the same cell
  twice.insert(6 + 17, second);
  writeFile("t.wk1", twice);
  run("readlotus t,t.wk1,a1..a1");
  ASSERT_EQ(errnum, 7u);
  EXPECT_NE(var("t")->val[0], 3.25);
  EXPECT_EQ(var("t")->val[0], [&] {
    double v = 0;
    std::memcpy(&v, second.data() + 9, 8);
    return v;
  }());
}

struct ErrorCase {
  const char* program;
  unsigned error;
  unsigned errpos;        // the position as stored (printed one higher)
  bool matrixExists;      // the matrix "m" after the run, all zeros
};

const ErrorCase kErrorCases[] = {
    {"readlotus m,in.wk1,a1b2", 27, 0, false},
    {"readlotus m,in.wk1,a1..", 27, 0, false},
    {"readlotus m,in.wk1", 27, 0, false},          // no range at all
    {"readlotus m", 27, 0, false},
    {"readlotus", 27, 0, false},                   // the line ends at the keyword
    {"readlotus m,nothere.wk1,a1..b2", 28, 0, true},
    {"readlotus m,.,a1..b2", 28, 0, true},         // a directory cannot be read
    {"readlotus m,,a1..b2", 28, 0, true},          // no file name
    {"readlotus m,nothere.wk1,a1..iv8192", 31, 0, false},  // too big: no file is opened
    {"readlotus m,nothere.wk1,a1..zzzzzzzzzzzzzzzzzz99999999999999999999", 31, 0, false},
    {"readlotus m,text.wk1,a1..b2", 29, 0, true},
    {"readlotus m,/dev/zero,a1..b2", 28, 0, true},  // not a file: an endless device
    {"readlotus m,pipe.wk1,a1..b2", 28, 0, true},   // not a file: opening would wait
    {"readlotus m,short.wk1,a1..b2", 29, 0, true},  // ends inside the BOF
    {"writelotus nothere,out.wk1", 6, 0, false},
    {"writelotus", 6, 0, false},
    {"writelotus pi,", 28, 14, false},              // no file name
    {"writelotus pi, nodir/out.wk1", 28, 15, false},
    {"writelotus pi,adir", 28, 14, false},          // a directory is not replaced
    {"  writelotus pi,  adir", 28, 18, false},      // the position counts the whole line
};

TEST_F(LotusStatements, Errors) {
  writeFile("text.wk1", "this is not a worksheet\n");
  writeFile("short.wk1", std::string("\0\0\2\0\6", 5));
  fs::create_directory("adir");
  ASSERT_EQ(mkfifo("pipe.wk1", 0600), 0);
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.program);
    ResetEngine();
    std::vector<std::string> out = run(c.program);
    EXPECT_EQ(errnum, c.error);
    EXPECT_EQ(errpos, c.errpos);
    EXPECT_EQ(lf, nullptr);
    const VarStruct* m = var("m");
    EXPECT_EQ(m != nullptr, c.matrixExists);
    if (m) {
      expectShape(m, 2, 2);
      EXPECT_TRUE(allZero(m));
    }
    // "Importing" is written only once the BOF is accepted.
    for (const std::string& line : out) EXPECT_NE(line, "Importing a range from a lotus file.");
  }
  EXPECT_TRUE(fs::is_directory("adir"));
  for (const auto& entry : fs::directory_iterator(".")) {  // no scratch file is left behind
    std::string file = entry.path().filename().string();
    EXPECT_EQ(file.find(".~"), std::string::npos) << entry.path();
    EXPECT_NE(file[0], '.') << entry.path();
  }
}

// A file longer than a worksheet can be is read up to the byte limit: the cells
// read stay, and the run ends with the error. The file is sparse: its zeros are
// empty records that take no disk space.
TEST_F(LotusStatements, OverlongFileStopsAtTheByteLimit) {
  std::string start = readFile(kData / "written" / "variant-2x3-noeof.wk1");
  writeFile("big.wk1", start);
  fs::resize_file("big.wk1", kMaxWorksheetBytes + 1);
  run("readlotus m,big.wk1,c2..a1");
  EXPECT_EQ(errnum, 60u);
  EXPECT_EQ(lf, nullptr);
  EXPECT_EQ(var("m")->val, (std::vector<double>{1, 2.5, -3, 0.1, 1e10, -0.5}));
  EXPECT_EQ(OutputText(),
            "\nImporting a range from a lotus file.\n"
            "Program ended with the following message:\nLotus file too long to be read.\n"
            "The line number was:\n     1\n\n");
}

// The file name of readlotus ends at a space, ",", ";", ":" or "=" and holds at
// most 19 characters; writelotus takes the whole rest of the line.
TEST_F(LotusStatements, FileNames) {
  run("writelotus pi, my sheet.wk1 ");
  ASSERT_EQ(errnum, 7u);
  EXPECT_TRUE(fs::exists("my sheet.wk1 "));
  run("writelotus e ,data.wk1");
  ASSERT_EQ(errnum, 7u);
  const char* const reads[] = {
      "readlotus m,data.wk1 more text,a1..a1",
      "readlotus m, data.wk1:stream,a1..a1",
      "readlotus m ,data.wk1;x,a1..a1",
      "readlotus  m,data.wk1=x, a1..a1",
  };
  for (const char* program : reads) {
    SCOPED_TRACE(program);
    ResetEngine();
    run(program);
    ASSERT_EQ(errnum, 7u);
    EXPECT_EQ(var("m")->val, (std::vector<double>{2.718281828459045}));
  }
  fs::copy_file("data.wk1", "abcdefghijklmnopqrs");  // 19 characters
  ResetEngine();
  run("readlotus m,abcdefghijklmnopqrstuvw.wk1,a1..a1");
  EXPECT_EQ(errnum, 7u);
}

// An existing file is replaced only by a complete new one.
TEST_F(LotusStatements, ReplacingAFile) {
  writeFile("old.wk1", "old contents");
  run("writelotus pi,old.wk1");
  ASSERT_EQ(errnum, 7u);
  EXPECT_EQ(fs::file_size("old.wk1"), 27u);
  // A write that fails (nothing can be written, as on a full disk) leaves the
  // file as it was and no new file beside it.
  writeFile("keep.wk1", "keep me");
  ResetEngine();
  {
    FileSizeLimit full(0);
    run("writelotus pi,keep.wk1");
  }
  EXPECT_EQ(errnum, 28u);
  EXPECT_EQ(errpos, 14u);
  EXPECT_EQ(readFile("keep.wk1"), "keep me");
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().rfind(".keep.wk1", 0), std::string::npos)
        << entry.path();
  // Scratch files F.~0 to F.~99 an older version left do not stop the write,
  // and are removed; other names stay.
  for (int n = 0; n < 100; n++) writeFile("keep.wk1.~" + std::to_string(n), "");
  const char* const others[] = {"keep.wk1.~100", "keep.wk1.~x", "old.wk1.~3", "keep.wk1~0"};
  for (const char* other : others) writeFile(other, "");
  ResetEngine();
  run("writelotus pi,keep.wk1");
  EXPECT_EQ(errnum, 7u);
  EXPECT_EQ(fs::file_size("keep.wk1"), 27u);
  for (int n = 0; n < 100; n++) EXPECT_FALSE(fs::exists("keep.wk1.~" + std::to_string(n))) << n;
  for (const char* other : others) EXPECT_TRUE(fs::exists(other)) << other;
}

// A replaced file keeps its permissions; a symbolic link stays a link and the
// file it names is replaced; a device or a pipe is never replaced.
TEST_F(LotusStatements, ReplacingKeepsWhatTheNameStandsFor) {
  writeFile("private.wk1", "old");
  fs::permissions("private.wk1", fs::perms::owner_read | fs::perms::owner_write);
  run("writelotus pi,private.wk1");
  ASSERT_EQ(errnum, 7u);
  EXPECT_EQ(fs::file_size("private.wk1"), 27u);
  EXPECT_EQ(fs::status("private.wk1").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  fs::create_directory("sub");
  writeFile("sub/real.wk1", "old");
  fs::create_symlink("sub/real.wk1", "link.wk1");
  ResetEngine();
  run("writelotus pi,link.wk1");
  ASSERT_EQ(errnum, 7u);
  EXPECT_TRUE(fs::is_symlink("link.wk1"));
  EXPECT_EQ(fs::file_size("sub/real.wk1"), 27u);
  // A dangling link: the file it names is made, and the link stays.
  fs::create_symlink("sub/new.wk1", "dangling.wk1");
  ResetEngine();
  run("writelotus pi,dangling.wk1");
  ASSERT_EQ(errnum, 7u);
  EXPECT_TRUE(fs::is_symlink("dangling.wk1"));
  EXPECT_EQ(fs::file_size("sub/new.wk1"), 27u);

  ASSERT_EQ(mkfifo("pipe.wk1", 0600), 0);
  ResetEngine();
  run("writelotus pi,pipe.wk1");
  EXPECT_EQ(errnum, 28u);
  EXPECT_TRUE(fs::is_fifo("pipe.wk1"));
}

}  // namespace
