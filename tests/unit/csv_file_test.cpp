// CSV text read into cells: quoting, line ends, empty lines and cells, the
// number test, and the problems with their line numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "lotus/csv_file.h"

namespace {

// Compares doubles by bit pattern: unlike ==, this tells -0 from 0 and lets a NaN match a NaN with
// the same bits.
std::uint64_t bitsOf(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

struct Table {
  CsvResult result;
  std::vector<std::vector<std::string>> cells;  // each cell as "%.17g", or "-" when no number
};

// Rebuilds the table from the callback's stream of cells. A cell in column 0 opens a new row, so
// cells must come row by row, left to right and without gaps. The two size checks enforce this: a
// cell with row 2 and column 1 needs three rows begun and one cell already in the third.
Table read(const std::string& text) {
  WorksheetInput in(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  Table t;
  t.result = ReadCsvCells(in, [&](const CsvCell& c) {
    if (c.column == 0) t.cells.emplace_back();
    EXPECT_EQ(c.row + 1, t.cells.size());
    EXPECT_EQ(c.column, t.cells.back().size());
    // The flag decides, not isnan: the text "nan" is a number and is stored as "nan", while other
    // text is stored as "-".
    if (!c.number) {
      EXPECT_EQ(bitsOf(c.value), bitsOf(std::numeric_limits<double>::quiet_NaN()));
      t.cells.back().push_back("-");
      return;
    }
    // The longest %.17g text of a double has 24 characters, such as -2.2250738585072014e-308, so
    // 40 leaves room for the terminator.
    char number[40];
    std::snprintf(number, sizeof number, "%.17g", c.value);
    t.cells.back().push_back(number);
  });
  return t;
}

using Rows = std::vector<std::vector<std::string>>;

struct ReadCase {
  const char* name;
  std::string text;
  Rows rows;
};

// Rows are expected as 17-digit text, which is why 1e-7 appears as 9.9999999999999995e-08. Empty
// lines count only when a later line has content: "1\n\n3\n" gives three rows, but trailing empty
// lines give none.
const ReadCase kReadCases[] = {
    {"LF", "1,2\n3,4\n", {{"1", "2"}, {"3", "4"}}},
    {"CR LF", "1,2\r\n3,4\r\n", {{"1", "2"}, {"3", "4"}}},
    {"no final line end", "1,2\r\n3,4", {{"1", "2"}, {"3", "4"}}},
    {"empty lines at the end", "1\n2\n\n\r\n\n", {{"1"}, {"2"}}},
    {"an empty line inside is an empty cell", "1\n\n3\n", {{"1"}, {"-"}, {"3"}}},
    {"empty cells", ",1,\n,,\n", {{"-", "1", "-"}, {"-", "-", "-"}}},
    {"quoted cells", "\"1\",\"a,b\"\n\"x\"\"y\",\"\"\n", {{"1", "-"}, {"-", "-"}}},
    {"a quoted line break", "\"two\r\nlines\",5\n6,7\n", {{"-", "5"}, {"6", "7"}}},
    {"blanks after a closing quote", "\"1\"  ,2\n", {{"1", "2"}}},
    {"a quote inside an unquoted cell is text", "5'3\",1\n", {{"-", "1"}}},
    {"a lone CR is text", "1\r2,3\n", {{"-", "3"}}},
    {"byte order mark", "\xEF\xBB\xBF" "1,2\n", {{"1", "2"}}},
    {"a partial byte order mark is text", "\xEF\xBB" "1,2\n", {{"-", "2"}}},
    {"numbers", "-0.5,+3,1e-7,.25,5.,1E+022\n", {{"-0.5", "3", "9.9999999999999995e-08", "0.25", "5", "1e+22"}}},
    {"blanks around numbers", " 1 ,\t2\t,\" 3 \"\n", {{"1", "2", "3"}}},
    {"a quote after a blank is text", "1, \"2\"\n", {{"1", "-"}}},
    {"infinities and NaN", "inf,-Infinity,nan,NAN\n", {{"inf", "-inf", "nan", "nan"}}},
    {"beyond the double range", "1e999,-1e999,1e-999,-1e-999\n", {{"inf", "-inf", "0", "-0"}}},
    {"not numbers", "1 2,0x10,1e,--1,+-1,1,5,12%,TRUE\n", {{"-", "-", "-", "-", "-", "1", "5", "-", "-"}}},
    {"shortest text reads back", "0.1,0.30000000000000004,5e-324,1.7976931348623157e308\n",
     {{"0.10000000000000001", "0.30000000000000004", "4.9406564584124654e-324", "1.7976931348623157e+308"}}},
    {"empty file", "", {}},
    {"only empty lines", "\n\r\n", {}},
};

TEST(CsvFile, ReadsCells) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    Table t = read(c.text);
    EXPECT_TRUE(t.result.ok());
    EXPECT_EQ(t.cells, c.rows);
    EXPECT_EQ(t.result.rows, c.rows.size());
    // A text without rows has no rows[0] to take the width from.
    if (!c.rows.empty()) {
      EXPECT_EQ(t.result.columns, c.rows[0].size());
    }
  }
}

struct ProblemCase {
  const char* name;
  std::string text;
  CsvProblem problem;
  unsigned long line;
  std::size_t cells;  // RaggedRow: the cells of the ragged record
  // Line of the record that sets the width. In "\n\n1,2\n" this is 1, because the empty first line
  // is already a record of one cell.
  unsigned long firstLine;
};

const ProblemCase kProblemCases[] = {
    {"a quote not closed", "1,2\n3,\"4\n5,6\n", CsvProblem::OpenQuote, 2, 0, 0},
    {"a quote not closed after a quoted line break", "\"a\nb\",1\n\"c,2\n", CsvProblem::OpenQuote, 3, 0, 0},
    {"text after a closing quote", "1,2\n\"3\"x,4\n", CsvProblem::TextAfterQuote, 2, 0, 0},
    {"a CR after a closing quote", "\"3\"\r4\n", CsvProblem::TextAfterQuote, 1, 0, 0},
    {"a short row", "1,2,3\n4,5,6\n7,8\n", CsvProblem::RaggedRow, 3, 2, 1},
    {"a long row", "1,2\n3,4,5,6\n", CsvProblem::RaggedRow, 2, 4, 1},
    {"an empty line between rows of two cells", "1,2\n\n3,4\n", CsvProblem::RaggedRow, 2, 1, 1},
    {"a ragged row after a quoted line break", "\"a\nb\",1\n2\n", CsvProblem::RaggedRow, 3, 1, 1},
    {"a ragged row after empty lines at the start", "\n\n1,2\n", CsvProblem::RaggedRow, 3, 2, 1},
};

TEST(CsvFile, ProblemsNameTheirLine) {
  for (const ProblemCase& c : kProblemCases) {
    SCOPED_TRACE(c.name);
    Table t = read(c.text);
    EXPECT_EQ(t.result.problem, c.problem);
    EXPECT_EQ(t.result.line, c.line);
    // For the other problems the zeros in the table are not compared.
    if (c.problem == CsvProblem::RaggedRow) {
      EXPECT_EQ(t.result.cells, c.cells);
      EXPECT_EQ(t.result.firstLine, c.firstLine);
    }
  }
}

// A cell too long to be a number is text, however it ends; a long line of
// cells is read whole.
TEST(CsvFile, LongCellsAndLines) {
  // The first cell is exactly at the length limit and must still be a number; the second has one
  // digit more and must be text.
  std::string digits(kMaxCsvNumberText, '1');
  Table t = read(digits + "," + digits + "1\n");
  ASSERT_TRUE(t.result.ok());
  ASSERT_EQ(t.cells.size(), 1u);
  EXPECT_NE(t.cells[0][0], "-");
  EXPECT_EQ(t.cells[0][1], "-");
  std::string wide;
  // 100000 times "7," and a final 7 make 100001 cells; joining the line to itself gives two equal
  // rows.
  for (int i = 0; i < 100000; i++) wide += "7,";
  wide += "7\n";
  t = read(wide + wide);
  ASSERT_TRUE(t.result.ok());
  EXPECT_EQ(t.result.rows, 2u);
  EXPECT_EQ(t.result.columns, 100001u);
}

// A file is read through its byte limit only; a longer one is a problem of its own.
TEST(CsvFile, FileAtTheByteLimit) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs("1,2\n3,4\n", f);
  // After writing, the stream must be repositioned before it can be read, here to the start.
  std::rewind(f);
  {
    // The text is exactly 8 bytes, so a limit equal to the size is accepted.
    WorksheetInput in(f, 8);
    EXPECT_TRUE(ReadCsvCells(in, [](const CsvCell&) {}).ok());
  }
  std::rewind(f);
  {
    // The first 7 bytes, "1,2\n3,4", would form two complete rows, so only the limit check can
    // reveal the cut.
    WorksheetInput in(f, 7);
    CsvResult r = ReadCsvCells(in, [](const CsvCell&) {});
    EXPECT_EQ(r.problem, CsvProblem::TooLong);
  }
  std::rewind(f);
  {
    // Cut inside a quoted cell: still too long, not an open quote.
    std::fputs("\"1,2\n3,4\n", f);
    std::rewind(f);
    // The first 4 bytes are the quote and 1,2, so the limit falls while the quote is still open.
    // The 9 bytes written replace all 8 earlier ones.
    WorksheetInput in(f, 4);
    EXPECT_EQ(ReadCsvCells(in, [](const CsvCell&) {}).problem, CsvProblem::TooLong);
  }
  std::fclose(f);
}

struct NumberCase {
  const char* text;
  bool number;
  double value;
};

const NumberCase kNumberCases[] = {
    {"0", true, 0},
    {"-0", true, -0.0},
    {"+1.5", true, 1.5},
    {"  2e3  ", true, 2000},
    {"1.7976931348623157e308", true, 1.7976931348623157e308},
    {"2e308", true, HUGE_VAL},
    {"-2e-400", true, -0.0},
    {"", false, 0},
    {"   ", false, 0},
    {"+", false, 0},
    {"1,5", false, 0},
    {"1.5.2", false, 0},
    {"e5", false, 0},
    {"1e5x", false, 0},
    {"nancy", false, 0},
};

TEST(CsvFile, NumberText) {
  for (const NumberCase& c : kNumberCases) {
    SCOPED_TRACE(c.text);
    // A start value that no case expects, so returning true without storing a result fails the
    // test.
    double v = 12345;
    EXPECT_EQ(ParseCsvNumber(c.text, v), c.number);
    // For rejected text only the return value is tested, not what v then holds.
    if (c.number) {
      EXPECT_EQ(bitsOf(v), bitsOf(c.value));
    }
  }
}

}  // namespace
