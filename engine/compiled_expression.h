// The compiled form of an expression text: a postfix program that performs
// the same arithmetic in the same order as the reference parser.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/variable_store.h"

// Every step of a program: its name and what it does to the stack's depth.
// One row per step; the enum, the step table of RunCompiled and the
// compiler's depth count are made from this list.
#define QV_OPS(X)                                                                \
  X(Const, +1) X(Var, +1) X(Index1, 0) X(Index2, -1) X(Poly, 0) X(DPoly, 0)      \
  X(Func1, 0) X(Func2, -1)                                                       \
  X(Neg, 0) X(Add, -1) X(Sub, -1) X(Mul, -1) X(Div, -1) X(Pow, -1)               \
  X(And, -1) X(Or, -1) X(Eq, -1) X(Ne, -1) X(Lt, -1) X(Le, -1) X(Gt, -1) X(Ge, -1) \
  /* The four arithmetic operators with a variable or a constant as the right  \
     operand (made from Var or Const and the operator: Var's +1 stands). */    \
  X(AddV, 0) X(SubV, 0) X(MulV, 0) X(DivV, 0) X(AddK, 0) X(SubK, 0) X(MulK, 0) X(DivK, 0) \
  /* Comparisons with a constant as the right operand. */                      \
  X(EqK, 0) X(NeK, 0) X(LtK, 0) X(LeK, 0) X(GtK, 0) X(GeK, 0)                 \
  /* A vector's element indexed by a variable (made from Var and Index1; the  \
     vector's slot in the low 16 bits of arg, the index's above). */           \
  X(Index1V, +1)                                                               \
  /* A variable and an operator with a constant as the right operand (made    \
     from Var and the K operator: the variable's value, then the constant). */ \
  X(VarAddK, +1) X(VarSubK, +1) X(VarMulK, +1) X(VarDivK, +1)                 \
  X(VarEqK, +1) X(VarNeK, +1) X(VarLtK, +1) X(VarLeK, +1) X(VarGtK, +1) X(VarGeK, +1) \
  /* Functions computed in place, exactly as their table row computes them. */ \
  X(Abs, 0) X(Sqrt, 0) X(Sqr, 0) X(Sin, 0) X(Cos, 0) X(Ln, 0) X(Exp, 0) X(Floor, 0) \
  X(End, 0) /* the value is the top of the stack */

enum class Op : unsigned char {
#define QV_OP_NAME(name, effect) name,
  QV_OPS(QV_OP_NAME)
#undef QV_OP_NAME
};

// The fused forms stand in the order of the operators they are made from.
static_assert(static_cast<int>(Op::DivV) - static_cast<int>(Op::AddV) ==
                  static_cast<int>(Op::Div) - static_cast<int>(Op::Add) &&
              static_cast<int>(Op::DivK) - static_cast<int>(Op::AddK) ==
                  static_cast<int>(Op::Div) - static_cast<int>(Op::Add) &&
              static_cast<int>(Op::Sub) == static_cast<int>(Op::Add) + 1 &&
              static_cast<int>(Op::Mul) == static_cast<int>(Op::Add) + 2 &&
              static_cast<int>(Op::GeK) - static_cast<int>(Op::EqK) ==
                  static_cast<int>(Op::Ge) - static_cast<int>(Op::Eq) &&
              static_cast<int>(Op::VarDivK) - static_cast<int>(Op::VarAddK) ==
                  static_cast<int>(Op::DivK) - static_cast<int>(Op::AddK) &&
              static_cast<int>(Op::VarEqK) == static_cast<int>(Op::VarDivK) + 1 &&
              static_cast<int>(Op::VarGeK) - static_cast<int>(Op::VarEqK) ==
                  static_cast<int>(Op::GeK) - static_cast<int>(Op::EqK));

struct Instr {
  Op op;
  int arg;  // variable slot or function index
  union {
    double k;             // constant
    const double* first;  // Var and the V operators: the variable's first value, once resolved
  };
  double operand = 0;  // the constant of a Var...K step
  const void* go = nullptr;  // the address of its code, set at the first run (see runProgram)
};

// A step of a program as a sum over points runs it (see RunCompiledSum): the
// address of its code in place of the operator, and for a vector indexed by
// the point number, the vector's values and the distance between its rows.
struct PointStep {
  const void* go;
  int arg;
  union {
    double k;
    const double* first;
  };
  long stride;
  double operand;
};

inline constexpr unsigned long kNotResolved = ~0UL;
// The variables one text may name in a compiled program (Index1V keeps two slots in one arg).
inline constexpr int kMaxCompiledSlots = 1 << 15;
// Programs needing a deeper stack take the reference path.
inline constexpr int kMaxCompiledStack = 64;

struct PointSum;

struct CompiledExpression {
  // What a run reads comes first, in one cache line.
  // The interpreter of this program without points: the leaf one (no step
  // calls a library function) or the full one.
  bool (*run)(CompiledExpression& c, double& value) = nullptr;
  // The records found for names, all of them, while resolvedMoves is the
  // count of value moves (clearing the variables counts as one): records and
  // the values the Var steps point at stay where they are until then.
  unsigned long resolvedMoves = kNotResolved;
  std::vector<Instr> code;
  std::vector<VarStruct*> vars;
  int maxDepth = 0;  // deepest factor nesting, checked against the overall limit
  bool fast = false;
  unsigned holders = 0;   // the cache and the handles that hold this (HoldCompiled)
  PointSum* points = nullptr;  // the sum RunCompiledSum is running
  std::vector<std::string> names;  // the variables the text names, by slot
  std::vector<PointStep> pointCode;  // code made for the points of the latest sum
  int maxStack = 0;
  std::string source;     // the text this was compiled from
  std::string_view text;  // source, as the cache's key
};

// Finds the record and the values of every name of c for the present
// valueStorageMoves; false when c may not run or a name has no variable.
bool ResolveCompiled(CompiledExpression& c);
// Runs c, resolved for the present valueStorageMoves; false, with nothing
// changed (value is written only on success), when the reference path must
// decide. A leaf program (no library calls) has an interpreter of its own.
inline bool RunResolved(CompiledExpression& c, double& value) {
  return c.run(c, value);
}

// Compiles text[0 .. len) (NUL at text[len]) into out; out.fast tells whether
// the program may run. A text whose parse could raise an error, or that has
// side effects (call(, random), is left to the reference path.
void CompileExpression(const char* text, int len, CompiledExpression& out);
