// Numerical-analysis statements not yet available: each reports error 8.
#include "engine/run_state.h"
#include "numlib/statements.h"

// Each routine here does nothing except raise error 8, so running its statement reports an error
// and leaves its operands unread.
void secant() { RaiseError(8); }
void bisection() { RaiseError(8); }
void regula() { RaiseError(8); }
void newtonr() { RaiseError(8); }
void numdif2() { RaiseError(8); }
void numdif() { RaiseError(8); }
void laginter() { RaiseError(8); }
void cubeinter() { RaiseError(8); }
void integrate() { RaiseError(8); }
void rk4() { RaiseError(8); }
