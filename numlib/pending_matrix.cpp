// Matrix statements not yet available: DoMat recognises nothing.
#include "numlib/statements.h"

void DoMat() {}
