// The eigenvalue statements: mateigen and mateigenvec.
#include <string>

#include "engine/param_block.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"
#include "numlib/gauss_elimination.h"
#include "numlib/mat_statements.h"
#include "numlib/operands.h"
#include "numlib/qr_iteration.h"
#include "numlib/statement_stop.h"

namespace {

const std::string kStepLimitLine =
    "Eigenvalue search stopped after " + std::to_string(kMaxEigenSteps) +
    " steps: the error term did not fall to etol.";

}  // namespace

// A becomes diagonal with its eigenvalues; one line per step, then the values.
// Stopped during the iteration: A is unchanged, $1 and $2 are 1 x 1, and the
// output ends with the error term of the last step made.
void Eigen() {
  StatementStop stop;
  if (!HasOperands(1)) return;
  m1 = FindVect(n1);
  if (!m1) return;
  if (!SizesFit(m1->rsize == m1->csize)) return;
  const long n = m1->rsize;
  double etol = GetSetting("etol", 1e-12);
  ShrinkWorkArray("$1", n1);
  ShrinkWorkArray("$2", n1);
  OperandCopy a = CopyOperand(m1);
  AppLine(OutStatus, "Eigenvalue search error term: ");
  EigenOutcome outcome =
      ShiftedQrIteration(a.val.data(), n, etol, [](double err) { AppNum(OutStatus, err); });
  if (stop.stopped()) return;
  if (!outcome.converged) AppLine(OutStatus, kStepLimitLine);
  AppLine(OutStatus, "The eigenvalues are:");
  for (long i = 0; i < n; i++) AppNum(OutStatus, a.val[static_cast<std::size_t>(i * n + i)]);
  for (long i = 0; i < n; i++)
    for (long j = 0; j < n; j++)
      if (i != j) a.val[static_cast<std::size_t>(i * n + j)] = 0;
  m1->val = a.val;
}

// Column l of C is the eigenvector of A for the eigenvalue B(l, l), scaled so
// that its last element is 1. A zero pivot is error 19 (C stays zero-filled).
// Stopped: C stays zero-filled and $1 is 1 x 1, as after the error.
void Eigenvec() {
  StatementStop stop;
  if (!HasOperands(3)) return;
  m1 = FindVect(n1);
  m2 = FindVect(n2);
  if (!m1 || !m2) return;
  if (!SizesFit(m1->rsize == m2->rsize && m1->csize == m2->csize && m1->rsize == m1->csize))
    return;
  const long n = m1->rsize;
  OperandCopy a = CopyOperand(m1), b = CopyOperand(m2);
  m3 = CreateMatrix(n3, n, n);
  if (!m3) return;
  ShrinkWorkArray("$1", n3);
  std::vector<double> c(a.val.size()), w, column(static_cast<std::size_t>(n));
  for (long l = 0; l < n; l++) {
    w = a.val;
    double lambda = b.val[static_cast<std::size_t>(l * n + l)];
    for (long i = 0; i < n; i++) w[static_cast<std::size_t>(i * n + i)] -= lambda;
    EliminationStatus status = EigenvectorBySubstitution(w.data(), n, column.data());
    if (stop.stopped()) return;
    if (status != EliminationStatus::Ok) {
      RaiseError(kErrSingular);
      return;
    }
    for (long i = 0; i < n; i++)
      c[static_cast<std::size_t>(i * n + l)] = column[static_cast<std::size_t>(i)];
  }
  m3->val = c;
}
