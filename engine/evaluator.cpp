// The evaluator's entry points: the compiled programs kept by their text,
// and the choice between a program and the reference path.
#include "engine/evaluator.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/compiled_expression.h"
#include "engine/evaluator_internal.h"
#include "engine/run_state.h"
#include "engine/test_hooks.h"

unsigned long evaluationBudget = 0;
unsigned compiledGeneration = 1;

namespace {

bool fastEvaluation = true;
unsigned long evaluations = 0;

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

constexpr std::size_t kMaxCachedExpressions = 8192;
// Texts are never longer than a program line; longer ones are not worth keeping.
constexpr std::size_t kMaxCachedTextLength = 4096;

// No handle made before stays valid (0 is never a valid generation).
void nextCompiledGeneration() {
  if (++compiledGeneration == 0) compiledGeneration = 1;
}

std::unordered_map<std::string, std::unique_ptr<CompiledExpression>, TextHash, std::equal_to<>>&
cache() {
  static std::unordered_map<std::string, std::unique_ptr<CompiledExpression>, TextHash,
                            std::equal_to<>>
      expressions;
  return expressions;
}


CompiledExpression* compiledFor(std::string_view text) {
  // Statements evaluate the same text again and again, mostly from the same
  // string: a small memo by the text's address, checked against the compiled
  // text itself, saves hashing.
  struct Memo {
    CompiledExpression* expr;
    unsigned generation;
  };
  static Memo memo[64];
  Memo& m = memo[(reinterpret_cast<std::uintptr_t>(text.data()) >> 3) & 63];
  if (m.expr && m.generation == compiledGeneration && m.expr->text == text) return m.expr;
  auto& c = cache();
  auto it = c.find(text);
  if (it != c.end()) {
    m = {it->second.get(), compiledGeneration};
    return it->second.get();
  }
  if (c.size() >= kMaxCachedExpressions) {
    c.clear();
    nextCompiledGeneration();
  }
  auto compiled = std::make_unique<CompiledExpression>();
  std::string key(text);
  CompileExpression(key.c_str(), static_cast<int>(key.size()), *compiled);
  CompiledExpression* p = compiled.get();
  auto placed = c.emplace(std::move(key), std::move(compiled)).first;
  p->text = placed->first;
  m = {p, compiledGeneration};
  return p;
}

void evaluateCompiled(CompiledExpression* c, std::string_view text, double& value) {
  if (evaluationBudget && ++evaluations > evaluationBudget) {
    // Spent: the run is ending as after a stop request; nothing more is computed.
    dostop = 1;
    value = NAN;
    return;
  }
  if (c && RunCompiled(*c, value)) return;
  std::string copy(text);
  ReferenceEvaluate(copy.c_str(), copy.size(), value);
}

void evaluateView(std::string_view text, double& value) {
  bool cached = fastEvaluation && text.size() <= kMaxCachedTextLength;
  evaluateCompiled(cached ? compiledFor(text) : nullptr, text, value);
}

}  // namespace

void SetFastPaths(bool on) {
  fastEvaluation = on;
  nextCompiledGeneration();
}

void SetEvaluationBudget(unsigned long count) {
  evaluationBudget = count;
  evaluations = 0;
  nextCompiledGeneration();
}

unsigned long EvaluationsCounted() { return evaluations; }

void EvaluateKeptSlow(std::string_view text, ExpressionHandle& handle, double& value) {
  if (handle.expr && handle.generation == compiledGeneration) {
    // The compiled program has just declined (and no evaluation is counted).
    evaluateCompiled(nullptr, text, value);
    return;
  }
  if (!fastEvaluation || text.size() > kMaxCachedTextLength) {
    evaluateCompiled(nullptr, text, value);
    return;
  }
  handle.expr = compiledFor(text);
  // While evaluations are counted every one takes the slow path.
  handle.generation = evaluationBudget ? 0 : compiledGeneration;
  evaluateCompiled(handle.expr, text, value);
}

bool FastPaths() { return fastEvaluation; }

void Evaluate(const char* text, double& value) {
  if (!text) text = "";
  evaluateView(std::string_view(text), value);
}

std::size_t LeadingExpressionLength(std::string_view text) {
  std::size_t cut = text.find("goto");
  if (cut == std::string_view::npos) cut = text.find("then");
  if (cut == std::string_view::npos) cut = text.find("to");
  if (cut == std::string_view::npos) cut = text.find(';');
  return cut == std::string_view::npos ? text.size() : cut;
}

void IEvaluate(const char* text, double& value) {
  std::string_view t(text);
  evaluateView(t.substr(0, LeadingExpressionLength(t)), value);
}

int strpos(const char* text, const char* sub) {
  const char* p = std::strstr(text, sub);
  return p ? static_cast<int>(p - text) : -1;
}
