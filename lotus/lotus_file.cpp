// The worksheet file handle lf and its byte routines rb, rw and wb.
#include "lotus/lotus_file.h"

std::FILE* lf = nullptr;

namespace {
inline constexpr std::size_t kReadAhead = 64 * 1024;
}  // namespace

WorksheetInput::WorksheetInput(std::FILE* file, std::size_t limit)
    : m_file(file), m_limit(limit), m_buffer(kReadAhead) {}

WorksheetInput::WorksheetInput(const unsigned char* data, std::size_t size)
    : m_data(data), m_size(size) {}

bool WorksheetInput::refill() {
  if (!m_file) return false;
  std::size_t room = m_limit - m_delivered;
  if (room == 0) {
    // At the limit the input is "too long" only if a byte remains.
    m_tooLong = std::fgetc(m_file) != EOF;
    return false;
  }
  std::size_t want = room < m_buffer.size() ? room : m_buffer.size();
  std::size_t got = std::fread(m_buffer.data(), 1, want, m_file);
  m_delivered += got;
  m_data = m_buffer.data();
  m_size = got;
  return got > 0;
}

int WorksheetInput::rb() {
  if (m_end) return 255;
  if (m_size == 0 && !refill()) {
    m_end = true;
    return 255;
  }
  m_size--;
  return *m_data++;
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
