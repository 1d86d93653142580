// The run number, for the engine's own caches of what the program text decides.
#pragma once

#include "engine/runner.h"

// Numbers the runs: 0 while no run is in progress or while the fast paths are
// off (test_hooks.h), else the number of the current run. The program text
// cannot change during a run (the window takes no input then), so what was
// found in it stays valid for the run.
extern unsigned currentRunNumber;
inline unsigned RunGeneration() { return currentRunNumber; }

struct TextStruct;
// Runs a line keeping nothing: its if's condition, then its statement through
// the table (DispatchStatementAt). The plain loop uses it for every line; the
// line plans for a line met for the first time in a run.
void RunLineUnplanned(TextStruct* line, bool byFirstByte);
