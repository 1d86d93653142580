// DoMat: recognises the matrix and vector statements and reads their operands.
#include <cstring>

#include "engine/run_state.h"
#include "numlib/mat_statements.h"
#include "numlib/operands.h"
#include "numlib/statements.h"

namespace {

struct MatStatement {
  const char* keyword;  // with the one blank that must follow it on the line
  void (*routine)();
  bool readsOperands;   // false: the routine parses its own operand text
};

// Tested in this order. Every keyword carries its blank, so at most one can
// match: "mateigen " is not a prefix of "mateigenvec A,B,C".
constexpr MatStatement kMatStatements[] = {
    {"matmult ", Multiply, true},       {"matadd ", Add, true},
    {"matsub ", Sub, true},             {"matcopy ", Copy, true},
    {"polycopy ", Copy, true},          {"mattrans ", Trans, true},
    {"matidentity ", id, true},         {"matsmult ", SMult, false},
    {"polysmult ", SMult, false},       {"vectsmult ", SMult, false},
    {"matinvert ", Invert, true},       {"matgauss ", Gauss, true},
    {"matsor ", SOR, true},             {"matdet ", GetDet, true},
    {"matqr ", DoQR, true},             {"mateigen ", Eigen, true},
    {"mateigenvec ", Eigenvec, true},   {"matgetrows ", GetRows, true},
    {"matgetcolumns ", GetCols, true},  {"vectsize ", VectSize, true},
    {"vectdot ", VectDot, true},        {"vectcross ", VectCross, true},
    {"vectdist ", VectDist, true},
};

constexpr int kMaxMatOperands = 3;

bool begins(const char* text, const char* keyword) {
  return std::strncmp(text, keyword, std::strlen(keyword)) == 0;
}

}  // namespace

void DoMat() {
  ClearOperands(kMaxMatOperands);
  for (const MatStatement& s : kMatStatements) {
    if (!begins(etext, s.keyword)) continue;
    if (s.readsOperands) {
      done = 1;
      ReadOperands(etext, kMaxMatOperands);
    }
    s.routine();
    return;
  }
}
