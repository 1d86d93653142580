// Worksheet records read from bytes: the BOF check, the cell records, and
// safety on truncated, mutated and endless input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lotus/lotus_file.h"
#include "lotus/worksheet_records.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Worksheet words are stored low byte first: 0x0406 becomes 06 04.
void putWord(Bytes& b, unsigned w) {
  b.push_back(static_cast<unsigned char>(w & 0xFF));
  b.push_back(static_cast<unsigned char>((w >> 8) & 0xFF));
}

// Shifting the bit pattern out from its low end gives the file's byte order without relying on the
// memory layout of the host.
void putDouble(Bytes& b, double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; i++) b.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

// Cells are compared by bit pattern because == would find a NaN unequal to itself and would take
// -0 for 0.
std::uint64_t bitsOf(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// Record builders; each returns the whole record, header included.
Bytes record(unsigned opcode, const Bytes& body, long length = -1) {
  Bytes b;
  putWord(b, opcode);
  // A negative length means the true body size. Any other value goes into the header as given
  // while the body stays as it is, which lets a test build a record whose header lies about its
  // length.
  putWord(b, length < 0 ? static_cast<unsigned>(body.size()) : static_cast<unsigned>(length));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
// Four header bytes and a two-byte version make 6 bytes, the number the truncation, mutation and
// limit tests count with.
Bytes bof(unsigned version = 0x0406) {
  Bytes body;
  putWord(body, version);
  return record(0, body);
}
Bytes eofRecord() { return record(1, {}); }
// The five bytes that start each cell body: 0xFF, then column, then row.
Bytes cellBody(unsigned column, unsigned row) {
  Bytes body{0xFF};
  putWord(body, column);
  putWord(body, row);
  return body;
}
// The body is 5 + 8 = 13 bytes, the only length at which the reader takes a number record.
Bytes number(unsigned column, unsigned row, double v) {
  Bytes body = cellBody(column, row);
  putDouble(body, v);
  return record(0x0E, body);
}
// The body is 5 + 2 = 7 bytes and the whole record 11, the shortest that yields a cell.
Bytes integer(unsigned column, unsigned row, unsigned word) {
  Bytes body = cellBody(column, row);
  putWord(body, word);
  return record(0x0D, body);
}
// codeSize changes only the size word inside the body. The length in the record header still
// follows the real body, so the two can be made to disagree.
Bytes formula(unsigned column, unsigned row, double v, const Bytes& code, long codeSize = -1) {
  Bytes body = cellBody(column, row);
  putDouble(body, v);
  putWord(body, codeSize < 0 ? static_cast<unsigned>(code.size()) : static_cast<unsigned>(codeSize));
  body.insert(body.end(), code.begin(), code.end());
  return record(0x10, body);
}
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// end keeps its initial value when the BOF is refused, so it means something only if bofAccepted
// is true.
struct ReadResult {
  bool bofAccepted = false;
  std::vector<WorksheetCell> cells;
  WorksheetEnd end = WorksheetEnd::EndOfData;
};

// ReadBOF has to come first on the same input: ReadCells carries on from where it stopped, and it
// is skipped when the BOF is refused.
ReadResult readAll(const Bytes& bytes) {
  WorksheetInput in(bytes.data(), bytes.size());
  ReadResult r;
  r.bofAccepted = ReadBOF(in);
  if (r.bofAccepted)
    r.end = ReadCells(in, [&](const WorksheetCell& c) { r.cells.push_back(c); });
  return r;
}

bool sameCell(const WorksheetCell& a, const WorksheetCell& b) {
  return a.column == b.column && a.row == b.row && bitsOf(a.value) == bitsOf(b.value);
}

// A file that cannot be opened gives an empty vector, not an error; the truncation test asserts
// against that.
Bytes fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const Bytes kCode{0x01, 0x02, 0x03, 0x03};

TEST(WorksheetRecords, BofTable) {
  struct BofCase {
    const char* what;
    Bytes bytes;
    bool accepted;
  };
  // The 26-byte body is filled with 0x04, so its first word reads as the accepted version 0x0404
  // and only the length can be the reason for refusal. The 0x00FF record carries the same version
  // and fails on its opcode.
  const BofCase cases[] = {
      {"version 0x0404", bof(0x0404), true},
      {"version 0x0405", bof(0x0405), true},
      {"version 0x0406", bof(0x0406), true},
      {"version 0x0403", bof(0x0403), false},
      {"version 0x0407", bof(0x0407), false},
      {"version 0x1000 (WK3)", bof(0x1000), false},
      {"body length 26", record(0, Bytes(26, 0x04)), false},
      {"opcode 0x00FF", record(0xFF, {0x04, 0x04}), false},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, false},
      {"empty", Bytes{}, false},
      {"ends inside the version", Bytes{0, 0, 2, 0, 6}, false},
      {"ends inside the header", Bytes{0, 0, 2}, false},
  };
  for (const BofCase& c : cases) {
    SCOPED_TRACE(c.what);
    WorksheetInput in(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(ReadBOF(in), c.accepted);
  }
}

TEST(WorksheetRecords, CellTable) {
  const double nan = std::nan("");
  struct CellCase {
    const char* what;
    Bytes records;  // after the BOF
    std::vector<WorksheetCell> cells;
    WorksheetEnd end;
  };
  // EofRecord is expected only where a record with opcode 1 is reached; input that runs out, even
  // inside a record, gives EndOfData and no cell for the broken record. Words are signed 16-bit
  // values: 0xFFFF is 65535 - 65536 = -1. A formula needs 15 body bytes before its code (5 for the
  // cell, 8 for the value, 2 for the code size), so a body of 14 is passed over.
  const CellCase cases[] = {
      {"number", join({number(2, 3, 0.30000000000000004), eofRecord()}),
       {{2, 3, 0.30000000000000004}}, WorksheetEnd::EofRecord},
      {"integer 0xFFFF is -1", join({integer(0, 0, 0xFFFF), eofRecord()}), {{0, 0, -1}},
       WorksheetEnd::EofRecord},
      {"integer 0x8000 is -32768", join({integer(0, 0, 0x8000), integer(1, 0, 0x7FFF)}),
       {{0, 0, -32768}, {1, 0, 32767}}, WorksheetEnd::EndOfData},
      {"column and row are signed", join({number(0xFFFF, 0x8000, 5)}), {{-1, -32768, 5}},
       WorksheetEnd::EndOfData},
      {"formula gives its current value", join({formula(1, 1, 7.5, kCode), number(0, 0, 1)}),
       {{1, 1, 7.5}, {0, 0, 1}}, WorksheetEnd::EndOfData},
      {"text formula gives NaN", join({formula(1, 1, nan, kCode), record(0x33, {'a', 0})}),
       {{1, 1, nan}}, WorksheetEnd::EndOfData},
      {"formula framed by its body length, not its code size",
       join({formula(0, 0, 2, kCode, 200), number(1, 0, 3)}), {{0, 0, 2}, {1, 0, 3}},
       WorksheetEnd::EndOfData},
      {"formula with a short body is passed over",
       join({record(0x10, Bytes(14, 0)), number(1, 0, 3)}), {{1, 0, 3}}, WorksheetEnd::EndOfData},
      {"number of another body length is passed over",
       join({record(0x0E, Bytes(12, 0x0E)), record(0x0E, Bytes(14, 0x0E)), number(1, 0, 3)}),
       {{1, 0, 3}}, WorksheetEnd::EndOfData},
      {"integer of another body length is passed over",
       join({record(0x0D, Bytes(8, 0x0D)), integer(1, 0, 9)}), {{1, 0, 9}},
       WorksheetEnd::EndOfData},
      {"label, blank and other records are passed over",
       join({record(0x0F, {0x27, 0, 0, 0, 0, 'x', 0}), record(0x0C, {0xFF, 0, 0, 0, 0}),
             record(0x06, Bytes(8, 0)), record(0x1234, {}), integer(0, 0, 4)}),
       {{0, 0, 4}}, WorksheetEnd::EndOfData},
      {"a repeated cell is reported each time", join({integer(0, 0, 1), integer(0, 0, 2)}),
       {{0, 0, 1}, {0, 0, 2}}, WorksheetEnd::EndOfData},
      {"nothing after EOF is read", join({integer(0, 0, 1), eofRecord(), integer(1, 0, 2)}),
       {{0, 0, 1}}, WorksheetEnd::EofRecord},
      {"EOF with a body still ends", join({record(1, {1, 2, 3}), integer(1, 0, 2)}), {},
       WorksheetEnd::EofRecord},
      {"a second BOF is passed over", join({bof(), integer(0, 0, 1)}), {{0, 0, 1}},
       WorksheetEnd::EndOfData},
      {"no records", Bytes{}, {}, WorksheetEnd::EndOfData},
      {"ends inside a header", join({integer(0, 0, 1), Bytes{0x0E, 0x00, 0x0D}}), {{0, 0, 1}},
       WorksheetEnd::EndOfData},
      {"ends inside a number", [] {
         Bytes b = number(0, 0, 1);
         // Leaves 16 of the 17 bytes. The cell before it must still be reported.
         b.pop_back();
         return join({integer(1, 1, 1), b});
       }(),
       {{1, 1, 1}}, WorksheetEnd::EndOfData},
      {"ends inside formula code", [] {
         Bytes b = formula(0, 0, 1, kCode);
         // The value itself is complete here, yet no cell may come out, because the body is
         // shorter than its header says.
         b.pop_back();
         return b;
       }(),
       {}, WorksheetEnd::EndOfData},
      {"a huge body length runs past the end", join({integer(0, 0, 1), record(0x55, {1, 2}, 0xFFFF)}),
       {{0, 0, 1}}, WorksheetEnd::EndOfData},
      {"a huge formula length runs past the end", record(0x10, Bytes(20, 0), 0xFFFF), {},
       WorksheetEnd::EndOfData},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.what);
    ReadResult r = readAll(join({bof(), c.records}));
    ASSERT_TRUE(r.bofAccepted);
    EXPECT_EQ(r.end, c.end);
    // Has to stop the test on a mismatch, as the loop below indexes both lists.
    ASSERT_EQ(r.cells.size(), c.cells.size());
    for (std::size_t i = 0; i < c.cells.size(); i++) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(sameCell(r.cells[i], c.cells[i]))
          << r.cells[i].column << "," << r.cells[i].row << " = " << r.cells[i].value;
    }
  }
}

TEST(WorksheetRecords, EveryDoubleKeepsItsBits) {
  // Covers both zeros, both infinities, several NaNs and the extremes of the range. A reader that
  // did arithmetic on the value could change a NaN's payload.
  const std::uint64_t patterns[] = {
      0x0000000000000000, 0x8000000000000000, 0x7FF0000000000000, 0xFFF0000000000000,
      0x7FF8000000000000, 0x7FF0000000099FFA, 0x7FF8000101E684CA,  // the fixtures' NaNs
      0x0000000000000001, 0x7FEFFFFFFFFFFFFF, 0x0010000000000000, 0x3FD3333333333334};
  for (std::uint64_t bits : patterns) {
    double v = 0;
    // Copies the bits; a plain assignment would convert the integer to the nearest double.
    std::memcpy(&v, &bits, sizeof v);
    ReadResult r = readAll(join({bof(), number(0, 0, v)}));
    ASSERT_EQ(r.cells.size(), 1u);
    EXPECT_EQ(bitsOf(r.cells[0].value), bits);
  }
}

const char* const kFixtures[] = {
    "lotus9-crlf.wk1",       "neg-qpro-L3.wk3",          "neg-works3-crlf.wks",
    "qpro-L1.wks",           "qpro-L2.wk1",              "qpro9-crlf.wk1",
    "spat-sym-us.wk1",       "written/variant-2x3-noeof.wk1", "written/variant-2x3-range.wk1",
    "written/variant-2x3-v0404.wk1", "written/written-12x5.wk1", "written/written-1x1.wk1",
    "written/written-1x300.wk1", "written/written-2x3.wk1", "written/written-special.wk1",
};

Bytes fixture(const char* name) { return fileBytes(std::string(QUORVA_TEST_DATA_DIR "/wk1/") + name); }

// Cut anywhere, a worksheet gives the cells of its complete records: a prefix
// of what the whole file gives.
TEST(WorksheetRecords, TruncatedFilesGiveAPrefixOfTheirCells) {
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    Bytes whole = fixture(name);
    ASSERT_FALSE(whole.empty());
    ReadResult all = readAll(whole);
    // Each length from 0 to one byte short of the whole file is tried.
    for (std::size_t size = 0; size < whole.size(); size++) {
      Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
      ReadResult part = readAll(cut);
      // The BOF is complete from 6 bytes on. A fixture whose BOF is refused as a whole must be
      // refused at each shorter length too.
      ASSERT_EQ(part.bofAccepted, all.bofAccepted && size >= 6) << size;
      // Checked before the loop, which would otherwise index past the end of all.cells.
      ASSERT_LE(part.cells.size(), all.cells.size()) << size;
      for (std::size_t i = 0; i < part.cells.size(); i++)
        ASSERT_TRUE(sameCell(part.cells[i], all.cells[i])) << size << " cell " << i;
    }
  }
}

// Mutated worksheets: random bytes overwritten, lengths blown up, pieces cut
// out. The reader must end without a fault (the sanitizer build watches every
// read) and can report at most one cell per 11 bytes.
TEST(WorksheetRecords, MutatedFilesAreReadSafely) {
  // The fixed seed makes each run produce the same edits. It is shared by the whole loop, so
  // adding or reordering fixtures changes the edits of those that follow.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // Unsigned arithmetic wraps at 32 bits. The low 8 bits are dropped because they repeat after
    // short cycles in a generator of this kind.
    return seed >> 8;
  };
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    const Bytes whole = fixture(name);
    for (int round = 0; round < 1500; round++) {
      Bytes b = whole;
      int edits = 1 + static_cast<int>(next() % 8);
      // Erasing can empty the buffer, and the remainder by b.size() below would then divide by
      // zero.
      for (int e = 0; e < edits && !b.empty(); e++) {
        std::size_t at = next() % b.size();
        switch (next() % 4) {
          case 0: b[at] = static_cast<unsigned char>(next()); break;
          case 1: b[at] = 0xFF; break;
          // Removes up to 19 bytes, with the end held to the buffer: at 95 of 100 with a draw of
          // 19, the end is 100, not 114.
          case 2: b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(std::min(b.size(), at + next() % 20))); break;
          default: b.insert(b.begin() + static_cast<long>(at), static_cast<unsigned char>(next())); break;
        }
      }
      // Most edits would be lost on a refused BOF, so even rounds put the original 6 bytes back
      // and the damage reaches ReadCells. Odd rounds leave the BOF open to damage as well.
      if (round % 2 == 0 && b.size() >= 6) std::memcpy(b.data(), whole.data(), 6);  // keep the BOF
      ReadResult r = readAll(b);
      // The shortest cell record has 11 bytes, so a buffer of 110 bytes could hold ten; the extra
      // 1 is slack. More would mean that some bytes were read twice.
      ASSERT_LE(r.cells.size(), b.size() / 11 + 1);
    }
  }
}

// Read from its file, every fixture gives what its bytes in memory give.
TEST(WorksheetRecords, FileAndMemoryReadAlike) {
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    ReadResult fromMemory = readAll(fixture(name));
    std::FILE* f = std::fopen((std::string(QUORVA_TEST_DATA_DIR "/wk1/") + name).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    WorksheetInput in(f);
    ReadResult fromFile;
    fromFile.bofAccepted = ReadBOF(in);
    if (fromFile.bofAccepted)
      fromFile.end = ReadCells(in, [&](const WorksheetCell& c) { fromFile.cells.push_back(c); });
    // The test opened the file and closes it. The comparison below needs only the collected cells.
    std::fclose(f);
    EXPECT_EQ(fromFile.bofAccepted, fromMemory.bofAccepted);
    EXPECT_EQ(fromFile.end, fromMemory.end);
    ASSERT_EQ(fromFile.cells.size(), fromMemory.cells.size());
    for (std::size_t i = 0; i < fromFile.cells.size(); i++)
      EXPECT_TRUE(sameCell(fromFile.cells[i], fromMemory.cells[i]));
  }
}

// A file is read through at most its byte limit: past it the loop ends as too long.
TEST(WorksheetRecords, FileReadsStopAtTheByteLimit) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
      ("quorva-limit-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  struct LimitCase {
    std::size_t filler;  // bytes of empty records after BOF and one cell
    std::size_t limit;
    WorksheetEnd end;
  };
  // The limit counts from the first byte of the file, BOF included. The file has 6 + 11 + 4000 =
  // 4017 bytes: a limit of 4017 lets the reader find the real end, while 4016 stops it one byte
  // early.
  const LimitCase cases[] = {
      {4000, 100, WorksheetEnd::TooLong},
      {4000, 6 + 11 + 4000, WorksheetEnd::EndOfData},  // exactly at the limit
      {4000, 6 + 11 + 3999, WorksheetEnd::TooLong},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.limit);
    Bytes b = join({bof(), integer(0, 0, 3), Bytes(c.filler, 0x77)});
    // The first 17 bytes are the BOF and the integer cell and stay. The 4000 zeros after them form
    // 1000 four-byte records that ReadCells passes over without reporting anything.
    for (std::size_t i = 17; i < b.size(); i++) b[i] = 0x0;  // opcode 0 length 0 records
    {
      // The inner block closes the stream, so all bytes are in the file before it is opened for
      // reading.
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
    }
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    WorksheetInput in(f, c.limit);
    ASSERT_TRUE(ReadBOF(in));
    int cells = 0;
    EXPECT_EQ(ReadCells(in, [&](const WorksheetCell&) { cells++; }), c.end);
    // The cell ends at byte 17, inside even the limit of 100, so it is reported although the
    // reading then ends as too long.
    EXPECT_EQ(cells, 1);
    std::fclose(f);
  }
  std::filesystem::remove(path);
}

}  // namespace
