// The worksheet file handle lf and its byte routines rb, rw and wb.
#include "lotus/lotus_file.h"

std::FILE* lf = nullptr;

WorksheetInput::WorksheetInput(std::FILE* file, std::size_t limit) : m_file(file), m_size(limit) {}

WorksheetInput::WorksheetInput(const unsigned char* data, std::size_t size)
    : m_data(data), m_size(size) {}

int WorksheetInput::rb() {
  if (m_end) return 255;
  if (m_pos >= m_size) {
    // For a file the size is the limit: it is "too long" only if a byte remains.
    if (m_file && std::fgetc(m_file) != EOF) m_tooLong = true;
    m_end = true;
    return 255;
  }
  int c = 0;
  if (m_file) {
    c = std::fgetc(m_file);
    if (c == EOF) {
      m_end = true;
      return 255;
    }
  } else {
    c = m_data[m_pos];
  }
  m_pos++;
  return c;
}

unsigned WorksheetInput::rw() {
  unsigned low = static_cast<unsigned>(rb());
  unsigned high = static_cast<unsigned>(rb());
  return low + 256 * high;
}

void WorksheetInput::skip(unsigned long count) {
  for (unsigned long i = 0; i < count && !m_end; i++) rb();
}

void wb(int byte) { std::fputc(byte & 0xFF, lf); }
