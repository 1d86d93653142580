// Batch mode: quorva --run PROGRAM.qvi [--output FILE.qvo] [--graphs DIR].
#pragma once

#include <cstdio>
#include <string>

#include "platform/graph_picture.h"

struct BatchOptions {
  std::string program;
  std::string outputFile;  // also write the output file (CR LF)
  std::string graphDir;    // write graph-N.png files here
  GraphPictureMaker makePicture = nullptr;  // what graphs are drawn on (none: nothing is kept)
};

// Loads and runs the program, writes the output buffer to out (LF line ends).
// Returns the exit status: 0 normal completion, 1 any other report, 2 when
// the program file cannot be read.
int RunBatch(const BatchOptions& options, std::FILE* in, std::FILE* out, std::FILE* err);
