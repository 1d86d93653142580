// Operands and files of the worksheet statements.
#include "lotus/statement_operands.h"

#include <cstring>

#include <unistd.h>

#include "engine/file_replace.h"
#include "engine/host.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

// Worksheet statements find their operands by moving a pointer along the statement line, not by
// cutting it up, so a file name's address also yields its error position. Writing looks up the
// matrix, rejects an empty file name, lets a callback fill the replacement file and then commits
// it. Reading turns a checked descriptor into a stdio stream.
const char* AfterKeyword(const char* text, std::size_t keywordLength) {
  std::size_t n = std::strlen(text);
  // With length 10, "writelotus M,F" gives index 11, the M; a bare "writelotus" gives index 10,
  // its terminator, not the byte beyond.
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
  // Pointer subtraction needs both ends in one string, so a name outside the first choice of line
  // is measured from etext.
  if (fileName < line || fileName > line + lineLength) line = etext;
  errpos = static_cast<unsigned>(fileName - line);
}

bool WriteMatrixFile(std::size_t keywordLength,
                     const std::function<void(FileReplacement&, const VarStruct&)>& write,
                     std::string& replaced) {
  const char* text = AfterKeyword(etext, keywordLength);
  std::string name = GetName(text);
  const char* p = text;
  SkipSpaces(&p);
  const char* fileText = PastComma(p);
  VarStruct* v = FindVect(name);
  if (!v) return false;
  if (!*fileText) {
    RaiseFileError(fileText);
    return false;
  }
  FileReplacement file(fileText);
  ReplaceResult result = file.status();
  if (file.isOpen()) {
    write(file, *v);
    result = file.commit();
  }
  if (!result.ok()) {
    host().writeFailed(fileText, result.reason);
    RaiseFileError(fileText);
    return false;
  }
  replaced = file.replaced();
  return true;
}

std::FILE* OpenForReading(const std::string& name, long long& size) {
  off_t fileSize = 0;
  std::string reason;
  size = 0;
  int fd = OpenRegularFile(name, fileSize, reason);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  // fdopen takes over the descriptor only when it succeeds, so the failure path closes it.
  if (!file) {
    close(fd);
    return nullptr;
  }
  size = static_cast<long long>(fileSize);
  return file;
}
