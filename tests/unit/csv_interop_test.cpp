// CSV files and real spreadsheet programs: what writecsv writes, Gnumeric
// (ssconvert) and LibreOffice read as the same doubles, compared at 17
// significant digits; and the files they write from the worksheet of
// tests/data/csv read as the committed matrices. Gnumeric is part of the
// test set-up (CI fails without it); LibreOffice is used where installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(QUORVA_TEST_DATA_DIR) / "csv";
const fs::path kCellsScript = fs::path(QUORVA_TEST_DATA_DIR) / ".." / "unit" / "libreoffice_cells.py";

using Rows = std::vector<std::vector<std::string>>;

std::string digits17(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

double fromBits(std::uint64_t bits) {
  double v = 0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Rows of cells split at the separator, each number at 17 digits ("-" for
// anything else). The files compared hold numbers only, without quotes.
Rows readCells(const fs::path& p, char separator) {
  Rows rows;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.emplace_back();
    std::stringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, separator)) {
      char* end = nullptr;
      double v = std::strtod(cell.c_str(), &end);
      rows.back().push_back(!cell.empty() && *end == '\0' ? digits17(v) : "-");
    }
  }
  return rows;
}

// The expected matrix of a committed file ("nan" where no number is).
Rows expectedCells(const fs::path& p) { return readCells(p, ' '); }

bool have(const char* command) {
  return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}

bool haveLibreOffice() {
  return have("soffice") && std::system("/usr/bin/python3 -c 'import uno' >/dev/null 2>&1") == 0;
}

// The matrix as writecsv wrote it and as a peer must read it.
Rows cellsOf(const VarStruct* v) {
  Rows rows(v->rsize);
  for (unsigned i = 0; i < v->rsize; i++)
    for (unsigned j = 0; j < v->csize; j++) rows[i].push_back(digits17(v->val[i * v->csize + j]));
  return rows;
}

class CsvInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have("ssconvert")) {
      // The test set-up installs it; only a machine without it skips.
      if (std::getenv("CI")) FAIL() << "ssconvert (Debian package gnumeric) is not installed";
      GTEST_SKIP() << "ssconvert (Debian package gnumeric) is not installed";
    }
    ResetEngine();
    home = fs::current_path();
    dir = fs::temp_directory_path() /
          ("quorva-csv-interop-" +
           std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
  }
  void TearDown() override {
    if (dir.empty()) return;
    fs::current_path(home);
    fs::remove_all(dir);
  }
  // A matrix of awkward normal doubles: random bit patterns over the whole
  // exponent range, and numbers whose shortest text has 17 digits.
  const VarStruct* writeAwkwardMatrix() {
    std::mt19937_64 random(4180);
    const int rows = 40, cols = 12;
    VarStruct* w = CreateMatrix("w", rows, cols);
    const double named[] = {0.1, 0.30000000000000004, 1.0 / 3, 2.0 / 3, 1e23, 9007199254740993.0,
                            123456789012345680.0, 1.7976931348623157e308, 2.2250738585072014e-308,
                            -2.5e-300, 4.35, 0.1 + 0.7};
    for (int i = 0; i < rows * cols; i++) {
      double v;
      if (i < static_cast<int>(std::size(named))) {
        v = named[i];
      } else {
        do v = fromBits(random()); while (!std::isnormal(v));
      }
      w->val[static_cast<std::size_t>(i)] = v;
    }
    run("writecsv w,w.csv");
    EXPECT_EQ(errnum, 7u);
    return w;
  }
  void run(const std::string& program) { RunProgram(program); }
  fs::path home, dir;
};

TEST_F(CsvInterop, GnumericReadsEveryDigitWritten) {
  const VarStruct* w = writeAwkwardMatrix();
  // Gnumeric writes back every digit of the doubles it holds.
  ASSERT_EQ(std::system("ssconvert w.csv back.csv >/dev/null 2>&1"), 0);
  EXPECT_EQ(readCells("back.csv", ','), cellsOf(w));
  // Subnormals too; it keeps no negative zero.
  run("defvect s\n:size 4\n:5e-324\n:-1.5e-310\n:-0\n:0\nwritecsv s,s.csv");
  ASSERT_EQ(std::system("ssconvert s.csv sback.csv >/dev/null 2>&1"), 0);
  EXPECT_EQ(readCells("sback.csv", ','),
            (Rows{{digits17(5e-324)}, {digits17(-1.5e-310)}, {"0"}, {"0"}}));
}

TEST_F(CsvInterop, LibreOfficeReadsEveryDigitWritten) {
  if (!haveLibreOffice())
    GTEST_SKIP() << "LibreOffice (Debian packages libreoffice-calc-nogui and python3-uno) is not "
                    "installed; writecsv files are checked with Gnumeric only";
  const VarStruct* w = writeAwkwardMatrix();
  // Its files keep 15 digits at most, so the cells are read through UNO.
  std::string command = "/usr/bin/python3 '" + kCellsScript.string() + "' w.csv >cells.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readCells("cells.txt", ' '), cellsOf(w));
  // Subnormals become 0 (without their sign); a negative zero stays.
  run("defvect s\n:size 3\n:5e-324\n:-1.5e-310\n:-0\nwritecsv s,s.csv");
  command = "/usr/bin/python3 '" + kCellsScript.string() + "' s.csv >scells.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(readCells("scells.txt", ' '), (Rows{{"0"}, {"0"}, {"-0"}}));
}

// The committed files are what the programs write today from the worksheet.
TEST_F(CsvInterop, SpreadsheetFilesAreWhatThePeersWrite) {
  fs::copy_file(kData / "worksheet.xml", "worksheet.xml");
  ASSERT_EQ(std::system("ssconvert worksheet.xml gnumeric.csv >/dev/null 2>&1"), 0);
  run("readcsv m,gnumeric.csv");
  ASSERT_EQ(errnum, 7u);
  EXPECT_EQ(cellsOf(LookupVar("m")), expectedCells(kData / "gnumeric.expected"));
  if (!haveLibreOffice()) {
    std::printf("LibreOffice is not installed: its CSV file is checked as committed only\n");
    return;
  }
  std::string command =
      "soffice -env:UserInstallation=file://" + (dir / "profile").string() +
      " --headless --norestore --convert-to csv worksheet.xml --outdir lo >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ResetEngine();
  run("readcsv m,lo/worksheet.csv");
  ASSERT_EQ(errnum, 7u);
  EXPECT_EQ(cellsOf(LookupVar("m")), expectedCells(kData / "libreoffice.expected"));
}

}  // namespace
