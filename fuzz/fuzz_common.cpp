// Set-up shared by the fuzz targets.
#include "fuzz/fuzz_common.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/evaluator_internal.h"
#include "engine/functions.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/test_hooks.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "fuzz/fuzz_host.h"

namespace {
// Prepares the process once, then gives each fuzz input a fresh engine. FuzzInit must come before
// FuzzResetEngine, which does not call it and relies on its scratch directory and host.
std::filesystem::path scratch;
unsigned long inputs = 0;
FuzzHost* fuzzHostInUse = nullptr;
}  // namespace

void FuzzInit() {
  static bool ready = [] {
    // One directory per process: fuzzers running side by side must not share files.
    scratch = std::filesystem::temp_directory_path() /
              ("quorva-fuzz-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    // The canvas is taken from the host installed so far, so this has to precede SetHost.
    static FuzzHost fuzzHost(host().beginGraph());
    fuzzHostInUse = &fuzzHost;
    SetHost(&fuzzHost);
    SetLineBudget(20000);
    return true;
  }();
  (void)ready;
}

FuzzHost& TheFuzzHost() {
  FuzzInit();
  return *fuzzHostInUse;
}

void FuzzResetEngine(bool withVariables) {
  if (++inputs % 2000 == 0) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch, ec))
      std::filesystem::remove_all(entry.path(), ec);
  }
  ResetEngineState();
  saveiname = "fuzz.qvi";
  SetEvaluationBudget(100000);
  if (!withVariables) return;
  SetSimpleVar("x", 1.5);
  SetSimpleVar("y", -2);
  SetSimpleVar("xy", 7);
  CreateMatrix("v", 3, 1)->val = {10, 20, 30};
  // The list replaces the zeros but not rsize and csize, so it needs exactly rows * cols values.
  // They go row by row: element (2, 1) is at index 3 and holds 4.
  CreateMatrix("m", 2, 3)->val = {1, 2, 3, 4, 5, 6};
  CreateMatrix("P", 3, 1)->val = {1, -2, 3};
  CreateMatrix("i", 2, 1)->val = {2, 9};
}
