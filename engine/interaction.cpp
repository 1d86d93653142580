// Interaction and output control: readvalue, pause, message, beep, showoutput,
// saveinput, discard and keep. Everything reaches the user through the host.
#include <string>

#include "engine/errors.h"
#include "engine/host.h"
#include "engine/input_files.h"
#include "engine/limits.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/statements.h"
#include "engine/text_buffer.h"

namespace {
const char kDefaultPrompt[] = "Please enter a value:";
std::string rtext = kDefaultPrompt;  // prompt of the next readvalue
std::string dtext;                   // the answer
}  // namespace

void ResetPrompt() { rtext = kDefaultPrompt; }

void DoDiscard() {
  done = 1;
  keepoutput = 0;
}

void DoKeep() {
  done = 1;
  keepoutput = 1;
}

void readtext() {
  done = 1;
  rtext.assign(etext + 9);
  if (rtext.size() > static_cast<std::size_t>(kMaxPromptLength)) rtext.resize(kMaxPromptLength);
}

void readvalue() {
  done = 1;
  dtext.clear();
  std::string answer;
  if (host().readValue(rtext, answer)) {
    if (answer.size() > static_cast<std::size_t>(kMaxAnswerLength)) answer.resize(kMaxAnswerLength);
    dtext = answer;
  }
  if (!dtext.empty()) {
    const char* target = etext + 9;
    while (*target == ' ') target++;
    DoAssign(target, dtext.c_str());
  } else {
    RaiseError(kErrNoValue);
  }
  ResetPrompt();
}

void DoPause() {
  done = 1;
  if (!host().pauseProgram()) dostop = 1;
}

void DoMessage() {
  done = 1;
  host().messageBox("Message:", etext + 8, MessageIcon::Information);
}

void DoBeep() {
  done = 1;
  host().beep();
}

void showoutput() {
  done = 1;
  WorkStatus = &OutStatus;
  host().showOutput();
}

// A save that failed has shown its message and ends the run, so the lines
// after it never tell of a save that did not happen.
void saveinputas() {
  done = 1;
  if (!SaveInput(etext + 12)) RaiseError(kErrNotSaved);
}

void saveinput() {
  done = 1;
  if (!SaveInput(saveiname)) RaiseError(kErrNotSaved);
}
