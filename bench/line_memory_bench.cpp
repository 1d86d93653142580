// Bytes and time per loaded line: a straight program of N assignment lines
// ("x=0", "x=x+K*0.5" for K = 1 .. N, then "?x") is loaded and run twice in this
// process. Every operator new and delete is counted, so the figures are the
// bytes the engine asked for (the allocator's own overhead not included).
//
// Usage: quorva_line_memory [N]   (default 100000, at most 999998)
// Prints, per program line: the bytes held after loading, the further bytes
// held after the first run (plans, compiled expressions), the peak during the
// first run, and the microseconds of loading, of the first and of the second run.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/errors.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/runner_internal.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

namespace {

// Live and peak bytes requested through operator new. Each block carries its
// size in a header of max_align_t's size, so operator delete knows it.
std::size_t liveBytes = 0;
std::size_t peakBytes = 0;
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* countedAlloc(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  liveBytes += size;
  if (liveBytes > peakBytes) peakBytes = liveBytes;
  return static_cast<char*>(block) + kHeader;
}

void countedFree(void* p) noexcept {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  liveBytes -= *static_cast<std::size_t*>(block);
  std::free(block);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }

int main(int argc, char** argv) {
  long n = argc > 1 ? std::atol(argv[1]) : 100000;
  if (n < 1 || n > 999998) {
    std::fprintf(stderr, "usage: quorva_line_memory [N]   (1 <= N <= 999998)\n");
    return 2;
  }
  std::string text = "x=0\n";
  for (long k = 1; k <= n; k++) text += "x=x+" + std::to_string(k) + "*0.5\n";
  text += "?x\n";
  const double lines = static_cast<double>(n + 2);
  const double textBytes = static_cast<double>(text.size());

  InitBuffers();
  ResetEngineState();
  ClearVars();
  ClearWin(InStatus, 0);
  ClearWin(OutStatus, 0);
  const std::size_t before = liveBytes;
  auto start = std::chrono::steady_clock::now();
  LoadLines(InStatus, text);
  const double load = secondsSince(start);
  const std::size_t afterText = liveBytes;

  peakBytes = liveBytes;
  start = std::chrono::steady_clock::now();
  RunGo();
  const double firstRun = secondsSince(start);
  const unsigned firstError = errnum;
  const std::size_t afterRun = liveBytes;
  const std::size_t peakRun = peakBytes;

  ClearWin(OutStatus, 0);
  ClearVars();
  start = std::chrono::steady_clock::now();
  RunGo();
  const double secondRun = secondsSince(start);
  const unsigned secondError = errnum;

  if (firstError != kErrNormalEnd || secondError != kErrNormalEnd) {
    std::fprintf(stderr, "the program did not complete (errors %u, %u)\n", firstError, secondError);
    return 1;
  }
  std::printf("lines                      %ld\n", n + 2);
  std::printf("text bytes per line        %.1f\n", textBytes / lines);
  std::printf("bytes per loaded line      %.1f\n", static_cast<double>(afterText - before) / lines);
  std::printf("more bytes after first run %.1f\n", static_cast<double>(afterRun - afterText) / lines);
  std::printf("bytes per line after run   %.1f\n", static_cast<double>(afterRun - before) / lines);
  std::printf("peak bytes per line in run %.1f\n", static_cast<double>(peakRun - before) / lines);
  std::printf("load us per line           %.3f\n", load * 1e6 / lines);
  std::printf("first run us per line      %.3f\n", firstRun * 1e6 / lines);
  std::printf("second run us per line     %.3f\n", secondRun * 1e6 / lines);
  return 0;
}
