// Input and output files.
#include "engine/input_files.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/host.h"

std::string saveiname;
std::string saveoname;
int haschanged = 0;

void LoadLines(WStatus& buffer, const std::string& contents) {
  std::size_t pos = 0;
  while (pos < contents.size()) {
    std::size_t end = contents.find('\n', pos);
    std::size_t next = end == std::string::npos ? contents.size() : end + 1;
    std::size_t stop = end == std::string::npos ? contents.size() : end;
    // CR LF and LF both end a line; a lone CR elsewhere stays a character.
    if (end != std::string::npos && stop > pos && contents[stop - 1] == '\r') stop--;
    AppLine(buffer, std::string_view(contents).substr(pos, stop - pos));
    pos = next;
  }
}

bool ReadInput(const std::string& name) {
  if (name.empty()) return false;
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    host().messageBox(name, "Unable to open this file.", MessageIcon::Information);
    return false;
  }
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    host().messageBox(name, "Unable to open this file.", MessageIcon::Information);
    return false;
  }
  saveiname = name;
  haschanged = 0;
  ClearWin(InStatus, 0);
  // Loading must not depend on whether a run left output discarded.
  int keep = keepoutput;
  keepoutput = 1;
  LoadLines(InStatus, contents);
  keepoutput = keep;
  return true;
}

namespace {

// Writes the lines through a new file beside the target, which is then renamed
// over it: a save that fails leaves the existing file as it was. A target that
// exists but may not be written is refused (the rename would replace it).
bool writeReplacing(const std::string& name, const std::string& contents) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(name);
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    target = fs::weakly_canonical(target, ec);
    if (ec) return false;
  }
  ec.clear();
  bool exists = fs::exists(target, ec);
  if (exists && (!fs::is_regular_file(target, ec) || ::access(target.c_str(), W_OK) != 0))
    return false;
  fs::path temp = target;
  temp += ".qvsave~";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool failed = std::fwrite(contents.data(), 1, contents.size(), f) != contents.size();
  if (std::fflush(f) != 0) failed = true;
  if (std::fclose(f) != 0) failed = true;
  if (!failed && exists) {
    fs::permissions(temp, fs::status(target, ec).permissions(), ec);
    ec.clear();
  }
  if (!failed && std::rename(temp.c_str(), target.c_str()) != 0) failed = true;
  if (failed) fs::remove(temp, ec);
  return !failed;
}

}  // namespace

bool SaveInput(const std::string& name) {
  if (name.empty()) {
    host().messageBox("No file name!",
                      "File could not be saved!\n\nUse (File, Save input as) to providea name first!",
                      MessageIcon::Warning);
    return false;
  }
  std::string contents;
  for (TextStruct* line = InStatus.firstline; line; line = line->nextline) {
    // The editor's trailing empty line is not written, unless it is the only line.
    if (!line->nextline && line->text.empty() && line != InStatus.firstline) break;
    contents += line->text;
    contents += "\r\n";
  }
  // Only a save that succeeded marks the input as unchanged.
  if (!writeReplacing(name, contents)) {
    host().messageBox(name,
                      "File could not be saved!\n\nThe existing file may be read only or network "
                      "access rights have been restricted.",
                      MessageIcon::Warning);
    return false;
  }
  haschanged = 0;
  return true;
}

bool WriteOutput(const std::string& name, const char* lineEnd) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) {
    host().messageBox(name, "Unable to create or overwrite that file!\nInformation was not saved.",
                      MessageIcon::Information);
    return false;
  }
  bool failed = false;
  for (TextStruct* line = OutStatus.firstline; line; line = line->nextline) {
    if (std::fwrite(line->text.data(), 1, line->text.size(), f) != line->text.size())
      failed = true;
    if (std::fputs(lineEnd, f) == EOF) failed = true;
  }
  if (std::fclose(f) != 0) failed = true;
  if (failed)
    host().messageBox(name, "Unable to create or overwrite that file!\nInformation was not saved.",
                      MessageIcon::Information);
  return !failed;
}
