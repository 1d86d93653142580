// Batch mode: quorva --run PROGRAM.qvi [--input FILE] [--output FILE.qvo] [--graphs DIR]
// [--graph-format png|svg|pdf] [--progress].
#pragma once

#include <cstdio>
#include <string>

#include "platform/graph_picture.h"

struct BatchOptions {
  std::string program;     // "-": the program is read from standard input
  std::string inputFile;   // readvalue answers from this file instead of standard input
  std::string outputFile;  // also write the output file (CR LF)
  std::string graphDir;    // write graph-N.png files here
  GraphFormat graphFormat = GraphFormat::Png;  // ... or graph-N.svg, graph-N.pdf
  bool progress = false;   // a progress display on standard error, when it is a terminal
  GraphPictureMaker makePicture = nullptr;  // what graphs are drawn on (none: nothing is kept)
};

// Exit statuses of a batch run.
inline constexpr int kExitCompleted = 0;      // the program completed without error
inline constexpr int kExitReported = 1;       // any other report
inline constexpr int kExitUsage = 2;          // wrong arguments, a program that cannot be read
inline constexpr int kExitWriteFailed = 3;    // completed, but some output could not be written
inline constexpr int kExitSignalBase = 128;   // + the signal that stopped the run (130, 143)

// Loads and runs the program. Each output line is written to out (LF line
// ends) as soon as it is final; an error report is also named on err as
// FILE:LINE:COLUMN: error N: MESSAGE. SIGINT and SIGTERM stop the run as
// Escape does in the window (a second one ends the process at once).
// Returns one of the exit statuses above.
int RunBatch(const BatchOptions& options, std::FILE* in, std::FILE* out, std::FILE* err);
