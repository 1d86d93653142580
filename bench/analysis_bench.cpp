// Benchmarks of the numerical statements that evaluate a kept expression many
// times: integrate (Romberg), rk4 and csimplex. Figures in ns per evaluation of
// the user's expression.
#include <benchmark/benchmark.h>

#include <climits>
#include <string>

#include "engine/evaluator_internal.h"

#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/test_hooks.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

namespace {

void runStatementProgram(benchmark::State& state, const std::string& program,
                         double evaluationsPerRun) {
  ClearVars();
  InitBuffers();
  ClearWin(InStatus, 0);
  LoadLines(InStatus, program);
  for (auto _ : state) {
    RunGo();
    if (errnum != 7) state.SkipWithError("the program did not complete");
  }
  state.counters["ns_per_evaluation"] =
      benchmark::Counter(evaluationsPerRun * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// exp(-x*x)*cos(3*x) over [0, 4] to 1e-10: 9 levels, 2^9 + 1 evaluations.
void BM_IntegrateRomberg(benchmark::State& state) {
  runStatementProgram(state,
                      "intol=1e-10\ndiscard output\nintegrate\n:eq exp(-x*x)*cos(3*x)\n:vary x\n"
                      ":from 0\n:to 4\n:answer q\n",
                      513);
}
BENCHMARK(BM_IntegrateRomberg)->Unit(benchmark::kMicrosecond);

// Two equations, 10000 steps: four evaluations of each per step.
void BM_Rk4TwoEquations(benchmark::State& state) {
  runStatementProgram(state,
                      "discard output\nrk4\n:steps 10000\n:vary t\n:from 0\n:to 10\n:d y\n"
                      ":initial 1\n:eq -y+sin(t)\n:d z\n:initial 0\n:eq y-z\n",
                      8.0 * 10000);
}
BENCHMARK(BM_Rk4TwoEquations)->Unit(benchmark::kMillisecond);

// a*exp(-b*x) fitted to 200 points, 50 simplex iterations; the evaluations are counted.
void BM_CsimplexFit(benchmark::State& state) {
  ClearVars();
  InitBuffers();
  ClearWin(InStatus, 0);
  LoadLines(InStatus,
            "makevect x\n:size 200\nmakevect y\n:size 200\nfor i=1 to 200\nx[i]=0.025*i\n"
            "y[i]=2*exp(-0.5*x[i])+0.01*sin(37*i)\nnext i\n");
  RunGo();
  ClearWin(InStatus, 0);
  LoadLines(InStatus,
            "cit=50\ndiscard output\na=0\nb=0\ncsimplex\n:eq y[i]-a*exp(-b*x[i])\n"
            ":points 200\n:vary a\n:vary b\n");
  SetEvaluationBudget(ULONG_MAX);
  for (auto _ : state) {
    RunGo();
    if (errnum != 7) state.SkipWithError("the program did not complete");
  }
  double evaluations = static_cast<double>(EvaluationsCounted());
  SetEvaluationBudget(0);
  state.counters["ns_per_evaluation"] =
      benchmark::Counter(evaluations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CsimplexFit)->Unit(benchmark::kMillisecond);

}  // namespace
