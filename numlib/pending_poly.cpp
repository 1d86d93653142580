// Polynomial statements not yet available: DoPoly recognises nothing.
#include "engine/run_state.h"
#include "numlib/statements.h"

void DoPoly() {}
void vectstat() { RaiseError(8); }
