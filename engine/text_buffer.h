// Text buffers: the program (input) and the results (output) as lists of lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct LinePlan;
// Frees a line's plan (defined with the runner, which alone knows its parts).
struct LinePlanDeleter {
  void operator()(LinePlan* plan) const;
};

// One line of a buffer.
struct TextStruct {
  TextStruct() = default;
  TextStruct(const TextStruct&) = delete;
  TextStruct& operator=(const TextStruct&) = delete;

  unsigned linenum = 1;         // position of the line, counting from 1
  // The run in which the runner met the line once without making it a plan
  // (a line gets one when it runs a second time).
  unsigned seenRun = 0;
  std::string text;             // the line's characters, no line end
  TextStruct* nextline = nullptr;
  TextStruct* prevline = nullptr;
  // What the runner worked out from the text (made on the line's first run).
  std::unique_ptr<LinePlan, LinePlanDeleter> plan;
};

// One buffer with its view state. Invariants: at least one line; lines are
// numbered by position; ncurline is curline's number.
struct WStatus {
  unsigned numlines = 0;
  unsigned ntopline = 1;
  unsigned ncurline = 1;
  int nindent = 0;
  unsigned npos = 0;
  unsigned maxlen = 0;
  TextStruct* firstline = nullptr;
  TextStruct* curline = nullptr;
};

extern WStatus InStatus;    // the program
extern WStatus OutStatus;   // the results
extern WStatus* WorkStatus; // whichever of the two is shown
extern int keepoutput;      // 0 while output is discarded
// True while a run is in progress: the output then holds at most
// kMaxOutputLines lines (a line past them raises error 43 instead), and each
// output line is handed to the host once it is final (Host::outputLineDone).
extern bool outputLinesBounded;

// The output line last handed to the host as final (null: none yet), and
// whether a line printed since then waits to be handed over.
extern const TextStruct* lastLineDone;
extern bool outputLinePending;
void OutputLineDone(const TextStruct* line);
// The line printed last is final too once its statement has ended (unless
// that statement is still evaluating, through call(, and may add to it).
void FinishOutputLine();

// Creates both buffers with one empty line each (idempotent).
void InitBuffers();

// Inserts a copy of text before the current line, whatever keepoutput says:
// for lines that are not printed by a run (loaded, typed or inserted ones).
void InsertLine(WStatus& buffer, std::string_view text);
// InsertLine unless output is discarded (keepoutput 0): the way a run prints.
void AppLine(WStatus& buffer, std::string_view text);
// Appends text to the line before the current line (the last printed).
void Moreto(WStatus& buffer, std::string_view text);
void AppNum(WStatus& buffer, double value);
void MoreNum(WStatus& buffer, double value);
// Leaves one empty line; flag 1 on the input buffer inserts the new-input template.
void ClearWin(WStatus& buffer, int flag);
// Deletes the current line (empties it when it is the last).
void DelLine(WStatus& buffer);
// Appends the new-input template and puts the caret on its fourth line.
void MakeInText(WStatus& buffer);

// Writes value with "%28.20g" into buffer (at least kNumberBufferSize bytes).
void pnum(char* buffer, double value);

// Line number n of a buffer, or null.
TextStruct* LineAt(const WStatus& buffer, unsigned n);
// Renumbers from line `from` onwards and recounts numlines.
void Renumber(WStatus& buffer);
