// Test helpers: run a program text through the real runner and read the output.
#pragma once

#include <string>
#include <vector>

// Fresh state as at application start: empty buffers, pi and e, the random
// generator restarted, no error.
void ResetEngine();
// Loads the text (lines separated by "\n") as the input buffer.
void LoadProgram(const std::string& text);
// Loads and runs the text; returns every line of the output buffer.
std::vector<std::string> RunProgram(const std::string& text);
// The output buffer as one string, each line followed by "\n" (what --run prints).
std::string OutputText();
// Evaluates text with a fresh error state; returns the value.
double Eval(const std::string& text);
