// The linear solvers and factorisations: matdet, matinvert, matgauss, matsor and matqr.
#include <cmath>

#include "engine/param_block.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "numlib/gauss_elimination.h"
#include "numlib/gauss_jordan.h"
#include "numlib/mat_statements.h"
#include "numlib/operands.h"
#include "numlib/qr.h"
#include "numlib/sor.h"
#include "numlib/statement_stop.h"

namespace {

// Count, existence of A, then its shape: square, or (augmented) one column
// more than rows.
bool squareInput(int operands, long extraColumns) {
  if (!HasOperands(operands)) return false;
  m1 = FindVect(n1);
  if (!m1) return false;
  return SizesFit(static_cast<long>(m1->csize) - static_cast<long>(m1->rsize) == extraColumns);
}

}  // namespace

// Each statement below that is stopped during its work returns at once; what
// it leaves is said with it.

// A is left in its upper triangular form; B receives the determinant.
// Stopped: A keeps the columns eliminated so far, B is not written.
void GetDet() {
  StatementStop stop;
  if (!squareInput(2, 0)) return;
  double det = EliminateForDeterminant(m1->val.data(), m1->rsize);
  if (stop.stopped()) return;
  SetSimpleVar(n2, det);
}

// B receives the inverse; A is unchanged. A zero pivot is error 19. Stopped:
// B stays zero-filled, $1 is 1 x 1.
void Invert() {
  StatementStop stop;
  if (!squareInput(2, 0)) return;
  const long n = m1->rsize;
  OperandCopy w = CopyOperand(m1);
  m2 = CreateMatrix(n2, n, n);
  if (!m2) return;
  ShrinkWorkArray("$1", n2);
  std::vector<double> b(w.val.size());
  EliminationStatus status = GaussJordanInvert(w.val.data(), b.data(), n);
  if (stop.stopped()) return;
  if (status != EliminationStatus::Ok) {
    RaiseError(kErrSingular);
    return;
  }
  m2->val = b;
}

// B receives the solution of the augmented system; A keeps its eliminated
// rows, also when the system is singular (error 19, B zero-filled). Stopped:
// A unchanged, B zero-filled.
void Gauss() {
  StatementStop stop;
  if (!squareInput(2, 1)) return;
  const long n = m1->rsize;
  OperandCopy a = CopyOperand(m1);
  m2 = CreateMatrix(n2, n, 1);
  if (!m2) return;
  std::vector<double> x(static_cast<std::size_t>(n));
  EliminationStatus status = GaussSolve(a.val.data(), n, x.data());
  if (stop.stopped()) return;
  if (m1 != m2) m1->val = a.val;
  if (status != EliminationStatus::Ok) {
    RaiseError(kErrSingular);
    return;
  }
  m2->val = x;
}

// B receives the last iterate, starting from all ones; one output line.
// Stopped: B holds the start, all ones, and nothing is printed.
void SOR() {
  StatementStop stop;
  if (!squareInput(2, 1)) return;
  const long n = m1->rsize;
  OperandCopy a = CopyOperand(m1);
  m2 = CreateMatrix(n2, n, 1);
  if (!m2) return;
  std::vector<double> x(static_cast<std::size_t>(n), 1.0);
  m2->val = x;
  double mtol = GetSetting("mtol", 1e-12);
  double sorfact = GetSetting("sorfact", 1.0);
  SorOutcome outcome = SorSolve(a.val.data(), n, x.data(), mtol, sorfact);
  if (stop.stopped()) return;
  m2->val = x;
  AppLine(OutStatus, outcome.converged ? "SOR found a solution." : "SOR failed.");
}

// B receives Q and C receives R (classical Gram-Schmidt); A is unchanged.
// Stopped: B and C stay zero-filled.
void DoQR() {
  StatementStop stop;
  if (!squareInput(3, 0)) return;
  const long n = m1->rsize;
  OperandCopy a = CopyOperand(m1);
  m2 = CreateMatrix(n2, n, n);
  if (!m2) return;
  m3 = CreateMatrix(n3, n, n);
  if (!m3) return;
  std::vector<double> q(a.val.size()), r(a.val.size());
  GramSchmidtQR(a.val.data(), n, q.data(), r.data(), GramSchmidt::Classical);
  if (stop.stopped()) return;
  m2->val = q;
  m3->val = r;
}
