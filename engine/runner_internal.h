// Runner settings for tests and fuzzing, not part of the language.
#pragma once

// Bounds the number of lines one run executes (0: no bound). Past it the run
// ends as after a stop request (error 11).
void SetLineBudget(unsigned long lines);

// Numbers the runs: 0 while no run is in progress, else the number of the
// current run. The program text cannot change during a run (the window takes
// no input then), so what was found in it stays valid for the run.
extern unsigned currentRunNumber;
inline unsigned RunGeneration() { return currentRunNumber; }

// The engine as at application start: both buffers one empty line, only pi
// and e, the random generator restarted, no error, no file names.
void ResetEngineState();
