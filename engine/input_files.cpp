// Input and output files.
#include "engine/input_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/file_replace.h"
#include "engine/host.h"
#include "engine/limits.h"

std::string saveiname;
std::string saveoname;
int haschanged = 0;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kReadChunk = 1 << 16;

// The input file last loaded when it began with a byte-order mark; saving
// the input under that name writes the mark again.
std::string markedInput;

// The lines LoadLines makes of the contents.
std::size_t lineCount(std::string_view contents) {
  std::size_t lines = static_cast<std::size_t>(std::count(contents.begin(), contents.end(), '\n'));
  if (!contents.empty() && contents.back() != '\n') lines++;
  return lines;
}

}  // namespace

void LoadLines(WStatus& buffer, const std::string& contents) {
  std::size_t pos = 0;
  while (pos < contents.size()) {
    std::size_t end = contents.find('\n', pos);
    std::size_t next = end == std::string::npos ? contents.size() : end + 1;
    std::size_t stop = end == std::string::npos ? contents.size() : end;
    // CR LF and LF both end a line; a lone CR elsewhere stays a character.
    if (end != std::string::npos && stop > pos && contents[stop - 1] == '\r') stop--;
    InsertLine(buffer, std::string_view(contents).substr(pos, stop - pos));
    pos = next;
  }
}

bool ReadProgramFile(const std::string& name, ProgramFile& file, std::string& reason) {
  file = ProgramFile{};
  off_t size = 0;
  int fd = OpenRegularFile(name, size, reason);
  if (fd < 0) return false;
  bool ok = ReadProgramFrom(fd, size, file, reason);
  ::close(fd);
  return ok;
}

bool ReadProgramFrom(int fd, off_t size, ProgramFile& file, std::string& reason) {
  file = ProgramFile{};
  bool ok = false;
  if (static_cast<unsigned long long>(size) > kMaxProgramBytes) {
    reason = "longer than the limit of " + std::to_string(kMaxProgramBytes) + " bytes";
  } else {
    // The size is only a hint (the file may grow, and some files tell none):
    // reading stops one byte past the limit.
    std::string& bytes = file.contents;
    bytes.reserve(static_cast<std::size_t>(size) + 1);
    ok = true;
    while (bytes.size() <= kMaxProgramBytes) {
      std::size_t have = bytes.size();
      std::size_t want = std::min(kReadChunk, kMaxProgramBytes + 1 - have);
      bytes.resize(have + want);
      ssize_t got = ::read(fd, bytes.data() + have, want);
      if (got < 0 && errno == EINTR) {
        bytes.resize(have);
        continue;
      }
      if (got <= 0) {
        bytes.resize(have);
        if (got < 0) {
          reason = std::strerror(errno);
          ok = false;
        }
        break;
      }
      bytes.resize(have + static_cast<std::size_t>(got));
    }
    if (ok && bytes.size() > kMaxProgramBytes) {
      reason = "longer than the limit of " + std::to_string(kMaxProgramBytes) + " bytes";
      ok = false;
    }
  }
  if (ok && file.contents.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
    file.contents.erase(0, kByteOrderMark.size());
    file.byteOrderMark = true;
  }
  if (ok && lineCount(file.contents) > kMaxProgramLines) {
    reason = "more than the limit of " + std::to_string(kMaxProgramLines) + " lines";
    ok = false;
  }
  if (!ok) file = ProgramFile{};
  return ok;
}

void UseInput(const std::string& name, const ProgramFile& file) {
  saveiname = name;
  markedInput = file.byteOrderMark ? name : std::string();
  haschanged = 0;
  ClearWin(InStatus, 0);
  LoadLines(InStatus, file.contents);
}

bool ReadInput(const std::string& name) {
  if (name.empty()) return false;
  ProgramFile file;
  std::string reason;
  if (!ReadProgramFile(name, file, reason)) {
    host().messageBox(name, "Unable to open this file.", MessageIcon::Information);
    return false;
  }
  UseInput(name, file);
  return true;
}

// Both files are written whole through a fresh file renamed over the old one
// (engine/file_replace.h): a save that fails leaves the existing file as it was.
bool SaveInput(const std::string& name) {
  if (name.empty()) {
    host().messageBox("No file name!",
                      "File could not be saved!\n\nUse (File, Save input as) to providea name first!",
                      MessageIcon::Warning);
    return false;
  }
  FileReplacement file(name);
  // A first line that itself begins with the mark's bytes gets a mark before
  // it too, or loading the file would take those bytes for the mark.
  const bool firstLineMarked =
      InStatus.firstline && InStatus.firstline->text.compare(0, kByteOrderMark.size(),
                                                               kByteOrderMark) == 0;
  if ((!markedInput.empty() && name == markedInput) || firstLineMarked)
    file.write(kByteOrderMark);
  for (TextStruct* line = InStatus.firstline; line; line = line->nextline) {
    // The editor's trailing empty line is not written, unless it is the only line.
    if (!line->nextline && line->text.empty() && line != InStatus.firstline) break;
    if (!file.write(line->text) || !file.write("\r\n")) break;
  }
  // Only a save that succeeded marks the input as unchanged.
  ReplaceResult result = file.commit();
  if (!result.ok()) {
    host().writeFailed(name, result.reason);
    host().messageBox(name,
                      "File could not be saved!\n\nThe existing file may be read only or network "
                      "access rights have been restricted.",
                      MessageIcon::Warning);
    return false;
  }
  haschanged = 0;
  return true;
}

namespace {

// A device or a pipe (--output /dev/stdout) holds no contents to keep: it is
// written in place. The open does not wait: a pipe without a reader is refused.
bool writeInPlace(const std::string& name, const char* lineEnd) {
  int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = ::fcntl(fd, F_GETFL);
  std::FILE* f = flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1
                     ? nullptr
                     : ::fdopen(fd, "wb");
  if (!f) {
    ::close(fd);
    return false;
  }
  bool failed = false;
  for (TextStruct* line = OutStatus.firstline; line && !failed; line = line->nextline)
    failed = std::fwrite(line->text.data(), 1, line->text.size(), f) != line->text.size() ||
             std::fputs(lineEnd, f) == EOF;
  if (std::fclose(f) != 0) failed = true;
  return !failed;
}

bool isDeviceOrPipe(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 &&
         (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

}  // namespace

bool WriteOutput(const std::string& name, const char* lineEnd) {
  if (isDeviceOrPipe(name)) {
    if (writeInPlace(name, lineEnd)) return true;
    host().writeFailed(name, std::strerror(errno));
    host().messageBox(name, "Unable to create or overwrite that file!\nInformation was not saved.",
                      MessageIcon::Information);
    return false;
  }
  FileReplacement file(name);
  std::string_view end(lineEnd);
  for (TextStruct* line = OutStatus.firstline; line; line = line->nextline)
    if (!file.write(line->text) || !file.write(end)) break;
  ReplaceResult result = file.commit();
  if (!result.ok()) {
    host().writeFailed(name, result.reason);
    host().messageBox(name, "Unable to create or overwrite that file!\nInformation was not saved.",
                      MessageIcon::Information);
    return false;
  }
  return true;
}
