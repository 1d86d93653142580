// The element-wise and shape statements: matmult, matadd, matsub, matcopy,
// polycopy, mattrans, matidentity, matsmult, polysmult, vectsmult,
// matgetrows and matgetcolumns.
#include "numlib/mat_statements.h"

#include <algorithm>
#include <cstring>

#include "engine/evaluator.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "numlib/block_ops.h"
#include "numlib/operands.h"

namespace {

// Count first, then both inputs are looked up before either is tested.
bool twoInputs() {
  if (!HasOperands(3)) return false;
  m1 = FindVect(n1);
  m2 = FindVect(n2);
  return m1 && m2;
}

void addOrSubtract(int sign) {
  if (!twoInputs()) return;
  if (!SizesFit(m1->rsize == m2->rsize && m1->csize == m2->csize)) return;
  OperandCopy a = CopyOperand(m1), b = CopyOperand(m2);
  std::vector<double> c(a.val.size());
  AddBlocks(a.val.data(), b.val.data(), c.data(), static_cast<long>(c.size()), sign);
  m3 = StoreResult(n3, a.rows, a.cols, c);
}

void storeShape(bool rows) {
  if (!HasOperands(2)) return;
  m1 = FindVect(n1);
  if (!m1) return;
  SetSimpleVar(n2, rows ? m1->rsize : m1->csize);
}

}  // namespace

void Multiply() {
  if (!twoInputs()) return;
  if (!SizesFit(m1->csize == m2->rsize)) return;
  OperandCopy a = CopyOperand(m1), b = CopyOperand(m2);
  m3 = CreateMatrix(n3, a.rows, b.cols);
  if (!m3) return;
  MultiplyBlocks(a.val.data(), b.val.data(), m3->val.data(), a.rows, a.cols, b.cols);
}

void Add() { addOrSubtract(1); }

void Sub() { addOrSubtract(-1); }

void Copy() {
  if (!HasOperands(2)) return;
  m1 = FindVect(n1);
  if (!m1) return;
  OperandCopy a = CopyOperand(m1);
  m2 = StoreResult(n2, a.rows, a.cols, a.val);
}

void Trans() {
  if (!HasOperands(2)) return;
  m1 = FindVect(n1);
  if (!m1) return;
  OperandCopy a = CopyOperand(m1);
  m2 = CreateMatrix(n2, a.cols, a.rows);
  if (!m2) return;
  TransposeBlock(a.val.data(), m2->val.data(), a.rows, a.cols);
}

void id() {
  if (!HasOperands(1)) return;
  m1 = FindVect(n1);
  if (!m1) return;
  SetIdentity(m1->val.data(), m1->rsize, m1->csize);
}

// matsmult A,B: the text after the first comma, to the end of the line, is the
// factor expression; without a comma it is the empty text after the name.
void SMult() {
  done = 1;
  const char* p = etext + std::min<std::size_t>(std::strlen(etext), 3);
  while (*p && *p != ' ') p++;
  SkipSpaces(&p);
  n1 = GetName(p);
  while (*p && *p != ',') p++;
  if (*p == ',') p++;
  SkipSpaces(&p);
  m1 = FindVect(n1);
  if (!m1) return;
  double factor = 0;
  Evaluate(p, factor);
  if (errnum) return;
  ScaleBlock(m1->val.data(), static_cast<long>(m1->val.size()), factor);
}

void GetRows() { storeShape(true); }

void GetCols() { storeShape(false); }
