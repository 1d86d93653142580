// Stop requests and progress during a run, also inside long statements.
//
// The engine runs in the caller's thread. The line loop, and every statement
// whose work can be long, call PollRun once per step (an evaluation, an
// iteration, a sweep); every few steps it looks at the clock, and about every
// 20 ms it hands the host a RunProgress (the window repaints and takes Escape,
// batch mode looks at its signals). A statement that sees PollRun say true
// returns at once, keeping what it has written so far; the run then ends with
// error 11 at the statement's line.
#pragma once

#include "engine/run_state.h"

// Steps counted since the current program line began.
extern unsigned long statementSteps;
// Steps left before the clock is looked at again.
extern int pollCountdown;

bool PollRunSlow();

// One step of work: true when the run must stop (dostop is then set).
inline bool PollRun() {
  ++statementSteps;
  if (--pollCountdown > 0) return dostop != 0;
  return PollRunSlow();
}
