// A stop request seen inside a statement's loop.
#pragma once

#include "engine/run_control.h"
#include "engine/run_state.h"
#include "engine/text_buffer.h"

// Taken as a statement begins. The statement's loops call PollRun (the pure
// algorithms once per iteration or sweep, the objectives once per
// evaluation); when it says stop, the statement asks stopped() and returns at
// once: nothing more is printed or stored, and whatever it has written so far
// stays. The run then ends with error 11 at the statement's own line rather
// than at the parameter line its cursor reached; a line that a subroutine of
// one of its expressions was stopped at is kept, for the run was there.
class StatementStop {
 public:
  StatementStop() : m_line(execline) {}

  bool stopped() const {
    if (!dostop) return false;
    if (etextstruct && execline == etextstruct->linenum) execline = m_line;
    return true;
  }

 private:
  unsigned m_line;
};
