// The worksheet file handle lf and its byte routines rb, rw and wb.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

// The one worksheet file open while readlotus or writelotus runs; null otherwise.
extern std::FILE* lf;

// Bytes read from one worksheet file are limited, so a device or an endless
// stream given as a file name cannot hold a statement forever. A full 8192 x 256
// sheet of NUMBER cells is about 36 MB.
inline constexpr std::size_t kMaxWorksheetBytes = std::size_t{128} << 20;

// Worksheet bytes read front to back, from a file or from memory (tests and
// fuzzing read the same way the statement does). No read goes past the data:
// once a byte is missing, rb yields 255 from then on and atEnd() is true. A
// read error of a file counts as its end.
class WorksheetInput {
 public:
  // Reads `file` (not owned) through at most `limit` bytes.
  explicit WorksheetInput(std::FILE* file, std::size_t limit = kMaxWorksheetBytes);
  // Reads `size` bytes at `data` (not owned, must outlive the input).
  WorksheetInput(const unsigned char* data, std::size_t size);

  // One byte, 0 to 255; 255 once the end has been reached.
  int rb();
  // A 16-bit little-endian word: first byte + 256 * second byte.
  unsigned rw();
  // Passes over up to `count` bytes, stopping at the end.
  void skip(unsigned long count);

  // A read has found no byte left.
  bool atEnd() const { return m_end; }
  // The end came from the byte limit, not from the end of the file.
  bool tooLong() const { return m_tooLong; }

 private:
  // Refills the buffer from the file; false when no byte came.
  bool refill();

  std::FILE* m_file = nullptr;
  std::size_t m_limit = 0;          // file: bytes that may be delivered
  std::size_t m_delivered = 0;      // file: bytes delivered so far
  std::vector<unsigned char> m_buffer;  // file: bytes read ahead
  const unsigned char* m_data = nullptr;  // the bytes not yet delivered
  std::size_t m_size = 0;           // ... and how many there are
  bool m_end = false;
  bool m_tooLong = false;
};

// Writes one byte to lf. Failures show in ferror(lf), tested once at the end.
void wb(int byte);
