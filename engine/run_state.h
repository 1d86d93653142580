// Run state shared by the runner and every statement, and the way errors are raised.
#pragma once

#include <csignal>

struct TextStruct;

extern TextStruct* etextstruct; // the current program line
extern const char* etext;       // statement text of the current line
extern unsigned execline;       // number of the current line
extern int done;                // set by whatever handles the current line
extern unsigned errnum;         // 0 = no error; any other value ends the run
extern unsigned errline;
extern unsigned errpos;         // position within the evaluated text, from 0
// 1 after the user chose to stop. A signal handler may set it (RequestStop):
// the line loop and PollRun look at it at every step.
extern volatile std::sig_atomic_t dostop;
// Asks the run to stop at its next step; safe in a signal handler.
inline void RequestStop() { dostop = 1; }

// Raises error n at the current line, position 0. Nothing unwinds: the caller returns.
inline void RaiseError(unsigned n) {
  errnum = n;
  errline = execline;
  errpos = 0;
}

// The error state as one value, for code that must look at a lookup and then undo it.
struct ErrorState {
  unsigned num, line, pos;
};
inline ErrorState SaveErrorState() { return {errnum, errline, errpos}; }
inline void RestoreErrorState(const ErrorState& s) {
  errnum = s.num;
  errline = s.line;
  errpos = s.pos;
}
