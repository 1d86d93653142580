// Input (.qvi) and output (.qvo) files: plain text, one buffer line per line, CR LF on disk.
#pragma once

#include <sys/types.h>

#include <string>

#include "engine/text_buffer.h"

extern std::string saveiname;  // current input file name, empty for a new input
extern std::string saveoname;  // last output file name chosen
extern int haschanged;         // the input was edited since it was loaded or saved

// The contents of a program file as read.
struct ProgramFile {
  std::string contents;        // the bytes after the byte-order mark, if any
  bool byteOrderMark = false;  // the file began with a UTF-8 byte-order mark
};

// Reads a program file: a regular file (a folder, pipe or device is refused
// without waiting on it) of at most kMaxProgramBytes bytes and kMaxProgramLines
// lines. A leading UTF-8 byte-order mark is taken off. On failure `reason`
// says why ("Is a directory", "more than the limit of 1000000 lines").
bool ReadProgramFile(const std::string& name, ProgramFile& file, std::string& reason);
// The same from an open descriptor (standard input), read to its end within
// the same limits; size is the expected size, 0 when unknown. The descriptor stays open.
bool ReadProgramFrom(int fd, off_t size, ProgramFile& file, std::string& reason);
// Replaces the input buffer by the lines of a program file read from `name`,
// which becomes the current input file name.
void UseInput(const std::string& name, const ProgramFile& file);

// Replaces the input buffer by the file's lines (a final line without a line
// end is kept; long lines are not split). On failure a message box is shown,
// the buffer is unchanged and the result is false.
bool ReadInput(const std::string& name);
// Writes the input buffer to the file; problems are reported in message boxes.
// A file loaded with a byte-order mark gets it back when saved under its name.
bool SaveInput(const std::string& name);
// Writes every line of the output buffer with the given line end.
bool WriteOutput(const std::string& name, const char* lineEnd = "\r\n");

// Inserts the lines of a file's contents, as the loader splits them, before
// the current line (InsertLine: whatever keepoutput a run left).
void LoadLines(WStatus& buffer, const std::string& contents);
