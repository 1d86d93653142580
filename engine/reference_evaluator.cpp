// Expression evaluator, the reference path: recursive descent over the text,
// computing as it goes.
//
// bexpression      -> Expression { ("and" | "or" | "||" | "&&") Expression } [ compare Expression ]
//                     (and/or chain to the right; a comparison ends the level)
// Expression       -> SimpleExpression { ("+" | "-") SimpleExpression }
// SimpleExpression -> Term { ("*" | "/") Term }
// Term             -> SignedFactor { "^" SignedFactor }   powers associate to the left: 2^3^2 is 64
// SignedFactor     -> "-" Factor | Factor                 unary minus binds tighter: -2^2 is 4
// Factor           -> number | "(" bexpression ")" | function | "poly(" | "call(" | "dpoly(" | name
#include "engine/evaluator_internal.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/errors.h"
#include "engine/expression_scanner.h"
#include "engine/functions.h"
#include "engine/limits.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/variable_store.h"

int totalFactorDepth = 0;

namespace {

double bexpression(Scanner& s);
double Expression(Scanner& s);
double Factor(Scanner& s);

// poly(P, x) and dpoly(P, x): Horner's rule over the first rsize values.
double polyFactor(Scanner& s, int skip, bool derivative) {
  for (int i = 0; i < skip; i++) NextCh(s);
  std::string name = operandName(s);
  NextCh(s);
  double x = Expression(s);
  double sum = 0;
  VarStruct* v = LookupVar(name);
  if (!v) {
    s.error(kErrUnknownVariable);
  } else if (derivative) {
    for (unsigned k = v->rsize; k >= 2; k--) sum = v->val[k - 1] * (k - 1) + sum * x;
  } else {
    for (unsigned k = v->rsize; k >= 1; k--) sum = v->val[k - 1] + sum * x;
  }
  NextCh(s);
  return sum;
}

double callFactor(Scanner& s) {
  for (int i = 0; i < 5; i++) NextCh(s);
  std::string label = operandName(s);
  NextCh(s);
  RunExpressionSubroutine(label.c_str());
  double v = Expression(s);
  NextCh(s);
  return v;
}

double nameFactor(Scanner& s) {
  int start = s.pos;
  std::string name = variableName(s);
  if (s.ch == '[') {
    NextCh(s);
    double row = Expression(s);
    double col = 1;
    if (s.ch != ']')
      s.error(kErrMissingBracket);
    else
      NextCh(s);
    if (s.ch == '[') {
      NextCh(s);
      col = Expression(s);
      if (s.ch == ']')
        NextCh(s);
      else
        s.error(kErrMissingBracket);
    }
    // Past a nesting limit only error 40 stands, not an index error.
    if (s.aborted) return 0;
    VarStruct* v = LookupVar(name);
    if (!v) {
      s.error(kErrUnknownVariable);
      return 0;
    }
    return GetMat(v, TruncIndex(std::floor(row)), TruncIndex(std::floor(col)));
  }
  double value = 0;
  if (GetSimpleVar(name, value)) return value;
  // Not a variable: back to the start of the name, which then cannot start a factor.
  s.pos = start;
  s.ch = s.text[start];
  s.error(kErrSyntax);
  return 0;
}

struct DepthGuard {
  Scanner& s;
  bool ok;
  explicit DepthGuard(Scanner& sc) : s(sc) {
    ++s.depth;
    ++totalFactorDepth;
    ok = !s.aborted && s.depth <= kMaxExprNesting && totalFactorDepth <= kMaxTotalFactorNesting;
    if (!ok && !s.aborted) {
      s.error(kErrExprNesting);
      s.aborted = true;
      s.pos = s.len + 1;
      s.ch = '\0';
    }
  }
  ~DepthGuard() {
    --s.depth;
    --totalFactorDepth;
  }
};

double Factor(Scanner& s) {
  DepthGuard guard(s);
  if (!guard.ok) return 0;
  if (isnum(s.ch) || s.ch == '.') return ScanNumber(s);
  if (s.ch == '(') {
    NextCh(s);
    double v = bexpression(s);
    if (s.ch == ')')
      NextCh(s);
    else
      s.error(kErrMissingParen);
    return v;
  }
  if (s.ch == '\0') {
    s.error(kErrSyntax);
    return 0;
  }
  int f = matchFunction(s);
  if (f >= 0) {
    for (std::size_t i = std::strlen(Standardfunctionnames[f]); i > 0; i--) NextCh(s);
    // Past a nesting limit only error 40 stands: no function raises its own.
    if (!IsTwoArgumentFunction(f)) {
      double x = Factor(s);
      return s.aborted ? 0 : CallFunction(f, x, 0);
    }
    NextCh(s);  // over "(", not tested
    double a = Expression(s);
    NextCh(s);  // over ","
    double b = Expression(s);
    NextCh(s);  // over ")"
    return s.aborted ? 0 : CallFunction(f, a, b);
  }
  const char* at = s.text + s.pos;
  if (std::strncmp(at, "poly(", 5) == 0) return polyFactor(s, 5, false);
  if (std::strncmp(at, "call(", 5) == 0) return callFactor(s);
  if (std::strncmp(at, "dpoly(", 6) == 0) return polyFactor(s, 6, true);
  if (s.ch >= 'a' && s.ch <= 'z') return nameFactor(s);
  s.error(kErrSyntax);
  return 0;
}

double SignedFactor(Scanner& s) {
  if (s.ch == '-') {
    NextCh(s);
    return -Factor(s);
  }
  return Factor(s);
}

double Term(Scanner& s) {
  double f = SignedFactor(s);
  while (s.ch == '^') {
    NextCh(s);
    f = std::pow(f, SignedFactor(s));
  }
  return f;
}

double SimpleExpression(Scanner& s) {
  double t = Term(s);
  while (s.ch == '*' || s.ch == '/') {
    char op = s.ch;
    NextCh(s);
    double u = Term(s);
    t = op == '*' ? t * u : t / u;
  }
  return t;
}

double Expression(Scanner& s) {
  double v = SimpleExpression(s);
  while (s.ch == '+' || s.ch == '-') {
    char op = s.ch;
    NextCh(s);
    double u = SimpleExpression(s);
    v = op == '+' ? v + u : v - u;
  }
  return v;
}

double bexpression(Scanner& s) {
  // a op1 (b op2 (c ...)) folded as it is read: each "a and" / "a or" maps
  // the truth of the rest to constant 0, constant 1 or itself.
  enum { Identity, Zero, One } chain = Identity;
  bool chained = false;
  double v = Expression(s);
  for (;;) {
    bool isAnd = s.ch == 'a' && s.raw(1) == 'n' && s.raw(2) == 'd';
    bool isOr = (s.ch == 'o' && s.raw(1) == 'r') || (s.ch == '|' && s.raw(1) == '|');
    bool isAmp = s.ch == '&' && s.raw(1) == '&';
    if (isAnd || isOr || isAmp) {
      for (int i = isAnd ? 3 : 2; i > 0; i--) NextCh(s);
      if (chain == Identity) {
        if (isOr)
          chain = v != 0 ? One : Identity;
        else
          chain = v != 0 ? Identity : Zero;
      }
      chained = true;
      v = Expression(s);
      continue;
    }
    if (s.ch == '>' || s.ch == '<' || s.ch == '=' || s.ch == '!') {
      char op = s.ch;
      NextCh(s);
      if (s.ch == '=') {
        NextCh(s);
        if (op == '>') op = 'G';       // >=
        else if (op == '<') op = 'L';  // <=
      }
      if (s.ch == '>') {
        NextCh(s);
        op = '!';
      }
      double e2 = Expression(s);
      bool r = false;
      switch (op) {
        case '=': r = v == e2; break;
        case '!': r = v != e2; break;
        case '<': r = v < e2; break;
        case 'L': r = v <= e2; break;
        case '>': r = v > e2; break;
        case 'G': r = v >= e2; break;
        default: break;
      }
      v = r ? 1 : 0;
    }
    break;
  }
  if (!chained) return v;
  if (chain == Zero) return 0;
  if (chain == One) return 1;
  return v != 0 ? 1 : 0;
}

}  // namespace

void ReferenceEvaluate(const char* text, std::size_t length, double& value) {
  Scanner s = StartScan(text, length > 0x3fffffff ? 0x3fffffff : static_cast<int>(length));
  value = bexpression(s);
  if (s.ch != '\0') s.error(kErrSyntax);
}
