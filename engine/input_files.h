// Input (.qvi) and output (.qvo) files: plain text, one buffer line per line, CR LF on disk.
#pragma once

#include <string>

#include "engine/text_buffer.h"

extern std::string saveiname;  // current input file name, empty for a new input
extern std::string saveoname;  // last output file name chosen
extern int haschanged;         // the input was edited since it was loaded or saved

// Replaces the input buffer by the file's lines (a final line without a line
// end is kept; long lines are not split). On failure a message box is shown,
// the buffer is unchanged and the result is false.
bool ReadInput(const std::string& name);
// Writes the input buffer to the file; problems are reported in message boxes.
bool SaveInput(const std::string& name);
// Writes every line of the output buffer with the given line end.
bool WriteOutput(const std::string& name, const char* lineEnd = "\r\n");

// The lines of a file's contents as the loader splits them.
void LoadLines(WStatus& buffer, const std::string& contents);
