// The worksheet statements readlotus and writelotus: operands, the file, the report.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/file_replace.h"
#include "engine/host.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "lotus/lotus_file.h"
#include "lotus/lotus_range.h"
#include "lotus/statement_operands.h"
#include "lotus/statements.h"
#include "lotus/worksheet_records.h"

namespace {

// Scratch names F.~0 to F.~99 an older version wrote a new worksheet F under.
inline constexpr int kOldScratchNames = 100;

void closeFile() {
  if (lf) std::fclose(lf);
  lf = nullptr;
}

void writeWord(unsigned word) {
  wb(static_cast<int>(word & 0xFF));
  wb(static_cast<int>((word >> 8) & 0xFF));
}

void writeDouble(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; i++) wb(static_cast<int>((bits >> (8 * i)) & 0xFF));
}

// BOF version 0x0406, one NUMBER record per element row by row, EOF.
void writeWorksheet(const VarStruct* v) {
  writeWord(kBofOpcode);
  writeWord(kBofLength);
  writeWord(kLastVersion);
  for (unsigned i = 1; i <= v->rsize; i++)
    for (unsigned j = 1; j <= v->csize; j++) {
      writeWord(kNumberOpcode);
      writeWord(kNumberLength);
      wb(kNumberFormat);
      writeWord(j - 1);
      writeWord(i - 1);
      writeDouble(GetMat(v, i, j));
    }
  writeWord(kEofOpcode);
  writeWord(0);
}

// Scratch files an older version wrote beside a worksheet, F.~0 to F.~99,
// and left behind when its write was killed. Each is removed once F has been
// written again.
void removeOldScratchFiles(const std::string& written) {
  for (int n = 0; n < kOldScratchNames; n++) {
    std::string name = written + ".~" + std::to_string(n);
    struct stat info {};
    if (lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(name.c_str());
  }
}

}  // namespace

// readlotus M,F,R: the cells of range R of worksheet F into a new matrix M.
// The matrix is made before the file is opened, so it stays (all zeros) when
// the file cannot be read.
void readlotus() {
  done = 1;
  const char* text = AfterKeyword(etext, 9);
  std::string matrixName = GetName(text);
  const char* fileText = PastComma(text);
  std::string fileName = GetName(fileText);
  LotusRange range{};
  if (!ParseLotusRange(PastComma(fileText), range)) {
    RaiseError(kErrLotusRange);
    return;
  }
  VarStruct* m = CreateMatrix(matrixName, range.lastRow - range.firstRow + 1,
                              range.lastColumn - range.firstColumn + 1);
  if (!m) return;
  long long size = 0;
  lf = OpenForReading(fileName, size);
  if (!lf) {
    RaiseError(kErrFileOpen);
    return;
  }
  WorksheetInput in(lf);
  if (!ReadBOF(in)) {
    closeFile();
    RaiseError(kErrNotLotus);
    return;
  }
  AppLine(OutStatus, "");
  AppLine(OutStatus, "Importing a range from a lotus file.");
  WorksheetEnd end = ReadCells(in, [&](const WorksheetCell& cell) {
    if (cell.column >= range.firstColumn && cell.column <= range.lastColumn &&
        cell.row >= range.firstRow && cell.row <= range.lastRow)
      SetMat(m, cell.row - range.firstRow + 1, cell.column - range.firstColumn + 1, cell.value);
  });
  closeFile();
  if (end == WorksheetEnd::TooLong) {
    RaiseError(kErrWorksheetTooLong);
    return;
  }
  AppLine(OutStatus, "Loaded matrix from a lotus file - OK.");
}

// writelotus M,F: variable M as a new worksheet F, element (i, j) in column
// j - 1 and row i - 1. F is the rest of the line after the comma, spaces and
// all. The file is written beside F and renamed over it once complete
// (engine/file_replace.h), so a failed write leaves an existing F as it was.
void writelotus() {
  done = 1;
  std::string replaced;
  if (!WriteMatrixFile(10,
                       [](FileReplacement& file, const VarStruct& v) {
                         lf = file.stream();
                         writeWorksheet(&v);
                         lf = nullptr;
                       },
                       replaced))
    return;
  removeOldScratchFiles(replaced);
  AppLine(OutStatus, "Saved matrix to a lotus file - OK.");
}
