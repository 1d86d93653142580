// Test helpers over the real engine.
#include "tests/support/run_program.h"

#include "engine/evaluator.h"
#include "engine/functions.h"
#include "engine/input_files.h"
#include "engine/run_state.h"
#include "engine/runner.h"
#include "engine/text_buffer.h"
#include "engine/variable_store.h"

// Drives the engine through its shared state: a text is loaded into InStatus, RunGo executes it,
// and the result is read by following OutStatus from firstline until nextline is null.
void ResetEngine() { ResetEngineState(); }

void LoadProgram(const std::string& text) {
  InitBuffers();
  ClearWin(InStatus, 0);
  LoadLines(InStatus, text);
}

std::vector<std::string> RunProgram(const std::string& text) {
  LoadProgram(text);
  RunGo();
  std::vector<std::string> lines;
  for (TextStruct* line = OutStatus.firstline; line; line = line->nextline)
    lines.push_back(line->text);
  return lines;
}

std::string OutputText() {
  std::string all;
  for (TextStruct* line = OutStatus.firstline; line; line = line->nextline) {
    all += line->text;
    all += '\n';
  }
  return all;
}

double Eval(const std::string& text) {
  // Clearing the error fields first keeps an earlier failure from being mistaken for this one.
  errnum = errline = errpos = 0;
  double v = 0;
  Evaluate(text.c_str(), v);
  return v;
}
