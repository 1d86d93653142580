// The evaluator's entry points: the compiled programs kept by their text,
// and the choice between a program and the reference path.
#include "engine/evaluator.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/compiled_expression.h"
#include "engine/evaluator_internal.h"
#include "engine/run_state.h"
#include "engine/test_hooks.h"
#include "engine/variable_store.h"

unsigned long evaluationBudget = 0;
unsigned compiledGeneration = 1;

namespace {

bool fastEvaluation = true;
unsigned long evaluations = 0;

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The texts the cache keeps at most; the programs that handles hold are kept
// besides, as long as they hold them.
constexpr std::size_t kMaxCachedExpressions = 8192;
// Texts are never longer than a program line; longer ones are not worth keeping.
constexpr std::size_t kMaxCachedTextLength = 4096;

// No handle made before stays valid (0 is never a valid generation). Values
// count as moved too, so that what was found ready with a handle (an
// assignment's plan) is found again.
void nextCompiledGeneration() {
  if (++compiledGeneration == 0) compiledGeneration = 1;
  valueStorageMoves++;
}

// The compiled programs by their text. When full, the oldest text leaves to
// make room: the cache lets go of its program, which lives on while handles
// hold it, so no line that holds one compiles it again.
class ProgramCache {
 public:
  ~ProgramCache() {
    for (CompiledExpression* p : m_order) DropCompiled(p);
  }

  CompiledExpression* find(std::string_view text) const {
    auto it = m_programs.find(text);
    return it == m_programs.end() ? nullptr : it->second;
  }

  CompiledExpression* add(std::string_view text) {
    if (m_order.size() >= kMaxCachedExpressions) {
      CompiledExpression* oldest = m_order.front();
      m_order.pop_front();
      m_programs.erase(oldest->text);
      m_dropped++;
      DropCompiled(oldest);
    }
    auto* p = new CompiledExpression;
    p->source.assign(text);
    p->text = p->source;
    CompileExpression(p->source.c_str(), static_cast<int>(p->source.size()), *p);
    HoldCompiled(p);
    m_order.push_back(p);
    m_programs.emplace(p->text, p);
    return p;
  }

  // Counts the programs the cache has let go of.
  unsigned long dropped() const { return m_dropped; }

 private:
  std::unordered_map<std::string_view, CompiledExpression*, TextHash> m_programs;
  std::deque<CompiledExpression*> m_order;  // oldest first
  unsigned long m_dropped = 0;
};

ProgramCache& cache() {
  static ProgramCache programs;
  return programs;
}

CompiledExpression* compiledFor(std::string_view text) {
  // Statements evaluate the same text again and again, mostly from the same
  // string: a small memo by the text's address, checked against the compiled
  // text itself, saves hashing. It holds nothing: an entry stands only while
  // the cache has let go of no program since it was made.
  struct Memo {
    CompiledExpression* expr;
    unsigned generation;
    unsigned long dropped;
  };
  static Memo memo[64];
  ProgramCache& c = cache();
  Memo& m = memo[(reinterpret_cast<std::uintptr_t>(text.data()) >> 3) & 63];
  if (m.expr && m.generation == compiledGeneration && m.dropped == c.dropped() &&
      m.expr->text == text)
    return m.expr;
  CompiledExpression* p = c.find(text);
  if (!p) p = c.add(text);
  m = {p, compiledGeneration, c.dropped()};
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

void HoldCompiled(CompiledExpression* expr) { expr->holders++; }

void DropCompiled(CompiledExpression* expr) {
  if (--expr->holders == 0) delete expr;
}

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
  handle.hold(compiledFor(text));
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
