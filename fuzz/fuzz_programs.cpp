// Fuzz target: whole runs of valid programs made by the program generator
// from the fuzzer's bytes (fuzz/program_generator.h). The first byte chooses
// how the program runs: with or without an evaluation budget, on the fast
// paths (line plans, compiled expressions) or the plain ones (the runner's
// table loop, the reference evaluator), or on both, whose outputs must then
// agree.
// After every run the variable store must be consistent.
//
// An input may also be a program as text (the form the kept failing inputs
// in fuzz/regressions/programs have):
//
//   #!quorva-program
//   #evaluations 20000      evaluation budget, 0 for none (default 20000)
//   #path fast|reference|both
//   #answer 1+x             an answer for readvalue, one line per answer
//   #program
//   ...the program's lines...
//
// With QUORVA_FUZZ_PROGRAM=FILE in the environment each input is written to
// FILE in that form before it runs: running the target on a failing input
// gives its program. With QUORVA_FUZZ_OUTPUT=FILE the output of the run (the
// last run, on both paths) is appended to FILE, with the error number and line.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/evaluator_internal.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/test_hooks.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "fuzz/fuzz_common.h"
#include "fuzz/fuzz_host.h"
#include "fuzz/program_generator.h"

namespace {

constexpr unsigned long kLineBudget = 4000;
constexpr unsigned long kEvaluationBudget = 20000;
constexpr std::string_view kMarker = "#!quorva-program";

enum class Path { Fast, Reference, Both };

struct Input {
  std::string program;
  std::vector<std::string> answers;
  unsigned long evaluations = kEvaluationBudget;
  Path path = Path::Fast;
};

struct Outcome {
  std::vector<std::string> output;
  unsigned num = 0, line = 0, pos = 0;
};

// A hash of the first line: mutation meets the text form only by chance, as
// no comparison with the marker's bytes shows it the way there.
std::uint64_t hashLine(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t k = 0; k < size && data[k] != '\n'; k++) h = (h ^ data[k]) * 1099511628211ull;
  return h;
}

bool isText(const std::uint8_t* data, std::size_t size) {
  static const std::uint64_t marker =
      hashLine(reinterpret_cast<const std::uint8_t*>(kMarker.data()), kMarker.size());
  return size > kMarker.size() && hashLine(data, size) == marker;
}

Input fromText(const std::string& text) {
  Input in;
  std::size_t p = text.find('\n') + 1;
  while (p < text.size()) {
    std::size_t end = text.find('\n', p);
    if (end == std::string::npos) end = text.size();
    std::string header = text.substr(p, end - p);
    p = end + 1;
    if (header == "#program") break;
    if (header.rfind("#evaluations ", 0) == 0)
      in.evaluations = std::strtoul(header.c_str() + 13, nullptr, 10);
    else if (header == "#path reference")
      in.path = Path::Reference;
    else if (header == "#path both")
      in.path = Path::Both;
    else if (header.rfind("#answer ", 0) == 0)
      in.answers.push_back(header.substr(8));
    else if (header == "#answer")
      in.answers.emplace_back();
  }
  if (p < text.size()) in.program = text.substr(p);
  return in;
}

std::string toText(const Input& in) {
  std::string text(kMarker);
  text += "\n#evaluations " + std::to_string(in.evaluations) + "\n";
  if (in.path == Path::Reference) text += "#path reference\n";
  if (in.path == Path::Both) text += "#path both\n";
  for (const std::string& a : in.answers) text += a.empty() ? "#answer\n" : "#answer " + a + "\n";
  text += "#program\n" + in.program;
  return text;
}

Input fromBytes(const std::uint8_t* data, std::size_t size) {
  Input in;
  unsigned mode = size ? data[0] : 1;
  if ((mode & 7) == 0) in.evaluations = 0;
  if (((mode >> 3) & 7) == 0) in.path = Path::Reference;
  if ((mode >> 6) == 3) in.path = Path::Both;
  programfuzz::GeneratorOptions options;
  options.costlyStatements = in.evaluations != 0;
  programfuzz::GeneratedProgram p =
      programfuzz::GenerateProgram(size ? data + 1 : data, size ? size - 1 : 0, options);
  in.program = std::move(p.text);
  in.answers = std::move(p.answers);
  return in;
}

// Files the generated programs write and read, removed before each run so
// that no run sees what an earlier one left.
void removeScratchFiles() {
  for (const char* f : {"t1.wk1", "t2.wk1", "missing.wk1", "fuzz.qvi", "copy.qvi"}) unlink(f);
}

// Every variable has a name of its own that finds it, at least one value and
// exactly rows x columns of them.
void checkVariables() {
  std::set<std::string> names;
  for (VarStruct* v = firstvar; v; v = v->nextvar) {
    if (v->rsize < 1 || v->csize < 1 ||
        v->val.size() != static_cast<std::size_t>(v->rsize) * v->csize) {
      std::fprintf(stderr, "variable %s: %u x %u with %zu values\n", v->name, v->rsize, v->csize,
                   v->val.size());
      std::abort();
    }
    if (!names.insert(v->name).second || LookupVar(v->name) != v) {
      std::fprintf(stderr, "variable %s: listed twice or not found by its name\n", v->name);
      std::abort();
    }
  }
}

Outcome run(const Input& in, bool fast) {
  FuzzResetEngine(false);
  SetLineBudget(kLineBudget);
  SetEvaluationBudget(in.evaluations);
  SetFastPaths(fast);
  removeScratchFiles();
  TheFuzzHost().setAnswers(in.answers.empty() ? std::vector<std::string>{"1"} : in.answers);
  LoadLines(InStatus, in.program);
  RunGo();
  SetFastPaths(true);
  checkVariables();
  Outcome out;
  for (TextStruct* l = OutStatus.firstline; l; l = l->nextline) out.output.push_back(l->text);
  if (in.path == Path::Both) {
    // The sign of a NaN is not compared: for + and * of two NaNs the fast path
    // may give the other operand's (acos(4)+0/0 prints nan on one path, -nan on
    // the other).
    for (std::string& l : out.output)
      for (std::size_t p = l.find("-nan"); p != std::string::npos; p = l.find("-nan", p)) l[p] = ' ';
  }
  out.num = errnum;
  out.line = errline;
  out.pos = errpos;
  if (const char* file = std::getenv("QUORVA_FUZZ_OUTPUT")) {
    std::ofstream log(file, std::ios::binary | std::ios::app);
    for (const std::string& l : out.output) log << l << "\n";
    log << "== error " << out.num << " line " << out.line << "\n";
  }
  return out;
}

void report(const char* what, const Outcome& fast, const Outcome& reference) {
  std::fprintf(stderr, "%s\nfast path: error %u line %u position %u, %zu output lines\n", what,
               fast.num, fast.line, fast.pos, fast.output.size());
  std::fprintf(stderr, "reference path: error %u line %u position %u, %zu output lines\n",
               reference.num, reference.line, reference.pos, reference.output.size());
  for (std::size_t k = 0; k < fast.output.size() && k < reference.output.size(); k++)
    if (fast.output[k] != reference.output[k]) {
      std::fprintf(stderr, "first difference, output line %zu:\n  fast:      %s\n  reference: %s\n",
                   k + 1, fast.output[k].c_str(), reference.output[k].c_str());
      break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  if (size > 65536) return 0;
  Input in = isText(data, size)
                 ? fromText(std::string(reinterpret_cast<const char*>(data), size))
                 : fromBytes(data, size);
  if (const char* file = std::getenv("QUORVA_FUZZ_PROGRAM")) {
    std::ofstream(file, std::ios::binary) << toText(in);
  }
  if (in.path == Path::Both) {
    Outcome fast = run(in, true);
    Outcome reference = run(in, false);
    if (fast.output != reference.output || fast.num != reference.num ||
        fast.line != reference.line || fast.pos != reference.pos) {
      report("The fast and the reference path ran the program differently.", fast, reference);
      std::abort();
    }
    return 0;
  }
  run(in, in.path == Path::Fast);
  return 0;
}
