// Batch mode: the same loader and runner as the window, with the batch host.
#include "platform/headless/batch_run.h"

#include <string>

#include "engine/functions.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/runner_internal.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "platform/headless/batch_host.h"

int RunBatch(const BatchOptions& options, std::FILE* in, std::FILE* out, std::FILE* err) {
  // Only a regular file within the program limits is run; anything else is
  // refused at once, without waiting on a pipe or reading an endless device.
  ProgramFile program;
  std::string reason;
  if (!ReadProgramFile(options.program, program, reason)) {
    std::fprintf(err, "quorva: cannot read %s: %s\n", options.program.c_str(), reason.c_str());
    return 2;
  }
  BatchHost batchHost(in, err, options.makePicture);
  batchHost.setGraphDirectory(options.graphDir);
  SetHost(&batchHost);
  ResetEngineState();
  UseInput(options.program, program);
  RunGo();
  for (TextStruct* line = OutStatus.firstline; line; line = line->nextline) {
    std::fwrite(line->text.data(), 1, line->text.size(), out);
    std::fputc('\n', out);
  }
  std::fflush(out);
  int status = errnum == 7 ? 0 : 1;
  if (!options.outputFile.empty() && !WriteOutput(options.outputFile)) status = status ? status : 1;
  SetHost(nullptr);
  return status;
}
