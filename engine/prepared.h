// What a statement that evaluates one expression many times keeps between
// evaluations: the record of each variable it stores into and the compiled
// program of each expression. Both are found once and found again only when
// valueStorageMoves says that a record or a variable's values may have moved
// (an expression's call( may create, re-create or clear variables).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/evaluator_internal.h"
#include "engine/test_hooks.h"
#include "engine/variable_store.h"

// A variable stored into as SetSimpleVar(name, x) stores.
class StoredVariable {
 public:
  StoredVariable() = default;
  explicit StoredVariable(std::string name) : m_name(std::move(name)) {}

  const std::string& name() const { return m_name; }

  // Where set stores, while the record found last still stands; null otherwise.
  double* place() const { return m_moves == valueStorageMoves ? m_var->val.data() : nullptr; }

  void set(double x) {
    // While no value has moved, the record found last is the record of the
    // name (records are freed only by ClearVars, which counts as a move).
    if (m_moves == valueStorageMoves) {
      m_var->val[0] = x;
      return;
    }
    SetSimpleVar(m_name, x);
    // With the fast paths off every store finds its variable by name.
    m_var = FastPaths() ? LookupVar(m_name) : nullptr;
    m_moves = m_var ? valueStorageMoves : kNeverFound;
  }

 private:
  static constexpr unsigned long kNeverFound = ~0UL;
  std::string m_name;
  VarStruct* m_var = nullptr;
  unsigned long m_moves = kNeverFound;
};

// An expression evaluated as Evaluate(text, value) evaluates it: the same
// value, the same errors at the same positions.
class KeptExpression {
 public:
  KeptExpression() = default;
  explicit KeptExpression(std::string text) : m_text(std::move(text)) {}

  const std::string& text() const { return m_text; }

  double evaluate() {
    double value = 0;
    EvaluateKept(m_text, m_handle, value);
    return value;
  }

  // The compiled program when evaluate would run it by RunResolved now
  // (ReadyProgram); null otherwise.
  CompiledExpression* readyProgram() const { return ReadyProgram(m_handle); }

  // Sums over points by the compiled program, storing each point's number in
  // index, for as long as the program runs (see RunCompiled); false when it
  // leaves points->next to the caller.
  bool sumSquares(StoredVariable& index, PointSum& points) {
    points.index = index.place();
    if (!points.index || m_handle.generation != compiledGeneration) return false;
    return RunCompiledSum(*m_handle.expr, points);
  }

 private:
  std::string m_text;
  ExpressionHandle m_handle;
};
