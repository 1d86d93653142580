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

#include <algorithm>
#include <chrono>

#include "engine/run_state.h"

// Steps counted since the current program line began. They are added a span
// at a time, when the countdown runs out, so the count may lag by a span.
extern unsigned long statementSteps;
// Steps left before the clock is looked at again; at least 1 between steps.
extern int pollCountdown;
// Steps from the last look to the next one, and when the last look was.
inline int pollSpan = 1;
inline std::chrono::steady_clock::time_point lastLook{};
// What a span should take at most. Steps that take longer (an expression of
// many thousands of terms, a sweep over a large block) make the span
// shorter, down to one step, so a stop is seen soon whatever a step costs;
// quick spans let it grow back to the runner's.
inline constexpr std::chrono::microseconds kSpanTime{1000};

bool PollRunSlow();

// The countdown has run out: counts its span of steps and looks. Once the
// run is to stop, every later step looks again, so PollRun keeps saying so.
[[gnu::noinline, gnu::cold]] inline bool PollRunLook() {
  statementSteps += static_cast<unsigned long>(pollSpan);
  // The runner's look: the clock, the host, dostop. It sets the countdown to
  // the runner's span.
  const bool stop = PollRunSlow();
  if (stop) {
    pollCountdown = pollSpan = 1;
    return true;
  }
  using std::chrono::nanoseconds;
  const auto now = std::chrono::steady_clock::now();
  const long long took = std::chrono::duration_cast<nanoseconds>(now - lastLook).count();
  const long long wanted = nanoseconds(kSpanTime).count();
  lastLook = now;
  const int most = std::max(pollCountdown, 1);
  long long span = pollSpan;
  if (took > wanted)
    span = span * wanted / took;
  else if (2 * took <= wanted)
    span *= 2;
  pollCountdown = pollSpan = static_cast<int>(std::clamp<long long>(span, 1, most));
  return false;
}

// One step of work: true when the run must stop (dostop is then set). It
// costs a counter; dostop is looked at with the clock, so a stop asked for
// elsewhere (a signal, the pause dialog, the line loop of a subroutine that
// an expression called) is seen within a span of steps. A loop that calls
// such code, an objective that evaluates an expression, looks at dostop
// itself after the call.
inline bool PollRun() {
  // Compared with 0, not tested for > 0, so that the step is one
  // decrement of memory and a branch.
  if (--pollCountdown != 0) [[likely]] return false;
  return PollRunLook();
}
