// Operands and files of the worksheet statements.
#include "lotus/statement_operands.h"

#include <cstring>

#include <unistd.h>

#include "engine/file_replace.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"

const char* AfterKeyword(const char* text, std::size_t keywordLength) {
  std::size_t n = std::strlen(text);
  return text + (n > keywordLength ? keywordLength + 1 : n);
}

const char* PastComma(const char* text) {
  const char* comma = std::strchr(text, ',');
  if (!comma) return text + std::strlen(text);
  const char* p = comma + 1;
  SkipSpaces(&p);
  return p;
}

void RaiseFileError(const char* fileName) {
  RaiseError(kErrFileOpen);
  const char* line = etextstruct ? etextstruct->text.c_str() : etext;
  std::size_t lineLength = std::strlen(line);
  if (fileName < line || fileName > line + lineLength) line = etext;
  errpos = static_cast<unsigned>(fileName - line);
}

std::FILE* OpenForReading(const std::string& name, long long& size) {
  off_t fileSize = 0;
  std::string reason;
  size = 0;
  int fd = OpenRegularFile(name, fileSize, reason);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    close(fd);
    return nullptr;
  }
  size = static_cast<long long>(fileSize);
  return file;
}
