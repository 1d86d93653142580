// Worksheet records: the BOF check and the numeric cells of a worksheet's bytes.
#include "lotus/worksheet_records.h"

#include <cstdint>
#include <cstring>

namespace {

// A 16-bit word as the signed value it stands for (0xFFFF is -1).
int signedWord(unsigned word) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(word)); }

// Eight bytes, least significant first, as an IEEE 754 double; NaN payloads kept.
double readDouble(WorksheetInput& in) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; i++) bits |= static_cast<std::uint64_t>(in.rb()) << (8 * i);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The format byte, column and row that open every cell body.
WorksheetCell readCellAddress(WorksheetInput& in) {
  in.rb();  // the format byte is not used
  WorksheetCell cell{};
  cell.column = signedWord(in.rw());
  cell.row = signedWord(in.rw());
  return cell;
}

}  // namespace

bool ReadBOF(WorksheetInput& in) {
  const int header[4] = {0, 0, static_cast<int>(kBofLength), 0};
  for (int expected : header)
    if (in.rb() != expected) return false;
  unsigned version = in.rw();
  return !in.atEnd() && version >= kFirstVersion && version <= kLastVersion;
}

WorksheetEnd ReadCells(WorksheetInput& in, const std::function<void(const WorksheetCell&)>& cell) {
  for (;;) {
    unsigned opcode = in.rw();
    unsigned length = in.rw();
    if (in.atEnd()) break;
    if (opcode == kEofOpcode) return WorksheetEnd::EofRecord;
    if (opcode == kNumberOpcode && length == kNumberLength) {
      WorksheetCell c = readCellAddress(in);
      c.value = readDouble(in);
      if (!in.atEnd()) cell(c);
    } else if (opcode == kIntegerOpcode && length == kIntegerLength) {
      WorksheetCell c = readCellAddress(in);
      c.value = signedWord(in.rw());
      if (!in.atEnd()) cell(c);
    } else if (opcode == kFormulaOpcode && length >= kFormulaFixedLength) {
      WorksheetCell c = readCellAddress(in);
      c.value = readDouble(in);
      in.rw();  // the code size; the body length already counts the code
      in.skip(length - kFormulaFixedLength);
      if (!in.atEnd()) cell(c);
    } else {
      in.skip(length);
    }
    if (in.atEnd()) break;
  }
  return in.tooLong() ? WorksheetEnd::TooLong : WorksheetEnd::EndOfData;
}
