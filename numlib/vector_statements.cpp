// The vector geometry statements: vectsize, vectdot, vectdist and vectcross.
#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "numlib/block_ops.h"
#include "numlib/mat_statements.h"
#include "numlib/operands.h"

namespace {

// Count, both vectors looked up, then one column each and `rows` rows each
// (0: any length, the same for both).
bool twoVectors(long rows) {
  if (!HasOperands(3)) return false;
  m1 = FindVect(n1);
  m2 = FindVect(n2);
  if (!m1 || !m2) return false;
  if (!SizesFit(m1->csize == 1 && m2->csize == 1)) return false;
  if (rows == 0) return SizesFit(m1->rsize == m2->rsize);
  return SizesFit(m1->rsize == static_cast<unsigned>(rows) && m2->rsize == static_cast<unsigned>(rows));
}

}  // namespace

void VectSize() {
  if (!HasOperands(2)) return;
  m1 = FindVect(n1);
  if (!m1) return;
  if (!SizesFit(m1->csize == 1)) return;
  SetSimpleVar(n2, VectorLength(m1->val.data(), m1->rsize));
}

void VectDot() {
  if (!twoVectors(0)) return;
  SetSimpleVar(n3, DotProduct(m1->val.data(), m2->val.data(), m1->rsize));
}

void VectDist() {
  if (!twoVectors(0)) return;
  SetSimpleVar(n3, VectorDistance(m1->val.data(), m2->val.data(), m1->rsize));
}

// C is created 3 x 1; the inputs are read before, so C may name one of them.
void VectCross() {
  if (!twoVectors(3)) return;
  OperandCopy a = CopyOperand(m1), b = CopyOperand(m2);
  std::vector<double> c(3);
  CrossProduct(a.val.data(), b.val.data(), c.data());
  m3 = StoreResult(n3, 3, 1, c);
}
