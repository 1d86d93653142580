// The least-squares statements: polyfit, linefit and linezfit.
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/evaluator.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "numlib/least_squares.h"
#include "numlib/operands.h"
#include "numlib/poly_statements.h"

namespace {

// Both data vectors exist (both are looked up before either is tested).
bool dataVectors() {
  p1 = FindVect(n1);
  p2 = FindVect(n2);
  return p1 && p2;
}

// The line fits: the operand count, the data vectors, equal row counts.
bool lineFitOperands(int operands) {
  if (!HasOperands(operands)) return false;
  return dataVectors() && SizesFit(p1->rsize == p2->rsize);
}

// Copies values into the named variable when it still has exactly that many.
void storeWork(const char* name, const std::vector<double>& values) {
  VarStruct* v = LookupVar(name);
  if (v && v->val.size() == values.size()) v->val = values;
}

}  // namespace

// polyfit A,B,C,D: C = the least-squares polynomial of degree D through the
// points (A(k), B(k)), k up to the active length of A. The operands are
// parsed here because D is an expression: three names, then the rest of the
// line is the degree.
void PolyFit() {
  ClearOperands(4);
  done = 1;
  const char* p = ReadOperands(etext, 3);
  // Without a degree expression the degree would be undefined.
  if (npassed != 3 || *p == '\0') {
    RaiseError(kErrArgumentCount);
    return;
  }
  double degree = 0;
  Evaluate(p, degree);
  if (errnum) return;
  long d = TruncIndex(degree);
  if (d < 0) {
    RaiseError(kErrArgumentCount);
    return;
  }
  if (!dataVectors()) return;
  std::size_t v = GetVBig(p1);
  if (!SizesFit(v == GetVBig(p2))) return;
  if (static_cast<long>(v) < d + 1) {
    RaiseError(kErrTooFewPoints);
    return;
  }
  // The data are copied before any result is created, so C may name an input.
  std::vector<double> x(p1->val.begin(), p1->val.begin() + static_cast<std::ptrdiff_t>(v));
  std::vector<double> y(p2->val.begin(), p2->val.begin() + static_cast<std::ptrdiff_t>(v));
  std::string result = n3;
  if (!CreateMatrix("$1", 2 * d + 1, 1) || !CreateMatrix("$2", d + 1, d + 2) ||
      !(p3 = CreateMatrix(result, d + 1, 1)))
    return;
  std::size_t rows = static_cast<std::size_t>(d) + 1;
  std::vector<double> sums(2 * rows - 1), aug(rows * (rows + 1)), coef(rows, 0.0);
  PolyFitNormalEquations(x, y, static_cast<int>(d), sums, aug);
  bool solved = SolveNormalEquations(aug, rows, coef);
  storeWork("$1", sums);
  storeWork("$2", aug);
  if (!solved) {
    RaiseError(kErrSingular);
    return;
  }
  storeWork(result.c_str(), coef);
  CreateMatrix("$1", 1, 1);
  CreateMatrix("$2", 1, 1);
}

// linefit A,B,C,D,E: y = D x + E by least squares, with the fitted values in
// C, the correlation coefficient and a table of the points.
void Linefit() {
  if (!lineFitOperands(5)) return;
  std::vector<double> x = VectorValues(p1), y = VectorValues(p2);
  LineFitResult fit;
  // All x equal leaves the slope undefined.
  if (!FitLine(x, y, fit)) {
    RaiseError(kErrSingular);
    return;
  }
  p3 = CreateMatrix(n3, static_cast<long>(x.size()), 1);
  if (!p3) return;
  SetSimpleVar(n4, fit.a);
  SetSimpleVar(n5, fit.b);
  AppLine(OutStatus, "");
  AppLine(OutStatus, "Least-squares line fit: y=Ax+B. A,B is:");
  AppNum(OutStatus, fit.a);
  AppNum(OutStatus, fit.b);
  AppLine(OutStatus, "Correlation coefficient (r) is:");
  AppNum(OutStatus, fit.r);
  AppLine(OutStatus, "x, y, Ax+B is:");
  std::vector<double> fitted(x.size());
  for (std::size_t k = 0; k < x.size(); k++) {
    fitted[k] = x[k] * fit.a + fit.b;
    AppNum(OutStatus, x[k]);
    MoreNum(OutStatus, y[k]);
    MoreNum(OutStatus, fitted[k]);
  }
  storeWork(n3.c_str(), fitted);
}

// linezfit A,B,C,D: y = D x through the origin, fitted values in C, and a
// table of the points.
void Linezfit() {
  if (!lineFitOperands(4)) return;
  std::vector<double> x = VectorValues(p1), y = VectorValues(p2);
  double a = 0;
  // All x zero leaves the slope undefined.
  if (!FitLineThroughOrigin(x, y, a)) {
    RaiseError(kErrSingular);
    return;
  }
  p3 = CreateMatrix(n3, static_cast<long>(x.size()), 1);
  if (!p3) return;
  SetSimpleVar(n4, a);
  AppLine(OutStatus, "");
  AppLine(OutStatus, "Least-squares line fit: y=Ax. A is:");
  AppNum(OutStatus, a);
  AppLine(OutStatus, "x, y, Ax is:");
  std::vector<double> fitted(x.size());
  for (std::size_t k = 0; k < x.size(); k++) {
    fitted[k] = x[k] * a;
    AppNum(OutStatus, x[k]);
    MoreNum(OutStatus, y[k]);
    MoreNum(OutStatus, fitted[k]);
  }
  storeWork(n3.c_str(), fitted);
}
