// Worksheet records: the BOF check and the numeric cells of a worksheet's bytes.
#pragma once

#include <functional>

#include "lotus/lotus_file.h"

// Opcodes and body lengths of the records read and written. A record is a
// 4-byte header (opcode, body length; both 16-bit little-endian) and its body.
inline constexpr unsigned kBofOpcode = 0x0000;
inline constexpr unsigned kEofOpcode = 0x0001;
inline constexpr unsigned kIntegerOpcode = 0x000D;
inline constexpr unsigned kNumberOpcode = 0x000E;
inline constexpr unsigned kFormulaOpcode = 0x0010;
inline constexpr unsigned kBofLength = 2;
inline constexpr unsigned kIntegerLength = 7;   // format, column, row, 16-bit value
inline constexpr unsigned kNumberLength = 13;   // format, column, row, double
inline constexpr unsigned kFormulaFixedLength = 15;  // format, column, row, double, code size
inline constexpr unsigned kFirstVersion = 0x0404;    // release 1A and Symphony
inline constexpr unsigned kLastVersion = 0x0406;     // release 2, the version written
inline constexpr unsigned kNumberFormat = 0xFF;      // the format byte written with each cell

// One numeric cell. Coordinates are 0-based and signed 16-bit, as stored:
// column 0 is A, row 0 is the sheet's row 1, and 0xFFFF is -1.
struct WorksheetCell {
  int column;
  int row;
  double value;
};

// How the record loop ended.
enum class WorksheetEnd {
  EofRecord,   // an EOF record
  EndOfData,   // the bytes ran out first, also inside a record
  TooLong,     // the byte limit of a file was reached
};

// Reads the BOF record: the header bytes 00 00 02 00 and a version word from
// 0x0404 to 0x0406. False for any other start, also a file that ends inside it.
bool ReadBOF(WorksheetInput& in);

// Reads the records after the BOF until an EOF record or the end of the data,
// and hands each NUMBER (body 13), INTEGER (body 7) and FORMULA (body 15 and
// more; its stored current value) cell to `cell`, in file order. Every other
// record is passed over by its body length, and so is the formula code. A record
// cut off by the end of the data gives no cell. Each record takes at least its
// 4 header bytes, so the loop ends within the bytes the input allows.
WorksheetEnd ReadCells(WorksheetInput& in, const std::function<void(const WorksheetCell&)>& cell);
