// What the worksheet statements (readlotus, writelotus, readcsv, writecsv)
// share: how their operands are found in the line, how a file is opened for
// reading, and error 28 at the file name.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/errors.h"

class FileReplacement;
struct VarStruct;

// The operand text: one character after the keyword, or the end of a line
// that stops at the keyword.
const char* AfterKeyword(const char* text, std::size_t keywordLength);

// Past the next comma and the spaces after it; the end of the text when there is no comma.
const char* PastComma(const char* text);

// Error 28 with the error position at the file name's index in the line.
void RaiseFileError(const char* fileName);

// The write statements (writelotus, writecsv) after their keyword: "M,F",
// F being the rest of the line after the comma, spaces and all. Variable M is
// written through `write` as the whole new contents of F (engine/file_replace.h),
// so a failed write leaves an existing F as it was. True once F is replaced,
// with `replaced` the file written (its links followed); otherwise the error
// is raised (6 for M, 28 at F) and a failed write is named to the host.
bool WriteMatrixFile(std::size_t keywordLength,
                     const std::function<void(FileReplacement&, const VarStruct&)>& write,
                     std::string& replaced);

// Opens a file for reading as raw bytes; null unless it is a regular file.
// Opening does not wait, so a pipe or a terminal named as the file cannot
// hold the statement. `size` is the file's size when it opened.
std::FILE* OpenForReading(const std::string& name, long long& size);
