// Program runner: runs the input buffer line by line and reports the outcome.
#pragma once

// Runs the program in InStatus; the outcome is in OutStatus.
void RunGo();
// Executes lines from the current line until the run must stop or a return line is next.
void DoCall();
// Executes the current line.
void DoOne();
// Assignment of the value text to a name, name[i] or name[i][j].
void DoAssign(const char* target, const char* valueText);
// Appends the report of the current error state to the output buffer.
void WError();
// Runs a subroutine from its label line, keeping the caller's line; used by
// call and call(. Bounded nesting (error 39).
void RunSubroutine(const char* labelName);
// The same from a label line found already (null: error 9, as for a missing label).
struct TextStruct;
void RunSubroutineFrom(TextStruct* label);
// call( in an expression: RunSubroutine, marked as running inside an
// evaluation. A statement may hold a variable record across the evaluations
// it makes, so no record may be freed then: clear is refused (error 42).
void RunExpressionSubroutine(const char* labelName);
// Whether a subroutine run by call( in an expression is in progress.
bool InExpressionSubroutine();

// The engine as at application start: both buffers one empty line, only pi
// and e, the random generator restarted, no error, no file names.
void ResetEngineState();
