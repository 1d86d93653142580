// Batch mode: the same loader and runner as the window, with the batch host.
#include "platform/headless/batch_run.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "engine/errors.h"
#include "engine/functions.h"
#include "engine/input_files.h"
#include "engine/messages.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/runner_internal.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "platform/headless/batch_host.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) {
  stopSignal = signal;
  RequestStop();
}

// SIGINT and SIGTERM ask the run to stop while it runs. Each handler is used
// once (a second signal ends the process at once), and interrupts a blocking
// read, so a readvalue that waits for its answer stops too.
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, &m_oldInt);
    sigaction(SIGTERM, &action, &m_oldTerm);
  }
  ~StopSignals() {
    sigaction(SIGINT, &m_oldInt, nullptr);
    sigaction(SIGTERM, &m_oldTerm, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction m_oldInt {};
  struct sigaction m_oldTerm {};
};

// The report as compilers give theirs, for editors and terminals that jump
// to the line: FILE:LINE:COLUMN: error N: MESSAGE (line and column when the
// report has them).
void reportLocation(std::FILE* err, const std::string& file) {
  std::string where = file;
  if (errline != 0) {
    where += ':' + std::to_string(errline);
    if (errpos != 0) where += ':' + std::to_string(errpos + 1);
  }
  std::string_view message = ErrorMessage(errnum);
  std::fprintf(err, "%s: error %u: %.*s\n", where.c_str(), errnum, static_cast<int>(message.size()),
               message.data());
}

}  // namespace

int RunBatch(const BatchOptions& options, std::FILE* in, std::FILE* out, std::FILE* err) {
  // Only a regular file within the program limits is run; anything else is
  // refused at once, without waiting on a pipe or reading an endless device.
  // "-" reads the program from standard input, within the same limits.
  const bool fromStdin = options.program == "-";
  const std::string shownName = fromStdin ? "<stdin>" : options.program;
  ProgramFile program;
  std::string reason;
  bool read = fromStdin ? ReadProgramFrom(fileno(in), 0, program, reason)
                        : ReadProgramFile(options.program, program, reason);
  if (!read) {
    std::fprintf(err, "quorva: cannot read %s: %s\n", shownName.c_str(), reason.c_str());
    return kExitUsage;
  }
  std::FILE* answers = fromStdin ? nullptr : in;
  std::FILE* inputFile = nullptr;
  if (!options.inputFile.empty()) {
    inputFile = std::fopen(options.inputFile.c_str(), "rb");
    if (!inputFile) {
      std::fprintf(err, "quorva: cannot read %s: %s\n", options.inputFile.c_str(),
                   std::strerror(errno));
      return kExitUsage;
    }
    answers = inputFile;
  }
  BatchHost batchHost(answers, err, options.makePicture);
  batchHost.setGraphDirectory(options.graphDir);
  batchHost.setGraphFormat(options.graphFormat);
  batchHost.setOutput(out);
  batchHost.setProgress(options.progress && ::isatty(fileno(err)));
  SetHost(&batchHost);
  ResetEngineState();
  // A program from standard input has no file name: saveinput asks for one.
  UseInput(fromStdin ? std::string() : options.program, program);
  int signal = 0;
  {
    StopSignals signals;
    RunGo();
    signal = stopSignal;
  }
  batchHost.clearProgress();
  // The lines not yet written: the last printed one and the report.
  std::size_t n = 0;
  for (TextStruct* line = OutStatus.firstline; line; line = line->nextline, n++) {
    if (n < batchHost.linesWritten()) continue;
    std::fwrite(line->text.data(), 1, line->text.size(), out);
    std::fputc('\n', out);
  }
  std::fflush(out);
  if (errnum != kErrNormalEnd) reportLocation(err, shownName);
  int status = errnum == kErrNormalEnd ? kExitCompleted : kExitReported;
  if (errnum == kErrStopped && signal != 0) status = kExitSignalBase + signal;
  if (!options.outputFile.empty()) WriteOutput(options.outputFile);
  if (status == kExitCompleted && batchHost.writeFailures()) status = kExitWriteFailed;
  SetHost(nullptr);
  if (inputFile) std::fclose(inputFile);
  return status;
}
