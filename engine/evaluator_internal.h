// Internals of the evaluator shared by its two paths, and a switch for tests.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/compiled_expression.h"
#include "engine/limits.h"

// The reference evaluation: parses text[0 .. length) (NUL at text[length]) and
// computes as it goes, raising errors as it meets them.
void ReferenceEvaluate(const char* text, std::size_t length, double& value);
// Factors nested over all evaluations in progress (call( inside call( ...).
extern int totalFactorDepth;
inline int CurrentFactorDepth() { return totalFactorDepth; }

// The compiled form of one text, kept by a caller that evaluates the same text
// again and again (a program line, a statement's equation). A program lives
// while the cache or a handle holds it: the cache may drop it to make room,
// and the handles that hold it go on running it.
struct CompiledExpression;
void HoldCompiled(CompiledExpression* expr);
void DropCompiled(CompiledExpression* expr);
struct ExpressionHandle {
  CompiledExpression* expr = nullptr;
  unsigned generation = 0;

  ExpressionHandle() = default;
  ExpressionHandle(const ExpressionHandle& other) : expr(other.expr), generation(other.generation) {
    if (expr) HoldCompiled(expr);
  }
  ExpressionHandle& operator=(const ExpressionHandle& other) {
    hold(other.expr);
    generation = other.generation;
    return *this;
  }
  ~ExpressionHandle() {
    if (expr) DropCompiled(expr);
  }
  // Holds program instead of the one held so far.
  void hold(CompiledExpression* program) {
    if (program) HoldCompiled(program);
    if (expr) DropCompiled(expr);
    expr = program;
  }
};
// Counts switches of the path and of the evaluation budget: a handle whose
// generation is the count is valid, and then no evaluation is being counted.
extern unsigned compiledGeneration;
// Evaluations allowed (see SetEvaluationBudget), 0 = no limit.
extern unsigned long evaluationBudget;
// A sum of squares over points, as the loop
//   for (; next <= last; next++) { if (PollRun()) stop; *index = next; sum += value * value; }
// computes it (RunCompiledSum).
struct PointSum {
  double* index = nullptr;  // where each point's number is stored
  long next = 1;            // the point to do next
  long last = 0;
  double sum = 0;
  bool polled = false;   // next's PollRun and store are done; its value is not summed yet
  bool stopped = false;  // PollRun said stop (before next's store)
};
// Whether c may run inside the evaluations now in progress (a program nested
// deeper than any evaluation may go is never compiled as fast).
inline bool DepthAllows(const CompiledExpression& c) {
  const int depth = CurrentFactorDepth();
  return depth == 0 || c.maxDepth <= kMaxTotalFactorNesting - depth;
}
// The compiled program of a kept text when it may run by RunResolved now: the
// handle is valid, its program resolved for the present valueStorageMoves
// (only a fast program is ever resolved) and allowed at the present depth;
// null otherwise. Running it (a pure program) changes none of that.
inline CompiledExpression* ReadyProgram(const ExpressionHandle& handle) {
  if (handle.generation != compiledGeneration) return nullptr;
  CompiledExpression* c = handle.expr;
  return c->resolvedMoves == valueStorageMoves && DepthAllows(*c) ? c : nullptr;
}
// Runs a compiled text; false, with nothing changed, when the reference path must decide.
inline bool RunCompiled(CompiledExpression& c, double& value) {
  if (c.resolvedMoves != valueStorageMoves && !ResolveCompiled(c)) return false;
  return DepthAllows(c) && RunResolved(c, value);
}
// Sums over the points from points.next on by the compiled text: true when all
// are summed or the run is to stop; false when the program declines a point
// (points.next, polled) or cannot start.
bool RunCompiledSum(CompiledExpression& expr, PointSum& points);
// EvaluateKept for everything but a handle that is valid and compiled.
void EvaluateKeptSlow(std::string_view text, ExpressionHandle& handle, double& value);

// Evaluate of text, which must be the same text at every call with the same handle.
inline void EvaluateKept(std::string_view text, ExpressionHandle& handle, double& value) {
  if (handle.generation == compiledGeneration && RunCompiled(*handle.expr, value)) return;
  EvaluateKeptSlow(text, handle, value);
}

// SetEvaluationBudget and EvaluationsCounted: test_hooks.h.

// The switch of the fast paths, SetFastPaths, is in test_hooks.h.
