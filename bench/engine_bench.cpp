// Engine benchmarks: one typical expression, and the runner over a for/next loop.
// Run: build/bench/quorva_bench  (figures in ns per evaluation and per executed line)
#include <benchmark/benchmark.h>

#include <string>

#include "engine/evaluator.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

namespace {

void loadProgram(const std::string& text) {
  InitBuffers();
  ClearWin(InStatus, 0);
  LoadLines(InStatus, text);
}

void BM_EvaluateTypicalExpression(benchmark::State& state) {
  ClearVars();
  SetSimpleVar("s", 0.5);
  SetSimpleVar("i", 12345);
  const char* text = "s+sin(i)*i/(i+1)";
  double v = 0;
  for (auto _ : state) {
    errnum = 0;
    Evaluate(text, v);
    benchmark::DoNotOptimize(v);
  }
  state.counters["ns_per_evaluation"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EvaluateTypicalExpression);

// 1e6 iterations of two lines each (an assignment with a function call, and next).
void BM_RunForNextLoop(benchmark::State& state) {
  ClearVars();
  loadProgram("s=0\nfor i=1 to 1000000\ns=s+sin(i)*i/(i+1)\nnext i\n");
  const double lines = 2.0 * 1000000 + 2;
  for (auto _ : state) {
    RunGo();
    if (errnum != 7) state.SkipWithError("the program did not complete");
  }
  state.counters["ns_per_line"] =
      benchmark::Counter(lines * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunForNextLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
