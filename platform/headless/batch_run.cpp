// Batch mode: the same loader and runner as the window, with the batch host.
#include "platform/headless/batch_run.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/functions.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/runner_internal.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "platform/headless/batch_host.h"

int RunBatch(const BatchOptions& options, std::FILE* in, std::FILE* out, std::FILE* err) {
  {
    std::ifstream probe(options.program, std::ios::binary);
    if (!probe) {
      std::fprintf(err, "quorva: cannot read %s: %s\n", options.program.c_str(),
                   std::strerror(errno));
      return 2;
    }
  }
  BatchHost batchHost(in, err, options.makePicture);
  batchHost.setGraphDirectory(options.graphDir);
  SetHost(&batchHost);
  ResetEngineState();
  if (!ReadInput(options.program)) {
    SetHost(nullptr);
    return 2;
  }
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
