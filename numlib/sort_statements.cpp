// qsort (a key vector with up to four companions) and vectstat (mean and
// standard deviation).
#include <cstring>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/variable_store.h"
#include "numlib/operands.h"
#include "numlib/poly_statements.h"
#include "numlib/quick_sort.h"
#include "numlib/statement_stop.h"
#include "numlib/statements.h"
#include "numlib/vector_stats.h"

namespace {

VarStruct** const kSortHandles[] = {&p1, &p2, &p3, &p4, &p5};

}  // namespace

// qsort A[,B,C,D,E]: A in ascending order, each companion permuted like A.
// Every named vector is checked before anything moves. Stopped: the vectors
// are left as the exchanges made so far arranged them, each permuted alike.
void QSort() {
  StatementStop stop;
  // Without a key vector there is nothing to sort.
  if (npassed < 1) {
    RaiseError(kErrArgumentCount);
    return;
  }
  for (VarStruct** handle : kSortHandles) *handle = nullptr;
  for (int q = 1; q <= npassed; q++) {
    VarStruct* v = FindVect(OperandSlot(q));
    if (!v) return;
    if (!SizesFit(v->csize == 1)) return;
    *kSortHandles[q - 1] = v;
  }
  std::vector<std::span<double>> companions;
  for (int q = 2; q <= npassed; q++) companions.push_back(VectorBlock(*kSortHandles[q - 1]));
  // A companion shorter than A: the accesses beyond its end fail, the sort completes.
  bool inRange = qs(VectorBlock(p1), companions);
  if (stop.stopped()) return;
  if (!inRange) RaiseError(kErrIndexRange);
}

// vectstat A,B,C: B = the mean of A, C = its sample standard deviation. The
// names are read here: the vector after the keyword, the mean after the first
// comma, the deviation after the next.
void vectstat() {
  const char* p = etext + std::strlen("vectstat ");
  SkipSpaces(&p);
  std::string data = GetName(p), mean, deviation;
  const char* comma = std::strchr(etext, ',');
  if (comma) {
    p = comma + 1;
    SkipSpaces(&p);
    mean = GetName(p);
    comma = std::strchr(p, ',');
  }
  if (comma) {
    p = comma + 1;
    SkipSpaces(&p);
    deviation = GetName(p);
  }
  // Fewer than three names: a missing comma or an empty name.
  if (!comma || data.empty() || mean.empty() || deviation.empty()) {
    RaiseError(kErrArgumentCount);
    return;
  }
  VarStruct* v = FindVect(data);
  if (!v) return;
  if (!SizesFit(v->csize == 1)) return;
  done = 1;
  if (v->rsize < 2) {
    RaiseError(kErrTooFewValues);
    return;
  }
  VectorStats stats = MeanAndDeviation(VectorBlock(v));
  SetSimpleVar(mean, stats.mean);
  SetSimpleVar(deviation, stats.deviation);
}
