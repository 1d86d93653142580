// The operand convention of the matrix and polynomial statements.
#include "numlib/operands.h"

#include <cstring>

#include "engine/errors.h"
#include "engine/line_scan.h"
#include "engine/run_state.h"
#include "engine/variable_store.h"

// Turns the text of a statement line into name slots and a count for the matrix and polynomial
// routines. ClearOperands must run before ReadOperands, which leaves npassed and the slots past
// the end of the text untouched. HasOperands then tests the count before the names are used.
std::string n1, n2, n3, n4, n5;
int npassed = 0;
VarStruct *m1 = nullptr, *m2 = nullptr, *m3 = nullptr, *m4 = nullptr;
VarStruct *p1 = nullptr, *p2 = nullptr, *p3 = nullptr, *p4 = nullptr, *p5 = nullptr;

std::string& OperandSlot(int q) {
  switch (q) {
    case 1: return n1;
    case 2: return n2;
    case 3: return n3;
    case 4: return n4;
    default: return n5;
  }
}

void ClearOperands(int slots) {
  for (int q = 1; q <= slots; q++) OperandSlot(q).clear();
  npassed = 0;
}

const char* ReadOperands(const char* text, int maxOperands) {
  std::size_t len = std::strlen(text);
  const char* p = text + (len < 3 ? len : 3);
  while (*p && *p != ' ') p++;
  SkipSpaces(&p);
  for (int q = 1; q <= maxOperands; q++) {
    if (*p != '\0') {
      // An empty place before further text still counts: "matadd A,,C" gives 3, while "matadd A,"
      // gives 1.
      npassed = q;
      OperandSlot(q) = GetName(p);
    }
    while (*p && *p != ',') p++;
    if (*p == ',') p++;
    SkipSpaces(&p);
  }
  return p;
}

bool HasOperands(int count) {
  if (npassed == count) return true;
  RaiseError(kErrArgumentCount);
  return false;
}

bool SizesFit(bool fits) {
  if (!fits) RaiseError(kErrWrongSizes);
  return fits;
}
