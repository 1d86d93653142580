// Input and output files.
#include "engine/input_files.h"

#include <cstdio>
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

bool SaveInput(const std::string& name) {
  if (name.empty()) {
    host().messageBox("No file name!",
                      "File could not be saved!\n\nUse (File, Save input as) to providea name first!",
                      MessageIcon::Warning);
    return false;
  }
  std::FILE* f = std::fopen(name.c_str(), "wb");
  bool failed = f == nullptr;
  if (f) {
    haschanged = 0;
    for (TextStruct* line = InStatus.firstline; line; line = line->nextline) {
      // The editor's trailing empty line is not written, unless it is the only line.
      if (!line->nextline && line->text.empty() && line != InStatus.firstline) break;
      if (std::fwrite(line->text.data(), 1, line->text.size(), f) != line->text.size())
        failed = true;
      if (std::fputs("\r\n", f) == EOF) failed = true;
    }
    if (std::fclose(f) != 0) failed = true;
  }
  if (failed) {
    host().messageBox(name,
                      "File could not be saved!\n\nThe existing file may be read only or network "
                      "access rights have been restricted.",
                      MessageIcon::Warning);
    return false;
  }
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
