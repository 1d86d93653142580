// Stop latency of the long statements: the time from a stop request, made
// from a second thread once the statement is well under way, to the return of
// RunGo. Two ways in: the host's poll (the window's Escape, seen at the next
// poll, which comes about every 20 ms) and the stop flag itself (batch mode's
// signal handler, RequestStop). Each repetition is one run; the median is the
// figure to read (goal: 100 ms).
// Run: build/bench/quorva_stop_bench --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/host.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// Publishes the line of each poll; asks for the stop once told to.
class RequestHost final : public SilentHost {
 public:
  std::atomic<unsigned> line{0};
  std::atomic<bool> stop{false};

  bool pollRun(const RunProgress& progress) override {
    line.store(progress.line);
    return stop.load();
  }
  bool canRequestStop() const override { return true; }
};

std::string heavy(int terms) {
  std::string s = "+0*(0";
  for (int k = 0; k < terms; k++) s += "+sin(x)";
  return s + ")";
}

std::string fit(int points, const char* setting, const char* statement) {
  const std::string n = std::to_string(points);
  return "makevect xd\n:size " + n + "\nmakevect yd\n:size " + n + "\nfor i=1 to " + n +
         "\nxd[i]=i/" + n + "\nyd[i]=2*exp(-xd[i])+0.05*sin(37*i)\nnext i\n" + setting + "\n" +
         statement + "\n:eq yd[i]-a*exp(-b*xd[i])\n:points " + n + "\n:vary a\n:vary b\n";
}

std::string nonlin() {
  std::string eq, vary;
  for (int k = 1; k <= 49; k++) {
    std::string x = "x" + std::to_string(k);
    eq += ":eq " + x + "*" + x + "+0.5*" + x + "+1\n";
    vary += ":vary " + x + "\n";
  }
  return "nonlin\n" + eq + vary;
}

struct LongStatement {
  const char* name;
  std::string program;
  unsigned line;  // the statement's line
};

// Each runs for seconds when it is not stopped.
const LongStatement kStatements[] = {
    {"mateigen 90x90",
     "makemat a\n:rows 90\n:cols 90\nfor i=1 to 90\nfor j=1 to 90\na[i][j]=sin(i*j)\nnext j\n"
     "next i\nmateigen a\n",
     9},
    {"polyweier degree 300",
     "ptol=0\nmakevect a\n:size 301\nfor i=1 to 301\na[i]=1\nnext i\na[1]=-1\npolyweier a\n", 8},
    {"integrate",
     "intol=0\nintegrate\n:eq exp(-x*x)*cos(3*x)" + heavy(2000) +
         "\n:vary x\n:from 0\n:to 4\n:answer s\n",
     2},
    {"rk4",
     "discard output\nrk4\n:steps 1000000\n:vary t\n:from 0\n:to 1\n:d y\n:initial 1\n:eq -y\n", 2},
    {"nonlin", nonlin(), 1},
    {"gmin", "mitol=0\ngmin\n:eq x*x" + heavy(20000) + "\n:vary x\n:left -10\n:right 10\n", 2},
    {"secant", "secant\n:eq cos(x)+2" + heavy(20000) + "\n:vary x\n:guess 0\n:guess 1\n", 1},
    {"csimplex", fit(2000, "cit=100000", "csimplex"), 10},
    {"cgradient", fit(8191, "gtol=0", "cgradient"), 10},
    {"graph3d",
     "graph3d\n:eq x*y" + heavy(1000) +
         "\n:hide\n:x1 0\n:x2 1\n:y1 0\n:y2 1\n:z1 0\n:z2 1\n:x x\n:y y\n:ax 30\n:ay 30\n:az 30\n",
     1},
};

// range(0): the statement; range(1): 0 = through the host's poll, 1 = the stop flag.
void BM_StopLatency(benchmark::State& state) {
  const LongStatement& s = kStatements[state.range(0)];
  const bool flag = state.range(1) != 0;
  state.SetLabel(std::string(s.name) + (flag ? ", stop flag" : ", host poll"));
  RequestHost host;
  SetHost(&host);
  ResetEngineState();
  LoadLines(InStatus, s.program);
  for (auto _ : state) {
    host.line = 0;
    host.stop = false;
    Clock::time_point requested;
    std::thread requester([&] {
      // The statement has begun once a poll comes from its line; it is well
      // under way 50 ms later.
      while (host.line.load() < s.line) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      requested = Clock::now();
      if (flag)
        RequestStop();
      else
        host.stop = true;
    });
    RunGo();
    const Clock::time_point returned = Clock::now();
    requester.join();
    if (errnum != 11 || errline != s.line) {
      state.SkipWithError("the run did not stop inside the statement");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(returned - requested).count());
  }
  SetHost(nullptr);
}

void allStatements(benchmark::internal::Benchmark* b) {
  for (long k = 0; k < static_cast<long>(std::size(kStatements)); k++) {
    b->Args({k, 0});
    b->Args({k, 1});
  }
}
BENCHMARK(BM_StopLatency)
    ->Apply(allStatements)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
