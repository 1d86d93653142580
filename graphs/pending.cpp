// Graph statements not yet available: each reports error 8.
#include "engine/run_state.h"
#include "graphs/statements.h"

void graphxy() { RaiseError(8); }
void graph3d() { RaiseError(8); }
