// Input copies, results and work variables of the matrix statements.
#include "numlib/mat_statements.h"

#include <algorithm>

#include "engine/variable_store.h"

// Lets a statement write its result over one of its own inputs: operands are copied first, and
// only then is the result created and filled.
OperandCopy CopyOperand(const VarStruct* v) {
  return {static_cast<long>(v->rsize), static_cast<long>(v->csize), v->val};
}

VarStruct* StoreResult(const std::string& name, long rows, long cols,
                       const std::vector<double>& values) {
  VarStruct* v = CreateMatrix(name, rows, cols);
  // copy_n takes rows * cols elements unchecked, so values must hold that many.
  if (v) std::copy_n(values.begin(), rows * cols, v->val.begin());
  return v;
}

void ShrinkWorkArray(const char* name, const std::string& resultName) {
  if (resultName != name) CreateMatrix(name, 1, 1);
}
