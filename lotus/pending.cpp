// Worksheet statements not yet available: each reports error 8.
#include "engine/run_state.h"
#include "lotus/statements.h"

void readlotus() { RaiseError(8); }
void writelotus() { RaiseError(8); }
