// The fast path of the evaluator: the compiler from an expression text to a
// postfix program, and the loop that runs one. A program is compiled only for
// texts without side effects (no call(, no random) whose parse cannot fail; at
// run time any unknown name, index out of range or function error abandons it
// before anything is changed, and the reference path then evaluates the text
// and raises the errors exactly as it always does. The programs are kept by
// text in evaluator.cpp.
#include "engine/compiled_expression.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/evaluator_internal.h"
#include "engine/expression_scanner.h"
#include "engine/functions.h"
#include "engine/limits.h"
#include "engine/run_control.h"
#include "engine/run_state.h"
#include "engine/variable_store.h"

namespace {

// How each step changes the depth of the stack.
constexpr int kStackEffect[] = {
#define QV_OP_EFFECT(name, effect) effect,
    QV_OPS(QV_OP_EFFECT)
#undef QV_OP_EFFECT
};

// Compiler: the grammar of the reference parser, emitting instead of computing.
// Any construct that could raise an error while parsing, or that has side
// effects, makes the text reference-only.
class Compiler {
 public:
  Compiler(const char* text, int len, CompiledExpression& out) : m_s(StartScan(text, len)), m_out(out) {}

  bool compile() {
    bexpression();
    if (m_s.ch != '\0') m_ok = false;
    m_out.code.push_back({Op::End, 0, {0}});
    return m_ok && m_out.maxStack <= kMaxCompiledStack;
  }

 private:
  void emit(Op op, int arg = 0, double k = 0) {
    // A right operand that is a single variable or constant joins its operator
    // (the same arithmetic in the same order, one step fewer).
    if ((op == Op::Add || op == Op::Sub || op == Op::Mul || op == Op::Div) && !m_out.code.empty()) {
      Instr& last = m_out.code.back();
      int n = static_cast<int>(op) - static_cast<int>(Op::Add);
      if (last.op == Op::Var || last.op == Op::Const) {
        Op base = last.op == Op::Var ? Op::AddV : Op::AddK;
        last.op = static_cast<Op>(static_cast<int>(base) + n);
        m_stack += kStackEffect[static_cast<int>(op)];
        if (base == Op::AddK) joinVariable();
        return;
      }
    }
    if (op >= Op::Eq && op <= Op::Ge && !m_out.code.empty() && m_out.code.back().op == Op::Const) {
      Instr& last = m_out.code.back();
      last.op = static_cast<Op>(static_cast<int>(Op::EqK) + (static_cast<int>(op) - static_cast<int>(Op::Eq)));
      m_stack += kStackEffect[static_cast<int>(op)];
      joinVariable();
      return;
    }
    if (op == Op::Index1 && !m_out.code.empty() && m_out.code.back().op == Op::Var) {
      Instr& last = m_out.code.back();
      last.op = Op::Index1V;
      last.arg = arg | (last.arg << 16);
      m_stack += kStackEffect[static_cast<int>(op)];
      return;
    }
    if (op == Op::Func1) {
      switch (arg) {
        case kFnAbs: case kFnFabs: op = Op::Abs; break;
        case kFnSqrt: op = Op::Sqrt; break;
        case kFnSqr: op = Op::Sqr; break;
        case kFnSin: op = Op::Sin; break;
        case kFnCos: op = Op::Cos; break;
        case kFnLn: case kFnLog: op = Op::Ln; break;
        case kFnExp: op = Op::Exp; break;
        case kFnInt: op = Op::Floor; break;
        default: break;
      }
    }
    m_out.code.push_back({op, arg, {k}});
    m_stack += kStackEffect[static_cast<int>(op)];
    if (m_stack > m_out.maxStack) m_out.maxStack = m_stack;
  }

  // A K step (a constant right operand) right after a variable: one step
  // that pushes the variable's value combined with the constant, the same
  // operation on the same operands.
  void joinVariable() {
    const std::size_t size = m_out.code.size();
    if (size < 2 || m_out.code[size - 2].op != Op::Var) return;
    const Instr made = m_out.code[size - 1];
    Instr& variable = m_out.code[size - 2];
    variable.op = static_cast<Op>(static_cast<int>(Op::VarAddK) +
                                  (static_cast<int>(made.op) - static_cast<int>(Op::AddK)));
    variable.operand = made.k;
    m_out.code.pop_back();
  }

  int slot(const std::string& name) {
    for (std::size_t i = 0; i < m_out.names.size(); i++)
      if (m_out.names[i] == name) return static_cast<int>(i);
    if (m_out.names.size() >= static_cast<std::size_t>(kMaxCompiledSlots)) m_ok = false;
    m_out.names.push_back(name);
    m_out.vars.push_back(nullptr);
    return static_cast<int>(m_out.names.size() - 1);
  }

  void bexpression() {
    std::vector<Op> chain;
    expression();
    for (;;) {
      bool isAnd = m_s.ch == 'a' && m_s.raw(1) == 'n' && m_s.raw(2) == 'd';
      bool isOr = (m_s.ch == 'o' && m_s.raw(1) == 'r') || (m_s.ch == '|' && m_s.raw(1) == '|');
      bool isAmp = m_s.ch == '&' && m_s.raw(1) == '&';
      if (isAnd || isOr || isAmp) {
        for (int i = isAnd ? 3 : 2; i > 0; i--) NextCh(m_s);
        chain.push_back(isOr ? Op::Or : Op::And);
        expression();
        continue;
      }
      if (m_s.ch == '>' || m_s.ch == '<' || m_s.ch == '=' || m_s.ch == '!') {
        char op = m_s.ch;
        NextCh(m_s);
        if (m_s.ch == '=') {
          NextCh(m_s);
          if (op == '>') op = 'G';
          else if (op == '<') op = 'L';
        }
        if (m_s.ch == '>') {
          NextCh(m_s);
          op = '!';
        }
        expression();
        switch (op) {
          case '=': emit(Op::Eq); break;
          case '!': emit(Op::Ne); break;
          case '<': emit(Op::Lt); break;
          case 'L': emit(Op::Le); break;
          case '>': emit(Op::Gt); break;
          default: emit(Op::Ge); break;
        }
      }
      break;
    }
    // and/or chain to the right: the last operator applies first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) emit(*it);
  }

  void expression() {
    simpleExpression();
    while (m_s.ch == '+' || m_s.ch == '-') {
      Op op = m_s.ch == '+' ? Op::Add : Op::Sub;
      NextCh(m_s);
      simpleExpression();
      emit(op);
    }
  }

  void simpleExpression() {
    term();
    while (m_s.ch == '*' || m_s.ch == '/') {
      Op op = m_s.ch == '*' ? Op::Mul : Op::Div;
      NextCh(m_s);
      term();
      emit(op);
    }
  }

  void term() {
    signedFactor();
    while (m_s.ch == '^') {
      NextCh(m_s);
      signedFactor();
      emit(Op::Pow);
    }
  }

  void signedFactor() {
    if (m_s.ch == '-') {
      NextCh(m_s);
      factor();
      emit(Op::Neg);
      return;
    }
    factor();
  }

  void factor() {
    if (!m_ok) return;
    struct Depth {
      int& d;
      explicit Depth(int& x) : d(++x) {}
      ~Depth() { --d; }
    } depth(m_depth);
    if (m_depth > m_out.maxDepth) m_out.maxDepth = m_depth;
    if (m_depth > kMaxExprNesting) {
      m_ok = false;
      return;
    }
    if (isnum(m_s.ch) || m_s.ch == '.') {
      emit(Op::Const, 0, ScanNumber(m_s));
      return;
    }
    if (m_s.ch == '(') {
      NextCh(m_s);
      bexpression();
      if (m_s.ch == ')')
        NextCh(m_s);
      else
        m_ok = false;
      return;
    }
    if (m_s.ch == '\0') {
      m_ok = false;
      return;
    }
    int f = matchFunction(m_s);
    if (f >= 0) {
      if (!(kFunctions[f].flags & Repeatable)) {  // random advances the generator
        m_ok = false;
        return;
      }
      for (std::size_t i = std::strlen(Standardfunctionnames[f]); i > 0; i--) NextCh(m_s);
      if (!IsTwoArgumentFunction(f)) {
        factor();
        emit(Op::Func1, f);
        return;
      }
      NextCh(m_s);
      expression();
      NextCh(m_s);
      expression();
      NextCh(m_s);
      emit(Op::Func2, f);
      return;
    }
    const char* at = m_s.text + m_s.pos;
    bool poly = std::strncmp(at, "poly(", 5) == 0;
    bool dpoly = std::strncmp(at, "dpoly(", 6) == 0;
    if (std::strncmp(at, "call(", 5) == 0) {  // runs a subroutine: side effects
      m_ok = false;
      return;
    }
    if (poly || dpoly) {
      for (int i = poly ? 5 : 6; i > 0; i--) NextCh(m_s);
      int v = slot(operandName(m_s));
      NextCh(m_s);
      expression();
      NextCh(m_s);
      emit(poly ? Op::Poly : Op::DPoly, v);
      return;
    }
    if (m_s.ch >= 'a' && m_s.ch <= 'z') {
      int v = slot(variableName(m_s));
      if (m_s.ch != '[') {
        emit(Op::Var, v);
        return;
      }
      NextCh(m_s);
      expression();
      if (m_s.ch != ']') {
        m_ok = false;
        return;
      }
      NextCh(m_s);
      if (m_s.ch == '[') {
        NextCh(m_s);
        expression();
        if (m_s.ch != ']') {
          m_ok = false;
          return;
        }
        NextCh(m_s);
        emit(Op::Index2, v);
        return;
      }
      emit(Op::Index1, v);
      return;
    }
    m_ok = false;
  }

  Scanner m_s;
  CompiledExpression& m_out;
  bool m_ok = true;
  int m_depth = 0;
  int m_stack = 0;
};

// std::floor without the library call: the same value for every double (NaN,
// infinities and numbers of 2^52 and more are already whole; a whole result
// has the sign of x, zero too).
inline double floorOf(double x) {
  if (!(std::fabs(x) < 4503599627370496.0)) return x;
  double t = static_cast<double>(static_cast<long long>(x));
  return std::copysign(t > x ? t - 1 : t, x);
}

// An index as the reference path takes it (floored, then range-checked); 0
// when out of range. The floor is from 1 to limit exactly when x is from 1 to
// below limit + 1 (NaN is neither), and there it is x truncated.
inline long indexIn(double x, unsigned limit) {
  return (x >= 1 && x < static_cast<double>(limit) + 1) ? static_cast<long>(x) : 0;
}

// The distance between the rows a step reads (only the steps made for the points have one).
inline long strideOf(const PointStep& step) { return step.stride; }
inline long strideOf(const Instr&) { return 1; }

// The steps that call a library function. A program with none of them is a
// leaf: its interpreter calls nothing, so it saves no registers on entry.
constexpr bool callsOut(Op op) {
  switch (op) {
    case Op::Func1: case Op::Func2: case Op::Sqrt: case Op::Sin: case Op::Cos: case Op::Ln:
    case Op::Exp: case Op::Pow:
      return true;
    default:
      return false;
  }
}

// Each step jumps straight to the next one's code, whose address it keeps;
// the top of the stack is kept in `top`, the values under it in st[0 .. sp).
// Without kPoints the steps are c.code's, given their addresses at the first
// run. With kPoints they are c.pointCode's, made from c.code for the sum (see
// below); End sums the square and starts the program again at the next point.
// The point and the sum are kept in locals and written back to *points on
// every way out. With kLeaf no step calls a library function.
template <bool kPoints, bool kLeaf = false>
bool runProgram(CompiledExpression& c, double& value) {
  PointSum* const points = kPoints ? c.points : nullptr;
  static void* const kStep[] = {
#define QV_OP_LABEL(name, effect) &&name,
      QV_OPS(QV_OP_LABEL)
#undef QV_OP_LABEL
  };
  static_assert(sizeof kStep / sizeof kStep[0] == static_cast<std::size_t>(Op::End) + 1);
  // The first step of a program pushes nothing: there is nothing under its
  // value. A step that pushes has a second entry after its push.
  static const void* const kFirst[][2] = {
      {&&Const, &&ConstFirst},     {&&Var, &&VarFirst},         {&&Index1V, &&Index1VFirst},
      {&&VarAddK, &&VarAddKFirst}, {&&VarSubK, &&VarSubKFirst}, {&&VarMulK, &&VarMulKFirst},
      {&&VarDivK, &&VarDivKFirst}, {&&VarEqK, &&VarEqKFirst},   {&&VarNeK, &&VarNeKFirst},
      {&&VarLtK, &&VarLtKFirst},   {&&VarLeK, &&VarLeKFirst},   {&&VarGtK, &&VarGtKFirst},
      {&&VarGeK, &&VarGeKFirst},   {&&Row, &&RowFirst},         {&&RowStride, &&RowStrideFirst},
      {&&VarNeg, &&VarNegFirst},
  };
  auto firstOf = [](const void* go) {
    for (const auto& entry : kFirst)
      if (entry[0] == go) return entry[1];
    return go;
  };
  using Step = std::conditional_t<kPoints, PointStep, Instr>;
  const Step* code;
  long n = 0, last = 0;
  double total = 0;
  double* index = nullptr;
  if constexpr (kPoints) {
    if (!points->polled) {
      // A pure program changes nothing, so the records and values found stay
      // where they are from point to point.
      if (points->next > points->last) return true;
      if (PollRun()) {
        points->stopped = true;
        return true;
      }
      *points->index = static_cast<double>(points->next);
      points->polled = true;
    }
    n = points->next;
    last = points->last;
    total = points->sum;
    index = points->index;
    // The steps for the points. Nothing moves during the sum and the index
    // holds the point n whenever a step runs, so a vector indexed by the
    // index variable whose rows cover the points left has row n read with no
    // check (indexIn gives n). Each step made here does the operations of
    // the steps it stands for, on the same operands in the same order: a row
    // read with the operator after it that takes it as the right operand, a
    // variable with its negation, an operator of the stack with End. Their
    // labels are taken here alone, so without kPoints none of their code is
    // kept.
    static void* const kRowOp[] = {&&RowAdd, &&RowSub, &&RowMul, &&RowDiv};
    static void* const kOpEnd[] = {&&AddEnd, &&SubEnd, &&MulEnd, &&DivEnd};
    std::vector<PointStep>& steps = c.pointCode;
    const std::size_t size = c.code.size();
    if (steps.size() < size) steps.resize(size);
    std::size_t m = 0;
    for (std::size_t j = 0; j < size; j++) {
      const Instr& in = c.code[j];
      PointStep& out = steps[m++];
      out.go = kStep[static_cast<int>(in.op)];
      out.arg = in.arg;
      std::memcpy(&out.k, &in.k, sizeof out.k);
      out.operand = in.operand;
      out.stride = 0;
      const Op after = j + 1 < size ? c.code[j + 1].op : Op::End;
      if (in.op == Op::Index1V && in.first == index) {
        const VarStruct* v = c.vars[static_cast<std::size_t>(in.arg & 0xffff)];
        if (v->csize >= 1 && n >= 1 && n <= last && last <= static_cast<long>(v->rsize)) {
          out.first = v->val.data();
          out.stride = v->csize;
          if (v->csize != 1) {
            out.go = &&RowStride;
          } else if (after >= Op::Add && after <= Op::Div) {
            out.go = kRowOp[static_cast<int>(after) - static_cast<int>(Op::Add)];
            j++;
          } else {
            out.go = &&Row;
          }
        }
      } else if (in.op == Op::Var && after == Op::Neg) {
        out.go = &&VarNeg;
        j++;
      } else if (in.op >= Op::Add && in.op <= Op::Div && after == Op::End) {
        out.go = kOpEnd[static_cast<int>(in.op) - static_cast<int>(Op::Add)];
        j++;
      }
    }
    steps[0].go = firstOf(steps[0].go);
    code = steps.data();
  } else {
    // Each step keeps the address of its code in this interpreter (a
    // program is always run by the same one: c.run).
    if (!c.code[0].go) [[unlikely]] {
      for (Instr& in : c.code) in.go = kStep[static_cast<int>(in.op)];
      c.code[0].go = firstOf(c.code[0].go);
    }
    code = c.code.data();
  }
  double st[kMaxCompiledStack];
  VarStruct* const* vars = c.vars.data();
  const Step* pc = code;
  double* sp = st;
  double top = 0;
#define QV_NEXT goto*(++pc)->go
// A step that calls a library function never runs in the leaf interpreter.
#define QV_CALLS_OUT \
  if constexpr (kLeaf) __builtin_unreachable()
  goto* pc->go;
Const:
  *sp++ = top;
ConstFirst:
  top = pc->k;
  QV_NEXT;
Var:
  *sp++ = top;
VarFirst:
  top = *pc->first;
  QV_NEXT;
Index1: {
  const VarStruct* v = vars[pc->arg];
  long r = indexIn(top, v->rsize);
  if (r == 0 || v->csize < 1) goto decline;
  top = v->val[static_cast<std::size_t>((r - 1) * v->csize)];
  QV_NEXT;
}
Index1V:
  *sp++ = top;
Index1VFirst: {
  const VarStruct* v = vars[pc->arg & 0xffff];
  long r = indexIn(*pc->first, v->rsize);
  if (r == 0 || v->csize < 1) goto decline;
  top = v->val[static_cast<std::size_t>((r - 1) * v->csize)];
  QV_NEXT;
}
Index2: {
  const VarStruct* v = vars[pc->arg];
  long k = indexIn(top, v->csize);
  long r = indexIn(*--sp, v->rsize);
  if (r == 0 || k == 0) goto decline;
  top = v->val[static_cast<std::size_t>((r - 1) * v->csize + (k - 1))];
  QV_NEXT;
}
Poly: {
  const VarStruct* v = vars[pc->arg];
  double x = top, sum = 0;
  for (unsigned k = v->rsize; k >= 1; k--) sum = v->val[k - 1] + sum * x;
  top = sum;
  QV_NEXT;
}
DPoly: {
  const VarStruct* v = vars[pc->arg];
  double x = top, sum = 0;
  for (unsigned k = v->rsize; k >= 2; k--) sum = v->val[k - 1] * (k - 1) + sum * x;
  top = sum;
  QV_NEXT;
}
Func1:
  QV_CALLS_OUT;
  top = CallFunction(pc->arg, top, 0);
  QV_NEXT;
Func2: {
  QV_CALLS_OUT;
  double b = top;
  double a = *--sp;
  if (kFunctions[pc->arg].flags & MayRaise) {
    ErrorState before = SaveErrorState();
    double r = CallFunction(pc->arg, a, b);
    if (errnum != before.num || errline != before.line || errpos != before.pos) {
      RestoreErrorState(before);
      goto decline;
    }
    top = r;
  } else {
    top = CallFunction(pc->arg, a, b);
  }
  QV_NEXT;
}
Abs: top = std::fabs(top); QV_NEXT;
Sqrt: QV_CALLS_OUT; top = std::sqrt(top); QV_NEXT;
Sqr: top = top * top; QV_NEXT;
Sin: QV_CALLS_OUT; top = std::sin(top); QV_NEXT;
Cos: QV_CALLS_OUT; top = std::cos(top); QV_NEXT;
Ln: QV_CALLS_OUT; top = std::log(top); QV_NEXT;
Exp: QV_CALLS_OUT; top = std::exp(top); QV_NEXT;
Floor: top = floorOf(top); QV_NEXT;
Neg: top = -top; QV_NEXT;
AddV: top = top + *pc->first; QV_NEXT;
SubV: top = top - *pc->first; QV_NEXT;
MulV: top = top * *pc->first; QV_NEXT;
DivV: top = top / *pc->first; QV_NEXT;
AddK: top = top + pc->k; QV_NEXT;
SubK: top = top - pc->k; QV_NEXT;
MulK: top = top * pc->k; QV_NEXT;
DivK: top = top / pc->k; QV_NEXT;
VarAddK: *sp++ = top; VarAddKFirst: top = *pc->first + pc->operand; QV_NEXT;
VarSubK: *sp++ = top; VarSubKFirst: top = *pc->first - pc->operand; QV_NEXT;
VarMulK: *sp++ = top; VarMulKFirst: top = *pc->first * pc->operand; QV_NEXT;
VarDivK: *sp++ = top; VarDivKFirst: top = *pc->first / pc->operand; QV_NEXT;
VarEqK: *sp++ = top; VarEqKFirst: top = *pc->first == pc->operand ? 1 : 0; QV_NEXT;
VarNeK: *sp++ = top; VarNeKFirst: top = *pc->first != pc->operand ? 1 : 0; QV_NEXT;
VarLtK: *sp++ = top; VarLtKFirst: top = *pc->first < pc->operand ? 1 : 0; QV_NEXT;
VarLeK: *sp++ = top; VarLeKFirst: top = *pc->first <= pc->operand ? 1 : 0; QV_NEXT;
VarGtK: *sp++ = top; VarGtKFirst: top = *pc->first > pc->operand ? 1 : 0; QV_NEXT;
VarGeK: *sp++ = top; VarGeKFirst: top = *pc->first >= pc->operand ? 1 : 0; QV_NEXT;
EqK: top = top == pc->k ? 1 : 0; QV_NEXT;
NeK: top = top != pc->k ? 1 : 0; QV_NEXT;
LtK: top = top < pc->k ? 1 : 0; QV_NEXT;
LeK: top = top <= pc->k ? 1 : 0; QV_NEXT;
GtK: top = top > pc->k ? 1 : 0; QV_NEXT;
GeK: top = top >= pc->k ? 1 : 0; QV_NEXT;
Add: top = *--sp + top; QV_NEXT;
Sub: top = *--sp - top; QV_NEXT;
Mul: top = *--sp * top; QV_NEXT;
Div: top = *--sp / top; QV_NEXT;
Pow: QV_CALLS_OUT; top = std::pow(*--sp, top); QV_NEXT;
And: { double a = *--sp; top = (a != 0 && top != 0) ? 1 : 0; QV_NEXT; }
Or: { double a = *--sp; top = (a != 0 || top != 0) ? 1 : 0; QV_NEXT; }
Eq: top = *--sp == top ? 1 : 0; QV_NEXT;
Ne: top = *--sp != top ? 1 : 0; QV_NEXT;
Lt: top = *--sp < top ? 1 : 0; QV_NEXT;
Le: top = *--sp <= top ? 1 : 0; QV_NEXT;
Gt: top = *--sp > top ? 1 : 0; QV_NEXT;
Ge: top = *--sp >= top ? 1 : 0; QV_NEXT;
End:
  if constexpr (!kPoints) {
    value = top;
    return true;
  } else {
    total += top * top;
    if (++n > last) {
      points->next = n;
      points->sum = total;
      points->polled = false;
      return true;
    }
    if (PollRun()) {
      points->next = n;
      points->sum = total;
      points->polled = false;
      points->stopped = true;
      return true;
    }
    *index = static_cast<double>(n);
    pc = code;
    sp = st;
    goto* pc->go;
  }
  // The steps made for the points alone (their labels unused without
  // kPoints): row n of a vector, of a block of stride columns, and a vector's
  // row n as the right operand of an operator; a variable negated.
Row: __attribute__((unused));
  *sp++ = top;
RowFirst: __attribute__((unused));
  top = pc->first[n - 1];
  QV_NEXT;
RowStride: __attribute__((unused));
  *sp++ = top;
RowStrideFirst: __attribute__((unused));
  top = pc->first[(n - 1) * strideOf(*pc)];
  QV_NEXT;
RowAdd: __attribute__((unused)); top = top + pc->first[n - 1]; QV_NEXT;
RowSub: __attribute__((unused)); top = top - pc->first[n - 1]; QV_NEXT;
RowMul: __attribute__((unused)); top = top * pc->first[n - 1]; QV_NEXT;
RowDiv: __attribute__((unused)); top = top / pc->first[n - 1]; QV_NEXT;
  // An operator of the stack that ends the program, joined to End (which
  // starts the stack again, so sp is left as it is).
AddEnd: __attribute__((unused)); top = sp[-1] + top; goto End;
SubEnd: __attribute__((unused)); top = sp[-1] - top; goto End;
MulEnd: __attribute__((unused)); top = sp[-1] * top; goto End;
DivEnd: __attribute__((unused)); top = sp[-1] / top; goto End;
VarNeg: __attribute__((unused));
  *sp++ = top;
VarNegFirst: __attribute__((unused));
  top = -*pc->first;
  QV_NEXT;
#undef QV_NEXT
#undef QV_CALLS_OUT
decline:
  if constexpr (kPoints) {
    points->next = n;
    points->sum = total;
    points->polled = true;
  }
  return false;
}

}  // namespace

// Finds every variable the text names; false when one does not exist. The
// program is pure, so finding them all first is the same as finding each
// where it is read.
bool ResolveCompiled(CompiledExpression& c) {
  if (!c.fast) return false;
  if (c.resolvedMoves == valueStorageMoves) return true;
  c.resolvedMoves = kNotResolved;
  for (std::size_t i = 0; i < c.names.size(); i++)
    if (!(c.vars[i] = LookupVar(c.names[i]))) return false;
  for (Instr& in : c.code) {
    switch (in.op) {
      case Op::Var: case Op::AddV: case Op::SubV: case Op::MulV: case Op::DivV:
      case Op::VarAddK: case Op::VarSubK: case Op::VarMulK: case Op::VarDivK:
      case Op::VarEqK: case Op::VarNeK: case Op::VarLtK: case Op::VarLeK: case Op::VarGtK:
      case Op::VarGeK:
        in.first = c.vars[static_cast<std::size_t>(in.arg)]->val.data();
        break;
      case Op::Index1V:
        in.first = c.vars[static_cast<std::size_t>(in.arg >> 16)]->val.data();
        break;
      default: break;
    }
  }
  c.resolvedMoves = valueStorageMoves;
  return true;
}

bool RunCompiledSum(CompiledExpression& c, PointSum& points) {
  if (!ResolveCompiled(c) || !DepthAllows(c)) return false;
  double unused = 0;
  c.points = &points;
  return runProgram<true>(c, unused);
}

void CompileExpression(const char* text, int len, CompiledExpression& out) {
  Compiler compiler(text, len, out);
  out.resolvedMoves = kNotResolved;
  // A program nested deeper than any evaluation may go is never run: the
  // reference path reports the nesting.
  out.fast = compiler.compile() && out.maxDepth <= kMaxTotalFactorNesting;
  bool leaf = true;
  for (const Instr& in : out.code)
    if (callsOut(in.op)) leaf = false;
  out.run = leaf ? runProgram<false, true> : runProgram<false>;
}
