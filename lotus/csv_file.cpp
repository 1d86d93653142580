// CSV worksheets: the cells of RFC 4180 text.
#include "lotus/csv_file.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// What the cell reader sees: a byte, a line end (LF or CR LF), or the end of the data.
constexpr int kLineEnd = 256;
constexpr int kEnd = -1;

// Bytes of the input with a few bytes of look-ahead.
class CsvBytes {
 public:
  explicit CsvBytes(WorksheetInput& in) : m_in(in) {}
  // The next byte, or kEnd.
  int get() {
    if (m_held > 0) return m_back[--m_held];
    int c = m_in.rb();
    return m_in.atEnd() ? kEnd : c;
  }
  // Gives a byte back; at most three are held.
  void unget(int c) {
    if (c != kEnd && m_held < 3) m_back[m_held++] = c;
  }
  // The next byte, with LF and CR LF as kLineEnd.
  int token() {
    int c = get();
    if (c != '\r') return c == '\n' ? kLineEnd : c;
    int next = get();
    if (next == '\n') return kLineEnd;
    unget(next);
    return c;
  }
  bool tooLong() const { return m_in.tooLong(); }

 private:
  WorksheetInput& m_in;
  int m_back[3] = {};
  int m_held = 0;
};

// One cell's text while it is read: only as much as a number can take.
class CellText {
 public:
  void clear() {
    m_text.clear();
    m_long = false;
  }
  void add(int c) {
    if (m_text.size() < kMaxCsvNumberText)
      m_text.push_back(static_cast<char>(c));
    else
      m_long = true;
  }
  // The cell as handed over.
  CsvCell cell(std::size_t row, std::size_t column) const {
    double value = 0;
    bool number = !m_long && ParseCsvNumber(m_text, value);
    if (!number) value = std::numeric_limits<double>::quiet_NaN();
    return CsvCell{row, column, value, number};
  }

 private:
  std::string m_text;
  bool m_long = false;
};

enum class State {
  RecordStart,   // before the first byte of a record (a line end here is an empty line)
  CellStart,     // after a comma
  Unquoted,      // in a cell without quotes
  Quoted,        // inside the quotes of a cell
  QuoteInQuoted, // a quote inside the quotes: "" or the closing quote
  AfterQuote,    // after the closing quote
};

}  // namespace

bool ParseCsvNumber(std::string_view text, double& value) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) begin++;
  while (end > begin && isBlank(text[end - 1])) end--;
  std::string_view t = text.substr(begin, end - begin);
  // from_chars takes a minus sign only; a plus sign is passed over here.
  if (!t.empty() && t[0] == '+') {
    t.remove_prefix(1);
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) return false;
  }
  if (t.empty()) return false;
  double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ptr != t.data() + t.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Past the double range: strtod gives infinity or zero with the sign.
    std::string copy(t);
    v = std::strtod(copy.c_str(), nullptr);
  } else if (ec != std::errc()) {
    return false;
  }
  value = v;
  return true;
}

CsvResult ReadCsvCells(WorksheetInput& in, const std::function<void(const CsvCell&)>& cell) {
  CsvResult result;
  CsvBytes bytes(in);
  unsigned long line = 1;           // the line being read
  unsigned long recordLine = 1;     // where the current record starts
  unsigned long quoteLine = 1;      // where the current quoted cell opened
  std::size_t column = 0;           // cells of the current record so far
  bool ragged = false;              // the current record has more cells than the first
  unsigned long emptyLines = 0;     // empty lines not yet known to be records
  unsigned long firstEmptyLine = 0;
  CellText text;

  // A UTF-8 byte order mark before the first cell is no part of it.
  {
    const int bom[3] = {0xEF, 0xBB, 0xBF};
    int got[3] = {kEnd, kEnd, kEnd};
    int n = 0;
    while (n < 3 && (got[n] = bytes.get()) == bom[n]) n++;
    if (n < 3)
      for (int i = n; i >= 0; i--) bytes.unget(got[i]);
  }

  // The cell just read ends. Cells past the first record's count are counted, not handed over.
  auto endCell = [&]() {
    if (result.rows > 0 && column >= result.columns) ragged = true;
    if (!ragged) cell(text.cell(result.rows, column));
    column++;
    text.clear();
  };
  // The record ends; false when its cell count differs from the first's.
  auto endRecord = [&]() {
    if (result.rows == 0) {
      result.columns = column;
      result.firstLine = recordLine;
    } else if (ragged || column != result.columns) {
      result.problem = CsvProblem::RaggedRow;
      result.line = recordLine;
      result.cells = column;
      return false;
    }
    result.rows++;
    column = 0;
    return true;
  };

  State state = State::RecordStart;
  // A comma ends the cell; a line end or the end of the file ends the record
  // too. False once the result is complete (the end, or a ragged record).
  auto separate = [&](int t) {
    endCell();
    if (t == ',') {
      state = State::CellStart;
      return true;
    }
    if (!endRecord() || t == kEnd) return false;
    line++;
    state = State::RecordStart;
    return true;
  };
  for (;;) {
    int t = bytes.token();
    if (t == kEnd && bytes.tooLong()) {
      result.problem = CsvProblem::TooLong;
      result.line = line;
      return result;
    }
    if (state == State::QuoteInQuoted) {
      if (t == '"') {
        text.add('"');
        state = State::Quoted;
        continue;
      }
      state = State::AfterQuote;
    }
    switch (state) {
      case State::RecordStart:
        if (t == kEnd) return result;  // empty lines at the end are no records
        if (t == kLineEnd) {
          if (emptyLines++ == 0) firstEmptyLine = line;
          line++;
          continue;
        }
        // Empty lines before this record are records of one empty cell.
        for (unsigned long i = 0; i < emptyLines; i++) {
          recordLine = firstEmptyLine + i;
          endCell();
          if (!endRecord()) return result;
        }
        emptyLines = 0;
        recordLine = line;
        [[fallthrough]];
      case State::CellStart:
        if (t == '"') {
          quoteLine = line;
          state = State::Quoted;
          continue;
        }
        state = State::Unquoted;
        [[fallthrough]];
      case State::Unquoted:
        if (t == ',' || t == kLineEnd || t == kEnd) {
          if (!separate(t)) return result;
        } else {
          text.add(t);
        }
        continue;
      case State::Quoted:
        if (t == '"') {
          state = State::QuoteInQuoted;
        } else if (t == kEnd) {
          result.problem = CsvProblem::OpenQuote;
          result.line = quoteLine;
          return result;
        } else if (t == kLineEnd) {
          text.add('\n');
          line++;
        } else {
          text.add(t);
        }
        continue;
      case State::AfterQuote:
        if (t == ' ' || t == '\t') continue;
        if (t == ',' || t == kLineEnd || t == kEnd) {
          if (!separate(t)) return result;
        } else {
          result.problem = CsvProblem::TextAfterQuote;
          result.line = line;
          return result;
        }
        continue;
      case State::QuoteInQuoted:
        continue;  // handled above
    }
  }
}
